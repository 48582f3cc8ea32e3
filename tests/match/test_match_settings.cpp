/*
 * Checks the override rule twice for each row: first on MatchSettings alone, where flag() returns
 * an empty optional for anything that is not on or off, then through a built match screen, whose
 * phases fall back to the settings store. The stored value is written before either read.
 */
#include <QtTest>

#include "match/Main.h"
#include "match/MatchSettings.h"
#include "match/phase/MatchPhases.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

// The screen's own setting overrides: an on/off value pins the setting for
// the screen's reads; any other value, or none, leaves it to the store.
class TestMatchSettings : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void an_override_wins_only_when_on_or_off_data() {
    QTest::addColumn<QVariantMap>("overrides");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("pins");
    QTest::addColumn<bool>("read");
    const QString key = MatchSettings::SKIP_REVEAL;
    QTest::newRow("no override reads the store") << QVariantMap{} << true << false << true;
    QTest::newRow("off wins over on") << QVariantMap{{key, false}} << true << true << false;
    QTest::newRow("on wins over off") << QVariantMap{{key, true}} << false << true << true;
    // Here and in the text row the store holds true, so converting the override to a bool would
    // show up: 0 would read as false, while the expected value is the stored true.
    QTest::newRow("a number is no override") << QVariantMap{{key, 0}} << true << false << true;
    QTest::newRow("a text is no override") << QVariantMap{{key, "false"}} << true << false << true;
    QTest::newRow("null is no override") << QVariantMap{{key, QVariant()}} << false << false << false;
    QTest::newRow("another setting's override")
        << QVariantMap{{MatchSettings::AUTO_CONTINUE, false}} << true << false << true;
  }
  void an_override_wins_only_when_on_or_off() {
    QFETCH(QVariantMap, overrides);
    QFETCH(bool, stored);
    QFETCH(bool, pins);
    QFETCH(bool, read);
    QVERIFY(_store->set_value(MatchSettings::SKIP_REVEAL, stored));
    const std::optional<bool> pinned = MatchSettings(overrides).flag(MatchSettings::SKIP_REVEAL);
    QCOMPARE(pinned.has_value(), pins);
    if (pins) QCOMPARE(*pinned, read);
    // What the built screen reads.
    TestViewport ui{{1280, 800}};
    auto* main = new Main();
    main->live_flags = false;
    // Set before the screen enters the tree, so the overrides are there when it builds its phases.
    main->setting_overrides = MatchSettings(overrides);
    ui.root()->add_child(main);
    ui.frame();
    QVERIFY(main->phases());
    // The fallback passed in is the opposite of the expected value. When `read` is false the
    // fallback is true, so an answer that came from neither the override nor the store fails.
    QCOMPARE(main->phases()->setting(MatchSettings::SKIP_REVEAL, !read).toBool(), read);
  }

private:
  SettingsStore* _store = nullptr;
};

QTEST_MAIN(TestMatchSettings)
#include "test_match_settings.moc"
