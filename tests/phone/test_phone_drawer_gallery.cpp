// Pictures of the phone drawer in each of its states, on the whole phone
// match screen at 1300 × 585: build/gallery/phone-drawer-<state>.png.
#include <QtTest>

#include "DrawerScreen.h"
#include "DrawerStates.h"
#include "support/TestSupport.h"

using namespace drawer_states;

// Each slot builds its own screen and walks the drawer from small to big by input. The state is
// checked before each grab, and a failed QVERIFY leaves the slot, so no later picture is taken
// under a wrong name.
class TestPhoneDrawerGallery : public QObject {
  Q_OBJECT

  static QString out(const QString& state) {
    return test_support::binary_dir() + QStringLiteral("/gallery/phone-drawer-") + state + QStringLiteral(".png");
  }

private slots:
  void hand() {
    DrawerScreen s;
    MobileDrawer* d = s.drawer();
    QVERIFY(d && !d->is_big());
    QCOMPARE(d->mode(), MobileDrawer::MODE_HAND);
    QVERIFY(s.ui->grab_png(out("hand-small")));
    // A right click, not a tap, opens the archer's card big; settle() then runs before the state
    // is read.
    QVERIFY(s.ui.click(d->card_tile("archer"), Qt::RightButton));
    s.settle();
    QVERIFY(d->is_big() && d->showing_card());
    QVERIFY(s.ui->grab_png(out("hand-big")));
  }

  void units() {
    DrawerScreen s(battle());
    MobileDrawer* d = s.drawer();
    QCOMPARE(d->mode(), MobileDrawer::MODE_UNITS);
    QVERIFY(s.ui->grab_png(out("units-small")));
    QVERIFY(s.tap(d->tile_of("b2")));
    QVERIFY(d->is_big());
    QVERIFY(s.ui->grab_png(out("unit-big")));
    QVERIFY(s.tap(DrawerScreen::named(d->unit_view(), "AttackTile")));
    QVERIFY(d->showing_targets());
    QVERIFY(s.ui->grab_png(out("targets")));
    // Picking a target closes the list, and the unit view must still offer its MoveTile for the
    // next tap.
    QVERIFY(s.tap(DrawerScreen::named(d->target_list(), "Hit")));
    QVERIFY(!d->showing_targets());
    // Arming a move shrinks the drawer and shows the pill.
    QVERIFY(s.tap(DrawerScreen::named(d->unit_view(), "MoveTile")));
    QVERIFY(!d->is_big());
    QVERIFY(s.shell()->target_pill()->isVisible());
    QVERIFY(s.ui->grab_png(out("move-pill")));
  }
};

QTEST_MAIN(TestPhoneDrawerGallery)
#include "test_phone_drawer_gallery.moc"
