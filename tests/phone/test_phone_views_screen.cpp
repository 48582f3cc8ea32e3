// The phone drawer's views on the match screen built in its phone form: the
// stance's second tap on the clock (also when it comes as a double click, by
// mouse or by finger), a target row's tap and the Cancels send
// what they should to the server (once, or not at all), and pictures of each
// view as the phone player sees it: build/gallery/phone-view-screen-<state>.png.
#include <QtTest>

#include "DrawerScreen.h"
#include "DrawerStates.h"
#include "engine/Label.h"
#include "foundation/uikit/LongPress.h"
#include "panels/UnitPanel.h"
#include "support/TestSupport.h"

using namespace drawer_states;

namespace {

QString shot(const QString& state) {
  return test_support::binary_dir() + QStringLiteral("/gallery/phone-view-screen-") + state + QStringLiteral(".png");
}

// A tap as a finger on the window's touch screen gives it.
void touch_tap(DrawerScreen& s, QPointingDevice* finger, const QPoint& at) {
  QTest::touchEvent(s.ui->viewport(), finger).press(0, at);
  QTest::touchEvent(s.ui->viewport(), finger).release(0, at);
}

// The battle of the phone states with Watch played, so both stances show.
QVariantMap with_watch(QVariantMap state) {
  state.insert("variants", QVariantList{"overwatch"});
  return state;
}

}  // namespace

class TestPhoneViewsScreen : public QObject {
  Q_OBJECT

  // The screen with b2 (the archer on 3B) picked from the drawer's column.
  struct Picked : DrawerScreen {
    explicit Picked(const QVariantMap& state = with_watch(battle())) : DrawerScreen(state) {
      QVERIFY(tap(drawer()->tile_of("b2")));
      QVERIFY(drawer()->is_big());
      QVERIFY(drawer()->unit_view()->isVisible());
    }
    MobileUnitView* view() const { return drawer()->unit_view(); }
    Control* tile(const QString& which) const { return view()->tile_of(which); }
  };

  QPointingDevice* _finger = nullptr;

private slots:
  void initTestCase() { _finger = QTest::createTouchDevice(); }
  // The test made the device, so the test frees it (it unregisters itself).
  void cleanupTestCase() { delete _finger; }
  void init() { DragDrop::instance().cancel(); }

  // ---- Stances ---------------------------------------------------------------------
  void a_stance_is_sent_on_the_second_tap_in_time_data() {
    QTest::addColumn<QString>("stance");
    QTest::addColumn<int>("wait_ms");
    QTest::addColumn<int>("sent");
    QTest::newRow("defend, again after 1.9 s") << "defend" << 1900 << 1;
    QTest::newRow("defend, nothing more for 2 s") << "defend" << 2000 << 0;
    QTest::newRow("watch, again after 1 s") << "watch" << 1000 << 1;
  }
  void a_stance_is_sent_on_the_second_tap_in_time() {
    QFETCH(QString, stance);
    QFETCH(int, wait_ms);
    QFETCH(int, sent);
    Picked s;
    const QString action = stance;
    QVERIFY(s.tap(s.tile(stance)));
    QCOMPARE(s.view()->armed(), stance);
    QCOMPARE(s.drawer()->stance_armed(), stance);
    QCOMPARE(s.live.sent_count(action), 0);
    s.ui.frame(wait_ms);
    s.settle();
    if (sent) {
      QVERIFY(s.tap(s.tile(stance)));
    } else {
      QCOMPARE(s.view()->armed(), QString());
      QVERIFY(!s.view()->lit(stance));
    }
    QCOMPARE(s.live.sent_count(action), sent);
    QCOMPARE(s.live.sent_count("defend") + s.live.sent_count("watch"), sent);
  }

  // A quick second tap on the armed stance comes as a double click, by mouse
  // or by finger: it confirms the stance, and only once.
  void a_quick_second_tap_sends_one_stance_data() {
    QTest::addColumn<QString>("stance");
    QTest::addColumn<bool>("touch");
    QTest::newRow("defend, double click") << "defend" << false;
    QTest::newRow("defend, two touch taps") << "defend" << true;
    QTest::newRow("watch, double click") << "watch" << false;
    QTest::newRow("watch, two touch taps") << "watch" << true;
  }
  void a_quick_second_tap_sends_one_stance() {
    QFETCH(QString, stance);
    QFETCH(bool, touch);
    Picked s;
    const QPointF at = s.tile(stance)->global_rect().center();
    const QPoint on_screen = s.ui->mapFromScene(at);
    if (touch) {
      touch_tap(s, _finger, on_screen);
      QCOMPARE(s.view()->armed(), stance);
      // 150 ms later, on the screen's clock and on the window's.
      s.ui.frame(150);
      QTest::qSleep(150);
      touch_tap(s, _finger, on_screen);
    } else {
      QTest::mouseClick(s.ui->viewport(), Qt::LeftButton, {}, on_screen);
      QCOMPARE(s.view()->armed(), stance);
      s.ui.frame(150);
      // Qt's second press of a double click, and its release.
      QTest::mouseDClick(s.ui->viewport(), Qt::LeftButton, {}, on_screen);
      QTest::mouseRelease(s.ui->viewport(), Qt::LeftButton, {}, on_screen);
    }
    s.settle();
    QCOMPARE(s.live.sent_types(), QStringList{stance});
    QCOMPARE(s.view()->armed(), QString());
  }

  // Half way through the 2 s the gold line holds the lower half of the tile's
  // outline, as the screen draws it.
  void the_drain_at_one_second_is_half() {
    Picked s;
    const QPointF at = s.tile("defend")->global_rect().center();
    s.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    s.ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(s.view()->armed(), QStringLiteral("defend"));
    s.ui.frame(1000);
    QVERIFY(qAbs(s.view()->drain_fraction() - 0.5) < 0.01);
    const QImage image = s.ui->grab_image();
    const QRectF r = s.tile("defend")->global_rect();
    const double inset = MobileShell::mpx(MobileUnitView::DRAIN_W) / 2;
    auto gold_at = [&](double x, double y) {
      const QColor c = image.pixelColor(QPointF(x, y).toPoint());
      return c.red() > 200 && c.green() > 150 && c.blue() < 120;
    };
    QVERIFY(gold_at(r.center().x(), r.bottom() - inset));
    QVERIFY(gold_at(r.left() + inset, r.bottom() - r.height() * 0.3));
    QVERIFY(gold_at(r.right() - inset, r.bottom() - r.height() * 0.3));
    QVERIFY(!gold_at(r.center().x(), r.top() + inset));
    QVERIFY(!gold_at(r.left() + inset, r.top() + r.height() * 0.25));
    QVERIFY(!gold_at(r.right() - inset, r.top() + r.height() * 0.25));
    QVERIFY(s.ui->grab_png(shot("stance")));
  }

  // A press on the board while a stance is armed only disarms it.
  void a_press_elsewhere_disarms() {
    Picked s;
    QVERIFY(s.tap(s.tile("defend")));
    QVERIFY(s.tap(s.tile("watch")));
    QCOMPARE(s.view()->armed(), QStringLiteral("watch"));
    QVERIFY(s.tap(s.drawer()->tile_of("b3")));
    QCOMPARE(s.view()->armed(), QString());
    QCOMPARE(s.live.sent_count("defend") + s.live.sent_count("watch"), 0);
  }

  // ---- Targets -----------------------------------------------------------------------
  void a_target_row_tap_sends_one_attack_data() {
    QTest::addColumn<double>("moved");  // how far the finger slid before lifting
    QTest::addColumn<bool>("held");     // held still for a long press first
    QTest::addColumn<int>("attacks");
    QTest::newRow("tap") << 0.0 << false << 1;
    QTest::newRow("12 px slide") << 12.0 << false << 1;
    QTest::newRow("13 px slide") << 13.0 << false << 0;
    QTest::newRow("long press") << 0.0 << true << 0;
  }
  void a_target_row_tap_sends_one_attack() {
    QFETCH(double, moved);
    QFETCH(bool, held);
    QFETCH(int, attacks);
    // b2 with two targets on its own cell's neighbour, so the row that is
    // tapped is the one attacked.
    QVariantMap b2 = unit("b2", "blue", 3, "B", true,
                          {{"card_type", "archer"},
                           {"legal_moves", cells({{4, "B"}})},
                           {"legal_targets", QVariantList{target("r1", 4, "B", 3), target("r2", 4, "B", 5)}}});
    QVariantMap state = with_card(with_watch(battle()), "b2", b2);
    QVariantList cards = state.value("cards").toList();
    cards << unit("r2", "red", 4, "B", true, {{"card_type", "mage"}});
    state.insert("cards", cards);
    Picked s(state);
    QVERIFY(s.tap(s.tile("attack")));
    QVERIFY(s.drawer()->showing_targets());
    MobileTargetList* list = s.drawer()->target_list();
    QCOMPARE(list->group_labels(), QStringList{"NEXT TILE \u00b7 4B"});
    PanelContainer* row = list->row_of("r2");
    QVERIFY(row);
    QCOMPARE(row->find_as<Label>("Line/Name")->text(), QStringLiteral("Mage"));
    QCOMPARE(row->find_as<Label>("Line/Preview")->text(), QStringLiteral("\u22125"));
    if (moved == 0) QVERIFY(s.ui->grab_png(shot("targets")));

    const QPointF at = row->global_rect().center();
    // As a finger on a touch screen.
    s.main->long_press()->enabled = true;
    s.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true);
    if (held) {
      s.ui.frame(LongPress::HOLD_MS + 16);
      QVERIFY(LongPress::claimed());
    }
    s.ui->push_pointer(QEvent::MouseMove, at + QPointF(moved, 0), Qt::NoButton, Qt::LeftButton, true);
    s.ui->push_pointer(QEvent::MouseButtonRelease, at + QPointF(moved, 0), Qt::LeftButton, Qt::NoButton, true);
    s.settle();
    QCOMPARE(s.live.sent_count("attack"), attacks);
    if (attacks) {
      QCOMPARE(s.live.sent.last().action_data.value("target_id").toString(), QStringLiteral("r2"));
      QCOMPARE(s.live.sent.last().action_data.value("attacker_id").toString(), QStringLiteral("b2"));
    }
  }

  // Cancel on the list leaves attack aiming and shows the unit again; the
  // pill's Cancel leaves move aiming. Nothing is sent.
  void cancels_send_nothing() {
    Picked s;
    QVERIFY(s.tap(s.tile("attack")));
    QVERIFY(s.drawer()->showing_targets());
    QVERIFY(s.tap(DrawerScreen::named(s.drawer()->target_list(), "Hit")));
    QVERIFY(!s.drawer()->showing_targets());
    QVERIFY(s.view()->isVisible());

    QVERIFY(s.tap(s.tile("move")));
    MobileTargetPill* pill = s.shell()->target_pill();
    QVERIFY(pill->isVisible());
    QCOMPARE(pill->name_text(), QStringLiteral("Move \u00b7 Archer"));
    QCOMPARE(pill->hint_text(), MobileTargetPill::MOVE_HINT);
    QVERIFY(s.ui->grab_png(shot("pill")));
    const Control* hit = DrawerScreen::named(pill, "Hit");
    QVERIFY(hit);
    QVERIFY(hit->global_rect().height() >= MobileShell::mpx(44) - 0.01);
    QVERIFY(s.tap(hit));
    QVERIFY(!pill->isVisible());
    QCOMPARE(s.live.sent_types(), QStringList());
  }

  // ---- Texts ----------------------------------------------------------------------
  // What the unit view says of b2 in each state the player can open it in,
  // word for word the desktop unit panel's rules for the same unit.
  void the_unit_view_says_what_the_desktop_rules_say_data() {
    QTest::addColumn<QVariantMap>("more");  // b2's fields changed
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("strip");
    QTest::newRow("free") << QVariantMap() << "" << MobileUnitView::STRIP_IDLE;
    QTest::newRow("engaged") << QVariantMap{{"engaged_by", "r1"}, {"legal_moves", QVariantList{}}}
                             << "Engaged \u00b7 Red Knight" << MobileUnitView::STRIP_IDLE;
    QTest::newRow("defending") << QVariantMap{{"defensive_stance", true}} << "Defending \u00b7 hits back"
                               << MobileUnitView::STRIP_IDLE;
    QTest::newRow("watching") << QVariantMap{{"has_watched", true}, {"watching", true}} << "Watching \u00b7 fires once"
                              << MobileUnitView::STRIP_IDLE;
    QTest::newRow("moved") << QVariantMap{{"has_moved", true}, {"legal_moves", QVariantList{}}} << ""
                           << MobileUnitView::STRIP_IDLE;
  }
  void the_unit_view_says_what_the_desktop_rules_say() {
    QFETCH(QVariantMap, more);
    QFETCH(QString, chip);
    QFETCH(QString, strip);
    QVariantMap b2_more{{"card_type", "archer"},
                        {"legal_moves", cells({{4, "B"}})},
                        {"legal_targets", QVariantList{target("r1", 4, "B")}}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) b2_more.insert(it.key(), it.value());
    const QVariantMap state = with_card(with_watch(battle()), "b2", unit("b2", "blue", 3, "B", true, b2_more));
    Picked s(state);
    QCOMPARE(s.view()->state_text(), chip);
    QCOMPARE(s.view()->strip_text(), strip);

    const MatchStateView shown = s.main->bound_state();
    const CardView b2 = shown.card("b2");
    const QStringList desk_chip = UnitPanel::state_chip(shown, b2);
    QCOMPARE(s.view()->state_text(), desk_chip.isEmpty() ? QString() : desk_chip[0]);
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      const bool open = which == "move"     ? UnitPanel::move_enabled(b2)
                        : which == "attack" ? UnitPanel::attack_enabled(b2)
                        : which == "defend" ? UnitPanel::defend_enabled(shown, b2, "blue")
                                            : UnitPanel::watch_enabled(shown, b2, "blue");
      QCOMPARE(s.view()->action_enabled(which), open);
      if (open) continue;
      // A tap on an off tile gives the desktop panel's reason.
      QVERIFY(s.tap(s.tile(which)));
      const QString title = which.left(1).toUpper() + which.mid(1);
      QCOMPARE(s.view()->strip_text(), title + ": " + UnitPanel::why_off(shown, b2, "blue", which));
    }
    QCOMPARE(s.live.sent_types(), QStringList());
  }

  // ---- Pictures of the other views on the screen ----------------------------------
  void the_unit_view_on_the_screen() {
    Picked s;
    const MatchStateView state = s.main->bound_state();
    const CardView b2 = state.card("b2");
    QCOMPARE(s.view()->name_text(), QStringLiteral("Archer"));
    QCOMPARE(s.view()->cell_text(), QStringLiteral("3B"));
    QCOMPARE(s.view()->sub_text("attack"), QStringLiteral("range %1").arg(b2.stat_values().range()));
    QCOMPARE(s.view()->chip_values(),
             QStringList({QString::number(b2.stat_values().attack()), QStringLiteral("5/5"),
                          QString::number(b2.stat_values().movement()), QString::number(b2.stat_values().range())}));
    for (const QString which : {"move", "attack", "defend", "watch"}) {
      QVERIFY(s.tile(which)->isVisible());
      QVERIFY(s.tile(which)->global_rect().height() >= MobileShell::mpx(44) - 0.01);
      QVERIFY(s.drawer()->panel_global_rect().contains(s.tile(which)->global_rect()));
      QCOMPARE(s.view()->action_enabled(which), which == "move"     ? UnitPanel::move_enabled(b2)
                                                : which == "attack" ? UnitPanel::attack_enabled(b2)
                                                : which == "defend" ? UnitPanel::defend_enabled(state, b2, "blue")
                                                                    : UnitPanel::watch_enabled(state, b2, "blue"));
    }
    QVERIFY(s.drawer()->panel_global_rect().contains(s.view()->find_as<Control>("Strip")->global_rect()));
    QVERIFY(s.ui->grab_png(shot("unit")));
  }

  void the_card_view_on_the_screen() {
    DrawerScreen s(preparation());
    // The phase's ribbon has flown past.
    s.ui.frames(40, 100);
    s.settle();
    MobileDrawer* d = s.drawer();
    QVERIFY(s.ui.click(d->card_tile("archer"), Qt::RightButton));
    s.settle();
    QVERIFY(d->is_big() && d->showing_card());
    MobileCardView* view = d->card_view();
    QCOMPARE(view->name_text(), QStringLiteral("Archer"));
    QCOMPARE(view->count_text(), QStringLiteral("\u00d71"));
    QCOMPARE(view->strip_text(), MobileCardView::STRIP_IDLE);
    QVERIFY(view->place_tile()->global_rect().height() >= MobileShell::mpx(44) - 0.01);
    QVERIFY(d->panel_global_rect().contains(view->place_tile()->global_rect()));
    QVERIFY(s.ui->grab_png(shot("card")));

    // Place arms the card for a tap on the board.
    QVERIFY(s.tap(view->place_tile()));
    QCOMPARE(s.pick()->place_type(), QStringLiteral("archer"));
  }
};

QTEST_MAIN(TestPhoneViewsScreen)
#include "test_phone_views_screen.moc"
