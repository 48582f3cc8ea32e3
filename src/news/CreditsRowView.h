#pragma once

#include <QString>

#include "core/RecordView.h"

// One row of a credits section: a name, an optional line under it, an
// optional tag (the storefront's) and an optional address the row opens.
class CreditsRowView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString NAME = QStringLiteral("name");
  static inline const QString META = QStringLiteral("meta");
  static inline const QString TAG = QStringLiteral("tag");
  static inline const QString URL = QStringLiteral("url");

  QString name() const { return text(NAME); }
  QString meta() const { return text(META); }
  QString tag() const { return text(TAG); }
  // A row is a link only when its address is a text.
  bool has_url() const { return Rec::is_text(raw(URL)); }
  QString url() const { return text(URL); }
};
