// The phone drawer under a finger, on the match screen built in its phone
// form: a tap picks, a press that travels scrolls instead, a long press is
// no tap, and a hand tile dragged onto a board cell places the card.
#include <QSignalSpy>
#include <QtTest>

#include "DrawerScreen.h"
#include "DrawerStates.h"
#include "board/BoardCell.h"
#include "board/UnitToken.h"
#include "engine/DragDrop.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/LongPress.h"
#include "state/LocalGameState.h"

using namespace drawer_states;

namespace {

// The battle with b2 aiming at six red units, more rows than its list shows.
QVariantMap many_targets() {
  QVariantMap state = battle();
  QVariantList cards = state.value("cards").toList();
  QVariantList aims;
  const std::pair<int, const char*> spots[] = {{4, "A"}, {4, "C"}, {5, "A"}, {5, "B"}, {5, "C"}, {6, "B"}};
  for (const auto& [lane, column] : spots) {
    const QString id = QStringLiteral("t%1%2").arg(lane).arg(column);
    cards << unit(id, "red", lane, column, true);
    aims << target(id, lane, column);
  }
  QVariantMap b2 = unit("b2", "blue", 3, "B", true, {{"card_type", "archer"}, {"legal_targets", aims}});
  state.insert("cards", cards);
  return with_card(state, "b2", b2);
}

}  // namespace

class TestPhoneDrawerTouch : public QObject {
  Q_OBJECT

private slots:
  void init() { DragDrop::instance().cancel(); }

  // A release near its press is a tap; past the slop the finger was
  // scrolling (or sliding off), and nothing is picked.
  void tap_or_scroll_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QPointF>("travel");
    QTest::addColumn<bool>("tapped");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("hand: still") << "hand" << QPointF(0, 0) << true << false;
    QTest::newRow("hand: within the slop") << "hand" << QPointF(0, 9) << true << false;
    QTest::newRow("hand: at the slop") << "hand" << QPointF(0, 12) << true << false;
    QTest::newRow("hand: at the slop, up") << "hand" << QPointF(0, -12) << true << false;
    QTest::newRow("hand: just past the slop") << "hand" << QPointF(0, -13) << false << true;
    QTest::newRow("hand: up the column") << "hand" << QPointF(0, -40) << false << true;
    QTest::newRow("units: within the slop") << "units" << QPointF(5, 5) << true << false;
    QTest::newRow("units: past the slop") << "units" << QPointF(0, 16) << false << false;
    QTest::newRow("targets: at the slop") << "targets" << QPointF(0, 12) << true << false;
    QTest::newRow("targets: just past the slop") << "targets" << QPointF(0, -13) << false << true;
  }
  void tap_or_scroll() {
    QFETCH(QString, mode);
    QFETCH(QPointF, travel);
    QFETCH(bool, tapped);
    QFETCH(bool, scrolled);
    // The preparation fixture holds five kinds of card, more than the column
    // shows; b2 aims at more targets than its list shows.
    DrawerScreen s(mode == "hand"    ? QVariantMap()
                   : mode == "units" ? battle()
                                     : many_targets(),
                   mode == "hand" ? LocalGameState::PREPARATION_FIXTURE : LocalGameState::BATTLE_FIXTURE);
    MobileDrawer* d = s.drawer();
    QVERIFY(d);
    QSignalSpy cards(d, &MobileDrawer::card_picked);
    QSignalSpy units(d, &MobileDrawer::unit_picked);
    QSignalSpy targets(d, &MobileDrawer::target_picked);
    ScrollContainer* scroll = d->scroll();
    Control* tile = mode == "hand" ? d->tiles().value(2) : d->tile_of("b2");
    if (mode == "targets") {
      QVERIFY(s.tap(tile));
      QVERIFY(s.tap(DrawerScreen::named(d->unit_view(), "AttackTile")));
      QVERIFY(d->showing_targets());
      scroll = d->target_list()->scroll();
      tile = d->target_list()->rows().value(1);
    }
    QVERIFY(tile);
    if (mode != "units") QVERIFY(scroll->max_scroll().y() > 0);
    const double before = scroll->scroll().y();
    const QPointF at = tile->global_rect().center();
    s.swipe(at, at + travel);
    const QSignalSpy& picks = mode == "hand" ? cards : mode == "units" ? units : targets;
    QCOMPARE(picks.size(), tapped ? 1 : 0);
    QCOMPARE(scroll->scroll().y() != before, scrolled);
    QVERIFY(!DragDrop::instance().is_dragging());
  }

  // A flick right after a tap on the same tile starts with a double click;
  // it scrolls the column all the same.
  void a_flick_right_after_a_tap_scrolls() {
    DrawerScreen s;
    MobileDrawer* d = s.drawer();
    ScrollContainer* scroll = d->scroll();
    QVERIFY(scroll->max_scroll().y() > 20);
    QWidget* surface = s.ui->viewport();
    const QPoint at = s.ui->mapFromScene(d->tiles().value(2)->global_rect().center());
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    s.settle();
    QCOMPARE(scroll->scroll().y(), 0.0);
    QTest::mouseDClick(surface, Qt::LeftButton, {}, at);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(surface, at - QPoint(0, 5 * i));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, at - QPoint(0, 20));
    s.settle();
    QCOMPARE(scroll->scroll().y(), 20.0);
  }

  // The press that a long press claimed lifts without a tap; in hand mode
  // the long press (a right click on a phone) shows the card's details.
  void long_press_is_no_tap() {
    DrawerScreen s;
    // As on a phone's touch screen.
    s.main->long_press()->enabled = true;
    MobileDrawer* d = s.drawer();
    QSignalSpy cards(d, &MobileDrawer::card_picked);
    QSignalSpy details(d, &MobileDrawer::card_details);
    // The top tile, in full view.
    Control* tile = d->card_tile("bluff");
    QVERIFY(tile && d->scroll()->global_rect().contains(tile->global_rect()));
    const QPointF at = tile->global_rect().center();
    s.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true);
    s.ui.frame(LongPress::HOLD_MS + 16);
    QVERIFY(LongPress::claimed());
    s.ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, true);
    s.settle();
    QCOMPARE(cards.size(), 0);
    QCOMPARE(details.size(), 1);
    QCOMPARE(details.first().first().toString(), QStringLiteral("bluff"));
    QVERIFY(d->is_big() && d->showing_card());
  }

  // A unit of this round dragged from the board onto the drawer goes back
  // to the hand; the drawer lights up while it would take the drop.
  void a_unit_dropped_on_the_drawer_goes_home() {
    DrawerScreen s;
    MobileDrawer* d = s.drawer();
    LocalGameState* store = s.main->offline_store();
    const MatchStateView before(store->state());
    const CardView knight = before.card("blue-4");
    QVERIFY(!knight.is_empty());
    const qint64 held = before.hand_count("blue", "knight");
    QPointF at;
    for (BoardCell* cell : s.main->board()->cells())
      for (Control* view : cell->occupant_views())
        if (auto* token = dynamic_cast<UnitToken*>(view); token && token->card_id() == "blue-4" && token->isVisible())
          at = token->global_rect().center();
    QVERIFY(!at.isNull());
    s.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, false);
    s.ui->push_pointer(QEvent::MouseMove, at + QPointF(-20, 0), Qt::NoButton, Qt::LeftButton, false);
    QVERIFY(DragDrop::instance().is_dragging());
    QVERIFY(d->drop_highlighted());
    const QPointF over = d->panel_global_rect().center();
    s.ui->push_pointer(QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton, false);
    s.ui->push_pointer(QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton, false);
    s.settle();
    const MatchStateView after(store->state());
    QVERIFY(after.card("blue-4").is_empty());
    QCOMPARE(after.hand_count("blue", "knight"), held + 1);
    QVERIFY(!d->drop_highlighted());
    QVERIFY(d->card_tile("knight"));
  }

  // A drag that the finger brings back over its tile and lets go there
  // places nothing and picks nothing.
  void a_drag_brought_back_is_no_tap() {
    DrawerScreen s;
    MobileDrawer* d = s.drawer();
    QSignalSpy cards(d, &MobileDrawer::card_picked);
    Control* tile = d->card_tile("bluff");
    QVERIFY(tile);
    const QPointF at = tile->global_rect().center();
    s.ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, false);
    s.ui->push_pointer(QEvent::MouseMove, at + QPointF(30, 0), Qt::NoButton, Qt::LeftButton, false);
    QVERIFY(DragDrop::instance().is_dragging());
    s.ui->push_pointer(QEvent::MouseMove, at + QPointF(2, 0), Qt::NoButton, Qt::LeftButton, false);
    s.ui->push_pointer(QEvent::MouseButtonRelease, at + QPointF(2, 0), Qt::LeftButton, Qt::NoButton, false);
    s.settle();
    QVERIFY(!DragDrop::instance().is_dragging());
    QCOMPARE(cards.size(), 0);
    QVERIFY(s.pick()->place_type().isEmpty());
  }

  // A hand tile dragged sideways onto a blue cell places the card in the
  // offline store; a drag up or down scrolls the column instead.
  void drag_places_on_a_cell() {
    DrawerScreen s;
    MobileDrawer* d = s.drawer();
    LocalGameState* store = s.main->offline_store();
    const MatchStateView before(store->state());
    const int held = int(before.hand_count("blue", "militia"));
    QVERIFY(held > 0);
    const CellView cell = before.legal_placements().value(0);
    Control* target =
        DrawerScreen::named(s.main->board(), QStringLiteral("Cell_%1%2").arg(cell.lane()).arg(cell.column()));
    QVERIFY(target);
    Control* tile = d->card_tile("militia");
    QVERIFY(tile && d->card_draggable("militia"));
    const QPointF from = tile->global_rect().center();
    QSignalSpy started(&DragDrop::instance(), &DragDrop::drag_started);
    s.ui->push_pointer(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, false);
    s.ui->push_pointer(QEvent::MouseMove, from + QPointF(14, 2), Qt::NoButton, Qt::LeftButton, false);
    QCOMPARE(started.size(), 1);
    QVERIFY(DragDrop::instance().preview());
    const QPointF to = target->global_rect().center();
    s.ui->push_pointer(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, false);
    s.ui->push_pointer(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, false);
    s.settle();
    const MatchStateView after(store->state());
    QCOMPARE(after.hand_count("blue", "militia"), held - 1);
    bool placed = false;
    for (const CardView& c : after.cards_at(cell.lane(), cell.column()))
      if (c.team() == "blue" && c.card_type() == "militia") placed = true;
    QVERIFY(placed);
    QVERIFY(!d->drop_highlighted());
  }
};

QTEST_MAIN(TestPhoneDrawerTouch)
#include "test_phone_drawer_touch.moc"
