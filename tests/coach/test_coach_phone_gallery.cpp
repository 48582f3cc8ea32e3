// Pictures of the coach on the phone match screen, a spread of steps in
// their forms (the column on the left, docked or tucked, and on the right,
// the ribbon, the end dialog) at a wide and a narrow phone:
// build/gallery/coach-phone-step-<n>-<width>.png; and the lessons that show
// a checklist, live at the server's step with a row or two ticked:
// build/gallery/coach-phone-checklist-<n>-<width>[-<text size>].png; and the
// lessons a player reads over something else, live (beside the round-end
// sheet, over the open stack view, the end dialog), at both text sizes:
// build/gallery/coach-phone-live-<n>-<width>[-<text size>].png.
#include <QtTest>

#include "ChecklistLessons.h"
#include "PhoneCoachScreen.h"
#include "board/BoardView.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "support/MemorySettings.h"

// Each test builds a PhoneCoachScreen 585 high from a tutorial state, brings the coach to the
// row's step, runs some frames and saves the screen as a PNG. The pictures are not compared with
// anything: a row passes when the coach is where it should be and the grab succeeds. The first
// test picks its step with view(), the other two let the state, pushes and taps lead there. One
// settings store serves all rows, so each test sets text_size before it builds its screen, or the
// size left by an earlier row would carry over.
class TestCoachPhoneGallery : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  // Opened once for the whole run and owned by this class until cleanupTestCase deletes it.
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void steps_in_their_forms_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("step");
    // Values must be streamed in the order of the columns above; QTestData turns the plain
    // literals into QString, which the fixture and key columns need.
    for (int w : {1300, 1170}) {
      QTest::addRow("%d step 1", w) << w << "preparation"
                                    << "round4_ready" << 1;
      QTest::addRow("%d step 9", w) << w << "preparation"
                                    << "round4_ready" << 9;
      QTest::addRow("%d step 11", w) << w << "preparation"
                                     << "round4_ready" << 11;
      QTest::addRow("%d step 14", w) << w << "battle"
                                     << "end_turn_3" << 14;
      QTest::addRow("%d step 28", w) << w << "battle"
                                     << "end_turn_3" << 28;
      QTest::addRow("%d step 33", w) << w << "battle"
                                     << "end_turn_3" << 33;
      QTest::addRow("%d step 52", w) << w << "battle"
                                     << "end_turn_3" << 52;
      QTest::addRow("%d step 57", w) << w << "battle"
                                     << "done" << 57;
    }
  }
  void steps_in_their_forms() {
    QFETCH(int, width);
    QFETCH(QString, fixture);
    QFETCH(QString, key);
    QFETCH(int, step);
    // The file name below carries no text size, so this test stays at the normal one.
    _store->set_value("text_size", 100);
    PhoneCoachScreen s({width, 585}, PhoneCoachScreen::at(fixture, key, 3));
    // The state is always built for chapter 3, even for step 1, so the step comes from view() and
    // not from what the state expects.
    QVERIFY(s.view(step));
    s.ui.frames(30, 20);
    QVERIFY(s.coach()->shown());
    const QString out =
        test_support::binary_dir() + QStringLiteral("/gallery/coach-phone-step-%1-%2.png").arg(step).arg(width);
    QVERIFY(s.ui->grab_png(out));
  }

  void checklist_steps_data() {
    using namespace checklist_lessons;
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("text_size");
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("step");
    const QVariantMap knight =
        lesson("move_knight", 1, "move_card", move_data(KNIGHT, 5, "B"), 40, {{KNIGHT, knight_ready()}});
    const QVariantMap tower =
        lesson("attack_tower_1", 2, "attack", attack_data(ARCHER, "red_tower_A"), 40, {{ARCHER, moved_to(5, "A")}});
    const QVariantMap stack =
        lesson("attack_shield", 3, "attack", attack_data(ARCHER, "red-14"), 40, {{ARCHER, archer_ready()}});
    const QVariantMap watch = lesson("watch", 3, "watch", {{"card_id", ARCHER}}, 40, {{ARCHER, archer_ready()}});
    // Three pairs by four lessons make 12 rows; the large text is taken on the wide phone alone.
    for (const auto& [width, text] : {std::pair{1300, 100}, std::pair{1170, 100}, std::pair{1300, 130}}) {
      QTest::addRow("%d at %d%% step 14", width, text) << width << text << knight << 14;
      QTest::addRow("%d at %d%% step 30", width, text) << width << text << tower << 30;
      QTest::addRow("%d at %d%% step 39", width, text) << width << text << stack << 39;
      QTest::addRow("%d at %d%% step 52", width, text) << width << text << watch << 52;
    }
  }
  void checklist_steps() {
    QFETCH(int, width);
    QFETCH(int, text_size);
    QFETCH(QVariantMap, state);
    QFETCH(int, step);
    _store->set_value("text_size", text_size);
    PhoneCoachScreen s({width, 585}, state);
    s.ui.frames(30, 20);
    // No view() here: the coach finds the step from the state, and this catches a state that leads
    // to another lesson.
    QCOMPARE(s.coach()->viewed_step(), step);
    // With no sub-steps there would be no checklist to picture.
    QVERIFY(!s.coach()->sub_step_states().isEmpty());
    QString out =
        test_support::binary_dir() + QStringLiteral("/gallery/coach-phone-checklist-%1-%2").arg(step).arg(width);
    // Keeps the two text sizes apart: step 14 at 1300 gives coach-phone-checklist-14-1300.png, and
    // at 130% coach-phone-checklist-14-1300-130.png.
    if (text_size != 100) out += QStringLiteral("-%1").arg(text_size);
    QVERIFY(s.ui->grab_png(out + QStringLiteral(".png")));
  }

  void lessons_read_live_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("text_size");
    QTest::addColumn<int>("step");
    for (int text : {100, 130})
      for (int width : {1300, 1170})
        for (int step : {17, 39, 40, 44, 52, 57})
          QTest::addRow("%d at %d%% step %d", width, text, step) << width << text << step;
  }
  void lessons_read_live() {
    using namespace checklist_lessons;
    QFETCH(int, width);
    QFETCH(int, text_size);
    QFETCH(int, step);
    _store->set_value("text_size", text_size);
    // Must hold every step listed in the data function, since value() returns an empty map for a
    // missing key instead of failing. Steps 39 and 40 start from the same state.
    const QMap<int, QVariantMap> first{
        {17, lesson("attack_militia", 1, "attack", attack_data(KNIGHT, "red-10"), 40)},
        {39, stack_crowd()},
        {40, stack_crowd()},
        {44, lesson("attack_tower_2", 3, "attack", attack_data(KNIGHT, "red_tower_A"), 40)},
        {52, lesson("watch", 3, "watch", {{"card_id", ARCHER}}, 40, {{ARCHER, archer_ready()}})},
        {57, PhoneCoachScreen::at("battle", "done", 3)}};
    PhoneCoachScreen s({width, 585}, first.value(step));
    if (step == 17 || step == 44) {
      // The round's end: the lesson beside the round-end sheet.
      QVariantMap end =
          PhoneCoachScreen::at("round_end", step == 17 ? "continue_1" : "continue_3", step == 17 ? 1 : 3, 50);
      // toMap() returns a copy, so the changed tutorial has to be inserted back into the state
      // before the push.
      QVariantMap tutorial = end.value("tutorial").toMap();
      tutorial.insert("expect", QVariantMap{{"action_type", "end_round_complete"}, {"action_data", QVariantMap()}});
      end.insert("tutorial", tutorial);
      s.push(end);
      Notifications* layer = s.main->notifications();
      layer->flush();
      // Waits for the entrance to finish, for at most 500 frames, so an entrance that never ends
      // cannot hang the test.
      for (int i = 0; i < 500 && layer->entrance_playing(); ++i) s.ui.frame();
      QVERIFY(s.coach()->beside());
    }
    // Step 40 is reached from step 39's state by two taps; the first has to settle so that the
    // cell is tapped in attack mode.
    if (step == 40) {
      // Aimed with Attack, the crowded cell tapped: the stack view is open.
      QVERIFY(s.ui.click(s.main->find_as<Control>(TutorialCopy::M_ATTACK_TILE)));
      s.settle();
      s.ui.click_at(s.main->board()->cell_global_rect(7, "A").center());
      s.settle();
    }
    s.ui.frames(30, 20);
    // For 17, 40 and 44 this also proves that the push or the taps above moved the lesson on as
    // meant.
    QCOMPARE(s.coach()->viewed_step(), step);
    QVERIFY(s.coach()->shown());
    QString out = test_support::binary_dir() + QStringLiteral("/gallery/coach-phone-live-%1-%2").arg(step).arg(width);
    if (text_size != 100) out += QStringLiteral("-%1").arg(text_size);
    QVERIFY(s.ui->grab_png(out + QStringLiteral(".png")));
  }
};

QTEST_MAIN(TestCoachPhoneGallery)
#include "test_coach_phone_gallery.moc"
