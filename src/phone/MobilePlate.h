#pragma once

#include <QString>

#include "engine/layout/PanelContainer.h"
#include "state/MatchStateView.h"

class Control;
class HBoxContainer;
class Label;
class PlateFigures;
class TowerVad;
class VBoxContainer;

// One player's strip of figures in the phone frame: the name, team and hand
// size, the coins with their cap, the castle's health and the three lane
// towers; the opponent's plate also shows, in preparation, whether that player
// is ready. The frame makes two: "Opponent" in the top-right corner under the
// opponent's avatar, and "Plate" at the bottom left beside the player's.
//
// The words and rules are the desktop banner's and status panel's, so both
// layouts always read the same.
//
// Children (the names are a contract), inside a row "Row": the own plate holds
// "Names", "Coins", a divider, "Castle", "Towers"; the opponent's holds
// "Status", a divider, "Castle", "Towers", a divider, "Coins", "Names".
// "Names" holds "Name" over "Sub" ("Team", "Count"); "Coins" holds "Dot" and
// "Figures"; "Castle" a caption and "Figures"; "Towers" a caption and "Pips"
// ("A", "B", "C").
class MobilePlate : public PanelContainer {
  Q_OBJECT
public:
  static inline const QString SIDE_YOU = QStringLiteral("you");
  static inline const QString SIDE_OPPONENT = QStringLiteral("opponent");

  // Lengths in mock px.
  static constexpr double OPP_PAD_LEFT = 16;
  static constexpr double OPP_PAD_RIGHT = 100;
  static constexpr double YOU_PAD_LEFT = 18;
  static constexpr double YOU_PAD_RIGHT = 14;
  static constexpr double GAP = 12;
  static constexpr double DIVIDER_H = 24;
  static constexpr double VAD = 18;
  static constexpr double VAD_GAP = 3;
  static constexpr double COIN = 12;
  static constexpr double NAME_SLOT = 120;
  // A plain base size of the pixel number font.
  static constexpr int CASTLE_NUMBER_PX = 16;
  static constexpr QColor VAD_GONE_EDGE{0x6a, 0x50, 0x60};
  static constexpr QColor VAD_GONE_INK{0x8a, 0x70, 0x80};

  static inline const QString CASTLE_CAPTION = QStringLiteral("CASTLE");
  static inline const QString TOWERS_CAPTION = QStringLiteral("TOWERS");
  static inline const QString CARDS_TEXT = QStringLiteral(" \u00b7 %1 cards");

  explicit MobilePlate(const QString& side = SIDE_YOU, QGraphicsItem* parent = nullptr);

  // Shows the figures of `team` from a match state.
  void bind_state(const MatchStateView& state, const QString& team);

  QString side() const { return _side; }
  // The name last shown, uncut.
  QString player_name() const { return _name_text; }
  // The team the last binding showed.
  QString team() const { return _team; }
  // The shown text of "name", "team", "cards", "coins", "castle" or "status";
  // empty for any other name.
  QString text_of(const QString& part) const;
  // The state of tower pip "A", "B" or "C"; -1 when hidden or unknown.
  int vad_state(const QString& column) const;
  // The name column, the target of card flights.
  VBoxContainer* names() const { return _names; }

  void _on_text_size_changed() override;

private:
  void build();
  void paint_team(const QString& team);

  QString _side;
  QString _team;
  QString _painted;
  QString _name_text;

  HBoxContainer* _row = nullptr;
  VBoxContainer* _names = nullptr;
  Label* _name = nullptr;
  Label* _team_label = nullptr;
  Label* _count = nullptr;
  HBoxContainer* _coins = nullptr;
  Control* _coin_dot = nullptr;
  PlateFigures* _coin_figures = nullptr;
  VBoxContainer* _castle = nullptr;
  Label* _castle_caption = nullptr;
  PlateFigures* _castle_figures = nullptr;
  VBoxContainer* _towers = nullptr;
  Label* _towers_caption = nullptr;
  HBoxContainer* _pips = nullptr;
  TowerVad* _vads[3] = {nullptr, nullptr, nullptr};
  QList<Control*> _dividers;
  PanelContainer* _status = nullptr;
  Label* _status_label = nullptr;
};
