#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "coach/CoachTargets.h"
#include "engine/Control.h"
#include "state/ExpectView.h"
#include "state/MatchStateView.h"

class CoachDesktop;
class CoachPhoneViews;
class CoachPhone;
class MobileShell;

// The tutorial coach of the match screen: a control laid over the whole
// screen that lets the pointer through and follows the server's tutorial
// script. The screen binds every match state to it; from the state's
// `tutorial` record the coach keeps a local queue of lesson steps (the info
// and watch steps between the server's action steps), decides which step is
// live and which one is on view, which texts, prompt and buttons go with it,
// whether it shows at all, and writes the player's progress to the settings
// store when the live step walks to a chapter's end in this match.
//
// The queue: its first element is the live step. When the server walks on
// from the step the player stood on, the info and watch steps in between
// come before the new step; a watch step the server stood on stays as a
// recap; when the player acted ahead of info steps still queued, those are
// dropped with the action step. Steps 15 and 39 stand in for 16 and 40
// until the host reports attack mode or the stack view (held for HOLD_MS
// after an attack is committed, on the program's clock).
//
// The statics are the one way the shell and the title read and write the
// tutorial's progress ("tutorial" and "tutorial_chapters").
class Coach : public Control {
  Q_OBJECT
public:
  static inline const QString NAME = QStringLiteral("Coach");
  static inline const QString TUTORIAL_KEY = QStringLiteral("tutorial");
  static inline const QString CHAPTERS_KEY = QStringLiteral("tutorial_chapters");
  static inline const QString TUTORIAL_NEW = QStringLiteral("new");
  static inline const QString TUTORIAL_DONE = QStringLiteral("done");
  static inline const QString TUTORIAL_SKIPPED = QStringLiteral("skipped");
  static inline const QString CAPTION = QStringLiteral("HOW TO PLAY · %1 / %2");
  static constexpr qint64 HOLD_MS = 1500;

  explicit Coach(Control* parent = nullptr);

  // ---- The host -----------------------------------------------------------------------------
  void setup(Control* main) { _host = main; }
  Control* host() const { return _host; }
  void bind_tutorial(const MatchStateView& state, const QString& viewer);
  void present(bool on, const QRectF& beside = QRectF());
  void set_client_state(bool attack_on, bool armed, bool stack_on = false, const QString& selected = QString(),
                        const QString& moving = QString());

  // ---- The engine ---------------------------------------------------------------------------
  bool active() const;
  bool shown() const;
  // Active and presentable with a live step, but folded away or waiting for the turn.
  bool folded() const;
  int current_step() const;
  int viewed_step() const;
  bool waiting_for_turn() const;
  bool on_server_step() const;
  bool has_next() const;
  bool has_back() const;
  bool can_press_next() const;
  bool press_next();
  bool press_back();
  bool collapse();
  void expand();
  void dismiss();
  bool dismissed() const { return _dismissed; }
  QString named_card() const;
  bool click_only() const;
  QString expect_target_id() const;
  // The cell of the expected target's occupant; none when there is none.
  using Cell = CoachTargets::Cell;
  std::optional<Cell> expect_target_cell() const;
  void hold_local();

  // The player folded the coach away.
  bool collapsed = false;

  // ---- Targets ------------------------------------------------------------------------------
  // The specs of the viewed step: the expectation's at the server's step,
  // else the lesson's own.
  QStringList target_specs() const;
  // In the coach's coordinates, as the last resolution found them: what is
  // outlined (and cut out of the dim), with its specs while shown; what the
  // panel keeps off (the targets but the coach's own buttons, and the
  // keep-clear areas).
  QList<QRectF> target_rects() const { return _targets.targets(); }
  QStringList outlined_specs() const;
  QList<QRectF> avoid_rects() const { return _targets.avoid(); }
  QList<QRectF> keep_clear_rects() const { return _targets.keep_clear(); }
  // The outline layer's draw order (CoachTargets::POINTER_LOW or _LIFTED).
  int pointer_order() const { return _targets.pointer_order(); }
  // Resolves targets, the outline layer's order and the keep-clear areas
  // anew from the node tree as it stands (cleared while not shown). Every
  // refresh ends with it, and every frame while shown.
  void refresh_targets();

  // ---- What can be inspected --------------------------------------------------------------------
  // A phone coach once `use_mobile` handed it the phone frame.
  bool is_mobile() const { return _phone != nullptr; }
  int start_chapter() const { return _start_chapter; }
  int server_step() const { return _server_step; }
  ExpectView expect() const { return _has_expect ? _expect : ExpectView(); }
  bool viewing_past() const { return viewed_step() >= 1 && viewed_step() < current_step(); }
  bool beside() const { return !_beside.isEmpty(); }
  QRectF beside_rect() const { return _beside; }
  // Moves on whenever the panel is to be placed anew (the remembered spot is forgotten).
  int spot_serial() const { return _spot_serial; }
  QList<int> queue_steps() const { return _queue; }
  // The texts and buttons of the viewed step, as the last refresh left them.
  QString caption_text() const { return _caption; }
  QString title_text() const { return _title; }
  QStringList points() const { return _points; }
  QString body_text() const { return _points.join(QLatin1Char('\n')); }
  // The prompt in force for the viewed step; on phones a checklist can stand
  // in for it on screen, and then `prompt_text` (what the panel shows) is "".
  QString prompt_in_force() const { return _prompt; }
  QString prompt_text() const;
  bool done_tag_visible() const { return _done_tag; }
  bool next_visible() const { return _next_visible; }
  bool back_visible() const { return _back_visible; }
  bool choice_visible() const { return _choice_visible; }
  bool cards_visible() const { return _cards_visible; }

  // ---- The desktop presentation (dim, panel, outlines, fold tab) ----------------------------
  CoachDesktop* desktop() const { return _desktop; }
  // The visible lesson panel's rectangle in the coach's coordinates, else empty.
  QRectF panel_rect() const;
  // A press at `scene_pos` lands on one of the coach's own views that take
  // the pointer (the panel, the fold tab, the phone ribbon, the end dialog):
  // it is the coach's, not a press on the screen behind it.
  bool takes_press_at(const QPointF& scene_pos) const;
  // The chapter box's texts while it shows, else empty.
  QString chapter_eyebrow_text() const;
  QString chapter_title_text() const;

  // ---- The phone presentation (column, ribbon, dialog) -----------------------------------------
  // Called once by the match screen's phone build: from then on the coach
  // presents in the phone frame's forms (it frees its desktop panel).
  void use_mobile(MobileShell* shell);
  CoachPhone* phone() const { return _phone; }
  // The ribbon and end dialog of the phone presentation.
  CoachPhoneViews* phone_views() const { return _views; }
  // Where the round-end sheet may begin below the ribbon (a global y); 0: anywhere.
  double ribbon_reserve();
  // The ribbon's More text: unfolds or folds it (false without one), and whether it is unfolded.
  bool press_more();
  bool more_open() const;
  // The match screen says at every sync whether its reveal is playing (the
  // top bar's chip says so while the coach waits for it).
  void set_revealing(bool on);
  bool revealing() const { return _revealing; }
  // On a phone the stack lesson has the player tap the crowded cell on the
  // board, so attack mode keeps the drawer small.
  bool attack_on_board() const;
  // The phone-local lessons (the cards lesson and the status lesson) are
  // read with a view open: the knight's card details in the big drawer, the
  // status sheet. Next waits until the player has opened it once while the
  // lesson was live; it then stays done until the coach resets.
  bool local_step(int step) const;
  bool local_open(int step) const;
  bool local_done(int step) const { return _local_done.contains(step); }
  // The stance the drawer's unit view had armed when last looked at
  // ("defend", "watch" or ""); a change refreshes the coach.
  QString armed_stance() const { return _stance; }
  // The checklist rows of the viewed step (CoachSubSteps' states) and the
  // number of the row to do next; none without a checklist.
  QStringList sub_step_states() const;
  int sub_step_index() const;
  // The states of the checklist rows on the phone column as shown; empty
  // while the checklist is not on screen.
  QStringList sub_steps_shown() const;
  // What the match screen last told of the player's hand on the screen.
  QString selected_card() const { return _selected; }
  QString moving_card() const { return _moving; }
  bool attack_mode() const { return _attack_on; }
  bool stack_open() const { return _stack_on; }
  const MatchStateView& match_state() const { return _state; }
  // The held choice: the column's side ("" for ribbon and dialog) and form.
  QString mobile_side() const;
  QString mobile_form() const;
  bool ribbon_form() const;
  bool dialog_form() const;
  // The phone column's body scroll offset and whether its fade shows.
  double body_scroll() const;
  bool fade_shown() const;
  // The viewed step's board-cell targets hidden under an open phone sheet.
  QStringList hidden_target_specs() const;
  // The held-room rule: active, not folded, a live step, not waiting for the turn.
  bool holds_room() const;
  // The phase and sheet state the phone choice reads.
  bool battle_phase() const { return _state.phase() == MatchStateView::BATTLE; }
  const MatchStateView& bound_state() const { return _state; }
  QString viewer() const { return _viewer; }

  // ---- Progress (no coach object needed) ----------------------------------------------------
  static QString tutorial_state();
  static bool tutorial_settled() { return is_settled(tutorial_state()); }
  // Done or skipped: the tutorial no longer holds anything back.
  static bool is_settled(const QString& state) { return state == TUTORIAL_DONE || state == TUTORIAL_SKIPPED; }
  static void mark_tutorial(const QString& state);
  static QList<int> chapters_done();
  static bool chapter_done(int number);
  static void mark_chapter(int number);
  // The chapters a "tutorial_chapters" text names, each once, ascending.
  static QList<int> parse_chapters(const QString& digits);

signals:
  void next_pressed(int step);
  void skip_pressed();
  void cards_pressed();
  void play_on_pressed();
  void leave_pressed();
  void card_named(const QString& card_id);

protected:
  void entered_scene() override;

private:
  void _reset();
  QList<int> _fresh_queue(int step) const;
  void _append_tail(QList<int>& queue, int step) const;
  void _fresh_spot();
  void _apply();
  void _sync_named();
  void _note_progress();
  QString _prompt_for(int step) const;
  CoachTargets::Step _target_step() const;
  bool _sync_local();
  bool _sync_stance();
  void _frame(double delta_s);
  void _build_desktop();
  void _show_desktop();
  void _show_phone();

  QPointer<Control> _host;
  CoachDesktop* _desktop = nullptr;
  CoachPhone* _phone = nullptr;
  CoachPhoneViews* _views = nullptr;
  bool _revealing = false;
  QStringList _hidden_specs;
  MatchStateView _state;
  QString _viewer = QStringLiteral("blue");
  bool _active = false;
  bool _dismissed = false;
  int _server_step = -1;
  int _start_chapter = 0;
  // The first lesson the coach queued in this match; progress counts only
  // what the live step walked to from it.
  int _first_step = -1;
  bool _has_expect = false;
  ExpectView _expect;
  QList<int> _queue;
  bool _presentable = false;
  QRectF _beside;
  bool _attack_on = false;
  bool _armed = false;
  bool _stack_on = false;
  QString _selected;
  QString _moving;
  QString _named;
  QSet<int> _local_done;
  QString _stance;
  qint64 _hold_until = 0;
  int _view_back = 0;
  int _spot_serial = 0;
  CoachTargets _targets;

  QString _caption;
  QString _title;
  QStringList _points;
  QString _prompt;
  bool _done_tag = false;
  bool _next_visible = false;
  bool _back_visible = false;
  bool _choice_visible = false;
  bool _cards_visible = false;
};
