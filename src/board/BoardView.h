#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

#include "board/DragPayload.h"
#include "board/FlashSource.h"
#include "board/motion/MotionBeat.h"
#include "board/motion/MotionChanges.h"
#include "board/motion/MotionPicture.h"
#include "board/motion/MotionTick.h"
#include "engine/Control.h"
#include "state/CellView.h"
#include "state/MatchStateView.h"
#include "state/MoveView.h"

class BoardCell;
class LifeDial;
class UnitToken;
struct MotionItem;

// The match board as a control: the base of every board. It owns no geometry;
// its subclass makes the cells (BoardCell) somewhere below it, and this class
// finds them, binds each match state to all of them, paints the highlights the
// match screen asks for, relays the cells' input as its own signals and
// answers cell look-ups.
//
// The match screen drives it only through these operations:
//
//   board->set_selected_card_id(selected);
//   board->bind_state(state);              // every refresh
//   board->set_active_card(active, viewer_team);
//   board->set_move_card(move_id);
//   board->set_attack_card(attack_id);
//
// and connects the signals. Every highlight list is turned into a set of cell
// keys ("%d_%s", Board cell), so each cell costs one look-up per painter.
//
// Cells are collected once, depth first, the first time an operation needs
// them: a subclass makes all its cells before that.
class BoardView : public Control {
  Q_OBJECT
public:
  // One card's "before" picture for the motion animations: where its token
  // stood on screen and the card it showed then.
  struct MotionMark {
    QString card_id;
    QRectF rect;
    CardView card;
  };

  // A beat as the running motion plays it: the actor (a card id, or the
  // structure's key), the target, and when the lunge starts and the blow lands
  // (motion seconds).
  struct PlayedBeat {
    QString actor;
    QString target;
    QString target_kind;
    int amount = 0;
    bool destroyed = false;
    double start = 0.0;
    double hit = 0.0;
  };

  static inline const QString WATCHED_DIES = QStringLiteral("Watched \u00b7 dies");
  static inline const QString WATCHED_DAMAGE = QStringLiteral("Watched \u2212%1");

  explicit BoardView(QGraphicsItem* parent = nullptr);
  ~BoardView() override;

  // Binds the state to every cell and repaints every highlight.
  virtual void bind_state(const MatchStateView& state);
  void set_selected_card_id(const QString& card_id);
  void set_placement_highlight(bool on);
  void set_move_card(const QString& card_id);
  void set_attack_card(const QString& card_id);
  void set_active_card(const QString& card_id, const QString& viewer_team);
  // Crowd highlight on exactly that cell; a negative tile clears it.
  void set_crowd_cell(int lane, const QString& column);
  // Log highlight on exactly the cells of these records ({lane, column}).
  void set_log_cells(const QList<CellView>& cells);
  void set_enemy_reach(bool on);
  bool enemy_reach_on() const { return _enemy_reach; }

  // The warning on a legal-move entry: "" when no watcher shoots, else
  // "Watched · dies" or "Watched −%d".
  static QString move_warning(const MoveView& entry);

  BoardCell* cell_at(int lane, const QString& column);
  // The first cell shown in the tree whose screen rectangle holds the point.
  BoardCell* cell_at_point(const QPointF& screen_point);
  // The cell's screen rectangle; empty when there is no such cell.
  QRectF cell_global_rect(int lane, const QString& column);
  QList<BoardCell*> cells();

  QString selected_card_id() const { return _selected_card_id; }
  QString move_card_id() const { return _move_card_id; }
  QString drag_move_card_id() const { return _drag_move_card_id; }
  bool placement_highlight() const { return _placement; }
  // The last state bound (shared, never copied).
  const MatchStateView& snapshot() const { return _snapshot; }
  // The "before" picture taken at the start of the last bind.
  QList<MotionMark> motion_marks() const { return _motion_marks; }

  // --- Motion pictures (board/motion/MotionPicture.cpp) ------------------------
  // What there is to animate between two states of one join, as pure
  // functions of the records: the match screen reduces every state to a
  // picture, compares it with the one before and hands the changes and the
  // new log entries' story beats to play_motion.
  //
  //   const MotionPicture picture = BoardView::motion_picture(state);
  //   if (!BoardView::motion_same(picture, before))
  //     board->play_motion(BoardView::motion_changes(before, picture), viewer,
  //                        BoardView::story_beats(state, before.log_size));
  static MotionPicture motion_picture(const MatchStateView& state);
  static bool motion_same(const MotionPicture& a, const MotionPicture& b);
  static MotionChanges motion_changes(const MotionPicture& before, const MotionPicture& after);
  static bool motion_is_empty(const MotionChanges& changes);
  // The blows told by the log's entries from position `since` on.
  static QList<MotionBeat> story_beats(const MatchStateView& state, int since);
  // The cards that left the board at round end for their castle (the round-end
  // entries from `since` on name their cells), in the order of `before`.
  static QStringList flight_cards(const MotionPicture& before, const MotionPicture& after, const MatchStateView& state,
                                  int since);
  // The helpers the above share.
  static int _health_delta(const std::optional<int>& before, const std::optional<int>& after);
  static MotionBeat::Cell _log_cell(const CellView& cell);

  // --- Motion playback and card flights (board/motion/BoardMotion.cpp) ---------
  // At most one motion plays at a time, on copies of the tokens (motion
  // tokens) in the layer `MotionFx`; the real tokens stay bound to the state
  // and are only hidden while a copy stands in for them. Time is the shared
  // Clock since the start, divided by the animation-speed factor read then.
  using FlightTargets = std::function<QRectF(const QString& team, const QString& card_type)>;
  static constexpr int FLIGHT_Z = 40;

  // Cuts the running motion, then plays the changes; false when there is
  // nothing to show (or a reveal plays).
  bool play_motion(const MotionChanges& changes, const QString& viewer_team,
                   const QList<MotionBeat>& beats = QList<MotionBeat>());
  // Ends any motion or flight at once; motion_finished when one ran.
  void cut_motion();
  bool motion_active() const;
  // "slide", "lunge", "fall", "fade", "flash", "number", "pause" or "flight"
  // for each thing still playing.
  QStringList motion_kinds() const;
  // The last beat's hit plus the flash, in motion seconds; -1 without beats.
  double motion_beats_end() const;
  // Real seconds from the start to the end (the animation speed applied).
  double motion_span_seconds() const;
  QStringList motion_numbers() const;
  // The beats as laid out in the last motion, with their times.
  QList<PlayedBeat> motion_beats() const;
  // Tag ("card:<id>", "structure:<key>") → how its dial counts.
  QMap<QString, MotionTick> motion_ticks() const;
  // Fixes the motion clock at that time and steps at once; negative lets it
  // run. A pinned motion never ends by itself; the pin outlives the motion.
  void pin_motion_clock(double seconds);
  // Holds the reveal clock at that time from the next frame on; negative
  // lets it run.
  void pin_reveal_clock(double seconds);

  // Flies the cards from where their tokens last stood to targets(team,
  // card_type); the first leaves `start` motion seconds later.
  bool play_flight(const QStringList& card_ids, FlightTargets targets, double start = 0.0);
  Control* flight_layer() const;
  // One card flying home: which, its team and type as it left, when it
  // leaves (motion seconds) and where it lands on screen.
  struct Flight {
    QString card_id;
    QString team;
    QString card_type;
    double start = 0.0;
    QRectF target;
  };
  QList<Flight> motion_flights() const;
  // Where flights draw, above the board and the panels; set once, before
  // the first motion.
  Control* flight_host() const;
  void set_flight_host(Control* host);
  // `MotionFx` once made, else null.
  Control* motion_layer() const;

  // --- Reveal (board/motion/BoardReveal.cpp) ----------------------------------
  static constexpr double REVEAL_INTRO = 1.0;
  static constexpr double REVEAL_WINDOW = 0.8;
  static constexpr double REVEAL_STAGGER = 0.04;
  static constexpr double REVEAL_FPS = 30.0;
  static constexpr double REVEAL_FADE = 0.3;

  // Face-down ghosts stand on every card's spot; dust puffs pop over them in
  // a shuffled order (the same for the same rows and seed on every client)
  // and each ghost gives way to the real token, or fades for a bluff.
  // `cards`: the cards of preparation (their id, team, lane and column count);
  // `bluff_ids`: the cards that left.
  void begin_reveal(const QList<CardView>& cards, const QSet<QString>& bluff_ids, qint64 seed);
  double reveal_span() const;
  double reveal_intro_seconds() const;
  void skip_reveal();
  void cancel_reveal();
  bool reveal_active() const { return _reveal_active; }
  QStringList reveal_bluff_ids() const;
  QStringList reveal_concealed_ids() const;
  QStringList reveal_ghost_ids() const;
  QStringList reveal_order_ids() const;
  int reveal_puffs_visible() const;
  // `RevealFx` once made, else null.
  Control* reveal_layer() const;

  // --- Structures -------------------------------------------------------------
  // A board that paints the structures answers for them; the plain board has
  // none, so a structure hit shows no flash, moves no dial and the hover card
  // finds no structure under the pointer.
  // A structure's picture, for a hit's flash; none when the board shows no
  // such structure.
  virtual std::optional<FlashSource> structure_flash_source(const QString& key) const;
  // The life dial shown over the structure; null when there is none.
  virtual LifeDial* structure_dial(const QString& key) const;
  // The key of the structure drawn under the screen point, on that lane and
  // column when they are given; "" when none is.
  virtual QString structure_key_at_point(const QPointF& screen_point, int lane = -1,
                                         const QString& column = QString()) const;

signals:
  void card_dropped(int lane, const QString& column, const DragPayload& payload);
  void stack_activated(int lane, const QString& column);
  void card_selected(const QString& card_id, const QString& team);
  void cell_pressed(int lane, const QString& column, int button);
  void reveal_finished();
  void reveal_intro_finished();
  void motion_finished();

protected:
  void collect_cells();
  void paint_placements();
  void paint_moves();
  void paint_targets();
  void paint_lock();
  void paint_reach();

  // The concealed cards of a reveal in progress, and the cards a motion
  // animation stands in for; both are given again to every cell after a bind,
  // since the cells rebuilt their tokens.
  bool _reveal_active = false;
  QSet<QString> _concealed;
  QSet<QString> _motion_hidden;

private:
  struct MotionRun;
  struct RevealRun;
  void on_frame();
  void _step_motion();
  void _step_reveal();
  void ensure_motion_layer();
  void end_reveal();
  void place_reveal();
  void push_hidden();
  double motion_clock() const;
  bool step_piece(MotionItem& item, double t);
  void step_flight_item(MotionItem& item, double t);
  QRectF flight_target(const MotionItem& item);
  void fit_flight_layer();
  QList<LifeDial*> tick_dials(const MotionTick& tick);
  friend struct MotionStepper;

  void take_motion_marks();
  void remember_cards();
  void on_drag_started(const QVariant& payload);
  void on_drag_ended();

  QList<BoardCell*> _cells;
  MatchStateView _snapshot;
  QString _selected_card_id;
  bool _placement = false;
  QString _move_card_id;
  QString _drag_move_card_id;
  QString _attack_card_id;
  QString _active_card_id;
  QString _viewer_team;
  int _crowd_lane = -1;
  QString _crowd_column;
  QSet<QString> _log_keys;
  bool _enemy_reach = false;
  QList<MotionMark> _motion_marks;
  QHash<QString, CardView> _previous_cards;
  std::unique_ptr<MotionRun> _motion;
  std::unique_ptr<RevealRun> _reveal;
};
