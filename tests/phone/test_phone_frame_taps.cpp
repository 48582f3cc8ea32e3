// The phone frame's chrome where it lies over the board, pressed through the
// window as a finger presses it: the avatars, the status tab, the reach
// toggle and the plates act on the board under them for no press, and a tap
// at the centre of every board cell reaches that very cell at both phone
// widths.
#include <QSignalSpy>
#include <QtTest>

#include "DrawerScreen.h"
#include "DrawerStates.h"
#include "board/BoardCell.h"
#include "engine/InputMap.h"
#include "foundation/uikit/LongPress.h"
#include "match/input/InputRouter.h"
#include "phone/MobileReachToggle.h"
#include "support/MemorySettings.h"

using namespace drawer_states;

namespace {

const QString FRAME = QStringLiteral("MobileShell/Frame/");

// Blue's turn with the opponent's reach listed, so the reach toggle shows.
QVariantMap with_reach(QVariantMap state) {
  state.insert("enemy_reach", QVariantList{QVariantMap{{"lane", 5}, {"column", "B"}, {"kind", "move"}}});
  return state;
}

// And red units at the board's far end, under the opponent's avatar.
QVariantMap far_end_units() {
  QVariantMap state = with_reach(battle());
  QVariantList cards = state.value("cards").toList();
  for (const QString column : {"A", "B", "C"}) cards << unit("r9" + column, "red", 9, column, true);
  state.insert("cards", cards);
  return state;
}

// A board without units, so that a press on a cell meets no token first.
QVariantMap empty_board() {
  QVariantMap state = with_reach(battle());
  state.insert("cards", QVariantList{});
  return state;
}

// A point of `part` that lies over a board cell (the last one found, row by
// row, so the far end first), else the part's centre.
QPointF over_board(DrawerScreen& s, const Control* part) {
  const QRectF r = part->global_rect();
  for (double y = r.bottom() - 2; y > r.top(); y -= 4)
    for (double x = r.right() - 2; x > r.left(); x -= 4)
      if (s.main->board()->cell_at_point({x, y})) return {x, y};
  return r.center();
}

enum class Press { TAP, RIGHT, LONG };

void press(DrawerScreen& s, const QPointF& at, Press how) {
  QWidget* surface = s.ui->viewport();
  const QPoint p = s.ui->mapFromScene(at);
  switch (how) {
    case Press::TAP: QTest::mouseClick(surface, Qt::LeftButton, {}, p); break;
    case Press::RIGHT: QTest::mouseClick(surface, Qt::RightButton, {}, p); break;
    case Press::LONG:
      QTest::mousePress(surface, Qt::LeftButton, {}, p);
      s.ui.frame(LongPress::HOLD_MS + 16);
      s.settle();
      QTest::mouseRelease(surface, Qt::LeftButton, {}, p);
      break;
  }
  s.settle();
}

}  // namespace

class TestPhoneFrameTaps : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  // The default key bindings: the right button cancels.
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }
  void init() { DragDrop::instance().cancel(); }

  // Pressed by a tap, a right click or a long press, idle or aiming an
  // attack, no part of the frame over the board sends anything or picks
  // anything under it.
  void chrome_over_the_board_acts_on_nothing_below_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("attacking");
    const QList<std::pair<QString, Press>> presses{
        {"tap", Press::TAP}, {"right click", Press::RIGHT}, {"long press", Press::LONG}};
    for (const QString part : {"OpponentAvatar", "Avatar", "StatusTab", "ReachToggle", "Opponent", "Plate"})
      for (const auto& [name, how] : presses)
        for (const bool attacking : {false, true})
          QTest::addRow("%s, %s, %s", qPrintable(part), qPrintable(name), attacking ? "attacking" : "idle")
              << part << int(how) << attacking;
  }
  void chrome_over_the_board_acts_on_nothing_below() {
    QFETCH(QString, part);
    QFETCH(int, how);
    QFETCH(bool, attacking);
    DrawerScreen s(far_end_units());
    Control* chrome = s.main->find_as<Control>(FRAME + part);
    QVERIFY(chrome && chrome->isVisible());
    if (attacking) {
      QVERIFY(s.tap(s.drawer()->tile_of("b2")));
      QVERIFY(s.tap(DrawerScreen::named(s.drawer()->unit_view(), "AttackTile")));
      QVERIFY(s.pick()->attacking());
    }
    const QString picked = s.pick()->selected_card_id();
    const QPointF at = over_board(s, chrome);
    // The opponent's avatar hangs over the red end of the board.
    if (part == "OpponentAvatar") QVERIFY(s.main->board()->cell_at_point(at));
    press(s, at, Press(how));
    QCOMPARE(s.live.sent_types(), QStringList());
    QCOMPARE(s.pick()->selected_card_id(), picked);
  }

  // A right click that reaches the board (the right button no longer bound
  // to cancelling) does not attack the castle under it; a left press does.
  void only_a_left_press_attacks_a_structure() {
    InputMap& map = InputMap::instance();
    const QList<InputBinding> kept = map.bindings(InputRouter::BOARD_CANCEL);
    map.set_bindings(InputRouter::BOARD_CANCEL, {InputBinding::from_key_text("Escape")});
    DrawerScreen s(with_reach(battle()));
    QVERIFY(s.tap(s.drawer()->tile_of("b2")));
    QVERIFY(s.tap(DrawerScreen::named(s.drawer()->unit_view(), "AttackTile")));
    QVERIFY(s.pick()->attacking());
    s.shell()->shrink_drawer();
    const QPointF castle = s.main->board()->cell_global_rect(10, "").center();
    press(s, castle, Press::RIGHT);
    const QStringList after_right = s.live.sent_types();
    press(s, castle, Press::TAP);
    map.set_bindings(InputRouter::BOARD_CANCEL, kept);
    QCOMPARE(after_right, QStringList());
    QCOMPARE(s.live.sent_types(), QStringList{"attack"});
    QCOMPARE(s.live.sent.last().action_data.value("target_id").toString(), QStringLiteral("castle_red"));
  }

  // At both phone widths, with the reach toggle shown, a tap at the centre
  // of every cell reaches that cell and no other.
  void every_cell_takes_a_tap_at_its_centre_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("1300 wide") << 1300;
    QTest::newRow("1170 wide") << 1170;
  }
  void every_cell_takes_a_tap_at_its_centre() {
    QFETCH(int, width);
    DrawerScreen s(empty_board());
    // The window is resized to the other phone's width and back, as a
    // phone's window is when its bars come and go.
    for (const int w : {width == 1300 ? 1170 : 1300, width}) {
      s.ui->resize(w, 585);
      s.settle(3);
    }
    QCOMPARE(s.shell()->size().width(), double(width));
    QVERIFY(s.shell()->reach_toggle()->isVisible());
    BoardView* board = s.main->board();
    const QList<BoardCell*> cells = board->cells();
    QCOMPARE(cells.size(), 29);
    QSignalSpy pressed(board, &BoardView::cell_pressed);
    QStringList missed;
    for (BoardCell* cell : cells) {
      pressed.clear();
      const QString name = cell->objectName();
      press(s, cell->global_rect().center(), Press::TAP);
      const bool reached = pressed.size() == 1 && pressed.first().at(0).toInt() == cell->lane() &&
                           pressed.first().at(1).toString() == cell->column();
      if (!reached) missed << name;
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
    QCOMPARE(s.live.sent_types(), QStringList());
  }
};

QTEST_MAIN(TestPhoneFrameTaps)
#include "test_phone_frame_taps.moc"
