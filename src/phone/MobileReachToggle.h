#pragma once

#include <QString>

#include "engine/Control.h"

// The phone's key for the opponent's reach ("ReachToggle"): a pill with an eye
// and the words "Enemy reach" in the board's bottom-right corner. A tap
// raises `pressed`; the match screen flips whether the board shows where the
// opponent's units can move or attack, and binds the toggle back in its new
// look. It shows only while the state lists the enemy's reach.
//
// Any left press or release on it is taken, so it never reaches the board
// below; the release that ends a long press raises nothing.
class MobileReachToggle : public Control {
  Q_OBJECT
public:
  // Lengths in mock px.
  static constexpr double HEIGHT = 44;
  static constexpr double PAD = 12;
  static constexpr double EYE_W = 20;
  static constexpr double EYE_H = 12;
  static constexpr double GAP = 7;
  static constexpr double EDGE = 2;
  static constexpr double RADIUS = 8;
  static constexpr int FONT_PX = 13;
  static constexpr QColor BG{0x0f, 0x15, 0x30};
  static inline const QString LABEL = QStringLiteral("Enemy reach");
  static inline const QString TIP = QStringLiteral("Show where the opponent's units can move or attack next turn");

  explicit MobileReachToggle(QGraphicsItem* parent = nullptr);

  // Visible exactly when `listed`, in its on or off look.
  void bind(bool listed, bool on);
  // The toggle's own width (frame units): the label and the eye with margins.
  double toggle_width() const;
  bool is_on() const { return _on; }
  QString label_text() const { return LABEL; }
  // Raises `pressed` as a tap would.
  void tap() { emit pressed(); }

  void draw(QPainter* painter) override;
  void _on_text_size_changed() override;

signals:
  void pressed();

protected:
  void gui_input(QEvent* event) override;

private:
  bool _on = false;
};
