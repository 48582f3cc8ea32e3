#pragma once

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QHash>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>

#include <functional>

#include "LessonWords.h"
#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "engine/Button.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/StackInspector.h"
#include "panels/RoundEndPanel.h"
#include "state/ExpectView.h"
#include "state/MatchStateView.h"
#include "state/TutorialView.h"
#include "support/TestViewport.h"

// What the desktop and the phone tutorial players share: stepping frames
// until the server's answer is on screen, looking once at every lesson,
// pressing Next, and doing what the lesson's call to action says, press by
// press, the way it says (LessonWords): the player never reads the server's
// expectation to know what to do, only to know that something is asked.
// A press the screen already shows done (the unit picked, Move armed, the
// card on its cell) is left out, as a player would. When the words, followed
// twice, bring nothing on, the player is stuck: `problems` says so and
// `play_until` gives up. A form says where its Next and its buttons are,
// what it reads, and which gestures it has.
class CoachPlayerBase {
public:
  using T = TutorialCopy;
  using Press = LessonWords::Press;

  // `look_frames`: frames given to a new lesson before the look (the coach
  // has to find its spot, or slide its room in); `select_frames`: frames
  // after a press before the next one (a drawer opening).
  CoachPlayerBase(TestViewport& ui, Main* screen, int look_frames, int select_frames)
      : _ui(ui), _screen(screen), _look_frames(look_frames), _select_frames(select_frames) {}
  virtual ~CoachPlayerBase() = default;
  CoachPlayerBase(const CoachPlayerBase&) = delete;
  CoachPlayerBase& operator=(const CoachPlayerBase&) = delete;

  // Runs once the coach shows a lesson the player has not looked at yet.
  std::function<void(int viewed_step)> look;
  // What the player did, in order (for failure messages).
  QStringList did;
  // Words that could not be followed; the player stops at the first.
  QStringList problems;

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
                 if (done() || !problems.isEmpty()) return true;
                 step();
                 return done() || !problems.isEmpty();
               },
               ms) &&
           problems.isEmpty();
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

  // The last words followed, for failure messages.
  QString last_words() const { return _last_words; }

protected:
  // How a press is made.
  enum Gesture { CLICK, HOLD, DRAG, NO_GESTURE };

  // What a press lands on: a control or a point, with the test that tells
  // the press is done already.
  struct Aim {
    Control* control = nullptr;
    QPointF at;
    bool found = false;
    std::function<bool()> done;
  };

  // The Next the player sees, or null.
  virtual Control* next_control() const = 0;
  // The call to action the coach shows, as the player reads it; "" for none.
  virtual QString instruction() const = 0;
  // The gesture a verb names on this form (NO_GESTURE: this form has no such gesture).
  virtual Gesture gesture_of(const QString& verb) const = 0;
  // A button the words name ("move", "end turn", "status tab"), or null.
  virtual Control* button(const QString& name) const = 0;
  // A hand card of a type as this form shows it, or null.
  virtual Control* hand_card(const QString& card_type) const = 0;
  // Where a structure is pressed: a point of its cell clear of the tokens,
  // or on a phone its row in the target list.
  virtual Aim structure_aim(const QString& id, const StructureView& structure) const {
    Q_UNUSED(id);
    Aim aim;
    aim.at = free_point(_screen->board()->cell_global_rect(int(structure.lane()), structure.column()));
    aim.found = true;
    return aim;
  }
  // A drag the way this form's player makes it (scene points).
  virtual void drag(const QPointF& from, const QPointF& to) { _ui.drag(from, to); }
  // Where a unit is pressed: its token, or on a phone an enemy's row in the target list.
  virtual Aim unit_aim(const CardView& card) const {
    Aim aim;
    if (UnitToken* token = token_of(card.id())) {
      aim.control = token;
      aim.found = true;
    }
    return aim;
  }

  // Has the screen settled enough for a player to act: nothing sliding in?
  bool settled() const {
    Notifications* layer = _screen->notifications();
    return layer && !layer->entrance_playing();
  }

  // The round-end sheet's button that reads `text` ("Next", "Continue",
  // "Let Me Play"), or null.
  Button* sheet_button(const QString& text) const {
    Parchment* sheet = _screen->notifications()->parchment();
    auto* panel =
        sheet ? qobject_cast<RoundEndPanel*>(NodePath::find_descendant(sheet, QStringLiteral("RoundEnd"))) : nullptr;
    if (!panel || !panel->isVisible()) return nullptr;
    Button* b = nullptr;
    if (panel->continue_text().compare(text, Qt::CaseInsensitive) == 0) b = panel->continue_button();
    if (panel->play_on_text().compare(text, Qt::CaseInsensitive) == 0) b = panel->play_on_button();
    return b && b->isVisible() ? b : nullptr;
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
    // Only while the server waits for the player is there anything to follow.
    const TutorialView tutorial = state().tutorial();
    if (!c->shown() || c->viewing_past() || !tutorial.has_expect() || !_screen->joined()) return;
    if (tutorial.expect().action_type() == QLatin1String("reveal_phase_complete")) return;
    follow(instruction());
  }

  // Does what `words` say, press by press, until something comes of it.
  void follow(const QString& words) {
    const QList<Press> presses = LessonWords::presses(words);
    const qint64 version = state().state_version().value_or(-1);
    const int live = coach()->current_step();
    const QString key = QStringLiteral("%1|%2|%3").arg(words).arg(version).arg(live);
    if (++_attempts[key] > 2) {
      problems << (presses.isEmpty() ? QStringLiteral("step %1: \"%2\" names no press, while the game waits")
                                     : QStringLiteral("step %1: following \"%2\" brings nothing on"))
                      .arg(live)
                      .arg(words);
      return;
    }
    if (presses.isEmpty()) {
      // Words that only tell, while something is asked: look again a little later.
      for (int i = 0; i < 30; ++i) frame();
      return;
    }
    _last_words = words;
    for (const Press& press : presses) {
      if (!do_press(press, words)) return;
      if (moved_on(version, live, words)) return;
    }
    wait([&] { return moved_on(version, live, words); }, 5000);
    for (int i = 0; i < 4; ++i) frame();
  }

  // The server answered, the lesson changed, or its words did.
  bool moved_on(qint64 version, int live, const QString& words) const {
    return state().state_version().value_or(-1) != version || coach()->current_step() != live || instruction() != words;
  }

  // Notes words that cannot be followed; false, for the caller to stop.
  bool cannot(const QString& words, const QString& why) {
    problems << QStringLiteral("step %1: \"%2\" %3").arg(coach()->current_step()).arg(words, why);
    return false;
  }

  // One press; false when the words cannot be followed.
  bool do_press(const Press& press, const QString& words) {
    const Gesture gesture = gesture_of(press.verb);
    if (gesture == NO_GESTURE)
      return cannot(words, QStringLiteral("asks to %1, which this screen has no gesture for").arg(press.verb));
    const Aim aim = find_aim(press.object);
    if (!aim.found) return cannot(words, QStringLiteral("names %1, which is not on screen").arg(press.object));
    if (gesture == DRAG) {
      const Aim onto = find_aim(press.onto);
      if (!onto.found) return cannot(words, QStringLiteral("drags onto %1, which is not on screen").arg(press.onto));
      if (placed(press.object, press.onto)) return true;
      did << QStringLiteral("drag %1 onto %2").arg(press.object, press.onto);
      drag(point_of(aim), point_of(onto));
      settle();
      return true;
    }
    for (int n = 0; n < press.times; ++n) {
      // Found anew: a drawer may have changed under the finger.
      const Aim now = n == 0 ? aim : find_aim(press.object);
      if (!now.found) return true;
      if (now.done && now.done()) continue;
      const qint64 version = state().state_version().value_or(-1);
      if (gesture == HOLD) {
        did << QStringLiteral("long press %1").arg(press.object);
        long_press_at(point_of(now));
      } else {
        did << QStringLiteral("%1 %2").arg(press.verb, press.object);
        _ui.click_at(point_of(now));
      }
      settle();
      if (state().state_version().value_or(-1) != version) break;
    }
    return true;
  }

  // A finger held still at a point until the long press fires, then lifted.
  void long_press_at(const QPointF& at) {
    _ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true);
    _ui.frame(LongPress::HOLD_MS + 16);
    _ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, true);
    _ui.frame();
  }

  void settle() {
    frame();
    for (int i = 0; i < _select_frames; ++i) frame();
  }

  // Where a finger goes: the middle of what shows of the control (a tile
  // half scrolled out of its column is pressed on its visible part).
  QPointF point_of(const Aim& aim) const {
    if (!aim.control) return aim.at;
    QRectF shown = aim.control->global_rect();
    for (Control* up = aim.control->parent_control(); up; up = up->parent_control())
      if (up->clip_contents()) shown = shown.intersected(up->global_rect());
    return shown.isEmpty() ? aim.control->global_rect().center() : shown.center();
  }

  // What the words name, looked for for a few frames (a view may still be opening).
  Aim find_aim(const QString& object) {
    Aim aim = aim_of(object);
    for (int i = 0; i < 40 && !aim.found; ++i) {
      frame();
      aim = aim_of(object);
    }
    return aim;
  }

  // What an object of the words stands for on screen.
  Aim aim_of(QString object) const {
    Aim aim;
    static const QRegularExpression article(QStringLiteral("^(the|your|a|an) "));
    object.remove(article);
    const MatchStateView s = state();
    const QString viewer = _screen->viewer_team();
    Selection* pick = _screen->selection();
    if (LessonWords::is_cell(object)) {
      const int lane = object.chopped(1).toInt();
      const QString column = object.right(1).toUpper();
      aim.at = _screen->board()->cell_global_rect(lane, column).center();
      aim.found = !_screen->board()->cell_global_rect(lane, column).isEmpty();
      // A move's destination the picked unit already stands on.
      aim.done = [this, lane, column] {
        const CardView card = state().card(_screen->selection()->selected_card_id());
        return !card.is_empty() && card.has_moved() && card.lane() == lane && card.column() == column;
      };
      return aim;
    }
    if (object == QLatin1String("outlined tile")) {
      for (const QString& spec : coach()->outlined_specs())
        if (spec.startsWith(T::CELLS)) return aim_of(spec.mid(T::CELLS.size() + 5).toLower());
      return aim;
    }
    static const QRegularExpression tower(QStringLiteral("^tower ([abc])$"));
    if (const auto m = tower.match(object); m.hasMatch()) {
      const QString column = m.captured(1).toUpper();
      const QMap<QString, StructureView> all = s.structures();
      for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it->structure_type() == QLatin1String("tower") && it->column() == column && it->team() != viewer &&
            !it->is_destroyed())
          return structure_aim(it.key(), *it);
      return aim;
    }
    static const QRegularExpression unit(
        QStringLiteral("^(red's |defending )?(knight|archer|militia|bluff|dragon|mage)( card)?"
                       "( on (\\d+[abc]))?( in the stack| in the drawer)?$"));
    if (const auto m = unit.match(object); m.hasMatch()) {
      const bool enemy = !m.captured(1).isEmpty();
      const QString type = m.captured(2);
      const QString cell = m.captured(5);
      if (!m.captured(3).isEmpty() || s.phase() == MatchStateView::PREPARATION) {
        aim.control = hand_card(type);
        aim.found = aim.control != nullptr;
        aim.done = [pick, type] { return pick->place_type() == type; };
        return aim;
      }
      const CardView card = unit_named(type, cell, enemy, m.captured(1) == QLatin1String("defending "));
      if (card.is_empty()) return aim;
      if (m.captured(6) == QLatin1String(" in the stack")) {
        aim.control = node(T::STACK_TILE + StackInspector::tile_name(card.id()));
        aim.found = aim.control != nullptr;
        return aim;
      }
      aim = unit_aim(card);
      const QString id = card.id();
      if (card.team() == viewer) aim.done = [pick, id] { return pick->selected_card_id() == id; };
      return aim;
    }
    aim.control = button(object);
    aim.found = aim.control != nullptr;
    if (object == QLatin1String("move")) {
      aim.done = [this, pick] {
        const CardView card = state().card(pick->selected_card_id());
        return !pick->move_card_id().isEmpty() || (!card.is_empty() && card.has_moved());
      };
    } else if (object == QLatin1String("attack")) {
      aim.done = [pick] { return pick->attacking(); };
    }
    return aim;
  }

  // The unit the words name: by type, on a cell when one is named, the
  // opponent's when the words say so (or when the player has none of it).
  CardView unit_named(const QString& type, const QString& cell, bool enemy, bool defending) const {
    const QString viewer = _screen->viewer_team();
    CardView own, other;
    for (const CardView& card : state().cards()) {
      if (card.card_type() != type) continue;
      if (!cell.isEmpty() && QStringLiteral("%1%2").arg(card.lane()).arg(card.column()).toLower() != cell) continue;
      if (defending && !card.defensive_stance()) continue;
      if (card.team() == viewer) {
        if (own.is_empty()) own = card;
      } else if (other.is_empty()) {
        other = card;
      }
    }
    if (enemy) return other;
    return own.is_empty() ? other : own;
  }

  // The player's card of a type stands on the cell already.
  bool placed(const QString& object, const QString& cell) const {
    static const QRegularExpression type(QStringLiteral("(knight|archer|militia|bluff|dragon|mage)"));
    const QString card_type = type.match(object).captured(1);
    for (const CardView& card : state().cards())
      if (card.team() == _screen->viewer_team() && card.card_type() == card_type &&
          QStringLiteral("%1%2").arg(card.lane()).arg(card.column()).toLower() == cell)
        return true;
    return false;
  }

  bool click(Control* control, const QString& what) {
    if (!control) return false;
    did << what;
    _ui.click(control);
    frame();
    return true;
  }

  // Waits for the server's next state after an action (or a little while).
  void await_answer(qint64 version) {
    wait([&] { return state().state_version().value_or(-1) != version; }, 5000);
    for (int i = 0; i < 4; ++i) frame();
  }

  // A card's token on the board, as drawn.
  UnitToken* token_of(const QString& id) const {
    for (QGraphicsItem* item : _screen->scene()->items()) {
      auto* token = dynamic_cast<UnitToken*>(item);
      if (token && token->isVisible() && token->card_id() == id) return token;
    }
    return nullptr;
  }

  // A point of a cell where no token is drawn (its centre when there is none).
  QPointF free_point(const QRectF& cell) const {
    for (int y = 1; y < 8; ++y)
      for (int x = 1; x < 8; ++x) {
        const QPointF at(cell.left() + cell.width() * x / 8, cell.top() + cell.height() * y / 8);
        bool covered = false;
        for (QGraphicsItem* item : _screen->scene()->items(at))
          covered = covered || (dynamic_cast<UnitToken*>(item) && item->isVisible());
        if (!covered) return at;
      }
    return cell.center();
  }

  TestViewport& _ui;
  Main* _screen;

private:
  const int _look_frames;
  const int _select_frames;
  int _looked = -1;
  QHash<QString, int> _attempts;
  QString _last_words;
};
