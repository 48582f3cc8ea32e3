#pragma once

#include <QString>
#include <QVariantList>

#include "core/RecordView.h"

// One section of the credits file: a key of its own, a title, an optional
// shorter name for the rail, an optional note under the title and its rows,
// shown as a list or, with `grid`, as a grid of name cells.
class CreditsSectionView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString KEY = QStringLiteral("key");
  static inline const QString TITLE = QStringLiteral("title");
  static inline const QString NAV = QStringLiteral("nav");
  static inline const QString NOTE = QStringLiteral("note");
  static inline const QString ROWS = QStringLiteral("rows");
  static inline const QString GRID = QStringLiteral("grid");

  QString key() const { return text(KEY); }
  QString title() const { return text(TITLE); }
  QString nav() const { return text(NAV); }
  // The rail's words for the section: its nav name, else its title.
  QString rail_words() const { return nav().isEmpty() ? title() : nav(); }
  QString note() const { return text(NOTE); }
  // The rows as written, records or not (CreditsRowView reads each).
  QVariantList rows() const { return list(ROWS); }
  bool grid() const { return truth(GRID); }
};
