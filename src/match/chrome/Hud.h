#pragma once

#include <QPointer>
#include <QString>

#include "engine/StyleBox.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/AvatarFrame.h"
#include "panels/MatchWords.h"
#include "panels/PlayerBanner.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

class Control;
class HBoxContainer;
class Label;
class Panel;
class Timer;
class TurnTimer;

// The strip across the top of the desktop match screen ("Layout/Hud"): the
// round, the phase chip, the turn timer right after it, the turn line (which
// the timer's warning pill slides over) and the opponent's plate (name, team,
// hand size, coins and, in preparation, whether the opponent is ready). It
// binds the opponent's avatar frame, a separate node of the match screen.
//
// It is also the match screen's way to the viewer's own plate, the player
// banner of the bottom panel: it relays the banner's button signals, forwards
// the primary key press and the disarming of an armed End turn, and owns the
// rule that says when the player may resign.
//
// The banner is handed over once; without one every relay is harmless and
// reads as false, "" or none.
//
// Children (the names are a contract): "Margin/Row" with "RoundBox"
// ("Caption", "Value"), "Divider", "PhaseChip" ("Label"), "TurnTimer",
// "Turn" ("Dot", "Label") and "Plate" ("Row" with "Status" ("Label"),
// "Coins" ("Dot", "Figures" with "Value" and "Cap") and "Names" ("Name",
// "Sub" with "Team" and "Count")).
class Hud : public PanelContainer {
  Q_OBJECT
public:
  static constexpr int PLATE_PAD_LEFT = 20;
  static constexpr int PLATE_PAD_RIGHT = 172;
  static constexpr int PLATE_GAP = 14;
  static constexpr int PLATE_EDGE = 2;
  static constexpr int PLATE_LINE = 3;
  static constexpr double TURN_MIN_WIDTH = 60.0;
  // How far ahead of the warning pill's edge the turn line is fully faded.
  static constexpr double TURN_FADE_PX = 16.0;
  static inline const QString ROUND_CAPTION = QStringLiteral("ROUND");
  static inline const QString KEY_ACTION = QStringLiteral("ui_primary");

  explicit Hud(QGraphicsItem* parent = nullptr);

  // The viewer holds a seat in a live match; set before every bind.
  bool live = false;
  // Counts as `live` wherever `live` is read (previews).
  bool preview_live = false;

  void attach_banner(PlayerBanner* plate);
  PlayerBanner* banner() const { return _banner; }
  void attach_opponent(AvatarFrame* frame);
  AvatarFrame* opponent_avatar() const { return _opponent_avatar; }
  TurnTimer* turn_timer() const { return _timer; }
  QString opponent_name() const { return _opponent_name; }
  QString painted_team() const { return _painted; }

  void bind_state(const MatchStateView& state, const QString& viewer_team);

  // Relays to the player banner, each harmless without one.
  void press_primary();
  bool disarm();
  bool is_armed() const;
  bool primary_enabled() const;
  bool pass_enabled() const;
  QString primary_text() const;
  Timer* arm_timer() const;
  QString key_cap_text() const;

  bool resign_enabled() const;
  QString resign_disabled_reason() const;
  void request_resign();
  void confirm_resign();

  // Whether the turn line is cut with an ellipsis to fit the bar.
  bool turn_clipped() const;
  // Fits the turn line into the room the screen gives the bar.
  void fit_turn();

  using TurnView = MatchWords::TurnView;
  static TurnView turn_view(const MatchStateView& state, const QString& phase, const QString& viewer_team);
  static QString phase_title(const QString& phase);
  static QString round_text(const QVariant& raw);
  static QString status_text(bool ready);
  static QColor status_ink(bool ready);
  static StyleBox status_style(bool ready, const QString& team);

  void _on_text_size_changed() override;

signals:
  void primary_pressed();
  void pass_pressed();
  void resign_confirm_requested();
  void resign_pressed();

protected:
  void entered_scene() override;

private:
  void enter_tree();
  void paint_plate(const QString& team);
  void bind_phase_chip(const QString& phase);
  void bind_turn(const MatchStateView& state, const QString& phase);
  void bind_plate(const MatchStateView& state, const QString& phase);
  void frame_step();
  bool on_air() const { return live || preview_live; }

  QString _viewer = Team::BLUE;
  QPointer<PlayerBanner> _banner;
  QPointer<AvatarFrame> _opponent_avatar;
  QString _painted;
  QString _opponent_name = QStringLiteral("Red");
  QString _phase;
  bool _entered = false;

  HBoxContainer* _row = nullptr;
  Label* _round_caption = nullptr;
  Label* _round_value = nullptr;
  Control* _divider = nullptr;
  PanelContainer* _phase_chip = nullptr;
  Label* _phase_label = nullptr;
  TurnTimer* _timer = nullptr;
  HBoxContainer* _turn = nullptr;
  Panel* _turn_dot = nullptr;
  Label* _turn_label = nullptr;
  PanelContainer* _plate = nullptr;
  PanelContainer* _status = nullptr;
  Label* _status_label = nullptr;
  Panel* _coin_dot = nullptr;
  Label* _coin_value = nullptr;
  Label* _coin_cap = nullptr;
  Label* _name = nullptr;
  Label* _team_label = nullptr;
  Label* _count = nullptr;
};
