// Renders the lobby into build/gallery/lobby.png: the host alone, both seated
// and ready, one player reconnecting, and the phone arrangement.
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtTest>

#include "Backdrop.h"
#include "GallerySheet.h"
#include "LobbyFixtures.h"
#include "board/AvatarArt.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "online/LobbyScreen.h"
#include "online/SeatCard.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

using lobby_fixtures::lobby;
using lobby_fixtures::seat;

class TestLobbyGallery : public QObject {
  Q_OBJECT

  static QImage shot(const QVariantMap& record, const QString& viewer, const QSize& size, double window_height = 0) {
    // The viewport and its screen live for one shot, so no state carries over from picture to
    // picture. The backdrop and the height override are set before bind(), and three frames run
    // before the grab so that layout and painting have caught up.
    TestViewport ui(size);
    auto* screen = new LobbyScreen(ui.root());
    screen->set_backdrop(backdrop_board());
    screen->window_height_override = window_height;
    screen->bind(LobbyView(record), viewer);
    // Passing true asks for the visible focus ring, which belongs in the picture. The plain call
    // in the lobby screen tests moves the focus without a ring.
    screen->focus_first(true);
    ui.frames(3);
    return ui->grab_image();
  }

private slots:
  // QtTest runs this once before the other slots, so the avatar art is in place for both
  // galleries.
  void initTestCase() { AvatarArt::install(); }

  // The largest text size: the game ID whole in its well, on the desktop and
  // in the phone form: build/gallery/lobby-130.png.
  void gallery_at_the_largest_text_size() {
    // The text size is set before the first shot, and the store stays alive until the slot ends,
    // so both pictures are drawn while it exists.
    std::unique_ptr<SettingsStore> store(test_support::open_memory_settings());
    store->set_value("text_size", 130);
    const QVariantMap timers{{"mode", "private"},
                             {"has_password", true},
                             {"turn_timer", "relaxed"},
                             {"turn_seconds", 90},
                             {"code", "WMWM-MWMW"}};
    // The code in these timers is made of W and M, among the widest letters, to strain the width
    // of the well that holds the game ID.
    const QImage alone = shot(lobby(seat("h", "Hana", true), QVariant(), timers), "h", {1600, 900});
    const QImage phone =
        shot(lobby(seat("h", "Hana", true), seat("g", "Gus", false, true), timers), "h", {1280, 600}, 600);
    GallerySheet sheet({3240, 980});
    sheet.add("Text size 130 %: host alone, a wide game ID (1600 x 900)", alone, {20, 40});
    sheet.add("Text size 130 %, phone arrangement (1280 x 600)", phone, {1640, 40});
    QVERIFY(sheet.save("lobby-130.png"));
  }

  void gallery() {
    const QVariantMap host = seat("h", "Hana", true);
    const QVariantMap guest = seat("g", "Gus", false);
    // A guest host's name: the rail's title takes two lines.
    const QVariantMap host_ready = seat("h", "Guest 1003", true, true);
    const QVariantMap guest_ready = seat("g", "Gus", false, true);
    // The copy keeps the guest's ready flag and changes only the connection, so this seat is ready
    // and away at once.
    QVariantMap guest_away = guest_ready;
    guest_away["connected"] = false;
    const QVariantMap timers{
        {"mode", "private"}, {"has_password", true}, {"turn_timer", "relaxed"}, {"turn_seconds", 90}};

    const QImage alone = shot(lobby(host, QVariant(), timers), "h", {1600, 900});
    const QImage ready = shot(lobby(host_ready, guest_ready), "g", {1600, 900});
    const QImage away = shot(lobby(host, guest_away, timers), "h", {1600, 900});
    const QImage phone = shot(lobby(host, guest_ready), "h", {1280, 600}, 600);

    // The sheet holds two columns and two rows. A picture 1600 wide at x 20 ends at 1620, and the
    // next column starts at 1640. The first row ends at 940, which leaves 30 above the second row
    // at 970.
    GallerySheet sheet({3240, 1880});
    sheet.add("Host alone (private, relaxed timer), focus ring on Copy invite", alone, {20, 40});
    sheet.add("The guest's view, both ready: starting (the host a guest, its title on two lines)", ready, {1640, 40});
    sheet.add("The host with the guest reconnecting", away, {20, 970});
    sheet.add("Phone arrangement (1280 x 600)", phone, {1640, 970});
    QVERIFY(sheet.save("lobby.png"));
    // The scrim and rail paint over the whole window.
    QVERIFY(alone.pixelColor(5, 5) != QColor(Qt::black));
  }
};

QTEST_MAIN(TestLobbyGallery)
#include "test_lobby_gallery.moc"
