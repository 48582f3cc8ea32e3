// The lessons a phone player completes by opening a view, on the real phone
// match screen with taps: the cards lesson waits for the Knight's card view
// in the big drawer, the status lesson for the status sheet; while the view
// is open the lesson points into it, and its Next puts the view away again.
// And the stack lesson, whose attack is aimed on the board: attack mode
// keeps the drawer small there.
#include <QtTest>

#include "ChecklistLessons.h"
#include "PhoneCoachPlayer.h"
#include "PhoneCoachScreen.h"
#include "coach/CoachPhoneViews.h"
#include "coach/CoachRibbon.h"
#include "coach/TargetResolver.h"
#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"
#include "match/MatchPhone.h"
#include "match/PhoneDrawerRules.h"
#include "match/Selection.h"
#include "match/chrome/StackInspector.h"
#include "phone/MobileCardView.h"
#include "phone/MobileDrawer.h"
#include "support/MemorySettings.h"

namespace {

using T = TutorialCopy;
using P = PhoneCoachScreen;

QVariantMap expecting(QVariantMap state, const QString& action, const QVariantMap& data) {
  QVariantMap tutorial = state.value(QStringLiteral("tutorial")).toMap();
  tutorial.insert(QStringLiteral("expect"),
                  QVariantMap{{QStringLiteral("action_type"), action}, {QStringLiteral("action_data"), data}});
  state.insert(QStringLiteral("tutorial"), tutorial);
  return state;
}

// The first state of chapter 1, the Knight to be placed on 4B, with a
// Knight in the hand beside the packaged cards.
QVariantMap place_knight(const QString& key = QStringLiteral("place_knight"), qint64 version = 40) {
  QVariantMap state = P::at(QStringLiteral("preparation"), key, 1, version);
  QVariantMap hands = state.value(QStringLiteral("hands")).toMap();
  QVariantMap blue = hands.value(QStringLiteral("blue")).toMap();
  blue.insert(T::CARD_VIEW_TYPE, 1);
  hands.insert(QStringLiteral("blue"), blue);
  state.insert(QStringLiteral("hands"), hands);
  return expecting(state, QStringLiteral("place_card"),
                   {{QStringLiteral("card_type"), T::CARD_VIEW_TYPE},
                    {QStringLiteral("lane"), 4},
                    {QStringLiteral("column"), QStringLiteral("B")}});
}

// Round 2's battle after its reveal: the lessons 28 and 29 come before the
// archer's move.
QVariantMap move_archer() {
  return expecting(P::at(QStringLiteral("battle"), QStringLiteral("move_archer"), 2, 41), QStringLiteral("move_card"),
                   {{QStringLiteral("card_id"), QStringLiteral("blue-7")},
                    {QStringLiteral("target_lane"), 5},
                    {QStringLiteral("target_column"), QStringLiteral("A")}});
}

void add_widths() {
  QTest::addColumn<int>("width");
  for (int width : {1300, 1170}) QTest::addRow("%dx585", width) << width;
}

}  // namespace

class TestCoachPhoneLocal : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

  // The Next the player sees, or null.
  static Control* next_of(P& s) { return PhoneCoachPlayer(s.ui, s.main).next_button(); }

  // Taps Next on screen until `step` is live (false when a Next is missing).
  static bool next_to(P& s, int step) {
    for (int i = 0; i < 20 && s.coach()->current_step() < step; ++i) {
      Control* next = next_of(s);
      if (!next || !s.ui.click(next)) return false;
      s.settle();
    }
    return s.coach()->current_step() == step;
  }

  // The Next is whole on screen, where a thumb can reach it.
  static bool next_on_screen(P& s) {
    Control* next = next_of(s);
    return next && s.screen_rect().contains(next->global_rect());
  }

  static Control* node(P& s, const QString& path) { return PhoneCoachPlayer(s.ui, s.main).node(path); }

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void init() { _store->set_value("text_size", 100); }

  // ---- The cards lesson ----------------------------------------------------------------------

  // Step 7 offers no Next until the Knight's card view is open (by a long
  // press on its tile, or the drawer's tab with the Knight picked); another
  // card's view does not count. Opened once, the lesson stays done when the
  // view closes again; meanwhile it points at the open view.
  void the_cards_lesson_waits_for_the_knights_view_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("done");
    for (int width : {1300, 1170}) {
      QTest::addRow("%d long press on the Knight", width) << width << "long press" << true;
      QTest::addRow("%d the drawer's tab", width) << width << "tab" << true;
      QTest::addRow("%d another card's view", width) << width << "other card" << false;
    }
  }
  void the_cards_lesson_waits_for_the_knights_view() {
    QFETCH(int, width);
    QFETCH(QString, how);
    QFETCH(bool, done);
    P s({width, 585}, place_knight());
    QVERIFY(next_to(s, T::CARDS_STEP));
    Coach* coach = s.coach();
    QVERIFY(coach->shown());
    QVERIFY(coach->local_step(T::CARDS_STEP));
    QVERIFY(!coach->has_next());
    QVERIFY(!next_of(s));
    QVERIFY(!coach->prompt_text().isEmpty());
    QVERIFY(!coach->target_specs().contains(T::M_CARD_VIEW));
    if (how == QLatin1String("long press"))
      QVERIFY(s.ui->grab_png(test_support::binary_dir() +
                             QStringLiteral("/gallery/coach-phone-local-7-closed-%1.png").arg(width)));

    MobileDrawer* drawer = s.shell()->drawer_view();
    if (how == QLatin1String("long press")) {
      PhoneCoachPlayer::long_press(s.ui, node(s, T::M_HAND_TILE + T::CARD_VIEW_TYPE));
    } else if (how == QLatin1String("tab")) {
      // Picked first, the Knight is the card the tab shows.
      QVERIFY(s.ui.click(node(s, T::M_HAND_TILE + T::CARD_VIEW_TYPE)));
      s.settle();
      QVERIFY(s.ui.click(node(s, T::M_DRAWER + QStringLiteral("/Tab"))));
    } else {
      PhoneCoachPlayer::long_press(s.ui, node(s, T::M_HAND_TILE + QStringLiteral("militia")));
    }
    s.settle();
    QVERIFY(drawer->showing_card());
    QCOMPARE(drawer->card_view()->card_type() == T::CARD_VIEW_TYPE, done);
    QCOMPARE(coach->local_open(T::CARDS_STEP), done);
    QCOMPARE(coach->local_done(T::CARDS_STEP), done);
    QCOMPARE(coach->has_next(), done);
    QCOMPARE(next_on_screen(s), done);
    QCOMPARE(coach->prompt_text().isEmpty(), done);
    if (!done) {
      QVERIFY(!coach->target_specs().contains(T::M_CARD_VIEW));
      return;
    }
    // The lesson points into the open view.
    QCOMPARE(coach->target_specs(), T::open_targets(T::CARDS_STEP));
    QVERIFY(coach->outlined_specs().contains(T::M_CARD_VIEW));
    // Cards keeps to the footer's start, Next to its end.
    const QRectF footer = node(s, QStringLiteral("Coach/Panel/Inner/Column/Footer"))->global_rect();
    QCOMPARE(node(s, T::CARDS_BUTTON)->global_rect().left(), footer.left());
    QCOMPARE(next_of(s)->global_rect().right(), footer.right());
    QVERIFY(
        s.ui->grab_png(test_support::binary_dir() + QStringLiteral("/gallery/coach-phone-local-7-%1.png").arg(width)));
    // Closed again, the lesson stays done.
    QVERIFY(s.ui.click(node(s, T::M_DRAWER + QStringLiteral("/Tab"))));
    s.settle();
    QVERIFY(!drawer->showing_card());
    QVERIFY(coach->has_next());
    QVERIFY(next_on_screen(s));
  }

  // Next on the cards lesson shrinks the big drawer back to its column.
  void next_on_the_cards_lesson_shrinks_the_drawer_data() { add_widths(); }
  void next_on_the_cards_lesson_shrinks_the_drawer() {
    QFETCH(int, width);
    P s({width, 585}, place_knight());
    QVERIFY(next_to(s, T::CARDS_STEP));
    PhoneCoachPlayer::long_press(s.ui, node(s, T::M_HAND_TILE + T::CARD_VIEW_TYPE));
    s.settle();
    QVERIFY(s.shell()->drawer_big());
    QVERIFY(s.ui.click(next_of(s)));
    s.settle();
    QCOMPARE(s.coach()->viewed_step(), T::CARDS_STEP + 1);
    QVERIFY(!s.shell()->drawer_big());
    QVERIFY(!s.shell()->drawer_view()->showing_card());
  }

  // A player who placed the Knight while the intro was still on view never
  // read the cards lesson live: looking at it again from the later step and
  // opening the Knight's view then does not complete it, and the lesson,
  // seen from the past, points at what it always points at.
  void the_cards_lesson_seen_from_a_later_step_stays_open() {
    P s({1300, 585}, place_knight());
    Coach* coach = s.coach();
    QCOMPARE(coach->current_step(), T::FIRST_STEP);
    s.push(expecting(place_knight(QStringLiteral("ready"), 41), QStringLiteral("team_ready"), {}));
    QCOMPARE(coach->queue_steps(), QList<int>{10});
    QVERIFY(s.view(T::CARDS_STEP));
    QVERIFY(coach->viewing_past());
    PhoneCoachPlayer::long_press(s.ui, node(s, T::M_HAND_TILE + T::CARD_VIEW_TYPE));
    s.settle();
    QVERIFY(s.shell()->drawer_view()->showing_card());
    QVERIFY(!coach->local_done(T::CARDS_STEP));
    QVERIFY(!coach->target_specs().contains(T::M_CARD_VIEW));
    QVERIFY(coach->prompt_text().isEmpty());
    // Browsing, Next walks back toward the live step as always.
    QVERIFY(coach->has_next());
  }

  // ---- The status lesson ---------------------------------------------------------------------

  // Step 28 offers Next only once the status sheet has been opened from its
  // tab; while it is open the lesson points at the sheet; Next closes it.
  void the_status_lesson_waits_for_the_sheet_data() { add_widths(); }
  void the_status_lesson_waits_for_the_sheet() {
    QFETCH(int, width);
    P s({width, 585}, P::at(QStringLiteral("battle"), QStringLiteral("round2_reveal"), 2));
    s.push(move_archer());
    Coach* coach = s.coach();
    QCOMPARE(coach->current_step(), T::STATUS_STEP);
    QVERIFY(coach->shown());
    QVERIFY(!coach->has_next());
    QVERIFY(!next_of(s));
    QVERIFY(!coach->prompt_text().isEmpty());
    QVERIFY(!s.shell()->status_open());

    QVERIFY(s.ui.click(node(s, T::M_STATUS_TAB)));
    s.settle();
    QVERIFY(s.shell()->status_open());
    QVERIFY(coach->local_done(T::STATUS_STEP));
    QVERIFY(coach->has_next());
    QVERIFY(next_on_screen(s));
    QVERIFY(coach->prompt_text().isEmpty());
    QCOMPARE(coach->target_specs(), QStringList{T::M_STATUS});
    QVERIFY(coach->outlined_specs().contains(T::M_STATUS));
    // The sheet lies over the opponent's avatar, so its outline runs to the
    // screen's edge rather than stopping short of an avatar out of sight.
    const QRectF sheet = coach->mapFromScene(node(s, T::M_STATUS)->global_rect()).boundingRect();
    QCOMPARE(coach->target_rects().size(), 1);
    QVERIFY2(coach->target_rects().first().right() >=
                 std::min(sheet.right(), coach->size().width() - TargetResolver::OUTLINE_REACH) - 1,
             qPrintable(QStringLiteral("outline ends at %1, the sheet at %2")
                            .arg(coach->target_rects().first().right())
                            .arg(sheet.right())));
    QVERIFY(
        s.ui->grab_png(test_support::binary_dir() + QStringLiteral("/gallery/coach-phone-local-28-%1.png").arg(width)));

    QVERIFY(s.ui.click(next_of(s)));
    s.settle();
    QCOMPARE(coach->viewed_step(), T::STATUS_STEP + 1);
    QVERIFY(!s.shell()->status_open());
  }

  // The sheet opened while the player has gone back to the reveal lesson
  // does not complete the live status lesson: back at it with the sheet
  // closed, it still waits for the sheet.
  void the_status_lesson_is_not_done_from_the_past() {
    P s({1300, 585}, P::at(QStringLiteral("battle"), QStringLiteral("round2_reveal"), 2));
    s.push(move_archer());
    Coach* coach = s.coach();
    QCOMPARE(coach->current_step(), T::STATUS_STEP);
    QVERIFY(s.view(T::STATUS_STEP - 1));
    QVERIFY(coach->viewing_past());
    QVERIFY(s.ui.click(node(s, T::M_STATUS_TAB)));
    s.settle();
    QVERIFY(s.shell()->status_open());
    QVERIFY(!coach->local_done(T::STATUS_STEP));
    s.main->phone()->close_status();
    s.settle();
    QVERIFY(s.ui.click(next_of(s)));
    s.settle();
    QCOMPARE(coach->viewed_step(), T::STATUS_STEP);
    QVERIFY(!coach->viewing_past());
    QVERIFY(!coach->local_done(T::STATUS_STEP));
    QVERIFY(!coach->has_next());
    QVERIFY(!next_of(s));
  }

  // ---- The drawer's tiles ----------------------------------------------------------------------

  // A lesson that has a unit act points at its tile in the big drawer once
  // the drawer shows that unit, and at the unit's row in the drawer's column
  // while it is small.
  void a_lesson_points_at_the_big_drawers_tile_data() { add_widths(); }
  void a_lesson_points_at_the_big_drawers_tile() {
    QFETCH(int, width);
    const QString mover = QStringLiteral("blue-13");
    P s({width, 585},
        expecting(P::at(QStringLiteral("battle"), QStringLiteral("move_knight"), 1), QStringLiteral("move_card"),
                  {{QStringLiteral("card_id"), mover},
                   {QStringLiteral("target_lane"), 7},
                   {QStringLiteral("target_column"), QStringLiteral("B")}}));
    QCOMPARE(s.coach()->current_step(), 14);
    QCOMPARE(s.main->selection()->selected_card_id(), mover);
    QVERIFY(s.shell()->drawer_big());
    QVERIFY(s.coach()->target_specs().contains(T::M_MOVE_TILE));
    QVERIFY(s.coach()->outlined_specs().contains(T::M_MOVE_TILE));
    s.main->drawer_rules()->shrink();
    s.settle();
    QVERIFY(!s.shell()->drawer_big());
    QVERIFY(!s.coach()->target_specs().contains(T::M_MOVE_TILE));
    QVERIFY(s.coach()->target_specs().contains(T::M_DRAWER + QStringLiteral("//Unit_") + mover));
  }

  // The coach keeps the stance the drawer has armed (the watch lesson's
  // checklist ticks on it): a first tap on Watch arms it, a tap elsewhere
  // lets it go.
  void the_coach_follows_the_armed_stance() {
    const QString militia = QStringLiteral("blue-13");
    // Watching is a variant of the rules, on in the tutorial's last rounds.
    QVariantMap state = P::at(QStringLiteral("battle"), QStringLiteral("watch"), 3);
    state.insert(QStringLiteral("variants"), QVariantList{QStringLiteral("overwatch")});
    P s({1300, 585}, expecting(state, QStringLiteral("watch"), {{QStringLiteral("card_id"), militia}}));
    QCOMPARE(s.coach()->current_step(), 52);
    QCOMPARE(s.main->selection()->selected_card_id(), militia);
    QCOMPARE(s.coach()->armed_stance(), QString());
    QVERIFY(s.ui.click(node(s, T::M_WATCH_TILE)));
    s.settle();
    QCOMPARE(s.shell()->drawer_view()->stance_armed(), QStringLiteral("watch"));
    QCOMPARE(s.coach()->armed_stance(), QStringLiteral("watch"));
    QCOMPARE(s.live.sent_count("watch"), 0);
    QVERIFY(s.ui.click(node(s, T::M_MOVE_TILE)));
    s.settle();
    QCOMPARE(s.coach()->armed_stance(), QString());
  }

  // ---- The stack lesson ----------------------------------------------------------------------

  // At step 39 the player aims the attack at the crowded cell on the board:
  // tapping Attack leaves the drawer small, the cell in view and outlined.
  // Elsewhere (the first attack lesson, or 39 looked at from the past)
  // attack mode opens the target list in the big drawer as always.
  void attack_mode_on_the_stack_lesson_keeps_the_drawer_small_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("browse");
    QTest::addColumn<bool>("small");
    for (int width : {1300, 1170}) {
      QTest::addRow("%d the stack lesson", width) << width << "attack_shield" << 3 << T::STACK_STEP << 0 << true;
      QTest::addRow("%d the stack lesson seen from the past", width)
          << width << "attack_shield" << 3 << T::STACK_STEP << 1 << false;
      QTest::addRow("%d the first attack lesson", width)
          << width << "attack_militia" << 1 << T::ATTACK_MODE_STEP << 0 << false;
    }
  }
  void attack_mode_on_the_stack_lesson_keeps_the_drawer_small() {
    QFETCH(int, width);
    QFETCH(QString, key);
    QFETCH(int, chapter);
    QFETCH(int, step);
    QFETCH(int, browse);
    QFETCH(bool, small);
    const QString attacker = QStringLiteral("blue-11");
    const QString target = QStringLiteral("red-10");
    P s({width, 585}, expecting(P::at(QStringLiteral("battle"), key, chapter), QStringLiteral("attack"),
                                {{QStringLiteral("attacker_id"), attacker}, {QStringLiteral("target_id"), target}}));
    Coach* coach = s.coach();
    QCOMPARE(coach->current_step(), step);
    // The lesson names its attacker, and the screen picks it.
    Selection* pick = s.main->selection();
    QCOMPARE(pick->selected_card_id(), attacker);
    QVERIFY(s.shell()->drawer_big());
    if (browse > 0) {
      QVERIFY(s.view(step - browse));
      QVERIFY(coach->viewing_past());
    }
    QCOMPARE(coach->attack_on_board(), small);
    QVERIFY(s.ui.click(node(s, T::M_ATTACK_TILE)));
    s.settle();
    QVERIFY(pick->attacking());
    QCOMPARE(s.shell()->drawer_big(), !small);
    QCOMPARE(s.shell()->drawer_view()->showing_targets(), !small);
    if (!small) return;
    QCOMPARE(coach->current_step(), T::STACK_STEP);
    // The cell to tap is outlined, not hidden under a big drawer.
    const QString cell = T::cell(5, QStringLiteral("A"));
    QVERIFY(coach->target_specs().contains(cell));
    QVERIFY(coach->outlined_specs().contains(cell));
  }

  // At the stack pick the lesson is a ribbon over the open stack view: the
  // ribbon takes the player's presses, so its More, Less, Back and Hide
  // leave the stack open (the lesson stays at the pick), and the unfolded
  // More text stops above the stack's panel.
  // On the narrow phone the lesson before it is a ribbon too: looked back
  // on over the open stack, its More text stops above the stack as well.
  void the_ribbon_over_the_stack_keeps_it_open_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("press");
    for (int width : {1300, 1170})
      for (const char* press : {"More", "Less", "Back", "Hide"}) QTest::addRow("%d %s", width, press) << width << press;
    QTest::addRow("1170 Back, then More") << 1170 << "Back, More";
  }
  void the_ribbon_over_the_stack_keeps_it_open() {
    QFETCH(int, width);
    QFETCH(QString, press);
    P s({width, 585}, checklist_lessons::stack_crowd());
    Coach* coach = s.coach();
    QCOMPARE(coach->current_step(), T::STACK_STEP);
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("blue-7"));
    QVERIFY(s.ui.click(node(s, T::M_ATTACK_TILE)));
    s.settle();
    s.ui.click_at(s.main->board()->cell_global_rect(7, QStringLiteral("A")).center());
    s.settle();
    StackInspector* stack = s.main->stack_inspector();
    QVERIFY(stack->is_open_on(7, QStringLiteral("A")));
    QCOMPARE(coach->current_step(), T::STACK_PICK_STEP);
    QVERIFY(coach->ribbon_form());
    CoachRibbon* ribbon = coach->phone_views()->ribbon();
    QVERIFY(ribbon->isVisible());
    const auto tap = [&](Button* b) {
      QVERIFY(b && b->is_visible_in_tree());
      QVERIFY(s.ui.click(b));
      s.settle();
    };
    if (press == QLatin1String("More") || press == QLatin1String("Less")) {
      tap(ribbon->more_button());
      QVERIFY(coach->more_open());
      if (press == QLatin1String("Less")) {
        tap(ribbon->more_button());
        QVERIFY(!coach->more_open());
      }
    } else if (press.startsWith(QLatin1String("Back"))) {
      tap(ribbon->back_button());
      QCOMPARE(coach->viewed_step(), T::STACK_STEP);
      if (press.endsWith(QLatin1String("More"))) {
        QVERIFY(coach->ribbon_form());
        tap(ribbon->more_button());
        QVERIFY(coach->more_open());
      }
    } else {
      tap(ribbon->hide_button());
      QVERIFY(coach->collapsed);
    }
    QVERIFY2(stack->is_open_on(7, QStringLiteral("A")), "the press closed the stack");
    QCOMPARE(coach->current_step(), T::STACK_PICK_STEP);
    if (!press.endsWith(QLatin1String("More"))) return;
    // Unfolded, the ribbon reaches no lower than the stack's panel below it.
    const QRectF band = ribbon->global_rect();
    const QRectF panel = node(s, T::STACK)->global_rect();
    QVERIFY(panel.left() < band.right() && panel.right() > band.left() && panel.bottom() > band.bottom());
    QVERIFY2(band.bottom() <= panel.top() + 0.5,
             qPrintable(QStringLiteral("ribbon down to %1, stack from %2").arg(band.bottom()).arg(panel.top())));
  }
};

QTEST_MAIN(TestCoachPhoneLocal)
#include "test_coach_phone_local.moc"
