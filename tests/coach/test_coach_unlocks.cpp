// What finishing a chapter with the coach opens on the real title screen: a
// coach that reaches the end of chapter 1 settles the tutorial, so the VS
// card, the bot rows and the later chapters open and the modes drawer picks
// chapter 2; a coach the player dismissed first leaves everything locked.
#include <QtTest>

#include "coach/Coach.h"
#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// Builds only the phase, turn and tutorial record, with no cards or structures. The action data
// stays empty because these cases choose the step by its key and action type.
QVariantMap tutorial_state(const QString& phase, const QString& key, int chapter, const QString& action) {
  return {{QStringLiteral("phase"), phase},
          {QStringLiteral("current_turn"), QStringLiteral("blue")},
          {QStringLiteral("tutorial"),
           QVariantMap{{QStringLiteral("step"), key},
                       {QStringLiteral("chapter"), chapter},
                       {QStringLiteral("expect"), QVariantMap{{QStringLiteral("action_type"), action},
                                                              {QStringLiteral("action_data"), QVariantMap{}}}}}}};
}

// A null button counts as not enabled, so the caller needs no separate null check.
bool enabled(Button* b) { return b && !b->is_disabled(); }

}  // namespace

// The cases share one in-memory settings store, through which the coach's progress reaches the
// title screen; neither object is handed a pointer to the other.
class TestCoachUnlocks : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    test_support::reset_home();
    _store = test_support::open_memory_settings();
  }
  void cleanupTestCase() { delete _store; }
  // Qt Test runs this before every data row, so a chapter finished in one row cannot leave the
  // title unlocked for the next.
  void init() {
    _store->set_value(Coach::TUTORIAL_KEY, Coach::TUTORIAL_NEW);
    _store->set_value(Coach::CHAPTERS_KEY, QString());
  }

  void the_end_of_chapter_one_opens_the_title_data() {
    QTest::addColumn<int>("nexts");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<bool>("opens");
    // Two presses go from step 17 through 18 to 19, the step of continue_1; one press stops at 18,
    // and the chapter stays unfinished.
    QTest::newRow("read to the chapter's end") << 2 << false << true;
    QTest::newRow("one lesson short") << 1 << false << false;
    QTest::newRow("dismissed first") << 0 << true << false;
  }

  void the_end_of_chapter_one_opens_the_title() {
    QFETCH(int, nexts);
    QFETCH(bool, dismissed);
    QFETCH(bool, opens);
    TestViewport ui({1920, 1080});
    auto* title = new TitleScreen(ui.root());
    ui.frames(2);
    // Health is reported before the first check, so a disabled VS card cannot be put down to a
    // missing health report.
    title->set_health(true, QStringLiteral("1.4.0"));
    QVERIFY(!enabled(title->vs_button()));

    Coach coach;
    // Two states are bound in turn, the attack and then the round's end, so the coach has lessons
    // to read and stands at 17 rather than at the live step.
    coach.bind_tutorial(MatchStateView(tutorial_state(QStringLiteral("battle"), QStringLiteral("attack_militia"), 1,
                                                      QStringLiteral("attack"))),
                        QStringLiteral("blue"));
    coach.bind_tutorial(MatchStateView(tutorial_state(QStringLiteral("round_end"), QStringLiteral("continue_1"), 1,
                                                      QStringLiteral("end_round_complete"))),
                        QStringLiteral("blue"));
    coach.present(true);
    QCOMPARE(coach.current_step(), 17);
    if (dismissed) coach.dismiss();
    for (int i = 0; i < nexts; ++i) QVERIFY(coach.press_next());
    // The title was built before the coach moved, so these frames let it take up the change
    // without being rebuilt.
    ui.frames(2);

    QCOMPARE(enabled(title->vs_button()), opens);
    QCOMPARE(title->play_caption() == TitleScreen::TUTORIAL_CAPTION, !opens);
    ModesDrawer* drawer = title->open_modes(ModesDrawer::TAB_TUTORIAL);
    ui.frames(2);
    QVERIFY(drawer);
    QCOMPARE(drawer->chapter_open(2), opens);
    // Dismissing does not count as finishing: chapter 1 still reads "new" and remains the default
    // choice.
    QCOMPARE(drawer->chapter_state(1), opens ? QStringLiteral("done") : QStringLiteral("new"));
    QCOMPARE(drawer->default_chapter(), opens ? 2 : 1);
  }
};

QTEST_MAIN(TestCoachUnlocks)
#include "test_coach_unlocks.moc"
