#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include "engine/Control.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

class AvatarFrame;
class Button;
class Control;
class HBoxContainer;
class Label;
class Panel;
class PanelContainer;
class Timer;

// The viewer's plate along the top of the bottom panel: a band in the team's
// colours with the framed avatar rising over its left end, the name, the cards
// in hand, the coins out of the cap, and the two buttons that move the match
// on: Pass and the primary button (Ready in preparation, End turn in battle).
//
// End turn asks for a second press while units can still act: the first press
// arms it and a gold outline drains round the button for ARM_SECONDS; a second
// press in that time fires `primary_pressed`, the time running out disarms it
// silently, and so does a new phase or turn.
//
// The static naming operations say how every panel names a team's player: the
// seat's user name from the state's `players`, else the team word; "You" for
// the viewer once the state names its players.
//
// Children (the names are a contract): "Bar/Row" with "Name", "Cards",
// "Coins" ("Dot", "Figures/Value", "Figures/Cap"), "Pass" and "Primary"
// (with "Cap", "Drain" and "Badge"); and "Avatar".
//
//   banner->bind_actions(state, "blue", true);   // the top bar, first
//   banner->bind_plate(state, "blue");           // the context panel, after
//   connect(banner, &PlayerBanner::primary_pressed, this, &Match::on_primary);
class PlayerBanner : public Control {
  Q_OBJECT
public:
  // ---- The plate ------------------------------------------------------------------
  static constexpr int HEIGHT = 46;
  static constexpr int LINE = 3;
  static constexpr int PAD_LEFT = 158;
  static constexpr int PAD_RIGHT = 8;
  static constexpr int RADIUS = 8;
  static constexpr QPointF AVATAR_AT{12, -80};
  static constexpr int NAME_SLOT_PX = 150;
  static inline const QString COIN_CAP = QStringLiteral("15");
  static inline const QString COINS_TIP =
      QStringLiteral("You get 10 coins every round. What you don't spend carries over, up to 15.");
  static inline const QString CARDS_TEXT = QStringLiteral("%1 cards");

  // ---- The actions ----------------------------------------------------------------
  static inline const QString READY_TEXT = QStringLiteral("Ready");
  static inline const QString END_TURN_TEXT = QStringLiteral("End turn");
  static inline const QString WAITING_TEXT = QStringLiteral("Waiting\u2026");
  static inline const QString GAME_OVER_TEXT = QStringLiteral("Game over");
  static inline const QString PASS_TEXT = QStringLiteral("Pass");
  static inline const QString READY_TIP = QStringLiteral("Ready: lock in your placements");
  static inline const QString END_TURN_TIP = QStringLiteral("End your turn");
  static inline const QString PASS_TIP = QStringLiteral("Pass the round: you take no more turns this round");
  static inline const QString PASS_OFF_TIP = QStringLiteral("Pass the round: on your turn in a live battle");
  static inline const QString GAME_OVER_TIP = QStringLiteral("The game is over");
  static inline const QString END_TURN_OFF_AIR_TIP = QStringLiteral("End turn needs a live game");
  static inline const QString READY_OFF_AIR_TIP = QStringLiteral("Ready needs a live game");
  static inline const QString WAITING_TIP = QStringLiteral("Waiting for %1\u2026");
  static inline const QString OTHER_TURN_TIP = QStringLiteral("%1's turn");
  static constexpr double ARM_SECONDS = 2.0;
  static constexpr double DRAIN_WIDTH = 3.0;
  static constexpr int _ARC_STEPS = 8;
  static constexpr int BADGE_PX = 22;
  static constexpr int BADGE_FONT = 13;
  static constexpr QPointF BADGE_INSET{4, 3};
  static inline const QString KEY_ACTION = QStringLiteral("ui_primary");
  static constexpr int _CAP_GAP = 10;
  static constexpr int PRIMARY_PAD_X = 20;
  static constexpr int PRIMARY_PAD_Y = 5;
  static constexpr int PRIMARY_RADIUS = 7;
  static constexpr int PRIMARY_BAND = 3;
  static constexpr QColor PRIMARY_BAND_COLOR{0, 0, 0, 115};  // alpha 0.45
  static constexpr int PRIMARY_FONT = 18;
  static constexpr int SMALL_PAD_X = 10;
  static constexpr int SMALL_PAD_Y = 3;
  static constexpr int SMALL_FONT = 15;
  static constexpr double SMALL_DISABLED_ALPHA = 0.4;

  explicit PlayerBanner(QGraphicsItem* parent = nullptr);

  // How the buttons look once moved to another host (the phone's action row).
  struct ActionsLook {
    double height = 0.0;
    double primary_pad = PRIMARY_PAD_X;
    double small_pad = SMALL_PAD_X;
    double radius = PRIMARY_RADIUS;
    double small_font = SMALL_FONT;
    double primary_font = PRIMARY_FONT;
  };

  // ---- Naming a player (static) -------------------------------------------------------
  // True when the state names its players (`players` is a record).
  static bool named(const MatchStateView& state);
  // The seat's user name when it is a non-empty text, else the team word
  // capitalised ("Blue", "Red").
  static QString name_of(const MatchStateView& state, const QString& team);
  // "You" for the viewer's own team when the state names its players, else name_of.
  static QString person(const MatchStateView& state, const QString& team, const QString& viewer);
  // NAME_SLOT_PX at the present text size.
  static double name_slot_px();

  // ---- The plate ------------------------------------------------------------------
  void bind_plate(const MatchStateView& state, const QString& viewer_team);
  QString player_name() const { return _name; }
  AvatarFrame* avatar_frame() const { return _avatar; }
  QString coins_tooltip() const;
  bool cards_shown() const;
  // The band's least width less the banner's width (above 0: it does not fit).
  double row_overflow() const;
  double name_width() const;
  QString cards_text() const;
  QString coins_text() const;
  QString team() const { return _team; }

  // ---- The actions ----------------------------------------------------------------
  void bind_actions(const MatchStateView& state, const QString& viewer_team, bool on_air);
  void press_primary();
  bool disarm();
  bool is_armed() const { return _armed; }
  static bool confirm_end_turn();
  static int can_act_count(const MatchStateView& state, const QString& team);
  Timer* arm_timer() const { return _arm_timer; }
  double drain_fraction() const;
  void freeze_drain(double fraction);
  bool drain_frozen() const { return _frozen >= 0; }
  static QList<QPointF> drain_line(const QRectF& rect, double radius, double fraction);
  static QList<QPointF> _half_outline(const QRectF& rect, double radius);
  static QList<QPointF> _tail(const QList<QPointF>& points, double fraction);
  QString key_suffix() const;
  void move_actions_to(Control* host, const ActionsLook& look);

  bool primary_enabled() const;
  QString primary_text() const;
  QString primary_tooltip() const;
  bool pass_enabled() const;
  QString pass_text() const;
  QString pass_tooltip() const;
  QString key_cap_text() const;
  bool key_cap_shown() const;
  bool badge_shown() const;
  QString badge_text() const;
  Button* primary_button() const { return _primary; }
  Button* pass_button() const { return _pass; }
  bool actions_moved() const { return _moved_actions; }

  // Runs the row fit now (normally queued to the end of the frame).
  void fit_row();
  void _on_text_size_changed() override;

signals:
  void primary_pressed();
  void pass_pressed();

protected:
  void entered_scene() override;
  void resized_event() override;

private:
  void enter_tree();
  void paint_team();
  void paint_primary();
  void paint_pass();
  void place_primary_parts();
  void queue_fit();
  void refresh_cap();
  void on_setting_changed(const QString& key);
  void set_drawing(bool on);

  // Plate
  QString _team = Team::BLUE;
  QString _name = QStringLiteral("Blue");
  bool _fit_queued = false;
  bool _entered = false;

  // Actions
  bool _armed = false;
  int _can_act = 0;
  bool _battle = false;
  bool _my_turn = false;
  QString _bound_phase;
  QString _bound_turn;
  QString _other_name = QStringLiteral("Red");
  Timer* _arm_timer = nullptr;
  double _frozen = -1;  // the held share of the arming time while the outline is frozen
  QMetaObject::Connection _frame_link;
  int _primary_pad_x = PRIMARY_PAD_X;
  int _primary_radius = PRIMARY_RADIUS;
  int _small_pad_x = SMALL_PAD_X;
  int _small_radius = 6;
  bool _cap_hidden = false;
  bool _moved_actions = false;

  PanelContainer* _bar = nullptr;
  HBoxContainer* _row = nullptr;
  Label* _name_label = nullptr;
  Label* _cards = nullptr;
  Control* _coins = nullptr;
  Panel* _coin_dot = nullptr;
  Label* _coin_value = nullptr;
  Label* _coin_cap = nullptr;
  Button* _pass = nullptr;
  Button* _primary = nullptr;
  PanelContainer* _cap = nullptr;
  Label* _cap_label = nullptr;
  Control* _drain = nullptr;
  PanelContainer* _badge = nullptr;
  Label* _badge_label = nullptr;
  AvatarFrame* _avatar = nullptr;
};
