// The checklist on the phone column, on the real phone match screen of a
// tutorial match: on the action steps that break their action into taps the
// column shows the taps as rows that tick themselves off while the player
// works through them (bold for the next, faded for those still to come), in
// the prompt's place, and the column stays whole on screen with it. Where the
// step is a ribbon (the narrow phone) the column and its checklist are not on
// screen and the ribbon's caption carries the count instead.
#include <QGraphicsScene>
#include <QtTest>

#include "ChecklistLessons.h"
#include "PhoneCoachScreen.h"
#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "coach/CoachChecklist.h"
#include "coach/CoachPhoneLook.h"
#include "coach/CoachPhonePanel.h"
#include "coach/CoachPhoneViews.h"
#include "coach/CoachRibbon.h"
#include "coach/CoachSubIcon.h"
#include "coach/CoachSubSteps.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Selection.h"
#include "phone/MobileDrawer.h"
#include "support/MemorySettings.h"

namespace {

using T = TutorialCopy;
using S = CoachSubSteps;
using P = PhoneCoachScreen;
using namespace checklist_lessons;

const QString DONE = S::SUB_DONE;
const QString NEXT = S::SUB_NEXT;
const QString TODO = S::SUB_TODO;

void add_frames() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("text_size");
  for (int width : {1300, 1170})
    for (int text : {100, 130}) QTest::addRow("%dx585 at %d%%", width, text) << QSize(width, 585) << text;
}

// The screen and what a player sees of its checklist.
struct Checklist {
  P& s;

  CoachPhonePanel* panel() const { return s.phone()->panel(); }
  Control* part(const QString& path) const { return panel()->find_as<Control>(QStringLiteral("Inner/Column/") + path); }
  bool column_shown() const { return panel()->isVisible(); }

  // Where the player taps to pick a unit: its tile in the drawer's column
  // while the drawer is big (it covers that part of the board), else its
  // token on the board.
  Control* unit(const QString& id) const {
    MobileDrawer* drawer = s.shell()->drawer_view();
    if (Control* tile = drawer && drawer->is_big() ? drawer->tile_of(id) : nullptr; tile && tile->is_visible_in_tree())
      return tile;
    for (QGraphicsItem* item : s.main->scene()->items()) {
      auto* t = dynamic_cast<UnitToken*>(item);
      if (t && t->isVisible() && t->card_id() == id) return t;
    }
    return nullptr;
  }
  Control* node(const QString& path) const {
    auto* c = s.main->find_as<Control>(path);
    return c && c->is_visible_in_tree() ? c : nullptr;
  }
  bool tap(const Control* c) {
    if (!c) return false;
    const bool ok = s.ui.click(c);
    s.settle();
    return ok;
  }
  void tap_cell(int lane, const QString& column) {
    s.ui.click_at(s.main->board()->cell_global_rect(lane, column).center());
    s.settle();
  }

  // What the screen shows is `states`: on the column, as rows in the
  // prompt's place, or, where the step is a ribbon, as the ribbon's count.
  void shows(const QStringList& states, const char* when) const {
    const QByteArray at = QByteArray(when) + " at step " + QByteArray::number(s.coach()->viewed_step());
    QVERIFY2(s.coach()->sub_step_states() == states, at + ": " + s.coach()->sub_step_states().join(' ').toUtf8());
    if (!column_shown()) {
      QVERIFY2(s.coach()->sub_steps_shown().isEmpty(), at);
      if (states.isEmpty()) return;
      auto* ribbon = s.coach()->phone_views()->ribbon();
      QVERIFY2(ribbon->isVisible(), at);
      QVERIFY2(ribbon->caption().endsWith(S::caption_part(states)), at + ": " + ribbon->caption().toUtf8());
      return;
    }
    QVERIFY2(s.coach()->sub_steps_shown() == states, at + ": " + s.coach()->sub_steps_shown().join(' ').toUtf8());
    Control* list = part(QStringLiteral("SubSteps"));
    QVERIFY2(list, at);
    QCOMPARE(list->is_visible_in_tree(), !states.isEmpty());
    // The checklist replaces the prompt.
    if (!states.isEmpty()) {
      QVERIFY2(!part(QStringLiteral("Prompt"))->is_visible_in_tree(), at);
      QVERIFY2(s.coach()->prompt_text().isEmpty(), at);
      QVERIFY2(!s.coach()->prompt_in_force().isEmpty(), at);
    }
    const QRectF column = panel()->global_rect();
    const QRectF footer = part(QStringLiteral("Footer"))->global_rect();
    for (qsizetype i = 0; i < states.size(); ++i) {
      auto* text = list->find_as<Label>(QStringLiteral("Sub_%1/Text").arg(i));
      auto* icon = list->find_as<CoachSubIcon>(QStringLiteral("Sub_%1/Icon").arg(i));
      QVERIFY2(text && icon, at);
      const QString& state = states.at(i);
      QCOMPARE(icon->state(), state);
      QCOMPARE(text->text_font().family(),
               UiTokens::body_font(state == NEXT ? UiTokens::FONT_BODY_BOLD : UiTokens::FONT_BODY).family());
      QCOMPARE(text->font_color(), state == TODO ? CoachPhoneLook::M_SUB_TODO : CoachPhoneLook::M_INK);
      // The body's size, at the player's text size.
      QCOMPARE(UiTokens::font_size_of(text), UiTokens::font_px(MobileShell::font_base(CoachPhoneLook::M_BODY_FONT)));
      // Each row whole inside the column, above its footer, all its words drawn.
      const QRectF row = text->global_rect().united(icon->global_rect());
      QVERIFY2(column.adjusted(-0.5, -0.5, 0.5, 0.5).contains(row), at + " row " + QByteArray::number(i));
      QVERIFY2(row.bottom() <= footer.top() + 0.5, at + " row " + QByteArray::number(i));
      QCOMPARE(text->visible_lines().join(' ').simplified(), text->text().simplified());
    }
    // The column whole on the screen, its footer inside it.
    QVERIFY2(s.screen_rect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(column), at);
    QVERIFY2(column.adjusted(-0.5, -0.5, 0.5, 0.5).contains(footer), at);
    for (Control* button : part(QStringLiteral("Footer"))->child_controls())
      if (qobject_cast<Button*>(button) && button->is_visible_in_tree())
        QVERIFY2(column.adjusted(-0.5, -0.5, 0.5, 0.5).contains(button->global_rect()), at);
  }
};

}  // namespace

class TestCoachChecklistView : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  // The first battle lesson: the knight picked (the screen picks it for the
  // player), then another unit picked instead, the knight again, Move, the
  // cell; once the knight has moved its earlier rows count done even with
  // another unit picked.
  void the_rows_tick_through_the_knight_move_data() { add_frames(); }
  void the_rows_tick_through_the_knight_move() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    const QMap<QString, QVariantMap> ready{{KNIGHT, knight_ready()}};
    P s(size, lesson("move_knight", 1, "move_card", move_data(KNIGHT, 5, "B"), 40, ready));
    Checklist c{s};
    QCOMPARE(s.coach()->viewed_step(), 14);
    // The wide phone gives the lesson its column, the narrow one a ribbon.
    QCOMPARE(c.column_shown(), size.width() == 1300);
    QCOMPARE(s.main->selection()->selected_card_id(), KNIGHT);
    c.shows({DONE, NEXT, TODO}, "the knight picked by the screen");
    QVERIFY(c.tap(c.unit(OTHER)));
    QCOMPARE(s.main->selection()->selected_card_id(), OTHER);
    c.shows({NEXT, TODO, TODO}, "another unit picked");
    QVERIFY(c.tap(c.unit(KNIGHT)));
    c.shows({DONE, NEXT, TODO}, "the knight picked");
    QVERIFY(c.tap(c.node(T::M_MOVE_TILE)));
    QCOMPARE(s.main->selection()->move_card_id(), KNIGHT);
    c.shows({DONE, DONE, NEXT}, "Move armed");
    c.tap_cell(5, "B");
    QCOMPARE(s.live.sent_count("move_card"), 1);
    // The server's answer: the knight stands on 5B, moved.
    s.push(lesson("move_knight", 1, "move_card", move_data(KNIGHT, 5, "B"), 41, {{KNIGHT, moved_to(5, "B")}}));
    c.shows({DONE, DONE, DONE}, "the knight moved");
    QVERIFY(c.tap(c.unit(OTHER)));
    QCOMPARE(s.main->selection()->selected_card_id(), OTHER);
    c.shows({DONE, DONE, DONE}, "moved, another unit picked");
  }

  // On the steps whose last row is the server's (the attack sent, the watch
  // set), that row stays next while the player waits, and the checklist goes
  // when the server moves on.
  void the_last_row_waits_for_the_server_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("text_size");
    QTest::addColumn<int>("step");
    for (int step : {30, 43, 52})
      for (int width : {1300, 1170})
        for (int text : {100, 130})
          QTest::addRow("step %d, %dx585 at %d%%", step, width, text) << QSize(width, 585) << text << step;
  }
  void the_last_row_waits_for_the_server() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    QFETCH(int, step);
    _store->set_value("text_size", text_size);
    if (step == 52) {
      P s(size, lesson("watch", 3, "watch", {{"card_id", ARCHER}}, 40, {{ARCHER, archer_ready()}}));
      Checklist c{s};
      QCOMPARE(s.coach()->viewed_step(), 52);
      QCOMPARE(c.column_shown(), size.width() == 1300);
      c.shows({DONE, NEXT, TODO}, "the archer picked by the screen");
      QVERIFY(c.tap(c.node(T::M_WATCH_TILE)));
      c.shows({DONE, DONE, NEXT}, "Watch armed");
      s.ui.frames(10, 50);
      c.shows({DONE, DONE, NEXT}, "waiting");
      s.push(lesson("bot_turn_5", 3, "", {}, 41));
      c.shows({}, "the server moved on");
      return;
    }
    const int chapter = step == 30 ? 2 : 3;
    const QString mover = step == 30 ? ARCHER : KNIGHT;
    const int lane = step == 30 ? 5 : 6;
    const QMap<QString, QVariantMap> ready{{mover, step == 30 ? archer_ready() : knight_ready()}};
    P s(size, lesson(step == 30 ? "move_archer" : "move_knight_2", chapter, "move_card", move_data(mover, lane, "A"),
                     40, ready));
    Checklist c{s};
    QCOMPARE(s.coach()->viewed_step(), step);
    QCOMPARE(c.column_shown(), size.width() == 1300);
    c.shows({NEXT, TODO}, "before the move");
    // The server has the move and now waits for the attack on tower A.
    s.push(lesson(step == 30 ? "attack_tower_1" : "attack_tower_2", chapter, "attack",
                  attack_data(mover, "red_tower_A"), 41, {{mover, moved_to(lane, "A")}}));
    QCOMPARE(s.coach()->viewed_step(), step);
    c.shows({DONE, NEXT}, "the move made, the attack to send");
    s.ui.frames(10, 50);
    c.shows({DONE, NEXT}, "waiting");
    s.push(lesson(step == 30 ? "bot_turn_2" : "continue_3", chapter, "", {}, 42));
    QVERIFY(s.coach()->viewed_step() != step);
    c.shows({}, "the server moved on");
  }

  // With the checklist below it the body has less room and scrolls more
  // often: its words keep to the room left for the scroll bar, none of them
  // under the bar.
  void the_body_keeps_clear_of_its_scroll_bar_data() {
    QTest::addColumn<int>("text_size");
    QTest::addColumn<int>("step");
    for (int text : {100, 130})
      for (int step : {14, 39, 52}) QTest::addRow("step %d at %d%%", step, text) << text << step;
  }
  void the_body_keeps_clear_of_its_scroll_bar() {
    QFETCH(int, text_size);
    QFETCH(int, step);
    _store->set_value("text_size", text_size);
    QVariantMap state;
    if (step == 14)
      state = lesson("move_knight", 1, "move_card", move_data(KNIGHT, 5, "B"), 40, {{KNIGHT, knight_ready()}});
    if (step == 39)
      state = lesson("attack_shield", 3, "attack", attack_data(ARCHER, "red-14"), 40, {{ARCHER, archer_ready()}});
    if (step == 52) state = lesson("watch", 3, "watch", {{"card_id", ARCHER}}, 40, {{ARCHER, archer_ready()}});
    P s({1300, 585}, state);
    Checklist c{s};
    QCOMPARE(s.coach()->viewed_step(), step);
    QVERIFY(c.column_shown());
    QVERIFY(!s.coach()->sub_steps_shown().isEmpty());
    ScrollContainer* scroll = c.panel()->body_scroll();
    const double bar_left = scroll->mapToScene(scroll->bar_rect(true).topLeft()).x();
    QList<Label*> texts;
    for (int i = 0; auto* text = c.panel()->body()->find_as<Label>(QStringLiteral("Point_%1/Text").arg(i)); ++i)
      texts << text;
    QVERIFY(!texts.isEmpty());
    for (const Label* text : texts)
      QVERIFY2(
          text->global_rect().right() <= bar_left + 0.5,
          qPrintable(QStringLiteral("%1 > %2: %3").arg(text->global_rect().right()).arg(bar_left).arg(text->text())));
  }
};

QTEST_MAIN(TestCoachChecklistView)
#include "test_coach_checklist_view.moc"
