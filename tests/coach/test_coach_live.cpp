// A whole tutorial against the program's own stand-in server: the test plays
// the match screen's part for the coach (binds every state, presses Next
// through the lessons, reports attack mode and the stack view, sends the
// reveal acknowledgement when Next is pressed on a reveal lesson) and does
// exactly what each step expects. The coach must follow every key of the
// script, and the progress it writes must say the chapters are done.
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "core/Rec.h"
#include "foundation/settings/SettingsStore.h"
#include "net/GameClient.h"
#include "state/TutorialView.h"
#include "support/MemorySettings.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

namespace {

using T = TutorialCopy;

// Drives one tutorial seat from the snapshots, as an obedient learner.
class Learner : public QObject {
  Q_OBJECT
public:
  Learner(GameClient* client, Coach* coach) : _client(client), _coach(coach) {
    connect(client, &GameClient::snapshot_changed, this, &Learner::on_state);
    connect(client, &GameClient::action_acked, this, [this](const QString&, bool) {
      _waiting = false;
      act();
    });
    connect(client, &GameClient::action_failed, this, [this](const QString& message) { errors << message; });
    connect(coach, &Coach::next_pressed, this, [this](int step) {
      if (T::REVEAL_STEPS.contains(step)) send(QStringLiteral("reveal_phase_complete"), {});
    });
  }

  QStringList keys;                // every server key, once each, in order
  QStringList mismatches;          // keys whose step the coach did not take up
  QStringList errors;              // refusals from the server
  QList<int> lived;                // every live step the coach stood on, in order
  QMap<int, QString> progress_at;  // the progress the store held when the coach first stood on a step

  void on_state() {
    const QVariantMap& state = _client->snapshot();
    _coach->bind_tutorial(MatchStateView(state), _client->team());
    _coach->present(true);
    _coach->set_client_state(false, false);
    const QString key = Rec::text(TutorialView::of_state(state).record(), TutorialView::STEP);
    if (keys.isEmpty() || keys.last() != key) {
      keys << key;
      if (_coach->server_step() != T::step_of_key(key))
        mismatches << QStringLiteral("%1 → %2").arg(key).arg(_coach->server_step());
    }
    note();
    act();
  }

private:
  void note() {
    const int live = _coach->current_step();
    if (live < 1 || (!lived.isEmpty() && lived.last() == live)) return;
    lived << live;
    if (!progress_at.contains(live))
      progress_at.insert(live,
                         Coach::tutorial_state() + QLatin1Char('/') + QString::number(Coach::chapters_done().size()));
  }

  void send(const QString& type, const QVariantMap& data) {
    _waiting = true;
    _client->send_action(type, data);
  }

  void act() {
    if (_waiting || !_client->is_joined()) return;
    // Read every lesson the coach queued before the server's step.
    while (_coach->can_press_next() && _coach->current_step() != _coach->server_step()) {
      _coach->press_next();
      note();
    }
    const TutorialView tutorial = TutorialView::of_state(_client->snapshot());
    if (!tutorial.has_expect()) return;  // the opponent's turn, or the end
    const int live = _coach->current_step();
    if (live == T::ATTACK_MODE_STEP) _coach->set_client_state(true, false);
    if (live == T::STACK_STEP) _coach->set_client_state(true, false, true);
    note();
    if (_coach->current_step() != _coach->server_step()) {
      mismatches << QStringLiteral("live %1 at server step %2").arg(_coach->current_step()).arg(_coach->server_step());
      return;
    }
    const ExpectView expect = tutorial.expect();
    if (T::REVEAL_STEPS.contains(live)) {
      QVERIFY(_coach->press_next());  // the screen sends the acknowledgement on this Next
      return;
    }
    if (expect.action_type() == QLatin1String("attack")) _coach->hold_local();
    send(expect.action_type(), expect.action_data());
  }

  GameClient* _client;
  Coach* _coach;
  bool _waiting = false;
};

}  // namespace

class TestCoachLive : public QObject {
  Q_OBJECT
  StandInServer _server;
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    QVERIFY(_server.start());
    _store = test_support::open_memory_settings();
  }
  void cleanupTestCase() { delete _store; }

  void a_chapter_one_tutorial_played_through() {
    GameClient client;
    client.host = _server.host();
    client.use_token(_server.new_guest().value("token").toString());
    const QString id = QCoro::waitFor(client.start_tutorial_game(1));
    QVERIFY(!id.isEmpty());
    Coach coach;
    Learner learner(&client, &coach);
    QCoro::waitFor(client.resume(id));
    QVERIFY(QTest::qWaitFor([&] { return client.is_joined(); }, 10000));
    QCOMPARE(Rec::text(client.opponent(), QStringLiteral("username")), QStringLiteral("Rodazo Zav"));

    QVERIFY2(QTest::qWaitFor([&] { return coach.current_step() == T::DONE_STEP || !learner.errors.isEmpty(); }, 60000),
             qPrintable(learner.keys.join(QLatin1Char(' '))));
    QVERIFY2(learner.errors.isEmpty(), qPrintable(learner.errors.join(QLatin1String("; "))));
    QVERIFY2(learner.mismatches.isEmpty(), qPrintable(learner.mismatches.join(QLatin1String("; "))));

    QStringList script;
    for (const auto& [key, step] : T::STEP_OF_KEY()) script << key;
    QCOMPARE(learner.keys, script);
    // The coach stood on every lesson of the three chapters, in order.
    QList<int> every;
    for (int step = T::FIRST_STEP; step <= T::LAST_STEP; ++step) every << step;
    QCOMPARE(learner.lived, every);
    // Chapter 1 counted the moment the coach reached its last step, not before.
    QCOMPARE(learner.progress_at.value(18), QStringLiteral("new/0"));
    QCOMPARE(learner.progress_at.value(19), QStringLiteral("done/1"));
    QCOMPARE(learner.progress_at.value(36), QStringLiteral("done/2"));
    QCOMPARE(Coach::tutorial_state(), QStringLiteral("done"));
    QVERIFY(Coach::tutorial_settled());
    QCOMPARE(Coach::chapters_done(), (QList<int>{1, 2, 3}));
    QCOMPARE(_store->get_value(Coach::CHAPTERS_KEY).toString(), QStringLiteral("123"));
  }
};

QTEST_MAIN(TestCoachLive)
#include "test_coach_live.moc"
