// Coming back from the background, as the application itself reports it: any
// GameClient, wherever it was made, tries again at once; a mere focus change
// does not. The application's signal is raised by name, as the platform would.
#include <QGuiApplication>
#include <QtTest>

#include "core/Clock.h"
#include "support/LiveHarness.h"
#include "support/TestSupport.h"

using H = LiveHarness;

namespace {
const QString NOBODY = QStringLiteral("http://127.0.0.1:1");

void application_state(Qt::ApplicationState state) {
  QVERIFY(QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Qt::DirectConnection,
                                    Q_ARG(Qt::ApplicationState, state)));
}
}  // namespace

class TestLiveResume : public QObject {
  Q_OBJECT

private slots:
  void init() { test_support::reset_home(); }

  void back_from_the_background_data() {
    QTest::addColumn<int>("away");
    QTest::addColumn<bool>("tries_now");
    QTest::newRow("suspended") << int(Qt::ApplicationSuspended) << true;
    QTest::newRow("hidden") << int(Qt::ApplicationHidden) << true;
    QTest::newRow("only lost the focus") << int(Qt::ApplicationInactive) << false;
  }
  void back_from_the_background() {
    QFETCH(int, away);
    QFETCH(bool, tries_now);
    ManualClockScope clock;
    GameClient client;
    client.host = NOBODY;
    QVERIFY(H::lose_and_attempt(clock, client, "blue", true));  // the next attempt is due 2 s from here
    application_state(Qt::ApplicationState(away));
    QCOMPARE(client.reconnect_attempts(), 1);
    application_state(Qt::ApplicationActive);
    QCOMPARE(client.reconnect_attempts(), tries_now ? 2 : 1);
    QVERIFY(H::settle(client));
  }
};

QTEST_MAIN(TestLiveResume)
#include "test_live_resume.moc"
