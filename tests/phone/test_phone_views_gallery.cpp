/*
 * Each test builds its own PhoneViewHost, places one view in it, binds fixed match data and lets
 * the layout settle. It then saves a picture and measures the controls, so the picture is written
 * before the checks that follow it can end the test. The unit and card views run once per data
 * row, while the target list and the pill each have one fixed scene. The settings store is the
 * state shared between tests, and through it a row can change the text size.
 */
#include <QDir>
#include <QtTest>

#include "PhoneViewHost.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "phone/MobileCardView.h"
#include "phone/MobileTargetList.h"
#include "phone/MobileTargetPill.h"
#include "phone/MobileUnitView.h"
#include "state/MatchStateView.h"
#include "support/MemorySettings.h"
#include "support/StateEdits.h"
#include "support/TestSupport.h"

// Renders each phone drawer view on a 1300 × 585 screen, in the room the
// drawer's big area gives it, into build/gallery/phone-view-<state>.png, and
// checks what a phone player needs of each: everything inside the room, no
// label cut where it should wrap, and every control a finger presses at
// least 44 mock px high.
namespace {

using state_edits::target;
using state_edits::with_card;

// For "unit-stance" this gives <binary dir>/gallery/phone-view-unit-stance.png. The folder has to
// exist by then, which initTestCase sees to.
QString shot_path(const QString& state) {
  return QStringLiteral("%1/gallery/phone-view-%2.png").arg(test_support::binary_dir(), state);
}

// In mock px, so it goes through MobileShell::mpx() before it is compared with a laid-out size.
constexpr double TOUCH = 44;

// Half a pixel of slack on each side absorbs fractional layout positions. A failing QVERIFY2
// returns from this helper only: the failure is recorded under the control's object name, and the
// calling test runs on.
void check_inside(const Control* c, const QRectF& room) {
  QVERIFY2(room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(c->global_rect()), qPrintable(c->objectName()));
}

}  // namespace

class TestPhoneViewsGallery : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> _store;

private slots:
  // Runs once, before any test. The store is kept in memory and held for the whole run, and mkpath
  // also succeeds when the folder is already there.
  void initTestCase() {
    _store.reset(test_support::open_memory_settings());
    QDir().mkpath(test_support::binary_dir() + "/gallery");
  }
  // Qt Test calls this before every test function and every data row, so the 130 set by the
  // large-text row does not leak into the tests after it.
  void init() { _store->set_value("text_size", 100); }

  void unit_view_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("shot");
    QTest::addColumn<QString>("armed");  // a stance frozen half drained, or "move"/"attack"
    QTest::addColumn<int>("text_size");
    const QVariantMap battle = PhoneViewHost::battle();
    QTest::newRow("idle") << battle << "blue-11"
                          << "unit-idle"
                          << "" << 100;
    QTest::newRow("stance") << battle << "blue-11"
                            << "unit-stance"
                            << "defend" << 100;
    QTest::newRow("move") << battle << "blue-11"
                          << "unit-move"
                          << "move" << 100;
    QTest::newRow("spent") << battle << "blue-4"
                           << "unit-spent"
                           << "" << 100;
    QTest::newRow("engaged") << with_card(battle, "blue-9", {{"can_act", true}, {"has_defended", false}}) << "blue-9"
                             << "unit-engaged"
                             << "" << 100;
    // A copy, so changing the turn here leaves battle as it was for the rows below.
    QVariantMap other = battle;
    other.insert("current_turn", "red");
    QTest::newRow("opponent") << other << "blue-11"
                              << "unit-opponent"
                              << "" << 100;
    // With no legal targets, the tap on Attack that "attack" stands for lands on a tile that has
    // nothing to aim at.
    QTest::newRow("off reason") << with_card(battle, "blue-13", {{"legal_targets", QVariantList{}}}) << "blue-13"
                                << "unit-off"
                                << "attack" << 100;
    // The tightest fit: the same room has to hold the view with its text at 130.
    QTest::newRow("engaged, large text")
        << with_card(battle, "blue-9", {{"can_act", true}, {"has_defended", false}, {"defensive_stance", false}})
        << "blue-9"
        << "unit-engaged-130"
        << "attack" << 130;
  }
  void unit_view() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, card);
    QFETCH(QString, shot);
    QFETCH(QString, armed);
    QFETCH(int, text_size);
    // Set before the host and the view exist, so both are built and laid out at this row's size.
    _store->set_value("text_size", text_size);
    PhoneViewHost host;
    auto* view = host.place(new MobileUnitView());
    const MatchStateView match(state);
    // The viewer is blue in every row, also in "opponent" where the turn is red's. Move aiming is
    // part of the bind, while "defend" and "attack" are applied to the settled view below.
    view->bind(match, "blue", match.card(card), armed == "move", false);
    host.settle();
    // Held at half, the drain looks the same in every run, however long the picture takes.
    if (armed == "defend") QVERIFY(view->freeze_stance("defend", 0.5));
    if (armed == "attack") view->tap("attack");
    // Settles again, because the steps above may have changed what the view shows.
    host.settle();
    QVERIFY(host.view.grab_png(shot_path(shot)));

    const QRectF room = PhoneViewHost::big_area();
    // Compares the height the content asks for, which would reveal a view that needs more than the
    // room even if its own rectangle were kept to it.
    QVERIFY(view->combined_minimum_size().height() <= room.height() + 0.5);
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      const Control* tile = view->tile_of(which);
      check_inside(tile, room);
      QVERIFY(tile->size().height() >= MobileShell::mpx(TOUCH) - 0.01);
    }
    check_inside(view->find_as<Control>("Strip"), room);
    check_inside(view->find_as<Control>("Head"), room);
    // The strip's words all show: at most its two lines, none cut.
    const auto* strip = view->find_as<Label>("Strip/Text");
    // Joining the lines with spaces and simplifying both sides makes wrapping harmless: "one two"
    // over "three" equals "one two three". A dropped line or a shortened word makes the two
    // differ.
    QCOMPARE(strip->visible_lines().join(' ').simplified(), strip->text().simplified());
  }

  void card_view_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("coins");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("shot");
    QTest::newRow("idle") << "knight" << 7 << "preparation" << false << "card-idle";
    QTest::newRow("short") << "dragon" << 3 << "preparation" << false << "card-short";
    QTest::newRow("armed") << "archer" << 7 << "preparation" << true << "card-armed";
    QTest::newRow("battle") << "mage" << 7 << "battle" << false << "card-battle";
    QTest::newRow("hidden") << "" << 7 << "preparation" << false << "card-hidden";
  }
  // Every row goes through the same checks, so the Place tile must keep its full height in the
  // battle phase and with few coins too.
  void card_view() {
    QFETCH(QString, type);
    QFETCH(int, coins);
    QFETCH(QString, phase);
    QFETCH(bool, armed);
    QFETCH(QString, shot);
    PhoneViewHost host;
    auto* view = host.place(new MobileCardView());
    view->bind("blue", type, 2, coins, phase, armed);
    host.settle();
    QVERIFY(host.view.grab_png(shot_path(shot)));
    const QRectF room = PhoneViewHost::big_area();
    QVERIFY(view->combined_minimum_size().height() <= room.height() + 0.5);
    check_inside(view->place_tile(), room);
    check_inside(view->find_as<Control>("Strip"), room);
    QVERIFY(view->place_tile()->size().height() >= MobileShell::mpx(TOUCH) - 0.01);
    const auto* rules = view->find_as<Label>("Rules");
    QCOMPARE(rules->visible_lines().join(' ').simplified(), rules->text().simplified());
    const auto* strip = view->find_as<Label>("Strip/Text");
    QCOMPARE(strip->visible_lines().join(' ').simplified(), strip->text().simplified());
  }

  void target_list() {
    // Four targets on four cells, each with a different mix of preview fields, so the rows'
    // previews vary in content.
    const QVariantMap state = with_card(
        PhoneViewHost::battle(), "blue-11",
        {{"legal_targets",
          QVariantList{target("red-12", 4, "B", {{"damage", 6}, {"defeats", true}}),
                       target("red-10", 5, "A", {{"damage", 4}, {"overwatch_damage", 4}, {"counter_damage", 2}}),
                       target("red-8", 5, "C", {{"damage", 7}, {"guard_counter_damage", 3}, {"counter_damage", 5}}),
                       target("red-14", 6, "C", {{"damage", 2}, {"counter_damage", 2}})}}});
    PhoneViewHost host;
    auto* list = host.place(new MobileTargetList());
    const MatchStateView match(state);
    list->bind(match, match.card("blue-11"));
    host.settle();
    QVERIFY(host.view.grab_png(shot_path("targets")));
    const QRectF room = PhoneViewHost::big_area();
    check_inside(list->find_as<Control>("Header"), room);
    // Measures the Hit child, the area that takes the press, and not the Cancel control around it.
    const Control* cancel = list->find_as<Control>("Header/Cancel/Hit");
    QVERIFY(cancel->size().height() >= MobileShell::mpx(TOUCH) - 0.01);
    for (const PanelContainer* row : list->rows()) {
      QVERIFY(row->size().height() >= MobileShell::mpx(TOUCH) - 0.01);
      const auto* preview = row->find_as<Label>("Line/Preview");
      QCOMPARE(preview->visible_lines().join(' ').simplified(), preview->text().simplified());
    }
  }

  void move_pill() {
    PhoneViewHost host;
    // The slot between the player's plate and the action row, as on a
    // 1300 × 585 phone with both action buttons.
    auto* slot = new Control(host.view.root());
    slot->setObjectName("TargetSlot");
    slot->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    // The left edge is at 84 + 220 + 8 = 312 mock px, and the top is 8 + 42 = 50 mock px above the
    // screen's foot, which leaves 8 below the slot. The width of 520 is in screen pixels, not mock
    // px.
    slot->set_rect({MobileShell::mpx(84 + 220 + 8), 585 - MobileShell::mpx(8 + 42), 520, MobileShell::mpx(42)});
    auto* pill = new MobileTargetPill(slot);
    const MatchStateView match(PhoneViewHost::battle());
    pill->show_pill(true, MobileTargetPill::move_title(match.card("blue-11")));
    host.settle();
    QVERIFY(host.view.grab_png(shot_path("pill")));
    const Control* hit = pill->cancel_button_node()->find_as<Control>("Hit");
    // The slot is only 42 mock px high, so a hit area of 44 has to reach beyond it.
    QVERIFY(hit->size().height() >= MobileShell::mpx(TOUCH) - 0.01);
    // The pill may stand out 3 mock px above and below the slot, so it can be up to 42 + 6 = 48
    // high, but it gets no slack sideways.
    QVERIFY(slot->global_rect()
                .adjusted(0, -MobileShell::mpx(3), 0, MobileShell::mpx(3))
                .contains(pill->pill()->global_rect()));
  }
};

// The Q_OBJECT class is defined in this .cpp, so its generated moc code has to be included below
// for the test to link.
QTEST_MAIN(TestPhoneViewsGallery)
#include "test_phone_views_gallery.moc"
