// The coach's step engine, replayed from recorded tutorial records. Each
// fixture under tests/coach/fixtures is a few match states of one tutorial
// match; after binding each state the test runs the listed host actions
// (Next, Back, attack mode, the hold, the clock...) and checks what the
// coach then says: its queue, live and viewed steps, caption, prompt,
// buttons, the cards it named, the Next presses it reported and the
// progress it wrote into a scratch settings file.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "coach/Coach.h"
#include "coach/LessonView.h"
#include "coach/TutorialCopy.h"
#include "core/Clock.h"
#include "core/Rec.h"
#include "foundation/settings/SettingsStore.h"
#include "support/TestSupport.h"

namespace {

// Plays the match screen's part: binds each state, presents the coach,
// reports the client state and hears the coach's signals.
struct StubHost {
  // The coach under test. The lists below hold what it has signalled, and the flags hold what the
  // screen would tell it.
  Coach coach;
  // Neither list is cleared between states, so a check on the presses or the named cards has to
  // give everything heard since the fixture began.
  QList<int> nexts;
  QStringList named;
  // The three flags outlast a bind: a flag switched on in one state is reported again in the next,
  // until an action changes it.
  bool attack_on = false;
  bool armed = false;
  bool stack_on = false;
  QVariantMap state;

  // The lambdas capture this, so the host has to stay where it was built while its coach can
  // signal.
  StubHost() {
    QObject::connect(&coach, &Coach::next_pressed, [this](int step) { nexts << step; });
    QObject::connect(&coach, &Coach::card_named, [this](const QString& id) { named << id; });
  }

  // Keeps the record so that "rebind" can present it again, then binds, presents and reports the
  // flags in that order. As it presents with true, a bind after "present_off" brings the coach
  // back.
  void bind(const QVariantMap& new_state) {
    state = new_state;
    coach.bind_tutorial(MatchStateView(state), QStringLiteral("blue"));
    coach.present(true);
    sync();
  }
  void sync() { coach.set_client_state(attack_on, armed, stack_on); }
};

// A file that cannot be opened and one that is not valid JSON both give an empty map. The test
// then stops at its check that the fixture has states.
QVariantMap read_fixture(const QString& name) {
  QFile file(test_support::source_dir() + QStringLiteral("/tests/coach/fixtures/") + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
}

// Turns a JSON list of numbers into the integer list the coach's getters return. A value that is
// not a list gives an empty one.
QList<int> ints(const QVariant& value) {
  QList<int> out;
  for (const QVariant& v : value.toList()) out << v.toInt();
  return out;
}

// The setting as the file on disk holds it, read by a store of its own.
QString saved_setting(const QString& path, const QString& key) {
  SettingsStore reader(nullptr);
  reader.open(path, true);
  return reader.get_value(key).toString();
}

// These overloads let SAME print any type it compares. Strings get quotes, so an empty one can be
// seen in a message, and a list of 1, 2 and 3 reads [1,2,3].
QString shown_as(int v) { return QString::number(v); }
QString shown_as(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString shown_as(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
QString shown_as(const QStringList& v) { return QLatin1Char('[') + v.join(QLatin1Char(',')) + QLatin1Char(']'); }
QString shown_as(const QList<int>& v) {
  QStringList parts;
  for (int n : v) parts << QString::number(n);
  return shown_as(parts);
}

}  // namespace

// Compares one thing the coach says with the fixture, naming the state and check.
// Qt 6.4 compares two empty QList<int>s with a memcmp of null pointers, which
// the undefined-behaviour sanitizer stops on; compare lists element by element.
template <class T>
bool same_value(const T& a, const T& b) {
  // The general case. For two integer lists the overload below is chosen, as a plain function wins
  // over a template that matches equally well.
  return a == b;
}
bool same_value(const QList<int>& a, const QList<int>& b) {
  return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

// A macro, because QVERIFY2 has to return from the test function itself and not from a helper. It
// uses the caller's variable named where, takes a string literal for what, and repeats its first
// two arguments in the expansion, so these must have no side effects.
#define SAME(actual, wanted, what)                                                                   \
  QVERIFY2(same_value(actual, wanted),                                                               \
           qPrintable(where + QStringLiteral(": ") + QStringLiteral(what) + QStringLiteral(" is ") + \
                      shown_as(actual) + QStringLiteral(", wanted ") + shown_as(wanted)))

// Each fixture file becomes one data row. The row builds its own store, clock and host, then plays
// the fixture's states in order on that one host, so queue, flags and history carry over from
// state to state.
class TestCoachReplay : public QObject {
  Q_OBJECT

  // Runs one host action; false for one the test does not know.
  static bool run(StubHost& host, ManualClockScope& clock, const QString& action) {
    // Turns the name of an action into the call the match screen would make. Flag actions change
    // the host's copy first and then sync, so the coach hears all three flags together.
    if (action == QLatin1String("next")) {
      host.coach.press_next();
    } else if (action == QLatin1String("back")) {
      host.coach.press_back();
    } else if (action == QLatin1String("collapse")) {
      host.coach.collapse();
    } else if (action == QLatin1String("expand")) {
      host.coach.expand();
    } else if (action == QLatin1String("present_off")) {
      host.coach.present(false);
    } else if (action == QLatin1String("dismiss")) {
      host.coach.dismiss();
    } else if (action == QLatin1String("hold")) {
      host.coach.hold_local();
    } else if (action == QLatin1String("rebind")) {
      // Passes the host's own record back to it. Assigning the map to itself changes nothing, so
      // the coach is given the same state a second time.
      host.bind(host.state);
    } else if (action.startsWith(QLatin1String("advance:"))) {
      // The prefix "advance:" is 8 characters long, so mid(8) leaves the number: "advance:1500"
      // moves the manual clock on by 1500. Text that is not a number converts to 0 and moves
      // nothing.
      clock.advance(action.mid(8).toLongLong());
    } else if (action == QLatin1String("attack_on") || action == QLatin1String("attack_off")) {
      // One branch serves both names, as the comparison itself gives the new value: "attack_off"
      // is not "attack_on" and so stores false.
      host.attack_on = action == QLatin1String("attack_on");
      host.sync();
    } else if (action == QLatin1String("stack_on")) {
      // There is no action to switch this one off, so it stays set for the rest of the fixture.
      host.stack_on = true;
      host.sync();
    } else if (action == QLatin1String("armed") || action == QLatin1String("disarmed")) {
      host.armed = action == QLatin1String("armed");
      host.sync();
    } else {
      // The caller fails the test on false, so a misspelt action in a fixture is reported and not
      // passed over.
      return false;
    }
    return true;
  }

private slots:
  void init() { test_support::reset_home(); }

  void replays_recorded_records_data() {
    QTest::addColumn<QString>("fixture");
    // The files are listed by name, which keeps the order of the rows the same from run to run. A
    // new .json file in the folder is picked up without a change here.
    const QStringList names = QDir(test_support::source_dir() + QStringLiteral("/tests/coach/fixtures"))
                                  .entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Guards against a wrong or half empty folder, which would otherwise leave few rows or none to
    // run and look like a pass.
    QVERIFY(names.size() >= 10);
    for (const QString& name : names) QTest::newRow(qPrintable(name)) << name;
  }

  void replays_recorded_records() {
    QFETCH(QString, fixture);
    const QVariantMap recorded = read_fixture(fixture);
    const QVariantList states = Rec::list(recorded, QStringLiteral("states"));
    QVERIFY2(!states.isEmpty(), "the fixture has states");

    const QString path = test_support::test_home() + QStringLiteral("/replay-settings.cfg");
    // Each row starts without a settings file, so progress saved by one fixture cannot reach the
    // next.
    QFile::remove(path);
    // Owned here, so a failed row leaves no store behind for the next one to find.
    const std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->open(path, false);
    // Store, clock and host are made in this order and destroyed in reverse, so the coach has both
    // a store and a manual clock for its whole life.
    ManualClockScope clock;
    StubHost host;

    int checks = 0;
    for (int i = 0; i < states.size(); ++i) {
      const QVariantMap entry = states[i].toMap();
      // Binding comes before the state's checks, and the checks of one state share it: actions run
      // for an earlier check still hold for a later one.
      host.bind(Rec::map(entry, QStringLiteral("state")));
      const QVariantList list = Rec::list(entry, QStringLiteral("checks"));
      for (int j = 0; j < list.size(); ++j) {
        const QVariantMap check = list[j].toMap();
        const QString where =
            QStringLiteral("state %1, check %2 %3").arg(i).arg(j).arg(Rec::text(check, QStringLiteral("about")));
        const auto at = [&](const char* what) {
          return qPrintable(where + QStringLiteral(": ") + QLatin1String(what));
        };
        // All of a check's actions run before anything is compared. They need this loop of their
        // own because the map below is walked in key order, where "active" or "back" would come
        // before "do".
        for (const QVariant& action : Rec::list(check, QStringLiteral("do")))
          QVERIFY2(run(host, clock, action.toString()), at("a known action"));
        Coach& c = host.coach;
        for (auto it = check.cbegin(); it != check.cend(); ++it) {
          const QString key = it.key();
          const QVariant want = it.value();
          if (key == QLatin1String("do") || key == QLatin1String("about")) continue;
          // Counts expectations, leaving out "do" and "about", so that a fixture that runs actions
          // but compares nothing can be told apart at the end.
          ++checks;
          if (key == QLatin1String("queue")) {
            SAME(c.queue_steps(), ints(want), "the queue");
          } else if (key == QLatin1String("live")) {
            SAME(c.current_step(), want.toInt(), "the live step");
          } else if (key == QLatin1String("viewed")) {
            SAME(c.viewed_step(), want.toInt(), "the viewed step");
          } else if (key == QLatin1String("server_step")) {
            SAME(c.server_step(), want.toInt(), "the server step");
          } else if (key == QLatin1String("start_chapter")) {
            SAME(c.start_chapter(), want.toInt(), "the start chapter");
          } else if (key == QLatin1String("caption")) {
            SAME(c.caption_text(), want.toString(), "the caption");
          } else if (key == QLatin1String("prompt")) {
            SAME(c.prompt_text(), want.toString(), "the prompt");
          } else if (key == QLatin1String("prompt_of")) {
            // The fixture gives a step number and the wanted words come from the tutorial copy.
            // The copy must not be empty, or a coach that says nothing would match a step that has
            // no prompt.
            const QString prompt = LessonView(TutorialCopy::step(want.toInt())).prompt();
            QVERIFY2(!prompt.isEmpty(), at("the step has a prompt"));
            SAME(c.prompt_text(), prompt, "the prompt");
          } else if (key == QLatin1String("prompt_armed_of")) {
            // As above, but with the step's words for when the player has armed the action.
            const QString prompt = LessonView(TutorialCopy::step(want.toInt())).prompt_armed();
            QVERIFY2(!prompt.isEmpty(), at("the step has an armed prompt"));
            SAME(c.prompt_text(), prompt, "the prompt");
          } else if (key == QLatin1String("next")) {
            // One expectation covers two getters: the button being visible and there being a next
            // step have to agree.
            SAME(c.next_visible(), want.toBool(), "Next");
            SAME(c.has_next(), want.toBool(), "has_next");
          } else if (key == QLatin1String("can_next")) {
            SAME(c.can_press_next(), want.toBool(), "can_next");
          } else if (key == QLatin1String("back")) {
            SAME(c.back_visible(), want.toBool(), "back");
          } else if (key == QLatin1String("done_tag")) {
            // The Done tag goes with looking back at a past step, so both getters have to match
            // the same value.
            SAME(c.done_tag_visible(), want.toBool(), "the Done tag");
            SAME(c.viewing_past(), want.toBool(), "viewing_past");
          } else if (key == QLatin1String("choice")) {
            SAME(c.choice_visible(), want.toBool(), "choice");
          } else if (key == QLatin1String("cards")) {
            SAME(c.cards_visible(), want.toBool(), "cards");
          } else if (key == QLatin1String("shown")) {
            SAME(c.shown(), want.toBool(), "shown");
          } else if (key == QLatin1String("collapsed")) {
            SAME(c.collapsed, want.toBool(), "collapsed");
          } else if (key == QLatin1String("folded")) {
            SAME(c.folded(), want.toBool(), "folded");
          } else if (key == QLatin1String("waiting")) {
            SAME(c.waiting_for_turn(), want.toBool(), "waiting");
          } else if (key == QLatin1String("active")) {
            SAME(c.active(), want.toBool(), "active");
          } else if (key == QLatin1String("dismissed")) {
            SAME(c.dismissed(), want.toBool(), "dismissed");
          } else if (key == QLatin1String("click_only")) {
            SAME(c.click_only(), want.toBool(), "click_only");
          } else if (key == QLatin1String("named")) {
            SAME(host.named, want.toStringList(), "the named cards");
          } else if (key == QLatin1String("next_pressed")) {
            SAME(host.nexts, ints(want), "the Next presses");
          } else if (key == QLatin1String("target_id")) {
            SAME(c.expect_target_id(), want.toString(), "the target id");
          } else if (key == QLatin1String("target_cell")) {
            // An empty map in the fixture means that no target cell is expected. The two kinds of
            // empty are compared first, and SAME leaves the test if they differ, so the cell is
            // read only when both sides have one.
            const std::optional<Coach::Cell> cell = c.expect_target_cell();
            const QVariantMap expected = want.toMap();
            SAME(!cell, expected.isEmpty(), "an empty target cell");
            if (cell && !expected.isEmpty()) {
              // Both sides are cast to int, a type that same_value can compare and shown_as can
              // print.
              SAME(int(cell->lane), int(Rec::whole(expected, QStringLiteral("lane"))), "the target's lane");
              SAME(cell->column, Rec::text(expected, QStringLiteral("column")), "the target's column");
            }
          } else if (key == QLatin1String("settings")) {
            const QVariantMap settings = want.toMap();
            // The fixture names the keys it cares about, and the others are not looked at. Each
            // value is compared as text.
            for (auto s = settings.cbegin(); s != settings.cend(); ++s) {
              SAME(store->get_value(s.key()).toString(), s.value().toString(), "the stored setting");
              // Until something has been saved there may be no file, and then the open store's
              // value is the whole check. Once it exists, the file has to agree as well.
              if (QFile::exists(path))
                SAME(saved_setting(path, s.key()), s.value().toString(), "the setting in the file");
            }
          } else {
            // A key without a branch above fails the row, so a misspelt check cannot pass
            // unnoticed. A new kind of check needs a branch in this chain.
            QFAIL(at("a known check"));
          }
        }
      }
    }
    // A fixture whose states hold no expectations would run to this point without comparing
    // anything, so it fails here.
    QVERIFY(checks > 0);
  }
};

QTEST_MAIN(TestCoachReplay)
#include "test_coach_replay.moc"
