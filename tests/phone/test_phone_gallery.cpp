// The whole phone match screen as a player sees it, once for each packaged
// fixture at two phone shapes: build/gallery/phone-<fixture>.png (1300 × 585,
// a 2400 × 1080 phone's shape) and phone-<fixture>-1170x585.png (a 2:1 phone).
#include <QtTest>

#include "board/BoardView.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Viewport.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobileShell.h"
#include "state/LocalGameState.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

// Each row runs Main on one fixture and saves a picture of it. Only the phase and the picture's
// size are checked; the look itself is left to whoever opens the files.
class TestPhoneGallery : public QObject {
  Q_OBJECT

  ManualClockScope _clock;
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    // The flag is static and shared by the whole process, so it is set before any Main is built
    // and cleared again in cleanupTestCase.
    UiTokens::force_mobile = true;
  }
  void cleanupTestCase() {
    UiTokens::force_mobile = false;
    delete _store;
  }

  void render_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QSize>("size");
    // The third entry is the phase the board must report once loaded; it can differ from the name,
    // as for ruins, which ends in game_over.
    const QList<std::tuple<QString, QString, QString>> fixtures = {
        {"preparation", LocalGameState::PREPARATION_FIXTURE, "preparation"},
        {"reveal", LocalGameState::REVEAL_FIXTURE, "reveal"},
        {"battle", LocalGameState::BATTLE_FIXTURE, "battle"},
        {"round_end", LocalGameState::ROUND_END_FIXTURE, "round_end"},
        {"ruins", LocalGameState::RUINS_FIXTURE, "game_over"},
    };
    for (const auto& [name, path, phase] : fixtures) {
      QTest::newRow(qPrintable(name)) << name << path << phase << QSize(1300, 585);
      const QString narrow = name + "-1170x585";
      QTest::newRow(qPrintable(narrow)) << narrow << path << phase << QSize(1170, 585);
    }
  }
  void render() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, phase);
    QFETCH(QSize, size);
    Viewport view;
    view.set_canvas_size(size);
    auto* main = new Main();
    // Both settings are made before add_child puts Main into the view's tree.
    main->live_flags = false;
    main->fixture_path = path;
    view.root()->add_child(main);
    // Time moves only by hand here: 30 steps of 33 ms give 990 ms for the screen to load and
    // settle, the same on every run.
    for (int i = 0; i < 30; ++i) {
      _clock.advance(33);
      QCoreApplication::processEvents();
    }
    QVERIFY(main->mobile_shell());
    QCOMPARE(main->board()->snapshot().record().value("phase").toString(), phase);
    const QString out = test_support::binary_dir() + "/gallery/phone-" + name + ".png";
    QVERIFY(view.grab_png(out));
    // The size is read back from the saved file, so a picture that was not written properly fails
    // too.
    QCOMPARE(QImage(out).size(), size);
  }
};

QTEST_MAIN(TestPhoneGallery)
#include "test_phone_gallery.moc"
