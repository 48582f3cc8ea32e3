#pragma once

#include <QColor>
#include <QString>
#include <functional>

#include "engine/Control.h"
#include "state/CardView.h"

class Label;
class PanelContainer;

// The move pill: while a move is being aimed in the phone layout it sits in
// the shell's target slot, between the player's plate and the action row,
// names the moving unit ("Move · Knight"), tells the player to tap a blue
// tile, and offers Cancel. It fills the slot, lets touches through beside
// the pill, and stands right-aligned in it at its natural width (cut with an
// ellipsis when the slot is narrower).
//
// `cancel_button` is the one Cancel builder of the phone's aiming aids: the
// target list uses it too.
//
//   auto* pill = new MobileTargetPill(slot);
//   pill->show_pill(true, MobileTargetPill::move_title(card));
//   connect(pill, &MobileTargetPill::cancel_pressed, shell, &MobileShell::pill_cancelled);
class MobileTargetPill : public Control {
  Q_OBJECT
public:
  // ---- Sizes (mock px) -------------------------------------------------------
  static constexpr double H = 46;
  static constexpr double RADIUS = 23;
  static constexpr double EDGE = 2;
  static constexpr double PAD_LEFT = 16;
  static constexpr double PAD_RIGHT = 4;
  static constexpr double GAP = 14;
  static constexpr double CANCEL_H = 38;
  static constexpr double CANCEL_HIT = 44;
  static constexpr double CANCEL_PAD = 16;

  // ---- Looks -------------------------------------------------------------------
  static constexpr QColor CANCEL_BG{0xe8, 0xf3, 0xff};
  static constexpr QColor CANCEL_INK{0x1d, 0x4f, 0x8a};
  static constexpr QColor SHADOW{0, 0, 0, 115};  // black at 45 %
  static inline const QString MOVE_HINT = QStringLiteral("tap a blue tile");
  static inline const QString MOVE_TITLE = QStringLiteral("Move \u00b7 %1");
  static inline const QString CANCEL_TEXT = QStringLiteral("Cancel");

  explicit MobileTargetPill(QGraphicsItem* parent = nullptr);

  // Shows the pill with a title and a hint, or hides it.
  void show_pill(bool on, const QString& title = QString(), const QString& hint = MOVE_HINT);
  // "Move · Knight"; "Move · Hidden" for a face-down card.
  static QString move_title(const CardView& card);
  // A capsule "Cancel" button whose touch area is CANCEL_HIT mock px high; a
  // left press on it (the press, not the release) calls `pressed`.
  static PanelContainer* cancel_button(std::function<void()> pressed);

  void _on_text_size_changed() override;

  // ---- Inspection ------------------------------------------------------------
  QString name_text() const;
  QString hint_text() const;
  PanelContainer* cancel_button_node() const { return _cancel; }
  void press_cancel();
  PanelContainer* pill() const { return _pill; }

signals:
  void cancel_pressed();

protected:
  void resized_event() override;

private:
  void build();
  void place();
  void place_later();

  PanelContainer* _pill = nullptr;
  Label* _name = nullptr;
  Label* _hint = nullptr;
  PanelContainer* _cancel = nullptr;
};
