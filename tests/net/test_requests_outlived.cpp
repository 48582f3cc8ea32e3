// A request still out when its client is freed: the coroutine awaiting it
// resumes at once with a failure value, touches nothing of the freed client,
// and its frame is freed (the sanitizer build would report it as a leak).
// The peer takes every request and never answers, so only the freeing can
// end it.
#include <QtTest>

#include <memory>

#include <qcoro/qcorotask.h>

#include "core/Clock.h"
#include "net/ApiRequester.h"
#include "net/ClientLog.h"
#include "net/GameClient.h"
#include "support/GameClientTestAccess.h"
#include "support/ScriptedHttpPeer.h"

namespace {

const QString TOKEN = QStringLiteral("token-0123456789abcdef");

// One client operation, its value made a QVariant (null for the operations
// that return nothing). Texts are named before the co_await: GCC 12 cannot
// take a string literal into a coroutine call.
QCoro::Task<QVariant> run_operation(GameClient* c, QString op) {
  const auto is = [&op](const char* name) { return op == QLatin1String(name); };
  const QString name = QStringLiteral("Dune");
  const QString email = QStringLiteral("a@example.org");
  const QString password = QStringLiteral("secret-words");
  const QString code = QStringLiteral("ABCD-2345");
  const QVariantMap changes{{QStringLiteral("username"), name}};
  const QVariantMap suggestion{{QStringLiteral("kind"), QStringLiteral("idea")},
                               {QStringLiteral("text"), QStringLiteral("More lanes")}};
  if (is("fetch_me")) co_return co_await c->fetch_me();
  if (is("update_me")) co_return co_await c->update_me(changes);
  if (is("sign_in")) co_return co_await c->sign_in(email, password);
  if (is("sign_out")) co_return co_await c->sign_out();
  if (is("start_guest")) co_return co_await c->start_guest();
  if (is("ensure_session")) co_return co_await c->ensure_session();
  if (is("join_lobby")) co_return co_await c->join_lobby(code);
  if (is("set_ready")) co_return co_await c->set_ready(true);
  if (is("leave")) co_return co_await c->leave();
  if (is("request_rematch")) co_return co_await c->request_rematch();
  if (is("list_games")) co_return co_await c->list_games();
  if (is("game_counts")) co_return co_await c->game_counts();
  if (is("check_health")) co_return co_await c->check_health();
  if (is("check_name")) co_return co_await c->check_name(name);
  if (is("send_suggestion")) co_return co_await c->send_suggestion(suggestion);
  if (is("start_bot_game")) co_return co_await c->start_bot_game();
  if (is("host_game")) co_await c->host_game();
  if (is("seat")) co_await c->seat(code);
  co_return QVariant();
}

// Whether an operation's value says it failed: false, "", an empty or null
// record, or a record whose own flag ("online", "ok") is false.
bool is_failure(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return true;
  switch (value.typeId()) {
    case QMetaType::Bool: return !value.toBool();
    case QMetaType::QString: return value.toString().isEmpty();
    case QMetaType::QVariantMap: {
      const QVariantMap record = value.toMap();
      if (record.contains("online")) return !record.value("online").toBool();
      if (record.contains("ok")) return !record.value("ok").toBool();
      return record.isEmpty();
    }
    default: return false;
  }
}

}  // namespace

class TestRequestsOutlived : public QObject {
  Q_OBJECT

private slots:
  void freeing_the_client_ends_its_requests_data() {
    QTest::addColumn<QString>("op");
    for (const char* op : {"fetch_me", "update_me", "sign_in", "sign_out", "start_guest", "ensure_session",
                           "join_lobby", "set_ready", "leave", "request_rematch", "list_games", "game_counts",
                           "check_health", "check_name", "send_suggestion", "start_bot_game", "host_game", "seat"})
      QTest::newRow(op) << QString(op);
  }
  void freeing_the_client_ends_its_requests() {
    QFETCH(QString, op);
    ManualClockScope time;  // the request's own time limit never runs out here
    ScriptedHttpPeer peer;
    peer.answer_with({}, ScriptedHttpPeer::STALL);
    auto* client = new GameClient();
    client->host = peer.host();
    client->use_token(TOKEN);
    GameClientTestAccess::set_game_id(*client, QStringLiteral("g1"));

    bool done = false;
    QVariant value = QStringLiteral("(unset)");
    auto run = [&]() -> QCoro::Task<void> {
      value = co_await run_operation(client, op);
      done = true;
    };
    auto task = run();
    QTRY_COMPARE(peer.requests, 1);
    QVERIFY(!done);

    delete client;
    // Ended by the freeing itself, not by a later turn of the event loop.
    QVERIFY(done);
    QVERIFY2(is_failure(value), qPrintable(QStringLiteral("%1 gave %2").arg(op, value.toString())));
    // The client's members are gone by the time its requests end: that the
    // routine touched none of them is for the sanitizer build to show (a
    // signal it sent could not be heard here, its connections are cut first).
    QCoro::waitFor(std::move(task));
    QCOMPARE(peer.requests, 1);
  }

  // The request routine on its own: every exchange out ends with the closed
  // failure, and a caller that tries again on that failure is answered at once
  // instead of starting an exchange that would never end.
  void freeing_the_requester_ends_every_exchange() {
    ManualClockScope time;
    ScriptedHttpPeer peer;
    peer.answer_with({}, ScriptedHttpPeer::STALL);
    auto* requester = new ApiRequester(ClientLog(QStringLiteral("net"), nullptr, false));
    ApiRequester::Call call;
    call.host = peer.host();
    call.path = QStringLiteral("/api/players/me");
    call.bearer = TOKEN;

    QList<ApiRequester::Result> first;
    ApiRequester::Result retried;
    int finished = 0;
    auto once = [&]() -> QCoro::Task<void> {
      first.append(co_await requester->send(call));
      ++finished;
    };
    auto with_retry = [&]() -> QCoro::Task<void> {
      first.append(co_await requester->send(call));
      retried = co_await requester->send(call);
      ++finished;
    };
    auto a = once();
    auto b = with_retry();
    QTRY_COMPARE(peer.requests, 2);
    QCOMPARE(finished, 0);

    delete requester;
    QCOMPARE(finished, 2);
    QCOMPARE(first.size(), 2);
    for (const ApiRequester::Result& r : std::as_const(first) + QList<ApiRequester::Result>{retried}) {
      QVERIFY(!r.ok);
      QCOMPARE(r.code, 0);
      QCOMPARE(r.error, ApiRequester::CLOSED);
      QCOMPARE(r.path, call.path);
    }
    QCoro::waitFor(std::move(a));
    QCoro::waitFor(std::move(b));
    QCOMPARE(peer.requests, 2);
  }
};

QTEST_GUILESS_MAIN(TestRequestsOutlived)
#include "test_requests_outlived.moc"
