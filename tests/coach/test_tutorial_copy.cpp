// The tutorial's vocabulary: the kinds of the 57 steps, the server's keys,
// the chapters and their texts, the lookups between steps, and the lesson
// records with their phone overrides.
#include <QSet>
#include <QtTest>

#include "coach/LessonView.h"
#include "coach/TutorialCopy.h"

using T = TutorialCopy;

class TestTutorialCopy : public QObject {
  Q_OBJECT

private slots:
  void every_step_has_exactly_one_kind() {
    const QSet<int> info(T::INFO_STEPS.cbegin(), T::INFO_STEPS.cend());
    const QSet<int> watch(T::WATCH_STEPS.cbegin(), T::WATCH_STEPS.cend());
    QCOMPARE(info.size(), 22);
    QCOMPARE(watch.size(), 5);
    QVERIFY(!info.intersects(watch));
    int actions = 0;
    for (int id = T::FIRST_STEP; id <= T::LAST_STEP; ++id)
      if (!info.contains(id) && !watch.contains(id)) ++actions;
    QCOMPARE(actions, 30);
    for (int id : T::DEFER_STEPS) QVERIFY2(info.contains(id) || watch.contains(id), qPrintable(QString::number(id)));
    for (int id : T::WATCH_STEPS) QVERIFY(T::is_deferred(id));
  }

  void server_keys_map_to_steps_data() {
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("step");
    QTest::newRow("a bluff key") << QVariant(QStringLiteral("round2_place_bluff_3")) << 24;
    QTest::newRow("the second key of 30") << QVariant(QStringLiteral("attack_tower_1")) << 30;
    QTest::newRow("done") << QVariant(QStringLiteral("done")) << 57;
    QTest::newRow("the watch stance") << QVariant(QStringLiteral("watch")) << 52;
    QTest::newRow("the round 4 reveal") << QVariant(QStringLiteral("round4_reveal")) << 50;
    QTest::newRow("a capital letter") << QVariant(QStringLiteral("Place_knight")) << -1;
    QTest::newRow("unknown") << QVariant(QStringLiteral("place_dragon")) << -1;
    QTest::newRow("empty") << QVariant(QString()) << -1;
    QTest::newRow("a number") << QVariant(9) << -1;
    QTest::newRow("missing") << QVariant() << -1;
  }

  void server_keys_map_to_steps() {
    QFETCH(QVariant, key);
    QFETCH(int, step);
    QVariantMap tutorial{{QStringLiteral("chapter"), 1}};
    if (key.isValid()) tutorial.insert(QStringLiteral("step"), key);
    QCOMPARE(T::server_step(tutorial), step);
  }

  void the_key_table_covers_the_action_and_watch_steps() {
    QSet<QString> keys;
    QSet<int> steps;
    int last = 0;
    for (const auto& [key, step] : T::STEP_OF_KEY()) {
      keys.insert(key);
      steps.insert(step);
      QVERIFY2(step >= last, qPrintable(key + QStringLiteral(" comes in the script's order")));
      last = step;
      QVERIFY2(!T::is_info(step) || step == T::DONE_STEP, qPrintable(key));
    }
    QCOMPARE(T::STEP_OF_KEY().size(), 43);
    QCOMPARE(keys.size(), 43);
    QCOMPARE(steps.size(), 34);
    // Every action step has a key but 15 and 39, which stand in for 16 and 40.
    for (int id = T::FIRST_ACTION; id <= T::LAST_STEP; ++id) {
      const bool keyed = steps.contains(id);
      const bool expected = T::is_watch(id) || id == T::DONE_STEP ||
                            (!T::is_info(id) && id != T::ATTACK_MODE_STEP && id != T::STACK_STEP);
      QVERIFY2(keyed == expected, qPrintable(QString::number(id)));
    }
  }

  void chapters_come_from_the_record_data() {
    QTest::addColumn<QVariant>("chapter");
    QTest::addColumn<int>("number");
    QTest::newRow("whole") << QVariant(2) << 2;
    QTest::newRow("whole-valued real") << QVariant(2.0) << 2;
    QTest::newRow("real, cut toward zero") << QVariant(3.7) << 3;
    QTest::newRow("past the last") << QVariant(4) << 0;
    QTest::newRow("zero") << QVariant(0) << 0;
    QTest::newRow("negative") << QVariant(-1) << 0;
    QTest::newRow("a real below one") << QVariant(0.5) << 0;
    QTest::newRow("text") << QVariant(QStringLiteral("2")) << 0;
    QTest::newRow("a truth value") << QVariant(true) << 0;
    QTest::newRow("missing") << QVariant() << 0;
  }

  void chapters_come_from_the_record() {
    QFETCH(QVariant, chapter);
    QFETCH(int, number);
    QVariantMap tutorial{{QStringLiteral("step"), QStringLiteral("place_knight")}};
    if (chapter.isValid()) tutorial.insert(QStringLiteral("chapter"), chapter);
    QCOMPARE(T::server_chapter(tutorial), number);
  }

  void chapter_lookups_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("starting");
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("19") << 19 << 1 << 0;
    QTest::newRow("20") << 20 << 2 << 2;
    QTest::newRow("21") << 21 << 2 << 0;
    QTest::newRow("37") << 37 << 3 << 3;
    QTest::newRow("57") << 57 << 3 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("58") << 58 << 0 << 0;
  }

  void chapter_lookups() {
    QFETCH(int, step);
    QFETCH(int, chapter);
    QFETCH(int, starting);
    QCOMPARE(T::chapter_number_of(step), chapter);
    const QVariantMap row = T::chapter_starting_at(step);
    QCOMPARE(row.isEmpty(), starting == 0);
    if (starting) QCOMPARE(row.value(T::K_CHAPTER).toInt(), starting);
  }

  void chapter_texts() {
    QCOMPARE(T::chapter_eyebrow(2), T::CHAPTER_EYEBROW.arg(2).arg(QStringLiteral("Advanced")));
    QCOMPARE(T::chapter_eyebrow(2), QStringLiteral("Chapter 2 · Advanced"));
    QCOMPARE(T::chapter_complete_text(1), QStringLiteral("Chapter 1 complete: Take the Reins"));
    QCOMPARE(T::chapter_eyebrow(4), QString());
    QCOMPARE(T::chapter_complete_text(4), QString());
    QCOMPARE(T::chapter_title(3), QStringLiteral("Shields Up, Towers Down"));
    QCOMPARE(T::chapter_level(1), QStringLiteral("Basics"));
    QVERIFY(T::tutorial_chapter(0).isEmpty());
    QCOMPARE(T::click_only_toast(), QStringLiteral("Click the Bluff, then the tile, this time"));
    QCOMPARE(T::click_only_toast(true), QStringLiteral("Tap the Bluff, then the tile, this time"));
  }

  void steps_between_data() {
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("before");
    QTest::addColumn<QList<int>>("between");
    QTest::newRow("the opening") << 0 << 9 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("before a watch step") << 11 << 13 << QList<int>{12};
    QTest::newRow("watch to action") << 13 << 14 << QList<int>{};
    QTest::newRow("action to action") << 10 << 11 << QList<int>{};
    QTest::newRow("before the end") << 55 << 57 << QList<int>{56};
    QTest::newRow("no room") << 5 << 5 << QList<int>{};
    QTest::newRow("across chapter 3") << 36 << 48 << QList<int>{38, 42, 44, 45};
  }

  void steps_between() {
    QFETCH(int, after);
    QFETCH(int, before);
    QFETCH(QList<int>, between);
    QCOMPARE(T::info_between(after, before), between);
  }

  // What each kind of step carries: prompts on the action steps but the two
  // reveals, armed prompts exactly on the End turn steps.
  void lesson_records_fit_their_kinds() {
    const QList<int> keep_clear = {14, 15, 16, 30, 34, 39, 43, 51, 53, 54};
    for (int id = T::FIRST_STEP; id <= T::LAST_STEP; ++id) {
      const QString name = QString::number(id);
      const LessonView lesson(T::step(id));
      QVERIFY2(!lesson.title().isEmpty(), qPrintable(name));
      QVERIFY2(lesson.body().size() >= 1 && lesson.body().size() <= 7, qPrintable(name));
      const bool action = !T::is_info(id) && !T::is_watch(id);
      QVERIFY2(lesson.prompt().isEmpty() == (!action || T::REVEAL_STEPS.contains(id)), qPrintable(name));
      QVERIFY2(lesson.has_prompt_armed() == T::END_TURN_STEPS.contains(id), qPrintable(name));
      QVERIFY2(lesson.targets().isEmpty() == (id == 56), qPrintable(name));
      QVERIFY2(lesson.keep_clear().isEmpty() != keep_clear.contains(id), qPrintable(name));
    }
    QVERIFY(T::step(0).isEmpty());
    QVERIFY(T::step(58, true).isEmpty());
  }

  void phone_overrides_merge_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("with an override") << 24;
    QTest::newRow("without one") << 22;
  }

  void phone_overrides_merge() {
    QFETCH(int, step);
    const QVariantMap shared = T::step(step);
    const QVariantMap merged = T::step(step, true);
    if (!T::MOBILE().contains(step)) {
      QCOMPARE(merged, shared);
      return;
    }
    const QVariantMap over = T::MOBILE().value(step);
    for (const QString& field : T::MOBILE_FIELDS)
      QCOMPARE(merged.value(field), over.contains(field) ? over.value(field) : shared.value(field));
    QCOMPARE(merged.value(T::F_TARGETS), over.value(T::F_TARGETS_MOBILE));
    QCOMPARE(merged.value(T::F_KEEP_CLEAR), shared.value(T::F_KEEP_CLEAR));
    QVERIFY(!merged.contains(T::F_TARGETS_MOBILE));
    QVERIFY(!merged.contains(T::F_SUB_STEPS));
    QVERIFY(merged.value(T::F_TITLE) != QVariant() && merged.value(T::F_PROMPT) != shared.value(T::F_PROMPT));
  }

  void ribbons_and_more_texts() {
    // A `ribbon` field wins over a prompt.
    QVERIFY(!LessonView(T::step(7, true)).prompt().isEmpty());
    QCOMPARE(T::ribbon_line(7), LessonView(T::MOBILE().value(7)).ribbon());
    // An action step without one: its prompt, and every point behind More.
    QCOMPARE(T::ribbon_line(21), LessonView(T::step(21)).prompt());
    QCOMPARE(T::more_text(21), T::points(21).join(QLatin1Char('\n')));
    // An info step without one: its first point, the rest behind More.
    QVERIFY(!T::MOBILE().contains(3));
    const QStringList points = T::points(3, true);
    QVERIFY(points.size() >= 2);
    QCOMPARE(T::ribbon_line(3), points.first());
    QCOMPARE(T::more_text(3), points.mid(1).join(QLatin1Char('\n')));
    QCOMPARE(T::body_text(3), points.join(QLatin1Char('\n')));
    QCOMPARE(T::ribbon_line(99), QString());
  }

  void phone_checklists_and_open_targets() {
    const QVariantList checklist = T::sub_steps(14);
    QCOMPARE(checklist.size(), 3);
    const QStringList checks = {T::SUB_SELECTED, T::SUB_MOVE_MODE, T::SUB_MOVED};
    for (int i = 0; i < checklist.size(); ++i) {
      QCOMPARE(checklist[i].toMap().value(T::F_SUB_DONE).toString(), checks[i]);
      QVERIFY(!checklist[i].toMap().value(T::F_SUB_TEXT).toString().isEmpty());
    }
    QVERIFY(T::sub_steps(14, false).isEmpty());
    QVERIFY(T::sub_steps(22).isEmpty());
    for (int id : T::PHONE_LOCAL_STEPS) {
      QVERIFY(!T::open_targets(id).isEmpty());
      QVERIFY(!LessonView(T::step(id, true)).prompt().isEmpty());
    }
    QVERIFY(T::open_targets(9).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestTutorialCopy)
#include "test_tutorial_copy.moc"
