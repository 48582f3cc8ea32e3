/*
 * Binds a phone card view to sample hand cards and reads back what a player would see and could
 * press. A table of states feeds one check function, which builds a fresh host for the row, binds,
 * settles the layout, compares texts, colours and cursor, and then sends mouse events to the Place
 * tile. A second test follows the same bind-then-settle order to measure the view against the
 * drawer's big area.
 */
#include <QSignalSpy>
#include <QtTest>

#include "PhoneViewHost.h"
#include "engine/layout/PanelContainer.h"
#include "phone/MobileCardView.h"
#include "state/CardCatalog.h"
#include "state/MatchStateView.h"

// The phone card view in the drawer's big area: what it says of a hand card
// in each phase and purse, the Place tile's press, and card types it cannot
// know.
class TestPhoneCardView : public QObject {
  Q_OBJECT

private slots:
  // Qt Test pairs this table with texts_per_state by the _data suffix. Values follow the column
  // order, so a new column needs a value at the same place in each row and a QFETCH of the same
  // name and type.
  void texts_per_state_data() {
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("coins");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QStringList>("head");  // name, cost, count
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QString>("strip");
    QTest::addColumn<QString>("ink");
    QTest::addColumn<bool>("place_on");
    QTest::addColumn<bool>("lit");

    const QString prep = MatchStateView::PREPARATION;
    QTest::newRow("affordable") << "blue"
                                << "knight" << 2 << 7 << prep << false << QStringList{"Knight", "3", "\u00d72"}
                                << QStringList{"5", "5", "2", "1"} << MobileCardView::STRIP_IDLE << "soft" << true
                                << false;
    // A purse one coin short changes the strip and its ink but leaves Place open: the tile still
    // sends its signal.
    QTest::newRow("short of coins") << "blue"
                                    << "mage" << 1 << 3 << prep << false << QStringList{"Mage", "4", "\u00d71"}
                                    << QStringList{"6", "2", "1", "2"} << "Costs 4; you have 3 coins."
                                    << "red" << true << false;
    QTest::newRow("one coin") << "blue"
                              << "mage" << 1 << 1 << prep << false << QStringList{"Mage", "4", "\u00d71"}
                              << QStringList{"6", "2", "1", "2"} << "Costs 4; you have 1 coin."
                              << "red" << true << false;
    // Same card and purse as "short of coins": the armed text replaces the price warning and the
    // tile lights up.
    QTest::newRow("armed") << "blue"
                           << "mage" << 1 << 3 << prep << true << QStringList{"Mage", "4", "\u00d71"}
                           << QStringList{"6", "2", "1", "2"} << MobileCardView::STRIP_ARMED << "soft" << true << true;
    // The phase outranks the armed flag. Nine coins cover a cost of 3, yet outside preparation the
    // tile is closed and unlit.
    QTest::newRow("armed in battle") << "red"
                                     << "archer" << 3 << 9 << MatchStateView::BATTLE << true
                                     << QStringList{"Archer", "3", "\u00d73"} << QStringList{"4", "4", "1", "2"}
                                     << MobileCardView::STRIP_NOT_PREP << "mute" << false << false;
    QTest::newRow("game over") << "blue"
                               << "knight" << 1 << 9 << MatchStateView::GAME_OVER << false
                               << QStringList{"Knight", "3", "\u00d71"} << QStringList{"5", "5", "2", "1"}
                               << MobileCardView::STRIP_GAME_OVER << "mute" << false << false;
    // An empty type means a face-down card. It stays closed although the phase, the nine coins and
    // the armed flag would let a known card be placed.
    QTest::newRow("face-down") << "blue"
                               << "" << 4 << 9 << prep << true << QStringList{"Hidden", "", "\u00d74"} << QStringList{}
                               << MobileCardView::STRIP_HIDDEN << "mute" << false << false;
    // With no cost to compare against the purse, the strip stays idle and Place stays open.
    QTest::newRow("unknown type") << "blue"
                                  << "wizard" << 1 << 9 << prep << false << QStringList{"Wizard", "", "\u00d71"}
                                  << QStringList{} << MobileCardView::STRIP_IDLE << "soft" << true << false;
    // A count of zero does not close the tile either; the strip speaks of the price alone, 1
    // against 0 coins.
    QTest::newRow("no coins record") << "blue"
                                     << "militia" << 0 << 0 << prep << false << QStringList{"Militia", "1", "\u00d70"}
                                     << QStringList{"2", "2", "1", "1"} << "Costs 1; you have 0 coins."
                                     << "red" << true << false;
  }
  void texts_per_state() {
    QFETCH(QString, team);
    QFETCH(QString, type);
    QFETCH(int, count);
    QFETCH(int, coins);
    QFETCH(QString, phase);
    QFETCH(bool, armed);
    QFETCH(QStringList, head);
    QFETCH(QStringList, chips);
    QFETCH(QString, strip);
    QFETCH(QString, ink);
    QFETCH(bool, place_on);
    QFETCH(bool, lit);

    PhoneViewHost host(team);
    auto* view = host.place(new MobileCardView());
    view->bind(team, type, count, coins, phase, armed);
    host.settle();
    QCOMPARE(QStringList({view->name_text(), view->cost_text(), view->count_text()}), head);
    QCOMPARE(view->chip_values(), chips);
    // The rules line is compared with the catalogue's own answer, so rewording a rule there needs
    // no change in the table.
    QCOMPARE(view->rules_text(), type.isEmpty() ? MobileCardView::HIDDEN_RULES : CardCatalog::rules_line(type));
    QCOMPARE(view->strip_text(), strip);
    // Ink words other than "red" and "soft" fall through to the mute colour.
    const QColor want = ink == "red" ? UiTokens::RED_TEXT : ink == "soft" ? UiTokens::TEXT_SOFT : UiTokens::TEXT_MUTE;
    QCOMPARE(view->strip_ink(), want);
    QCOMPARE(view->place_enabled(), place_on);
    QCOMPARE(view->place_lit(), lit);
    QCOMPARE(view->place_tile()->cursor_shape(), place_on ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    // Closed is tested before lit, so a closed tile must carry the plain panel line whatever its
    // lit state.
    QCOMPARE(view->place_tile()->style().border_color, !place_on ? UiTokens::LINE_PANEL
                                                       : lit     ? QColor(Qt::white)
                                                                 : MobileCardView::PAINT().border);

    // A press on the Place tile sends exactly when placing is open.
    QSignalSpy spy(view, &MobileCardView::place_pressed);
    // The signal belongs to the press: the count is already 1 before the release, which must not
    // add a second.
    host.push(QEvent::MouseButtonPress, view->place_tile()->global_rect().center());
    QCOMPARE(spy.count(), place_on ? 1 : 0);
    host.push(QEvent::MouseButtonRelease, view->place_tile()->global_rect().center());
    QCOMPARE(spy.count(), place_on ? 1 : 0);
    // Comes after the count checks, so a signal sent by this call cannot disturb them.
    QCOMPARE(view->tap_place(), place_on);
  }

  // Everything the view holds fits its room in the drawer, and the Place
  // tile is a finger's size.
  void fits_the_drawer() {
    PhoneViewHost host;
    auto* view = host.place(new MobileCardView());
    view->bind("blue", "dragon", 1, 4, MatchStateView::PREPARATION, false);
    host.settle();
    // Half a pixel of slack absorbs rounding in the layout.
    QVERIFY(view->combined_minimum_size().height() <= PhoneViewHost::big_area().height() + 0.5);
    QVERIFY(view->place_tile()->size().height() >= MobileShell::mpx(44) - 0.01);
    // Both sides are in global coordinates; a position relative to the tile's parent would make
    // this check meaningless.
    QVERIFY(PhoneViewHost::big_area().contains(view->place_tile()->global_rect()));
    QVERIFY(PhoneViewHost::big_area().contains(view->find_as<Control>("Strip")->global_rect()));
  }
};

QTEST_MAIN(TestPhoneCardView)
#include "test_phone_card_view.moc"
