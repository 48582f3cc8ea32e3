// Renders the browser into build/gallery/games.png: several cards with the
// strip, the empty state, the phone form, and the join modal at each step.
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtTest>

#include "Backdrop.h"
#include "GallerySheet.h"
#include "GamesFixtures.h"
#include "board/AvatarArt.h"
#include "engine/Button.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"
#include "online/GameCard.h"
#include "online/GamesScreen.h"
#include "online/JoinModal.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

using games_fixtures::as_games;
using games_fixtures::as_mine;
using games_fixtures::game;
using games_fixtures::own;

class TestGamesGallery : public QObject {
  Q_OBJECT

  static QVariantList some_games() {
    // The order matters: the password shots take index 2, Pia's game, which has a password. The
    // last two records test sparse or awkward data: a name too long for a card, and a host with no
    // frame, banner or record.
    return {game("k1", "Hana",
                 {{"host", QVariantMap{{"username", "Hana"},
                                       {"avatar", "knight"},
                                       {"frame", "gold"},
                                       {"banner", "gilded"},
                                       {"wins", 12},
                                       {"losses", 4}}}}),
            game("k2", "Gus",
                 {{"host", QVariantMap{{"username", "Gus"},
                                       {"avatar", "mage"},
                                       {"frame", "amethyst"},
                                       {"banner", "twilight"},
                                       {"wins", 3},
                                       {"losses", 7}}}}),
            game("k3", "Pia",
                 {{"has_password", true},
                  {"host", QVariantMap{{"username", "Pia"},
                                       {"avatar", "archer"},
                                       {"frame", "emerald"},
                                       {"banner", "grove"},
                                       {"wins", 30},
                                       {"losses", 2}}}}),
            game("k4", "A very long host name indeed"),
            game("k5", "Ola", {{"host", QVariantMap{{"username", "Ola"}, {"avatar", "warrior"}}}})};
  }
  // One match in play and one waiting lobby, so the strip draws both kinds of row. The gallery
  // later marks "m2" as resuming.
  static QVariantList some_mine() {
    return {own("m1", {{"round", 2},
                       {"phase", "round_end"},
                       {"team", "red"},
                       {"opponent", QVariantMap{{"username", "Ola"}, {"avatar", "mage"}}}}),
            own("m2", {{"status", "waiting"}})};
  }

  // Draws one browser in a window of its own. The backdrop and the height override are set before
  // the first frame, fill runs on a screen that has been laid out once, and three more frames let
  // its changes settle before the image is taken. Desktop shots pass 0 as the height and phone
  // shots their window's 600.
  static QImage shot(const QSize& size, double window_height, const std::function<void(GamesScreen*)>& fill) {
    TestViewport ui(size);
    auto* screen = new GamesScreen(ui.root());
    screen->set_backdrop(backdrop_board());
    screen->window_height_override = window_height;
    ui.frame();
    fill(screen);
    ui.frames(3);
    return ui->grab_image();
  }

private slots:
  // Qt Test calls initTestCase once before the first test, so the avatar art is in place for both
  // galleries.
  void initTestCase() { AvatarArt::install(); }

  // The largest text size: the rail's texts whole, the rail as wide as they
  // need: build/gallery/games-130.png.
  void gallery_at_the_largest_text_size() {
    // The text size is stored before shot() builds a screen, and the store lives until the
    // function returns, past both shots.
    std::unique_ptr<SettingsStore> store(test_support::open_memory_settings());
    store->set_value("text_size", 130);
    const auto fill = [](GamesScreen* s) {
      s->apply_games(as_games(some_games()), GameCountsView(QVariantMap{{"casual", 12}, {"private", 10}}));
      s->apply_mine(as_mine(some_mine()));
    };
    const QImage desk = shot({1600, 900}, 0, fill);
    const QImage phone = shot({1280, 600}, 600, fill);
    // Two columns of 1600 with gaps of 20 make 20 + 1620 * 2 = 3260 across, and the 40 on top
    // holds the title. The second column therefore starts at 20 + 1620 = 1640.
    GallerySheet sheet({20 + 1620 * 2, 40 + 900});
    sheet.add("Text size 130 %, 1600 x 900", desk, {20, 40});
    sheet.add("Text size 130 %, phone form (1280 x 600)", phone, {1640, 40});
    QVERIFY(sheet.save("games-130.png"));
  }

  void gallery() {
    const QSize desk(1600, 900);
    const QImage cards = shot(desk, 0, [](GamesScreen* s) {
      s->apply_games(as_games(some_games()), GameCountsView(QVariantMap{{"casual", 5}, {"private", 1}}));
      s->apply_mine(as_mine(some_mine()));
      s->set_resuming("m2");
      // The focus comes last, because the card for "k2" exists only after apply_games.
      FocusLinks::give(s->card_for("k2")->join_button(), true);
    });
    const QImage empty = shot(desk, 0, [](GamesScreen* s) {
      // The mode has to change before the answer is applied. A switch drops the list and leaves
      // the screen unloaded, which is not the empty state; the empty answer that follows brings it
      // up.
      s->select_mode("private");
      s->apply_games(as_games(QVariantList{}), GameCountsView(QVariantMap{{"casual", 5}, {"private", 0}}));
    });
    const QImage phone = shot({1280, 600}, 600, [](GamesScreen* s) {
      // The private count is missing here, unlike in the desktop shot, so the phone form is drawn
      // with an unknown count.
      s->apply_games(as_games(some_games()), GameCountsView(QVariantMap{{"casual", 5}}));
      s->apply_mine(as_mine(some_mine()));
    });
    const QImage id_step = shot(desk, 0, [](GamesScreen* s) {
      s->open_join_by_id()->paste_text("Duneholme game QRST-6789 · password sesame");
    });
    const QImage password_step = shot(desk, 0, [](GamesScreen* s) {
      JoinModal* m = s->open_join_by_id();
      // The invite is pasted while the ID step is open, and the password step then opens on the
      // same modal. In the other order the password step would have no pasted password to start
      // from.
      m->paste_text("Duneholme game QRST-6789 · password sesame");
      m->open_password(GameSummaryView(some_games()[2].toMap()), true);
    });
    const QImage error_step = shot(desk, 0, [](GamesScreen* s) {
      JoinModal* m = s->open_password(GameSummaryView(some_games()[2].toMap()));
      // The refusal is shown on a step that is already open, as it would be after the server's
      // answer.
      m->show_password_error("That password is not right.");
    });
    const QImage host_step = shot(desk, 0, [](GamesScreen* s) {
      // In private mode hosting goes through a password step, so the mode is chosen before that
      // step opens.
      s->select_mode("private");
      s->apply_games(as_games(QVariantList{}));
      s->open_host_password()->choose_timer("relaxed");
    });

    const int w = 20 + 1620 * 2;
    // Seven pictures in two columns take four rows of 940, so the sheet is 40 + 3760 = 3800 high
    // and the last row is half empty.
    GallerySheet sheet({w, 40 + 940 * 4});
    auto section = [&](const QString& title, const QImage& img, int col, int row) {
      // Column and row count from 0: column 1, row 1 lands at (1640, 980). The phone picture is
      // smaller than its cell and leaves the rest blank.
      sheet.add(title, img, QPointF(20 + col * 1620, 40 + row * 940));
    };
    section("Casual: five cards (one private), the strip with a resuming row, focus on a Join", cards, 0, 0);
    section("Private, empty answer: the empty state", empty, 1, 0);
    section("Phone form (1280 x 600)", phone, 0, 1);
    section("Join by game ID after pasting an invite", id_step, 1, 1);
    section("Password step reached from the ID step, filled from the invite", password_step, 0, 2);
    section("Password step from a card, after a refusal", error_step, 1, 2);
    section("Host a private game, relaxed timer", host_step, 0, 3);
    // A sheet that can't be written fails the test, so a missing picture doesn't go unnoticed.
    QVERIFY(sheet.save("games.png"));
  }
};

QTEST_MAIN(TestGamesGallery)
#include "test_games_gallery.moc"
