#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/Label.h"
#include "match/Main.h"
#include "net/GameClient.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

const QString PLATE_NAME = QStringLiteral("Layout/Hud/Margin/Row/Plate/Row/Names/Name");
const QString STATUS_RED_NAME = QStringLiteral("Layout/Bottom/Row/BattleLog/Margin/VBox/Status/Red/Health/Who/Name");
const QString TURN = QStringLiteral("Layout/Hud/Margin/Row/Turn/Label");

// What the player sees of a label: its drawn lines, joined by spaces.
QString drawn(const Label* label) { return label ? label->visible_lines().join(' ') : QStringLiteral("<none>"); }

// The match screen as the program builds it, offline on a state of the
// test's own (written where the screen loads its fixture from), seen from blue.
struct Screen {
  QTemporaryDir dir;
  TestViewport ui{QSize(1600, 900)};
  GameClient client;
  Main* main = nullptr;
  explicit Screen(const QVariantMap& state) {
    const QString path = dir.filePath(QStringLiteral("state.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(Rec::to_json(state));
    file.close();
    main = new Main();
    main->client = &client;
    main->live_flags = false;
    main->fixture_path = path;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    for (int i = 0; i < 4; ++i) {
      ui.frame(33);
      QCoreApplication::processEvents();
    }
  }
  Label* label(const QString& path) const { return qobject_cast<Label*>(main->find(path)); }
};

}  // namespace

// Every part of the match screen names a player by one rule: the seat's user
// name when it is non-empty text, else the team word. The opponent's plate in
// the top bar, the turn line and the status of both sides say the same name
// for the same seat, however the server wrote it.
class TestMatchSeatNames : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> _store;

private slots:
  void initTestCase() { _store.reset(test_support::open_memory_settings()); }

  void every_reader_names_the_opponent_alike_data() {
    QTest::addColumn<QVariant>("username");
    QTest::addColumn<QString>("name");
    QTest::newRow("a user name") << QVariant(QStringLiteral("Oskar")) << "Oskar";
    QTest::newRow("an empty user name") << QVariant(QString()) << "Red";
    QTest::newRow("a number for a user name") << QVariant(42) << "Red";
    QTest::newRow("a whole-valued real for a user name") << QVariant(42.0) << "Red";
    QTest::newRow("a null user name") << QVariant::fromValue(nullptr) << "Red";
    QTest::newRow("no user name") << QVariant() << "Red";
  }
  void every_reader_names_the_opponent_alike() {
    QFETCH(QVariant, username);
    QFETCH(QString, name);
    QVariantMap state = GameStateFixture::load_file(LocalGameState::BATTLE_FIXTURE);
    QVERIFY(!state.isEmpty());
    QVariantMap red{{QStringLiteral("avatar"), QStringLiteral("archer")}};
    if (username.isValid()) red.insert(QStringLiteral("username"), username);
    state.insert(
        QStringLiteral("players"),
        QVariantMap{{QStringLiteral("blue"), QVariantMap{{QStringLiteral("username"), QStringLiteral("Wren")}}},
                    {QStringLiteral("red"), red}});
    state.insert(QStringLiteral("current_turn"), QStringLiteral("red"));
    Screen s(state);
    QCOMPARE(drawn(s.label(PLATE_NAME)), name);
    QCOMPARE(drawn(s.label(STATUS_RED_NAME)), name);
    QCOMPARE(drawn(s.label(TURN)), QStringLiteral("%1's turn").arg(name));
  }
};

QTEST_MAIN(TestMatchSeatNames)
#include "test_match_seat_names.moc"
