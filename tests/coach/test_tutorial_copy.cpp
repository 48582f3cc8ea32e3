// The tutorial's vocabulary: the kinds of the 57 steps, the server's keys,
// the chapters and their texts, the lookups between steps, and the lesson
// records with their phone overrides.
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <QtTest>

#include <algorithm>

#include "coach/LessonView.h"
#include "coach/TutorialCopy.h"

using T = TutorialCopy;

namespace {

// The table's notation: a board cell, a tile label, a union of two parts.
QString C(const char* name) { return T::CELLS + QStringLiteral("Cell_") + QLatin1String(name); }
// Wraps the label lookup by tile number, as C does for cells, so that table rows stay short.
QString L(int tile) { return T::tile_label(tile); }
// The bar makes one target out of two parts. The test on units named in the words splits on the
// same bar to get the cells back, so the two have to agree.
QString U(const QString& a, const QString& b) { return a + QLatin1Char('|') + b; }
const QString HAND_CARD = T::HAND + QStringLiteral("/VBox/Cards/Card_");

// Which prompts a lesson carries.
enum Prompts { NONE, PROMPT, ARMED };

}  // namespace

// Slots with a `_data` partner run once for each row that partner adds; the others run once. A
// failed QVERIFY or QCOMPARE ends the current slot or row at once, so inside a loop the first bad
// step hides those after it.
class TestTutorialCopy : public QObject {
  Q_OBJECT

private slots:
  // The three counts add up to the whole script: 22 info, 5 watch and 30 action steps make 57. An
  // action step has no list of its own; it is whatever the other two leave over. Moving a step
  // from one kind to another therefore changes two of the counts.
  void every_step_has_exactly_one_kind() {
    // Going through sets means an id listed twice counts once, so a duplicate in either list shows
    // up as a size that is too small.
    const QSet<int> info(T::INFO_STEPS.cbegin(), T::INFO_STEPS.cend());
    const QSet<int> watch(T::WATCH_STEPS.cbegin(), T::WATCH_STEPS.cend());
    QCOMPARE(info.size(), 22);
    QCOMPARE(watch.size(), 5);
    QVERIFY(!info.intersects(watch));
    int actions = 0;
    for (int id = T::FIRST_STEP; id <= T::LAST_STEP; ++id)
      if (!info.contains(id) && !watch.contains(id)) ++actions;
    QCOMPARE(actions, 30);
    // An action step may not be deferred, while every watch step must be. Info steps may go either
    // way.
    for (int id : T::DEFER_STEPS) QVERIFY2(info.contains(id) || watch.contains(id), qPrintable(QString::number(id)));
    for (int id : T::WATCH_STEPS) QVERIFY(T::is_deferred(id));
  }

  // Whatever is not a known key gives -1. Matching is case-sensitive, and a number is refused even
  // when it would be a valid step id, such as 9. Several keys may lead to one step, as with the
  // second key of 30.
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
    // For the "missing" row the key is left out of the map altogether, so the lookup meets an
    // absent entry and not a stored invalid value.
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
      // Equal neighbours are allowed, because several keys can share a step; only a step lower
      // than the one before it breaks the order.
      QVERIFY2(step >= last, qPrintable(key + QStringLiteral(" comes in the script's order")));
      last = step;
      // An info step has no key, with the closing step as the one exception.
      QVERIFY2(!T::is_info(step) || step == T::DONE_STEP, qPrintable(key));
    }
    QCOMPARE(T::STEP_OF_KEY().size(), 43);
    QCOMPARE(keys.size(), 43);
    // The 34 follows from the kinds: 30 action steps less the two without a key, plus 5 watch
    // steps, plus the closing step.
    QCOMPARE(steps.size(), 34);
    // Every action step has a key but 15 and 39, which stand in for 16 and 40.
    for (int id = T::FIRST_ACTION; id <= T::LAST_STEP; ++id) {
      const bool keyed = steps.contains(id);
      // The comparison below works both ways: a step that lacks its key fails, and so does one
      // that has a key it should not have.
      const bool expected = T::is_watch(id) || id == T::DONE_STEP ||
                            (!T::is_info(id) && id != T::ATTACK_MODE_STEP && id != T::STACK_STEP);
      QVERIFY2(keyed == expected, qPrintable(QString::number(id)));
    }
  }

  // Only real number types count. Text "2" and `true` give 0 although a QVariant could convert
  // both. A real is cut toward zero before it counts, so 3.7 is chapter 3 and 0.5 becomes 0.
  // Anything outside 1 to 3 also gives 0, which stands for no chapter.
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
    // As with the step key, the missing row must not leave a `chapter` entry in the map.
    if (chapter.isValid()) tutorial.insert(QStringLiteral("chapter"), chapter);
    QCOMPARE(T::server_chapter(tutorial), number);
  }

  // Chapters start at steps 1, 20 and 37, and the rows next to these borders catch a shift by one.
  // A `starting` of 0 means that no chapter begins at that step. The ids 0 and 58 lie just outside
  // the script and belong to no chapter.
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
    // An empty row is the answer for a step that starts no chapter, so the chapter number is read
    // only where one is expected.
    QCOMPARE(row.isEmpty(), starting == 0);
    if (starting) QCOMPARE(row.value(T::K_CHAPTER).toInt(), starting);
  }

  void chapter_texts() {
    // This check ties the text to its template, and the next one pins the finished wording.
    // Changing the template alone passes here and fails there.
    QCOMPARE(T::chapter_eyebrow(2), T::CHAPTER_EYEBROW.arg(2).arg(QStringLiteral("Advanced")));
    QCOMPARE(T::chapter_eyebrow(2), QStringLiteral("Chapter 2 · Advanced"));
    QCOMPARE(T::chapter_complete_text(1), QStringLiteral("Chapter 1 complete: Take the Reins"));
    // A chapter number outside 1 to 3 gives empty text, and an empty map from tutorial_chapter, so
    // callers can ask without checking the range first.
    QCOMPARE(T::chapter_eyebrow(4), QString());
    QCOMPARE(T::chapter_complete_text(4), QString());
    QCOMPARE(T::chapter_title(3), QStringLiteral("Shields Up, Towers Down"));
    QCOMPARE(T::chapter_level(1), QStringLiteral("Basics"));
    QVERIFY(T::tutorial_chapter(0).isEmpty());
    QCOMPARE(T::click_only_toast(), QStringLiteral("Click the Bluff, then the tile, this time"));
    QCOMPARE(T::click_only_toast(true), QStringLiteral("Tap the Bluff, then the tile, this time"));
  }

  // Both ends are excluded and only info steps are returned; action and watch steps in the gap are
  // passed over. Between 36 and 48, for example, 38, 42, 44 and 45 remain, while 37, 39, 40, 41,
  // 43, 46 and 47 drop out. Equal ends leave nothing.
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
    // These are the steps whose lesson has areas its panel must not cover. The list repeats what
    // the lesson table below gives row by row, so a change to one needs the other.
    const QList<int> keep_clear = {14, 15, 16, 30, 34, 39, 43, 51, 53, 54};
    for (int id = T::FIRST_STEP; id <= T::LAST_STEP; ++id) {
      const QString name = QString::number(id);
      const LessonView lesson(T::step(id));
      QVERIFY2(!lesson.title().isEmpty(), qPrintable(name));
      // A lesson needs at least one point and may have at most seven.
      QVERIFY2(lesson.body().size() >= 1 && lesson.body().size() <= 7, qPrintable(name));
      const bool action = !T::is_info(id) && !T::is_watch(id);
      // Comparing two truth values checks both directions: an action step without its prompt
      // fails, and so does an info or watch step that has one. With the two reveals taken from the
      // 30 action steps, 28 lessons carry a prompt.
      QVERIFY2(lesson.prompt().isEmpty() == (!action || T::REVEAL_STEPS.contains(id)), qPrintable(name));
      QVERIFY2(lesson.has_prompt_armed() == T::END_TURN_STEPS.contains(id), qPrintable(name));
      // Step 56 is the one lesson that points at nothing on the screen.
      QVERIFY2(lesson.targets().isEmpty() == (id == 56), qPrintable(name));
      // Here the two sides must differ: a step in the list has areas to keep clear, and a step
      // outside it has none.
      QVERIFY2(lesson.keep_clear().isEmpty() != keep_clear.contains(id), qPrintable(name));
    }
    // Ids just outside the script give an empty record, for the shared lesson as well as for the
    // phone.
    QVERIFY(T::step(0).isEmpty());
    QVERIFY(T::step(58, true).isEmpty());
  }

  // Every lesson's targets, the areas its panel keeps clear and its prompts,
  // row by row as the lesson table is drawn up.
  void lessons_follow_the_table_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QStringList>("keep_clear");
    QTest::addColumn<int>("prompts");
    // The enum goes in as an int because the column is declared as int, and QtTest insists that
    // each streamed value has exactly its column's type.
    const auto row = [](int step, const QStringList& targets, const QStringList& keep, Prompts prompts) {
      // The step number is the row's name, so a failure report tells which lesson is wrong.
      QTest::addRow("%d", step) << step << targets << keep << int(prompts);
    };
    const QString archer = T::CELL_OF + QStringLiteral("archer");
    row(1, {C("0"), C("10")}, {}, NONE);
    row(2, {U(C("1A"), C("9A")), U(C("1B"), C("9B")), U(C("1C"), C("9C"))}, {}, NONE);
    // A union counts as one target. This lesson has three: the labels of tiles 1 and 9 together,
    // then two single cells. The order of the list matters as well, since the lists are compared
    // item by item.
    row(3, {U(L(1), L(9)), C("0"), C("10")}, {}, NONE);
    row(4, {U(C("3A"), C("3C")), U(C("7A"), C("7C"))}, {}, NONE);
    row(5, {U(C("1A"), C("5C"))}, {}, NONE);
    row(6, {T::COINS}, {}, NONE);
    row(7, {HAND_CARD + QStringLiteral("knight"), T::HOVER_CARD, T::CARDS_BUTTON}, {}, NONE);
    row(8, {T::CARD_COUNT, T::HAND}, {}, NONE);
    row(9, {C("4B")}, {}, PROMPT);
    row(10, {T::PRIMARY, T::PLATE}, {}, PROMPT);
    row(11, {T::PHASE_CHIP, C("7B")}, {}, NONE);
    row(12, {T::PRIMARY}, {}, NONE);
    row(13, {U(C("6B"), C("7B"))}, {}, NONE);
    // The cells to keep clear are independent of the targets. This lesson points at 5B but keeps
    // 6B in view, and the next one has 6B only in its second list.
    row(14, {T::CONTEXT, C("5B")}, {C("6B")}, PROMPT);
    row(15, {T::ATTACK_CARD}, {C("6B")}, PROMPT);
    row(16, {T::CONTEXT, C("6B")}, {C("6B")}, PROMPT);
    row(17, {T::STATUS + QStringLiteral("/Red"), C("6B")}, {}, NONE);
    row(18, {T::ROUND_END}, {}, NONE);
    row(19, {T::ROUND_END, T::DISCARD}, {}, PROMPT);
    row(20, {T::COINS}, {}, NONE);
    row(21, {C("4A")}, {}, PROMPT);
    row(22, {C("3C")}, {}, PROMPT);
    row(23, {C("4C")}, {}, PROMPT);
    row(24, {HAND_CARD + QStringLiteral("bluff"), C("5A")}, {}, PROMPT);
    row(25, {T::OWN_CARDS}, {}, NONE);
    row(26, {T::PRIMARY, T::PLATE}, {}, PROMPT);
    row(27, {T::PHASE_CHIP}, {}, NONE);
    row(28, {T::BATTLE_LOG}, {}, NONE);
    row(29, {T::REACH_HINT, C("6C")}, {}, NONE);
    row(30, {C("5A"), C("7A")}, {C("7A")}, PROMPT);
    row(31, {C("7A"), archer}, {}, NONE);
    row(32, {U(C("3C"), C("4C"))}, {}, NONE);
    row(33, {T::PASS, T::TURN}, {}, NONE);
    row(34, {C("4C")}, {C("4C")}, PROMPT);
    row(35, {T::PRIMARY}, {}, ARMED);
    row(36, {T::ROUND_END}, {}, PROMPT);
    row(37, {T::COINS, C("5A"), C("4A")}, {}, PROMPT);
    row(38, {C("7A")}, {}, NONE);
    row(39, {archer, T::ATTACK_CARD, C("7A")}, {C("7A")}, PROMPT);
    row(40, {T::STACK}, {}, PROMPT);
    row(41, {T::PRIMARY, C("7A")}, {}, ARMED);
    row(42, {C("8A")}, {}, NONE);
    row(43, {C("6A"), C("7A")}, {C("7A")}, PROMPT);
    row(44, {U(C("6A"), C("8A")), T::STATUS + QStringLiteral("/Red/Health/Towers/A")}, {}, NONE);
    row(45, {C("10")}, {}, NONE);
    row(46, {T::ROUND_END}, {}, PROMPT);
    row(47, {C("5B")}, {}, PROMPT);
    row(48, {C("4B")}, {}, PROMPT);
    row(49, {C("4B")}, {}, PROMPT);
    row(50, {T::PRIMARY}, {}, PROMPT);
    row(51, {C("5B")}, {C("5B")}, NONE);
    // Round 4 has two Archers on the board (5A from round 3, 4B): the watch
    // lessons name the one on 4B by its cell.
    row(52, {C("4B"), T::WATCH_CARD}, {}, PROMPT);
    row(53, {C("5B"), C("4B")}, {C("5B")}, NONE);
    row(54, {C("4B"), C("5B")}, {C("5B")}, PROMPT);
    row(55, {T::PRIMARY}, {}, ARMED);
    row(56, {}, {}, NONE);
    row(57, {T::CHOICE}, {}, NONE);
  }

  void lessons_follow_the_table() {
    QFETCH(int, step);
    QFETCH(QStringList, targets);
    QFETCH(QStringList, keep_clear);
    QFETCH(int, prompts);
    const LessonView lesson(T::step(step));
    QCOMPARE(lesson.targets(), targets);
    QCOMPARE(lesson.keep_clear(), keep_clear);
    // ARMED includes an ordinary prompt: such a row must pass both of these checks, while a PROMPT
    // row must fail to have the armed text.
    QCOMPARE(!lesson.prompt().isEmpty(), prompts != NONE);
    QCOMPARE(lesson.has_prompt_armed(), prompts == ARMED);
  }

  // The phone overrides, row by row: the text fields each replaces, in the
  // order of MOBILE_FIELDS (with the number of points of a replaced body),
  // its phone targets (absent: it keeps the shared ones), the targets while
  // its view is open and the checks of its checklist.
  void phone_overrides_follow_the_table_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("fields");
    // The number of points counts only when the row lists the body among its fields; elsewhere it
    // is a filler 0 that is not compared.
    QTest::addColumn<int>("points");
    QTest::addColumn<QVariant>("targets");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QStringList>("checks");
    // Left invalid on purpose: it says that the override has no phone targets of its own. That is
    // different from an empty list, which is a valid value and replaces the shared targets with
    // none.
    const QVariant keeps;
    const auto row = [](int step, const QStringList& fields, int points, const QVariant& targets,
                        const QStringList& open = {}, const QStringList& checks = {}) {
      QTest::addRow("%d", step) << step << fields << points << targets << open << checks;
    };
    const auto list = [](const QStringList& specs) { return QVariant(specs); };
    const QString ribbon = T::F_RIBBON, more = T::F_MORE, body = T::F_BODY, prompt = T::F_PROMPT,
                  armed = T::F_PROMPT_ARMED, title = T::F_TITLE;
    row(1, {ribbon}, 0, keeps);
    row(2, {ribbon}, 0, keeps);
    row(6, {}, 0, list({T::M_COINS}));
    // The last list holds the targets used while the card view is open; the list before it serves
    // while it is closed. Of all the rows, only this one and 28 have such a second list.
    row(7, {body, prompt}, 5, list({T::M_HAND_TILE + QStringLiteral("knight"), T::CARDS_BUTTON}),
        {T::M_CARD_VIEW, T::CARDS_BUTTON});
    row(8, {ribbon}, 0, list({T::M_CARD_COUNT, T::M_DRAWER}));
    row(9, {prompt}, 0, keeps);
    row(10, {}, 0, list({T::M_PRIMARY, T::M_OPPONENT}));
    row(11, {}, 0, list({T::M_PHASE_CHIP}));
    row(12, {}, 0, list({U(T::M_PRIMARY, T::M_PRIMARY_BADGE)}));
    row(13, {ribbon}, 0, keeps);
    // The empty braces skip the open targets so that the checks can follow. The checks are
    // compared in the order in which the checklist shows them.
    row(14, {prompt}, 0, list({T::UNIT_OF + QStringLiteral("knight"), T::M_MOVE_TILE, C("5B")}), {},
        {T::SUB_SELECTED, T::SUB_MOVE_MODE, T::SUB_MOVED});
    row(15, {body, prompt}, 2, list({T::M_ATTACK_TILE}));
    row(16, {body, prompt}, 3, list({T::TARGET_OF + QStringLiteral("militia"), C("6B")}));
    row(17, {body}, 4, list({T::M_STATUS_TAB, C("6B")}));
    row(18, {body, ribbon}, 3, keeps);
    row(19, {ribbon, more}, 0, list({T::ROUND_END}));
    row(20, {ribbon}, 0, list({T::M_COINS}));
    row(24, {title, body, prompt}, 4, list({T::M_HAND_TILE + QStringLiteral("bluff"), C("5A")}));
    row(25, {ribbon}, 0, keeps);
    row(26, {}, 0, list({T::M_PRIMARY, T::M_OPPONENT}));
    row(27, {}, 0, list({T::M_PHASE_CHIP}));
    row(28, {title, body, prompt}, 3, list({T::M_STATUS_TAB}), {T::M_STATUS});
    row(29, {body}, 1, list({T::M_REACH, C("6C")}));
    // The action lessons whose shared prompt names a click say it with taps.
    row(30, {prompt}, 0, keeps, {}, {T::SUB_MOVED, T::SUB_SENT});
    row(33, {ribbon}, 0, list({T::M_PASS, T::M_TURN}));
    row(34, {prompt}, 0, keeps);
    row(35, {body, prompt, armed}, 4, list({T::M_PRIMARY}));
    row(36, {ribbon, more}, 0, list({T::ROUND_END}));
    row(37, {}, 0, list({T::M_COINS, C("5A"), C("4A")}));
    row(39, {body, prompt}, 3, list({T::UNIT_OF + QStringLiteral("archer"), T::M_ATTACK_TILE, C("7A")}), {},
        {T::SUB_SELECTED, T::SUB_ATTACK_MODE, T::SUB_STACK});
    row(40, {ribbon}, 0, keeps);
    row(41, {prompt, armed}, 0, list({T::M_PRIMARY, C("7A")}));
    row(43, {prompt}, 0, keeps, {}, {T::SUB_MOVED, T::SUB_SENT});
    row(44, {}, 0, list({U(C("6A"), C("8A")), T::M_RED_TOWERS + QStringLiteral("A")}));
    row(50, {}, 0, list({T::M_PRIMARY}));
    row(52, {body, prompt}, 3, list({C("4B"), T::M_WATCH_TILE}), {}, {T::SUB_SELECTED, T::SUB_ARMED, T::SUB_SENT});
    row(54, {prompt}, 0, list({C("4B"), T::TARGET_OF + QStringLiteral("dragon"), C("5B")}));
    row(55, {prompt, armed}, 0, list({T::M_PRIMARY}));
    row(56, {ribbon}, 0, keeps);
    // The shared lesson points at the choice, and this empty list takes that target away on the
    // phone.
    row(57, {title}, 0, list({}));
  }

  void phone_overrides_follow_the_table() {
    QFETCH(int, step);
    QFETCH(QStringList, fields);
    QFETCH(int, points);
    QFETCH(QVariant, targets);
    QFETCH(QStringList, open);
    QFETCH(QStringList, checks);
    // Looking up an absent step would quietly give an empty map, so presence is checked by itself
    // first.
    QVERIFY(T::MOBILE().contains(step));
    const QVariantMap over = T::MOBILE().value(step);
    // Collected in the order of MOBILE_FIELDS and not in the order of the map, which is why the
    // rows must name their fields in that order, as in body, prompt, armed for step 35.
    QStringList replaced;
    for (const QString& field : T::MOBILE_FIELDS)
      if (over.contains(field)) replaced << field;
    QCOMPARE(replaced, fields);
    if (fields.contains(T::F_BODY)) QCOMPARE(T::points(step, true).size(), points);
    // Presence of the key is checked apart from its content, so an empty phone list still counts
    // as an override. The content is then read through the merged lesson, which also shows that
    // the merge puts it in place.
    QCOMPARE(over.contains(T::F_TARGETS_MOBILE), targets.isValid());
    if (targets.isValid()) QCOMPARE(LessonView(T::step(step, true)).targets(), targets.toStringList());
    QCOMPARE(T::open_targets(step), open);
    QStringList named;
    // Each checklist entry names the check that completes it; only these names are compared here,
    // not the texts.
    for (const QVariant& sub : T::sub_steps(step)) named << sub.toMap().value(T::F_SUB_DONE).toString();
    QCOMPARE(named, checks);
  }

  // A step without a row in the phone table has no override at all.
  void only_the_tabled_steps_have_phone_overrides() {
    // The row-by-row test can't notice an override that has no row. Comparing the full list of ids
    // closes that gap, so a new override needs an entry here and a row above. Sorting keeps the
    // result independent of the container's key order.
    QList<int> steps = T::MOBILE().keys();
    std::sort(steps.begin(), steps.end());
    const QList<int> tabled = {1,  2,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26,
                               27, 28, 29, 30, 33, 34, 35, 36, 37, 39, 40, 41, 43, 44, 50, 52, 54, 55, 56, 57};
    QCOMPARE(steps, tabled);
  }

  // Step 24 suits the first case because its override replaces the title, body and prompt and also
  // brings its own targets, which the checks below rely on. Step 22 has no entry in the phone
  // table.
  void phone_overrides_merge_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("with an override") << 24;
    QTest::newRow("without one") << 22;
  }

  void phone_overrides_merge() {
    QFETCH(int, step);
    const QVariantMap shared = T::step(step);
    const QVariantMap merged = T::step(step, true);
    // Without an override, asking for the phone's version must give back the shared record
    // unchanged.
    if (!T::MOBILE().contains(step)) {
      QCOMPARE(merged, shared);
      return;
    }
    const QVariantMap over = T::MOBILE().value(step);
    // For each text field the override wins if it has the field, and otherwise the shared value
    // shows through. A field found in neither is invalid on both sides and compares equal.
    for (const QString& field : T::MOBILE_FIELDS)
      QCOMPARE(merged.value(field), over.contains(field) ? over.value(field) : shared.value(field));
    // The phone targets end up under the ordinary targets key, so a reader of the merged record
    // needs no special case for phones. A step that keeps the shared targets would fail this line.
    QCOMPARE(merged.value(T::F_TARGETS), over.value(T::F_TARGETS_MOBILE));
    // The areas to keep clear have no phone version; the shared ones are carried over.
    QCOMPARE(merged.value(T::F_KEEP_CLEAR), shared.value(T::F_KEEP_CLEAR));
    // Keys that exist only in the override do not reach the merged record. The checklist is read
    // through sub_steps() instead.
    QVERIFY(!merged.contains(T::F_TARGETS_MOBILE));
    QVERIFY(!merged.contains(T::F_SUB_STEPS));
    QVERIFY(merged.value(T::F_TITLE) != QVariant() && merged.value(T::F_PROMPT) != shared.value(T::F_PROMPT));
  }

  // Follows the order in which the one line is chosen: the `ribbon` field first, then the prompt,
  // then the first point. What goes behind More depends on that choice, so that a point used as
  // the line is not shown twice.
  void ribbons_and_more_texts() {
    // A `ribbon` field wins over a prompt.
    QVERIFY(!LessonView(T::step(19, true)).prompt().isEmpty());
    QCOMPARE(T::ribbon_line(19), LessonView(T::MOBILE().value(19)).ribbon());
    // An action step without one: its prompt, and every point behind More.
    QCOMPARE(T::ribbon_line(21), LessonView(T::step(21)).prompt());
    QCOMPARE(T::more_text(21), T::points(21).join(QLatin1Char('\n')));
    // An info step without one: its first point, the rest behind More.
    QVERIFY(!T::MOBILE().contains(3));
    const QStringList points = T::points(3, true);
    // With a single point nothing would be left for More, and the comparison of the rest would
    // prove little.
    QVERIFY(points.size() >= 2);
    QCOMPARE(T::ribbon_line(3), points.first());
    QCOMPARE(T::more_text(3), points.mid(1).join(QLatin1Char('\n')));
    QCOMPARE(T::body_text(3), points.join(QLatin1Char('\n')));
    QCOMPARE(T::ribbon_line(99), QString());
  }

  // A unit the words find on a cell ("the Militia on 6B") is on a cell the
  // lesson points at: the player looks where the words say. The phone's own
  // words are held to the phone's targets.
  void units_the_words_place_are_on_the_lessons_cells() {
    // Captures the cell's name, such as 6B out of "Militia on 6B". It needs a column letter, so
    // the cells 0 and 10 are not matched.
    static const QRegularExpression on_cell(
        QStringLiteral("\\b(?:Knight|Archer|Militia|Bluff|Dragon|Mage) on (\\d+[ABC])\\b"));
    for (bool mobile : {false, true})
      for (int id = T::FIRST_STEP; id <= T::LAST_STEP; ++id) {
        const LessonView lesson(T::step(id, mobile));
        // In the phone pass only the override's own words are read, but they are held against the
        // merged targets. A step without an override gives no words there and passes, since its
        // shared words were read in the first pass.
        const LessonView own(mobile ? T::MOBILE().value(id) : T::step(id));
        const QString words =
            QStringList{own.title(), own.body().join(' '), own.prompt(), own.prompt_armed(), own.ribbon(), own.more()}
                .join('\n');
        QStringList cells;
        // A union is taken apart, so both of its cells count, but not the cells lying between
        // them. The 5 is the length of "Cell_", which leaves a name such as 6B. Areas to keep
        // clear count as pointed at too: in lesson 15 that is the only place where 6B occurs.
        for (const QString& spec : lesson.targets() + lesson.keep_clear())
          for (const QString& part : spec.split(QLatin1Char('|')))
            if (part.startsWith(T::CELLS)) cells << part.mid(T::CELLS.size() + 5);
        for (auto it = on_cell.globalMatch(words); it.hasNext();) {
          const QString cell = it.next().captured(1);
          QVERIFY2(
              cells.contains(cell),
              qPrintable(
                  QStringLiteral("%1%2: %3 is named, not pointed at").arg(id).arg(mobile ? " (phone)" : "", cell)));
        }
      }
  }

  // On a ribbon the one line stands for the lesson's points: it says what
  // they teach, in their words (at least two of their longer words).
  void ribbon_lines_say_what_their_lessons_teach() {
    // Takes runs of four or more letters or apostrophes from lowercased text, so short words,
    // digits and cell names drop out.
    static const QRegularExpression word(QStringLiteral("[a-z']{4,}"));
    const auto words_of = [](const QString& text) {
      // A set, so a word repeated in the text counts once toward the two that are needed.
      QSet<QString> out;
      for (auto it = word.globalMatch(text.toLower()); it.hasNext();) out.insert(it.next().captured(0));
      return out;
    };
    for (int id = T::FIRST_STEP; id <= T::LAST_STEP; ++id) {
      const LessonView over(T::MOBILE().value(id));
      // Leaves out action steps, even those with a ribbon, such as 19. A step without a ribbon
      // field is skipped as well: an info step would then show its own first point and match
      // itself.
      if (!over.has(T::F_RIBBON) || !(T::is_info(id) || T::is_watch(id))) continue;
      // The points are the phone's, so a replaced body is what the line has to agree with. The `&`
      // keeps the words found in both sets.
      const QSet<QString> shared = words_of(T::ribbon_line(id)) & words_of(T::points(id, true).join(' '));
      QVERIFY2(shared.size() >= 2, qPrintable(QStringLiteral("%1: \"%2\"").arg(id).arg(T::ribbon_line(id))));
    }
  }

  void phone_checklists_and_open_targets() {
    const QVariantList checklist = T::sub_steps(14);
    QCOMPARE(checklist.size(), 3);
    const QStringList checks = {T::SUB_SELECTED, T::SUB_MOVE_MODE, T::SUB_MOVED};
    for (int i = 0; i < checklist.size(); ++i) {
      QCOMPARE(checklist[i].toMap().value(T::F_SUB_DONE).toString(), checks[i]);
      QVERIFY(!checklist[i].toMap().value(T::F_SUB_TEXT).toString().isEmpty());
    }
    // The checklist belongs to the phone: asking for the shared version gives none, even for a
    // step that has one, and so does a step without an override.
    QVERIFY(T::sub_steps(14, false).isEmpty());
    QVERIFY(T::sub_steps(22).isEmpty());
    // Such a step needs both targets for its open view and a prompt. In the tables above only 7
    // and 28 have open targets, and their shared lessons have no prompt, so it must come from the
    // override.
    for (int id : T::PHONE_LOCAL_STEPS) {
      QVERIFY(!T::open_targets(id).isEmpty());
      QVERIFY(!LessonView(T::step(id, true)).prompt().isEmpty());
    }
    QVERIFY(T::open_targets(9).isEmpty());
  }
};

// Runs on a QCoreApplication without a GUI, so the code tested here must not need windows, fonts
// or pixmaps.
QTEST_GUILESS_MAIN(TestTutorialCopy)
#include "test_tutorial_copy.moc"
