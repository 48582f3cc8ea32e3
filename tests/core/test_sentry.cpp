#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "core/LaunchArgs.h"
#include "core/log/Log.h"
#include "core/log/SentryClient.h"
#include "core/log/SentryOutput.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

// Records what the output asks of the client.
class FakeAddon final : public SentryAddon {
public:
  bool enabled = false;
  bool start_on_init = true;
  Options options;
  QStringList calls;
  QList<Breadcrumb> crumbs;
  QList<Event> events;

  bool is_enabled() const override { return enabled; }
  void init(const std::function<void(Options&)>& configure) override {
    configure(options);
    enabled = start_on_init;
  }
  void set_tag(const QString& k, const QString& v) override { calls << "tag " + k + "=" + v; }
  void remove_tag(const QString& k) override { calls << "untag " + k; }
  void set_user(const QString& id) override { calls << "user " + id; }
  void remove_user() override { calls << "unuser"; }
  void add_breadcrumb(const Breadcrumb& b) override { crumbs << b; }
  void capture_event(const Event& e) override { events << e; }
};

// A loopback HTTP server that answers 200 and keeps each request.
class HttpSink : public QObject {
public:
  struct Request {
    QByteArray head;
    QByteArray body;
  };
  QTcpServer server;
  QList<Request> requests;

  HttpSink() {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* s = server.nextPendingConnection();
      auto* buffer = new QByteArray;
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
        buffer->append(s->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffer->left(end);
        const QRegularExpressionMatch m =
            QRegularExpression("content-length:\\s*(\\d+)", QRegularExpression::CaseInsensitiveOption).match(head);
        const qsizetype length = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        if (buffer->size() < end + 4 + length) return;
        requests.append({head, buffer->mid(end + 4, length)});
        s->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
        s->disconnectFromHost();
        delete buffer;
      });
    });
  }
  QString dsn(const QString& key = "pubkey") const {
    return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(key).arg(server.serverPort());
  }
};

}  // namespace

// The error-report output (records to breadcrumbs, events, tags and user) and
// the client that sends events to the store endpoint.
class TestSentry : public QObject {
  Q_OBJECT

private:
  FakeAddon* _fake = nullptr;

private slots:
  void init() {
    test_support::reset_home();
    Log::reset_for_tests();
    LaunchArgs::set_command_line_for_tests({"duneholme", "--log-file=off", "--log-level=error"});
    _fake = new FakeAddon;
    SentryAddon::set_instance(_fake);
    qputenv("DUNEHOLME_SENTRY_DSN", "https://k@errors.example.org/7");
  }
  void cleanup() {
    Log::reset_for_tests();
    SentryAddon::set_instance(nullptr);
    delete _fake;
    qunsetenv("DUNEHOLME_SENTRY_DSN");
    LaunchArgs::clear_command_line_for_tests();
  }

  void records_become_breadcrumbs_or_events() {
    Log::start_sentry(true);
    QVERIFY(Log::sentry_output());
    QCOMPARE(_fake->options.dsn, QStringLiteral("https://k@errors.example.org/7"));
    QVERIFY(!_fake->options.send_default_pii);
    QCOMPARE(_fake->options.logger_event_mask, 13);
    QCOMPARE(_fake->options.logger_breadcrumb_mask, 15);
    QVERIFY(_fake->options.release.startsWith("duneholme@"));

    Log::named("net").debug("quiet");
    Log::named("net").info("joined", {{"event", "joined"}, {"game_id", "g1"}});
    Log::named("net").warn("slow");
    Log::named("game").error("rejected", {{"event", "action_rejected"}, {"password", "p"}});
    Log::named("game").error("no event");
    Log::write("error", "engine", "engine said", {{"event", "engine_error"}});

    QCOMPARE(_fake->crumbs.size(), 2);
    QCOMPARE(_fake->crumbs[0].category, QStringLiteral("net"));
    QCOMPARE(_fake->crumbs[0].level, 1);
    QCOMPARE(_fake->crumbs[0].data, (QVariantMap{{"event", "joined"}, {"game_id", "g1"}}));
    QCOMPARE(_fake->crumbs[1].level, 2);
    QCOMPARE(_fake->events.size(), 2);
    QCOMPARE(_fake->events[0].fingerprint, QStringList{"action_rejected"});
    QCOMPARE(_fake->events[0].logger, QStringLiteral("game"));
    QCOMPARE(_fake->events[0].level, 3);
    QCOMPARE(_fake->events[0].contexts.value("record").value("password").toString(), Log::REDACTED);
    QVERIFY(!_fake->events[0].contexts.value("record").contains("session_id"));
    QVERIFY(_fake->events[1].fingerprint.isEmpty());
  }

  void context_becomes_tags_and_user() {
    Log::start_sentry(true);
    Log::bind({{"game_id", "g1"}});
    Log::bind({{"game_id", "g1"}});
    Log::bind({{"state_version", 7}, {"player_id", "p9"}});
    Log::unbind({"game_id"});
    Log::unbind({"game_id", "team"});
    Log::unbind({"player_id"});
    QCOMPARE(_fake->calls, (QStringList{"tag profile=default", "tag game_id=g1", "tag state_version=7", "user p9",
                                        "untag game_id", "unuser"}));
  }

  void choice_is_made_once_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("logs_off_line");
    QTest::newRow("off then on") << false << true;
    QTest::newRow("on then off") << true << false;
  }
  void choice_is_made_once() {
    QFETCH(bool, first);
    QFETCH(bool, logs_off_line);
    LogCapture rec{LogCapture::DETACHED};
    Log::add_output(&rec);
    QVERIFY(!Log::sentry_decided());
    Log::start_sentry(first);
    Log::start_sentry(!first);
    QVERIFY(Log::sentry_decided());
    QCOMPARE(Log::sentry_output() != nullptr, first);
    const bool logged = !rec.records.isEmpty() && rec.records[0].value("event") == "error_reports_off";
    QCOMPARE(logged, logs_off_line);
    Log::remove_output(&rec);
  }

  void nothing_starts_without_client_address_or_start_data() {
    QTest::addColumn<bool>("client");
    QTest::addColumn<QByteArray>("dsn");
    QTest::addColumn<bool>("starts");
    QTest::newRow("no client") << false << QByteArray("https://k@e.org/1") << false;
    QTest::newRow("blank address") << true << QByteArray("   ") << false;  // the build's own address is empty
    QTest::newRow("client does not start") << true << QByteArray("https://k@e.org/1") << false;
  }
  void nothing_starts_without_client_address_or_start() {
    QFETCH(bool, client);
    QFETCH(QByteArray, dsn);
    QFETCH(bool, starts);
    if (!client) SentryAddon::set_instance(nullptr);
    _fake->start_on_init = false;
    qputenv("DUNEHOLME_SENTRY_DSN", dsn);
    Log::start_sentry(true);
    QCOMPARE(Log::sentry_output() != nullptr, starts);
  }

  void address_rules_data() {
    QTest::addColumn<QString>("dsn");
    QTest::addColumn<QString>("store");
    QTest::newRow("https") << "https://abc@o1.ingest.example.io/123"
                           << "https://o1.ingest.example.io/api/123/store/";
    QTest::newRow("path prefix") << "https://abc:secret@host.org/sub/9"
                                 << "https://host.org/sub/api/9/store/";
    QTest::newRow("http loopback") << "http://abc@127.0.0.1:9000/5"
                                   << "http://127.0.0.1:9000/api/5/store/";
    QTest::newRow("http localhost") << "http://abc@localhost/5"
                                    << "http://localhost/api/5/store/";
    QTest::newRow("http elsewhere") << "http://abc@errors.example.org/5"
                                    << "";
    QTest::newRow("no key") << "https://errors.example.org/5"
                            << "";
    QTest::newRow("no project") << "https://abc@errors.example.org/"
                                << "";
    QTest::newRow("not an address") << "sentry"
                                    << "";
  }
  void address_rules() {
    QFETCH(QString, dsn);
    QFETCH(QString, store);
    QUrl url;
    QString key;
    QCOMPARE(SentryClient::parse_dsn(dsn, &url, &key), !store.isEmpty());
    if (!store.isEmpty()) {
      QCOMPARE(url.toString(), store);
      QCOMPARE(key, QStringLiteral("abc"));
    }
  }

  void client_sends_events_to_the_store_endpoint() {
    HttpSink sink;
    SentryAddon::set_instance(nullptr);
    SentryClient client;
    SentryAddon::set_instance(&client);
    qputenv("DUNEHOLME_SENTRY_DSN", sink.dsn("pubkey:topsecret").toUtf8());
    Log::start_sentry(true);
    QVERIFY(client.is_enabled());
    Log::bind({{"game_id", "g42"}, {"player_id", "p1"}, {"access_token", "tok-123"}});
    Log::named("net").info("socket up", {{"event", "socket_connected"}});
    Log::named("net").error("join failed", {{"event", "join_failed"}, {"token", "tok-456"}});
    QTRY_COMPARE(sink.requests.size(), 1);

    const HttpSink::Request& r = sink.requests[0];
    QVERIFY(r.head.startsWith("POST /api/42/store/ HTTP/1.1"));
    QVERIFY(r.head.contains("sentry_key=pubkey"));
    QVERIFY(!r.head.contains("topsecret") && !r.body.contains("topsecret"));
    QVERIFY(!r.body.contains("tok-123") && !r.body.contains("tok-456"));
    const QJsonObject ev = QJsonDocument::fromJson(r.body).object();
    QCOMPARE(ev.value("event_id").toString().size(), 32);
    QCOMPARE(ev.value("level").toString(), QStringLiteral("error"));
    QCOMPARE(ev.value("logger").toString(), QStringLiteral("net"));
    QCOMPARE(ev.value("message").toObject().value("formatted").toString(), QStringLiteral("join failed"));
    QCOMPARE(ev.value("fingerprint").toArray().first().toString(), QStringLiteral("join_failed"));
    QCOMPARE(ev.value("tags").toObject().value("game_id").toString(), QStringLiteral("g42"));
    QCOMPARE(ev.value("tags").toObject().value("profile").toString(), QStringLiteral("default"));
    QCOMPARE(ev.value("user").toObject().value("id").toString(), QStringLiteral("p1"));
    QVERIFY(!ev.value("user").toObject().contains("ip_address"));
    QCOMPARE(ev.value("contexts").toObject().value("record").toObject().value("token").toString(), Log::REDACTED);
    const QJsonArray crumbs = ev.value("breadcrumbs").toObject().value("values").toArray();
    QCOMPARE(crumbs.size(), 1);
    QCOMPARE(crumbs[0].toObject().value("message").toString(), QStringLiteral("socket up"));
    QCOMPARE(crumbs[0].toObject().value("category").toString(), QStringLiteral("net"));
    QCOMPARE(ev.value("release").toString(), SentryOutput::release());
    QTRY_COMPARE(client.sent(), 1);
    Log::reset_for_tests();
    SentryAddon::set_instance(_fake);
  }
};

QTEST_GUILESS_MAIN(TestSentry)
#include "test_sentry.moc"
