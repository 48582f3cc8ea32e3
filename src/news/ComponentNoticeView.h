#pragma once

#include <QString>
#include <QVariantList>

#include "core/RecordView.h"

// One component in the licence notices: its name and its parts, each with
// its copyright holders and its licence.
class ComponentNoticeView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString NAME = QStringLiteral("name");
  static inline const QString PARTS = QStringLiteral("parts");

  QString name() const { return text(NAME); }
  // The parts as written, records or not (NoticePartView reads each).
  QVariantList parts() const { return list(PARTS); }
};
