#pragma once

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>

#include <functional>

#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "state/ExpectView.h"
#include "state/MatchStateView.h"
#include "state/TutorialView.h"
#include "support/TestViewport.h"

// What the desktop and the phone tutorial players share: stepping frames
// until the server's answer is on screen, looking once at every lesson,
// pressing Next, and handing the server's expected action to the form's own
// way of doing it. A form says where its Next is and how it acts.
class CoachPlayerBase {
public:
  using T = TutorialCopy;

  // `look_frames`: frames given to a new lesson before the look (the coach
  // has to find its spot, or slide its room in); `select_frames`: frames
  // after a token is picked before the pick is checked.
  CoachPlayerBase(TestViewport& ui, Main* screen, int look_frames, int select_frames)
      : _ui(ui), _screen(screen), _look_frames(look_frames), _select_frames(select_frames) {}
  virtual ~CoachPlayerBase() = default;
  CoachPlayerBase(const CoachPlayerBase&) = delete;
  CoachPlayerBase& operator=(const CoachPlayerBase&) = delete;

  // Runs once the coach shows a lesson the player has not looked at yet.
  std::function<void(int viewed_step)> look;
  // What the player did, in order (for failure messages).
  QStringList did;

  Coach* coach() const { return _screen->coach(); }
  MatchStateView state() const { return _screen->bound_state(); }

  // One frame on the clock, with the socket's news taken in.
  void frame() {
    _ui.frame(16);
    QCoreApplication::processEvents();
  }

  // Frames until `done` holds (false after `ms` of real time).
  bool wait(const std::function<bool()>& done, int ms = 20000) {
    return QTest::qWaitFor(
        [&] {
          frame();
          return done();
        },
        ms);
  }

  // Plays lessons until `done` holds; false when stuck.
  bool play_until(const std::function<bool()>& done, int ms = 120000) {
    return wait(
        [&] {
          if (done()) return true;
          step();
          return done();
        },
        ms);
  }

  // A visible control at `path` below the screen ("base//name" searches
  // below base, and may go on: "a//b//c").
  Control* node(const QString& path) const {
    const QStringList parts = path.split(QStringLiteral("//"));
    QObject* found = _screen->find(parts.first());
    for (qsizetype i = 1; found && i < parts.size(); ++i) found = NodePath::find_descendant(found, parts[i]);
    auto* control = qobject_cast<Control*>(found);
    return control && control->isVisible() ? control : nullptr;
  }

protected:
  // The Next the player sees, or null.
  virtual Control* next_control() const = 0;
  // Does what the server expects next, the form's way.
  virtual void act(const QString& type, const QVariantMap& data) = 0;
  // Opens what the lesson on view asks to be looked at before it offers
  // Next; true when it did something (none on the desktop).
  virtual bool open_view() { return false; }

  // Has the screen settled enough for a player to act: nothing sliding in,
  // no reveal playing, no fall being held?
  bool settled() const {
    Notifications* layer = _screen->notifications();
    return layer && !layer->entrance_playing();
  }

  bool click(Control* control, const QString& what) {
    if (!control) return false;
    did << what;
    _ui.click(control);
    frame();
    return true;
  }
  void click_cell(int lane, const QString& column, const QString& what) {
    const QRectF cell = _screen->board()->cell_global_rect(lane, column);
    did << what;
    _ui.click_at(cell.center());
    frame();
  }

  // Waits for the server's next state after an action (or a little while).
  void await_answer(qint64 version) {
    wait([&] { return state().state_version().value_or(-1) != version; }, 5000);
    for (int i = 0; i < 4; ++i) frame();
  }

  void step() {
    Coach* c = coach();
    if (!settled()) return;
    if (c->shown() && c->viewed_step() != _looked) {
      // Let the coach settle, then look; the player acts on the next pass.
      for (int i = 0; i < _look_frames; ++i) frame();
      _looked = c->viewed_step();
      if (look) look(_looked);
      return;
    }
    const qint64 version = state().state_version().value_or(-1);
    // Lessons read before the server's step, and the reveal lessons.
    if (c->shown() && c->can_press_next() && !c->viewing_past()) {
      if (click(next_control(), QStringLiteral("Next on %1").arg(c->viewed_step()))) {
        if (T::REVEAL_STEPS.contains(c->current_step())) await_answer(version);
        return;
      }
    }
    if (c->shown() && !c->viewing_past() && open_view()) return;
    const TutorialView tutorial = state().tutorial();
    if (!tutorial.has_expect() || !_screen->joined()) return;
    const ExpectView expect = tutorial.expect();
    const QString type = expect.action_type();
    if (type == QLatin1String("reveal_phase_complete")) return;  // the screen's or the coach's
    if (!c->shown() && !c->folded()) return;
    act(type, expect.action_data());
    await_answer(version);
  }

  // The lesson's unit is picked by the screen itself; a click on its token
  // when it is not.
  bool select(const QString& id) {
    Selection* pick = _screen->selection();
    if (pick->selected_card_id() == id) return true;
    if (Control* token = token_of(id)) click(token, QStringLiteral("pick %1").arg(id));
    for (int i = 0; i < _select_frames; ++i) frame();
    return pick->selected_card_id() == id;
  }

  // A card's token on the board, as drawn.
  Control* token_of(const QString& id) const {
    for (QGraphicsItem* item : _screen->scene()->items()) {
      auto* token = dynamic_cast<UnitToken*>(item);
      if (token && token->isVisible() && token->card_id() == id) return token;
    }
    return nullptr;
  }

  TestViewport& _ui;
  Main* _screen;

private:
  const int _look_frames;
  const int _select_frames;
  int _looked = -1;
};
