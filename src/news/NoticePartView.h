#pragma once

#include <QString>
#include <QStringList>

#include "core/RecordView.h"

// One part of a component's licence notice: its copyright holders and its
// licence.
class NoticePartView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString COPYRIGHT = QStringLiteral("copyright");
  static inline const QString LICENSE = QStringLiteral("license");

  // One line per entry of the list; an entry that is not a text reads as "".
  QStringList holders() const {
    QStringList out;
    for (const QVariant& holder : list(COPYRIGHT)) out << Rec::text(holder);
    return out;
  }
  QString license() const { return text(LICENSE); }
};
