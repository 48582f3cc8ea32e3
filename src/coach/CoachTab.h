#pragma once

#include <QPointer>
#include <QString>

#include "engine/Button.h"
#include "engine/StyleBox.h"
#include "engine/layout/BoxContainer.h"

// The fold tab: a parchment tab hanging from the screen's left edge while the
// coach is folded away or waits for the opponent's turn. "Tutorial" brings the
// coach back; "Skip tutorial" below it asks to leave the tutorial behind.
class CoachTab : public VBoxContainer {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("TabBox");
  static constexpr qreal TAB_TOP = 150;
  static constexpr qreal GAP = 6;
  static constexpr int TAB_FONT = 18;
  static constexpr int TAB_SKIP_FONT = 14;
  static constexpr qreal LIGHTEN = 0.15;
  static inline const QString TAB_TEXT = QStringLiteral("Tutorial");
  static inline const QString TAB_TIP = QStringLiteral("Open the coach");
  static inline const QString SKIP_TEXT = QStringLiteral("Skip tutorial");
  static inline const QString SKIP_TIP = QStringLiteral("Skip the tutorial");

  explicit CoachTab(QGraphicsItem* parent = nullptr);

  Button* tab() const { return _tab; }
  Button* skip() const { return _skip; }
  // The tab's face: the panel's rim, square on the left so it hangs from the edge.
  static StyleBox tab_style(const QColor& fill);
  static StyleBox skip_style(const QColor& fill);

signals:
  void tab_pressed();
  void skip_pressed();

private:
  QPointer<Button> _tab;
  QPointer<Button> _skip;
};
