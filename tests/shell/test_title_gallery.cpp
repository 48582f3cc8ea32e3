// Renders the title for a person to look at: build/gallery/title.png (the
// desktop at 1920×1080), title-phone.png (2000×800, the phone layout),
// title/large-text.png and title/large-text-phone.png (both at the largest
// text size) and modes.png (the modes drawer's two tabs).
#include <QDir>
#include <QPainter>
#include <QtTest>

#include "TitleFixtures.h"
#include "engine/Button.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/TitleScreen.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// Makes the gallery folder but not a folder inside name. QImage::save does not create folders
// either, so tests that write to title/ or modes/ make those first.
QString gallery(const QString& name) {
  QDir().mkpath(test_support::binary_dir() + "/gallery");
  return test_support::binary_dir() + "/gallery/" + name;
}

}  // namespace

// The tests check that the pictures were written; how they look is for a person to judge. All
// share one settings store, so a test that changes the text size or bot level puts it back at the
// end.
class TestTitleGallery : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

  // Builds a fresh viewport and screen for every picture. One frame runs before fill, so the
  // setters act on a screen that has already been through a frame, and four more let the result
  // settle before the grab. Settings have to be in the store before the call.
  QImage shot(const QSize& size, const std::function<void(TitleScreen*, TestViewport&)>& fill) {
    TestViewport ui(size);
    auto* screen = new TitleScreen(ui.root());
    screen->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    ui.frame();
    fill(screen, ui);
    ui.frames(4);
    return ui->grab_image();
  }

private slots:
  // The home folder is reset before the settings are opened.
  void initTestCase() {
    test_support::reset_home();
    _store = test_support::open_memory_settings();
  }
  void cleanupTestCase() { delete _store; }

  void desktop() {
    title_fixtures::tutorial(_store, "done", "1");
    const QImage image = shot({1920, 1080}, [](TitleScreen* s, TestViewport&) {
      s->set_profile(PlayerProfileView(title_fixtures::account()));
      s->set_health(true, "1.4.0");
      s->set_open_count(3);
      s->set_news_unread(4);
      s->set_news_headline("The Watchtower patch: towers now fall in three stages and shields hold one more hit");
      // The first argument is an online match, the second a match against a bot. Here the online
      // one is empty; the resume picture in other_states has it the other way round.
      s->set_resume({}, OwnMatchView(title_fixtures::bot_match()));
    });
    QVERIFY(image.save(gallery("title.png")));
  }

  void phone() {
    title_fixtures::tutorial(_store, "new");
    const QImage image = shot({2000, 800}, [](TitleScreen* s, TestViewport&) {
      // A guest's name with a three-digit unread count, where the desktop picture has a full
      // account and a single digit.
      s->set_profile(PlayerProfileView(QVariantMap{{"username", "guest-4821"}, {"avatar", "militia"}}));
      s->set_health(true, "1.4.0");
      s->set_news_unread(120);
    });
    QVERIFY(image.save(gallery("title-phone.png")));
  }

  void large_text() {
    QDir().mkpath(gallery("title"));
    title_fixtures::tutorial(_store, "done", "1");
    _store->set_value("text_size", 130);
    // The name is spelled as a QString in both pairs because a braced list in a range-for needs
    // one common element type.
    for (const auto& [size, name] : {std::pair{QSize(1920, 1080), QString("title/large-text.png")},
                                     std::pair{QSize(2000, 800), QString("title/large-text-phone.png")}}) {
      const QImage image = shot(size, [](TitleScreen* s, TestViewport&) {
        s->set_profile(PlayerProfileView(title_fixtures::account()));
        s->set_health(true, "1.4.0");
        s->set_open_count(3);
        s->set_news_unread(4);
        s->set_news_headline("The Watchtower patch: towers now fall in three stages");
      });
      QVERIFY(image.save(gallery(name)));
    }
    // Back to 100, or the pictures made after this one would come out in large text too.
    _store->set_value("text_size", 100);
  }

  void other_states() {
    // An online match to resume with an update waiting; and offline with the
    // tutorial not settled, each at full size under build/gallery/title/.
    QDir().mkpath(gallery("title"));
    title_fixtures::tutorial(_store, "done", "123");
    const QImage update = shot({1920, 1080}, [](TitleScreen* s, TestViewport&) {
      s->set_profile(PlayerProfileView(
          QVariantMap{{"username", "A very long name for a player"}, {"avatar", "mage"}, {"is_guest", false}}));
      s->set_health(true, "1.5.0");
      s->set_resume(OwnMatchView(title_fixtures::online_match()), {});
      s->set_news_headline("Short headline");
    });
    QVERIFY(update.save(gallery("title/resume.png")));
    // No profile is set, so this shows the update notice on a title without a signed-in player.
    const QImage blocked = shot({1920, 1080}, [](TitleScreen* s, TestViewport&) {
      s->set_health(true, "1.5.0");
      s->set_update("https://duneholme.example/get", "Client 0.1.0 is too old");
    });
    QVERIFY(blocked.save(gallery("title/update.png")));
    title_fixtures::tutorial(_store, "new");
    // Health is false and no version is given; the retry mark is set on top of that.
    const QImage offline = shot({1920, 1080}, [](TitleScreen* s, TestViewport&) {
      s->set_health(false);
      s->set_retrying(true);
    });
    QVERIFY(offline.save(gallery("title/offline.png")));
  }

  void modes() {
    // Battle for a player who finished chapter 1 and last fought Morwen, then
    // Learn for a new player, then the phone drawer on Battle.
    title_fixtures::tutorial(_store, "done", "1");
    // Marks Morwen as the last bot fought. The value stays in place for all four pictures and goes
    // back to normal after them.
    _store->set_value("bot_level", "hard");
    const QImage battle = shot({1920, 1080}, [](TitleScreen* s, TestViewport&) {
      s->set_profile(PlayerProfileView(title_fixtures::account()));
      s->set_health(true, "1.4.0");
      s->open_modes("bot", true);
    });
    title_fixtures::tutorial(_store, "new");
    const QImage learn = shot({1920, 1080}, [](TitleScreen* s, TestViewport&) {
      s->set_health(true, "1.4.0");
      // No tab is named, so the drawer chooses; for a new player that is Learn.
      s->open_modes();
    });
    // Skipped, but with chapter 2 finished, so the phone's Learn tab can show a finished chapter
    // among open ones.
    title_fixtures::tutorial(_store, "skipped", "2");
    const QImage phone_bot = shot({2000, 800}, [](TitleScreen* s, TestViewport&) {
      s->set_health(true, "1.4.0");
      s->open_modes("bot");
    });
    const QImage phone_learn = shot({2000, 800}, [](TitleScreen* s, TestViewport&) {
      s->set_health(true, "1.4.0");
      s->open_modes("tut");
    });
    _store->set_value("bot_level", "normal");
    // Two desktop and two phone pictures with three gaps of 10 pixels: 2160 + 1600 + 30 = 3790
    // high. The phone pictures set the width of 2000; beside the desktop ones, 80 pixels of
    // background remain.
    QImage out(2000, 1080 * 2 + 800 * 2 + 30, QImage::Format_ARGB32_Premultiplied);
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    int y = 0;
    int index = 0;
    QDir().mkpath(gallery("modes"));
    // The tops fall at 0, 1090, 2180 and 2990, and the last picture ends at 3790, the foot of the
    // sheet. The index rises before use, so the single files are numbered 1 to 4 in this order.
    for (const QImage& part : {battle, learn, phone_bot, phone_learn}) {
      p.drawImage(0, y, part);
      y += part.height() + 10;
      // Each part alone too, at full size, for a closer look.
      QVERIFY(part.save(gallery(QStringLiteral("modes/%1.png").arg(++index))));
    }
    // Closes the painter before the sheet is saved, so that all drawing on the image is finished.
    p.end();
    QVERIFY(out.save(gallery("modes.png")));
  }
};

QTEST_MAIN(TestTitleGallery)
#include "test_title_gallery.moc"
