#pragma once

#include <QString>

#include "core/RecordView.h"

// One block of an article body as NewsBody writes it:
//
//   {"type": "p",   "bbcode": ..., "text": ...}                 a paragraph
//   {"type": "h",   "bbcode": ..., "text": ...}                 a heading (h3)
//   {"type": "li",  "bbcode": ..., "text": ..., "depth": 1, "number": 0, "cont": false}
//   {"type": "img", "src": "news/a.png", "alt": ...}             an image
//
// A block of another type, or something that is not a block at all, reads as
// a block of no known type and is skipped by the view that draws it.
class NewsBlockView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString TYPE = QStringLiteral("type");
  static inline const QString BBCODE = QStringLiteral("bbcode");
  static inline const QString TEXT = QStringLiteral("text");
  static inline const QString DEPTH = QStringLiteral("depth");
  static inline const QString NUMBER = QStringLiteral("number");
  static inline const QString CONT = QStringLiteral("cont");
  static inline const QString SRC = QStringLiteral("src");
  static inline const QString ALT = QStringLiteral("alt");

  // The four types of block.
  static inline const QString PARAGRAPH = QStringLiteral("p");
  static inline const QString HEADING = QStringLiteral("h");
  static inline const QString ITEM = QStringLiteral("li");
  static inline const QString PICTURE = QStringLiteral("img");

  QString type() const { return text(TYPE); }
  // Markup for a RichText label (see NewsBody).
  QString bbcode() const { return text(BBCODE); }
  // The same content as plain text.
  QString plain_text() const { return text(TEXT); }
  // A list item's nesting, 1 for the outermost list; never below 1.
  qint64 depth() const { return qMax<qint64>(1, whole(DEPTH, 1)); }
  // A numbered item's number; 0 for a bullet or a continued item.
  qint64 number() const { return whole(NUMBER, 0); }
  // Whether the item goes on from the one before it (after a picture or a
  // nested list), so it has no bullet or number of its own.
  bool cont() const { return truth(CONT, false); }
  // A picture's path under news/ and its alternative text.
  QString src() const { return text(SRC); }
  QString alt() const { return text(ALT); }
};
