#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "engine/Panel.h"
#include "state/MatchStateView.h"

class Button;
class Control;
class HBoxContainer;
class Label;
class PanelContainer;
class TurnTimer;

// The strip across the top of the phone frame ("TopBar"), 44 mock px high:
// the menu button, the round, the phase chip, the turn line with a compact
// turn timer, and the tutorial chip the coach writes during a lesson. The
// opponent's plate lies over its right end; the frame tells the bar where that
// plate begins (`set_row_limit`), so that the info row never runs under it
// while the tutorial chip takes room.
//
// The words are the desktop top bar's, so both layouts always read the same.
//
// Children (the names are a contract): "Menu" ("Glyph"), "Divider", "Row"
// ("RoundBox" with "Caption" and "Value", "PhaseChip" with "Label", "Turn"
// with "Dot", "Label" and "TurnTimer") and "TutorialChip" ("Parts" with
// "Dot", "Word" and "Text").
class MobileTopBar : public Panel {
  Q_OBJECT
public:
  // Lengths in mock px.
  static constexpr double BAR_H = 44;
  static constexpr double MENU_AT = 6;
  static constexpr double MENU_W = 44;
  static constexpr double MENU_H = 42;
  static constexpr double DIVIDER_X = 56;
  static constexpr double DIVIDER_Y = 10;
  static constexpr double DIVIDER_W = 2;
  static constexpr double DIVIDER_H = 24;
  static constexpr double ROW_AT = 72;
  static constexpr double ROW_GAP = 10;
  static constexpr double LINE = 2;
  static constexpr double CHIP_TOP = 6;
  static constexpr double CHIP_H = 32;
  static constexpr double CHIP_GAP = 4;
  static constexpr double CHIP_PAD_LEFT = 10;
  static constexpr double CHIP_PAD_RIGHT = 12;
  static constexpr double CHIP_PART_GAP = 8;
  static constexpr double CHIP_DOT = 8;
  static constexpr double CHIP_EDGE = 2;
  static constexpr double CHIP_RADIUS = 16;
  static constexpr int CHIP_WORD_FONT = 15;
  static constexpr int CHIP_TEXT_FONT = 12;
  static constexpr double CHIP_ROW_GAP = 12;
  static constexpr double ROW_ROOM_GAP = 8;
  static constexpr double TIMER_SIDE = 24;
  // A plain base size, not a mock size.
  static constexpr int TIMER_FONT = 11;

  static constexpr QColor LINE_COLOR{0x1d, 0x27, 0x48};
  static constexpr QColor BATTLE_CHIP_BG{0x3a, 0x24, 0x10};
  static constexpr QColor BATTLE_CHIP_EDGE{0xb8, 0x86, 0x2a};
  static constexpr QColor MENU_HOVER{0x1c, 0x26, 0x47};
  static constexpr QColor CHIP_FILL{0xf6, 0xe9, 0xb0};
  static constexpr QColor CHIP_EDGE_COLOR{0xc9, 0xa6, 0x40};
  static constexpr QColor CHIP_INK{0x2a, 0x24, 0x10};
  static constexpr QColor CHIP_TEXT{0x6a, 0x5a, 0x2a};

  static inline const QString ROUND_CAPTION = QStringLiteral("Round");
  static inline const QString TUTORIAL_WORD = QStringLiteral("Tutorial");
  static inline const QString MENU_TIP = QStringLiteral("Menu");
  static inline const QString CHIP_TIP = QStringLiteral("Open the coach");

  explicit MobileTopBar(QGraphicsItem* parent = nullptr);

  // Shows a match state from the viewing team's side.
  void bind_state(const MatchStateView& state, const QString& viewer);
  // Shows the chip with `text` and a dot of colour `dot`; an empty text hides it.
  void set_tutorial_chip(const QString& text, const QColor& dot = Qt::transparent);
  // The frame x (frame units) where the opponent plate begins; 0: no limit.
  void set_row_limit(double x);
  double row_limit() const { return _row_limit; }

  Button* menu_button() const { return _menu; }
  TurnTimer* turn_timer() const { return _timer; }
  Button* tutorial_chip() const { return _chip; }
  // The chip's text while it is shown, else empty.
  QString tutorial_chip_text() const;
  QColor tutorial_chip_dot() const { return _chip_dot_color; }
  // The row's parts in order: the round box, the phase chip, the turn line.
  QList<Control*> row_parts() const;
  // The shown text of "round", "phase" or "turn"; empty for any other name.
  QString text_of(const QString& part) const;

  void _on_text_size_changed() override;

signals:
  void menu_pressed();
  void tutorial_pressed();

protected:
  void resized_event() override;

private:
  void build();
  void place_row();

  double _row_limit = 0;
  QColor _chip_dot_color = Qt::transparent;
  QString _chip_text;

  Button* _menu = nullptr;
  Control* _divider = nullptr;
  HBoxContainer* _row = nullptr;
  HBoxContainer* _round_box = nullptr;
  Label* _round_caption = nullptr;
  Label* _round_value = nullptr;
  PanelContainer* _phase_chip = nullptr;
  Label* _phase_label = nullptr;
  HBoxContainer* _turn = nullptr;
  Panel* _turn_dot = nullptr;
  Label* _turn_label = nullptr;
  TurnTimer* _timer = nullptr;
  Button* _chip = nullptr;
  HBoxContainer* _chip_parts = nullptr;
  Panel* _chip_dot = nullptr;
  Label* _chip_word = nullptr;
  Label* _chip_label = nullptr;
};
