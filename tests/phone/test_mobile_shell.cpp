// The phone frame's geometry on the built phone match screen: the frame's
// scale, the board room and board with and without a coach column, the
// coach room's glide, the rectangles the screen and the coach fit their
// overlays to, the scales, and the hit tests. Every expected figure below
// was worked out by hand from the frame's constants, in mock px (a 430-high
// mock-up in a frame 585 units high).
#include <QtTest>

#include "core/FrameClock.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobileDrawer.h"
#include "phone/MobileShell.h"
#include "phone/MobileStatusTab.h"
#include "state/LocalGameState.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

namespace {

constexpr double M = 585.0 / 430.0;

// The phone match screen at a window size, on the battle fixture.
struct PhoneScreen {
  TestViewport ui;
  Main* main = nullptr;
  MobileShell* shell = nullptr;
  explicit PhoneScreen(const QSize& size, const QString& fixture = LocalGameState::BATTLE_FIXTURE) : ui(size) {
    UiTokens::force_mobile = true;
    main = new Main();
    main->live_flags = false;
    main->fixture_path = fixture;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frames(3);
    shell = main->mobile_shell();
  }
  // A mock-px rectangle of the frame in screen units.
  QRectF screen(const QRectF& mock) const {
    const double s = shell->frame_scale();
    return {mock.x() * M * s, mock.y() * M * s, mock.width() * M * s, mock.height() * M * s};
  }
};

QRectF frame_units(const QRectF& mock) { return {mock.x() * M, mock.y() * M, mock.width() * M, mock.height() * M}; }

bool close_to(const QRectF& a, const QRectF& b, double tolerance = 0.02) {
  return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance &&
         std::abs(a.width() - b.width()) < tolerance && std::abs(a.height() - b.height()) < tolerance;
}

QString show(const QRectF& r) {
  return QStringLiteral("(%1, %2, %3 x %4)")
      .arg(r.x(), 0, 'f', 3)
      .arg(r.y(), 0, 'f', 3)
      .arg(r.width(), 0, 'f', 3)
      .arg(r.height(), 0, 'f', 3);
}

#define COMPARE_RECT(actual, expected)                                                                             \
  do {                                                                                                             \
    const QRectF a_ = (actual);                                                                                    \
    const QRectF e_ = (expected);                                                                                  \
    if (!close_to(a_, e_)) QFAIL(qPrintable(QStringLiteral("%1 is %2, not %3").arg(#actual, show(a_), show(e_)))); \
  } while (0)

}  // namespace

class TestMobileShell : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void cleanup() { UiTokens::force_mobile = false; }

  // The frame is 585 units high at every window height; its width follows
  // the window's shape.
  void frame_scale_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("frame_width");
    QTest::newRow("1300x585") << QSize(1300, 585) << 1.0 << 1300.0;
    QTest::newRow("1170x585") << QSize(1170, 585) << 1.0 << 1170.0;
    QTest::newRow("2400x1080") << QSize(2400, 1080) << 1080.0 / 585.0 << 1300.0;
  }
  void frame_scale() {
    QFETCH(QSize, window);
    QFETCH(double, scale);
    QFETCH(double, frame_width);
    PhoneScreen s(window);
    QVERIFY(s.shell);
    QCOMPARE(s.shell->frame_scale(), scale);
    QCOMPARE(s.shell->frame()->size().height(), 585.0);
    QVERIFY(std::abs(s.shell->frame()->size().width() - frame_width) < 1e-6);
    QCOMPARE(s.shell->frame()->scale_xy().x(), scale);
    // What the player sees: the frame covers the window exactly.
    QVERIFY(close_to(s.shell->frame()->global_rect(), QRectF(QPointF(0, 0), QSizeF(window))));
  }

  // The board room and the board of ratio 1660:670 centred in it, for each
  // coach room, and the board layout node moved onto the room.
  void board_room_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("side");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("tuck");
    QTest::addColumn<double>("top");
    QTest::addColumn<QRectF>("room");   // mock px
    QTest::addColumn<QRectF>("board");  // mock px
    // No coach: from the drawer column (100) and the bar (44) to 8 from the
    // right and 56 above the bottom; 1300 wide is 955.556 mock px.
    QTest::newRow("1300x585") << QSize(1300, 585) << "" << 0.0 << false << 0.0 << QRectF(100, 44, 847.5556, 330)
                              << QRectF(114.9718, 44, 817.6119, 330);
    QTest::newRow("1170x585") << QSize(1170, 585) << "" << 0.0 << false << 0.0 << QRectF(100, 44, 752, 330)
                              << QRectF(100, 57.2410, 752, 303.5181);
    QTest::newRow("2400x1080") << QSize(2400, 1080) << "" << 0.0 << false << 0.0 << QRectF(100, 44, 847.5556, 330)
                               << QRectF(114.9718, 44, 817.6119, 330);
    // A right column of 268: the room ends 268 + 6 from the right, and the
    // status tab's face (34) that stands against the column further in.
    QTest::newRow("right 268") << QSize(1300, 585) << "right" << 268.0 << false << 0.0 << QRectF(100, 44, 547.5556, 330)
                               << QRectF(100, 98.4993, 547.5556, 221.0014);
    // A left column of 200: the drawer moves right of it, the room after the drawer.
    QTest::newRow("left 200") << QSize(1300, 585) << "left" << 200.0 << false << 0.0 << QRectF(300, 44, 647.5556, 330)
                              << QRectF(300, 78.3186, 647.5556, 261.3628);
    // Tucked: the drawer is off the frame, the room starts 6 right of the column.
    QTest::newRow("left 200 tucked") << QSize(1300, 585) << "left" << 200.0 << true << 0.0
                                     << QRectF(206, 44, 741.5556, 330) << QRectF(206, 59.3487, 741.5556, 299.3025);
    // A tuck on the right counts for nothing.
    QTest::newRow("right tucked") << QSize(1300, 585) << "right" << 268.0 << true << 0.0
                                  << QRectF(100, 44, 547.5556, 330) << QRectF(100, 98.4993, 547.5556, 221.0014);
    // A coach top below the bar pushes the room down; an unknown side is no coach.
    QTest::newRow("top 80") << QSize(1170, 585) << "middle" << 300.0 << false << 80.0 << QRectF(100, 80, 752, 294)
                            << QRectF(111.7910, 80, 728.4179, 294);
  }
  void board_room() {
    QFETCH(QSize, window);
    QFETCH(QString, side);
    QFETCH(double, width);
    QFETCH(bool, tuck);
    QFETCH(double, top);
    QFETCH(QRectF, room);
    QFETCH(QRectF, board);
    PhoneScreen s(window);
    // Asked before it changes anything, the board it would leave.
    COMPARE_RECT(s.shell->board_rect_for(side, width, tuck, top), frame_units(board));
    QVERIFY(s.shell->room_settled());
    s.shell->set_coach_room(side, width, tuck, top);
    s.ui.frames(30);
    QVERIFY(s.shell->room_settled());
    COMPARE_RECT(s.shell->board_room(), frame_units(room));
    COMPARE_RECT(s.shell->board_rect(), frame_units(board));
    // The layout node is moved onto the room, in screen units.
    COMPARE_RECT(s.main->layout()->global_rect(), s.screen(room));
    QCOMPARE(s.shell->coach_side(), (side == "left" || side == "right") ? side : QString());
  }

  // A right coach column tells the drawer how wide its big form may be: up
  // to the status tab, which stands against the column once the room has
  // glided there.
  void right_coach_gives_drawer_room() {
    PhoneScreen s({1300, 585});
    QCOMPARE(s.shell->drawer_big_room(), 0.0);
    s.shell->set_coach_room(MobileShell::COACH_RIGHT, 268);
    QVERIFY(std::abs(s.shell->drawer_big_room() - (1300 / M - 268 - MobileShell::TAB_HIT_W)) < 1e-6);
    s.ui.frames(30);
    QVERIFY(s.shell->room_settled());
    const QRectF tab = s.shell->status_tab()->global_rect();
    QVERIFY(std::abs(tab.right() - s.shell->coach_rect().left()) < 0.5);
    QVERIFY(std::abs(tab.width() - MobileShell::mpx(MobileShell::TAB_HIT_W)) < 0.5);
    s.shell->set_coach_room(MobileShell::COACH_LEFT, 268);
    QCOMPARE(s.shell->drawer_big_room(), 0.0);
  }

  // A new room glides over 0.35 s with a cubic ease-out; asking for it
  // again changes nothing, and a new room mid-way starts from where the
  // room stands.
  void coach_room_glides() {
    PhoneScreen s({1300, 585});
    s.shell->set_coach_room(MobileShell::COACH_LEFT, 200, true);
    QVERIFY(!s.shell->room_settled());
    s.ui.frame(175);  // half-way in time: 1 - (1 - 0.5)^3 = 0.875 of the way
    const MobileShell::Room half = s.shell->room();
    QVERIFY2(std::abs(half.left - 175) < 0.5, qPrintable(QString::number(half.left)));
    QVERIFY(std::abs(half.tuck - 0.875) < 0.01);
    // The drawer holder slides between its place and 140 left of the frame.
    const double drawer_x = s.shell->drawer()->position().x() / M;
    QVERIFY2(std::abs(drawer_x - (half.left + (-140 - half.left) * half.tuck)) < 0.01,
             qPrintable(QString::number(drawer_x)));
    // The player's plate and avatar slide right by the column width.
    QVERIFY(std::abs(s.shell->avatar()->position().x() / M - (12 + half.left)) < 0.01);
    // The same room again starts no second glide.
    s.shell->set_coach_room(MobileShell::COACH_LEFT, 200, true);
    s.ui.frame(180);
    QVERIFY(s.shell->room_settled());
    QCOMPARE(s.shell->room().left, 200.0);
    QCOMPARE(s.shell->room().tuck, 1.0);
    QVERIFY(!s.shell->drawer()->isVisible());
    // A new room mid-way blends from the half-way room.
    s.shell->set_coach_room("", 0);
    s.ui.frame(16);
    const MobileShell::Room early = s.shell->room();
    QVERIFY(early.left < 200 && early.left > 150);
    s.shell->set_coach_room(MobileShell::COACH_RIGHT, 268);
    s.ui.frame(1);
    QVERIFY(s.shell->room().left <= early.left && s.shell->room().left > 100);
    s.ui.frames(30);
    QCOMPARE(s.shell->room().left, 0.0);
    QCOMPARE(s.shell->room().right, 268.0);
    // Asking what a room would leave never moves anything.
    const QRectF before = s.main->layout()->global_rect();
    s.shell->board_rect_for(MobileShell::COACH_LEFT, 300, true, 90);
    s.shell->coach_rect(MobileShell::COACH_LEFT, 300);
    QCOMPARE(s.main->layout()->global_rect(), before);
    QVERIFY(s.shell->room_settled());
  }

  // The rectangles the screen and the coach place their layers in, and the
  // scales of the desktop-made overlays, in screen units.
  void rectangles_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("frame_mock_width");
    QTest::newRow("1300x585") << QSize(1300, 585) << 1300 / M;
    QTest::newRow("1170x585") << QSize(1170, 585) << 1170 / M;
    QTest::newRow("2400x1080") << QSize(2400, 1080) << 1300 / M;
  }
  void rectangles() {
    QFETCH(QSize, window);
    QFETCH(double, frame_mock_width);
    PhoneScreen s(window);
    const double w = frame_mock_width;
    const double h = window.height();
    // Overlays: 106 from the left, 92 from the right, 50 from the top, 56 from the bottom.
    COMPARE_RECT(s.shell->overlay_rect(), s.screen(QRectF(106, 50, w - 92 - 106, 430 - 56 - 50)));
    // The bottom strip: from the action row's top (50 above the bottom) across the whole width.
    COMPARE_RECT(s.shell->bottom_global_rect(), QRectF(0, (430 - 50) * h / 430, window.width(), 50 * h / 430));
    // Coach columns: left from 50 down to 8 above the bottom; right from 92 down to 60 above it.
    COMPARE_RECT(s.shell->coach_rect(MobileShell::COACH_LEFT, 240), s.screen(QRectF(0, 50, 240, 430 - 8 - 50)));
    COMPARE_RECT(s.shell->coach_rect(MobileShell::COACH_RIGHT, 268), s.screen(QRectF(w - 268, 92, 268, 430 - 60 - 92)));
    QVERIFY(s.shell->coach_rect().isEmpty());
    QVERIFY(s.shell->coach_rect(QStringLiteral("up"), 100).isEmpty());
    // The ribbon band starts right of the menu and divider, over the bar or dropped below it.
    const QRectF band = s.shell->ribbon_rect();
    QVERIFY(std::abs(band.left() - s.screen(QRectF(66, 0, 0, 0)).left()) < 0.02);
    QVERIFY(std::abs(band.height() - s.screen(QRectF(0, 0, 0, 46)).height()) < 0.02);
    QCOMPARE(band.top(), 0.0);
    QVERIFY(std::abs(s.shell->ribbon_rect(true).top() - s.screen(QRectF(0, 46, 0, 0)).top()) < 0.02);
    const QRectF wide = s.shell->ribbon_rect(true, true);
    QVERIFY(std::abs(wide.left() - s.screen(QRectF(108, 0, 0, 0)).left()) < 0.02);
    QVERIFY(std::abs(wide.right() - s.screen(QRectF(w - 94, 0, 0, 0)).left()) < 0.02);
    // Scales: a 52-high desktop control becomes 44 mock px; a 58-high popover tile stays 44 mock px.
    QVERIFY(std::abs(s.shell->panel_scale() - h / 430 * 44 / 52) < 1e-9);
    QCOMPARE(s.shell->overlay_scale(), s.shell->panel_scale());
    QVERIFY(std::abs(s.shell->popover_min_scale() - 44 * h / 430 / 58) < 1e-9);
    QVERIFY(std::abs(s.shell->panel_margin() - 16 * h / 430) < 1e-9);
  }

  // The areas the reveal darkens: the bar, the bottom strip, the status
  // tab's face, and the parts of both avatars outside those two.
  void reveal_dims() {
    PhoneScreen s({1300, 585});
    const double w = 1300 / M;
    const double side = 106 / M;  // the avatars are 106 frame units square
    // The drawer shown: its panel and then its tab follow the bottom strip.
    s.shell->bind_hand_drawer(s.main->bound_state(), QStringLiteral("blue"), {}, {}, false);
    s.ui.frame();
    const QList<QRectF> dims = s.shell->reveal_dim_rects();
    QCOMPARE(dims.size(), 7);
    COMPARE_RECT(dims[0], s.screen(QRectF(0, 0, w, 44)));
    COMPARE_RECT(dims[1], s.screen(QRectF(0, 380, w, 50)));
    QCOMPARE(dims[2], s.shell->drawer_view()->panel_global_rect());
    COMPARE_RECT(dims[2], s.screen(QRectF(0, 52, 100, 274)));
    QCOMPARE(dims[3], s.shell->drawer_view()->tab_global_rect());
    COMPARE_RECT(dims[4], s.screen(QRectF(w - 34, 100, 34, 250)));
    COMPARE_RECT(dims[5], s.screen(QRectF(w - 8 - side, 44, side, 6 + side - 44)));
    COMPARE_RECT(dims[6], s.screen(QRectF(12, 430 - 8 - side, side, 380 - (430 - 8 - side))));
    // Tucked away by a left coach column, the drawer drops out of the list and
    // the player's avatar has slid right by the column.
    s.shell->set_coach_room(MobileShell::COACH_LEFT, 200, true);
    s.ui.frames(30);
    QVERIFY(!s.shell->drawer_view()->isVisible());
    const QList<QRectF> tucked = s.shell->reveal_dim_rects();
    QCOMPARE(tucked.size(), 5);
    COMPARE_RECT(tucked[2], s.screen(QRectF(w - 34, 100, 34, 250)));
    COMPARE_RECT(tucked[4], s.screen(QRectF(212, 430 - 8 - side, side, 380 - (430 - 8 - side))));
  }

  // A press outside the big drawer shrinks it, unless it lands on the drawer
  // itself, on the reach toggle, or off the board.
  void press_outside_drawer() {
    PhoneScreen s({1300, 585});
    const MatchStateView state = s.main->bound_state();
    s.shell->bind_reach(true, false);
    s.shell->bind_hand_drawer(state, QStringLiteral("blue"), QStringLiteral("archer"), {}, true);
    s.ui.frame();
    QVERIFY(s.shell->drawer_big());
    const QRectF board = s.main->layout()->global_rect();
    const QRectF toggle = s.shell->frame()->find_as<Control>(MobileShell::REACH_TOGGLE)->global_rect();
    QVERIFY(!s.shell->press_outside_drawer(toggle.center()));
    QVERIFY(!s.shell->press_outside_drawer(s.shell->drawer_view()->panel_global_rect().center()));
    QVERIFY(!s.shell->press_outside_drawer(QPointF(board.right() - 2, board.bottom() + 20)));
    QVERIFY(s.shell->drawer_big());
    const QPointF right_of_drawer(s.shell->drawer_view()->hit_global_rect().right() + 40, board.center().y());
    QVERIFY(board.contains(right_of_drawer));
    QVERIFY(s.shell->press_outside_drawer(right_of_drawer));
    QVERIFY(!s.shell->drawer_big());
    // Small, there is nothing to shrink.
    QVERIFY(!s.shell->press_outside_drawer(right_of_drawer));
  }

  // Where a press may address the board: not through the status tab, the
  // reach toggle or the opponent's avatar where they lie over it, and
  // nowhere while the status sheet is open.
  void board_point() {
    PhoneScreen s({1300, 585});
    const double w = 1300 / M;
    const QRectF board = s.main->layout()->global_rect();
    QVERIFY(s.shell->board_point(board.center()));
    QVERIFY(!s.shell->board_point(board.topLeft() - QPointF(5, 5)));
    // The status tab's strip (44 wide, from 100 to 350) overlaps the room's right edge.
    const QPointF tab = s.screen(QRectF(w - 10, 200, 0, 0)).topLeft();
    QVERIFY(board.contains(tab));
    QVERIFY(!s.shell->board_point(tab));
    // The opponent avatar hangs below the bar, over the room's top-right corner.
    const QPointF avatar = s.screen(QRectF(w - 40, 60, 0, 0)).topLeft();
    QVERIFY(board.contains(avatar));
    QVERIFY(!s.shell->board_point(avatar));
    // The reach toggle in the board's bottom-right corner, once shown.
    s.shell->bind_reach(true, false);
    const QRectF toggle = s.shell->frame()->find_as<Control>(MobileShell::REACH_TOGGLE)->global_rect();
    QVERIFY(board.intersects(toggle));
    QVERIFY(!s.shell->board_point(toggle.center()));
    s.shell->bind_reach(false, false);
    QVERIFY(s.shell->board_point(toggle.center()));
    // The shown drawer takes its presses too.
    s.shell->bind_hand_drawer(s.main->bound_state(), QStringLiteral("blue"), {}, {}, false);
    s.ui.frame();
    const QRectF drawer = s.shell->drawer_view()->panel_global_rect();
    QVERIFY(!s.shell->board_point(drawer.center()));
    // The open status sheet takes every press.
    s.shell->open_status();
    QVERIFY(!s.shell->board_point(board.center()));
    s.shell->close_status();
    QVERIFY(s.shell->board_point(board.center()));
  }
};

QTEST_MAIN(TestMobileShell)
#include "test_mobile_shell.moc"
