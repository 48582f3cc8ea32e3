#pragma once

#include <QString>

#include "core/RecordView.h"

// One news post as the feed keeps it: seven text members, each "" when it is
// missing or not a text. The feed only ever keeps posts that passed its
// checks; the view still reads any record safely.
//
//   const NewsPostView post(feed->posts.first());
//   if (post.is_update()) chip->set_text(post.version());
class NewsPostView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString ID = QStringLiteral("id");
  static inline const QString KIND = QStringLiteral("kind");
  static inline const QString VERSION = QStringLiteral("version");
  static inline const QString DATE = QStringLiteral("date");
  static inline const QString TITLE = QStringLiteral("title");
  static inline const QString IMAGE = QStringLiteral("image");
  static inline const QString BODY = QStringLiteral("body");

  // The two kinds of post.
  static inline const QString KIND_UPDATE = QStringLiteral("update");
  static inline const QString KIND_NEWS = QStringLiteral("news");

  QString id() const { return text(ID); }
  QString kind() const { return text(KIND); }
  bool is_update() const { return kind() == KIND_UPDATE; }
  // The client version an update post announces; "" for news posts.
  QString version() const { return text(VERSION); }
  // YYYY-MM-DD.
  QString date() const { return text(DATE); }
  QString title() const { return text(TITLE); }
  // The header picture's path under news/; "" for none.
  QString image() const { return text(IMAGE); }
  // The article in the small HTML subset NewsBody reads.
  QString body() const { return text(BODY); }
};
