/*
 * Each shot builds its page in a viewport of its own, lets it settle, may have a callback put it
 * into some state, settles again and grabs the picture. The two test slots gather such shots with
 * their titles, and save() stacks them into one tall sheet per page. The news shots load a feed
 * kept in the source tree, with its cache file in the temporary folder all tests here share. What
 * is checked is small, chiefly that the first news shot isn't null and that both sheets could be
 * written.
 */
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/Button.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "news/CreditsScreen.h"
#include "news/NewsFeed.h"
#include "news/NewsScreen.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// Renders the news page and the credits page, on desktop and in the phone
// layout, into build/gallery/news.png and build/gallery/credits.png so a
// person can judge the look.
class TestNewsGallery : public QObject {
  Q_OBJECT

  QTemporaryDir _dir;

  struct Shot {
    QString title;
    QImage image;
  };

  // Events and frames take turns because work queued while a frame is drawn is only handled by a
  // later processEvents(). Eight rounds let such chains run out before a grab.
  static void settle(TestViewport& ui) {
    for (int i = 0; i < 8; ++i) {
      QCoreApplication::processEvents();
      ui.frame();
    }
  }

  // The test object is the feed's parent, so the feed outlives the viewport and the page that
  // points to it.
  NewsFeed* served_feed() {
    auto* feed = new NewsFeed(this);
    // Earlier feeds are still alive, so the address in the name is unique and no two feeds share a
    // cache file.
    feed->cache_path = _dir.filePath(QStringLiteral("news-%1.json").arg(quintptr(feed)));
    feed->image_cache_dir = QString();
    feed->source = test_support::source_dir() + "/tools/server/feed/news.json";
    // A day soon after the posts, so they count as unread at first.
    feed->today = QStringLiteral("2026-01-25");
    return feed;
  }

  // The sheet is as wide as the widest shot, and each shot adds its height plus a 34 pixel label
  // strip. With images of the requested sizes news.png is 1600 wide and 900 + 900 + 720 + 600 + 4
  // × 34 = 3256 high.
  static bool save(const QList<Shot>& shots, const QString& name) {
    int width = 0, height = 0;
    const int label_h = 34;
    for (const Shot& s : shots) {
      width = std::max(width, s.image.width());
      height += s.image.height() + label_h;
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and narrower shots leave a strip on their right that
    // nothing else paints.
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    QFont caption = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    caption.setPixelSize(18);
    p.setFont(caption);
    p.setPen(UiTokens::TEXT_DIM);
    int y = 0;
    for (const Shot& s : shots) {
      // The point given to drawText() is the text's baseline, so 24 keeps the caption inside its
      // strip.
      p.drawText(QPointF(20, y + 24), s.title);
      p.drawImage(QPointF(0, y + label_h), s.image);
      y += s.image.height() + label_h;
    }
    p.end();
    const QString path = test_support::binary_dir() + "/gallery/" + name;
    // QImage::save() doesn't create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return out.save(path);
  }

  QImage news_shot(const QSize& size, double window_height,
                   const std::function<void(NewsScreen*, NewsFeed*)>& prepare) {
    TestViewport ui(size);
    NewsFeed* feed = served_feed();
    feed->refresh(true);
    // Until the served feed has come in: the refresh ends with `busy` down.
    if (!QTest::qWaitFor([&] { return !feed->busy(); }, 5000)) qWarning("the served feed never came in");
    auto* page = new NewsScreen();
    page->feed = feed;
    page->window_height_override = window_height;
    page->setObjectName(QStringLiteral("NewsPage"));
    ui.root()->add_child(page);
    settle(ui);
    // The callback runs after the first settle, so it finds a page that is already built, with
    // items to pick from. Shots passing {} give an empty function, which must not be called.
    if (prepare) prepare(page, feed);
    settle(ui);
    return ui.view().grab_image();
  }

  QImage credits_shot(const QSize& size, double window_height, const std::function<void(CreditsScreen*)>& prepare) {
    TestViewport ui(size);
    auto* page = new CreditsScreen();
    page->window_height_override = window_height;
    page->setObjectName(QStringLiteral("CreditsPage"));
    ui.root()->add_child(page);
    settle(ui);
    if (prepare) prepare(page);
    settle(ui);
    return ui.view().grab_image();
  }

private slots:
  void initTestCase() { QVERIFY(_dir.isValid()); }

  void news() {
    QList<Shot> shots;
    shots.append({"Desktop 1600×900, the first post", news_shot({1600, 900}, 900, {})});
    shots.append({"Desktop, News, a read post's focus on the toggle",
                  news_shot({1600, 900}, 900, [](NewsScreen* page, NewsFeed* feed) {
                    page->set_filter(QStringLiteral("news"));
                    const QStringList ids = page->item_ids();
                    feed->set_read(ids.value(1), true);
                    page->open_post(ids.value(1));
                    page->mark_read_button()->setFocus(Qt::TabFocusReason);
                  })});
    shots.append({"Phone 1404×720 (scaled frame)", news_shot({1404, 720}, 720, {})});
    shots.append({"Failed first load", news_shot({1200, 600}, 600, [](NewsScreen*, NewsFeed* feed) {
                    // The load has succeeded by now, so the failed state is set up by hand. Plain
                    // fields tell nobody of a change, hence the signal at the end.
                    feed->posts.clear();
                    feed->fetched_at = 0;
                    feed->state = NewsFeed::STATE_EMPTY;
                    emit feed->changed();
                  })});
    QVERIFY(!shots.first().image.isNull());
    QVERIFY(save(shots, "news.png"));
  }

  void credits() {
    QList<Shot> shots;
    shots.append({"Desktop 1600×900", credits_shot({1600, 900}, 900, {})});
    shots.append({"Desktop, jumped to the grid of Qt modules", credits_shot({1600, 900}, 900, [](CreditsScreen* page) {
                    page->jump_to(QStringLiteral("qt_modules"));
                    page->nav_button(QStringLiteral("qt_modules"))->setFocus(Qt::TabFocusReason);
                  })});
    shots.append(
        {"Desktop, Licences with the components fold open", credits_shot({1600, 900}, 900, [](CreditsScreen* page) {
           page->set_licence_open("components", true);
           page->jump_to(CreditsScreen::LICENCES_KEY);
           page->licence_button("components")->setFocus(Qt::TabFocusReason);
         })});
    shots.append({"Desktop, the Pixelify Sans licence open", credits_shot({1600, 900}, 900, [](CreditsScreen* page) {
                    page->set_licence_open("pixelify", true);
                    page->jump_to(CreditsScreen::LICENCES_KEY);
                    page->page_scroll()->set_scroll(QPointF(0, page->section_top(CreditsScreen::LICENCES_KEY) + 300));
                  })});
    shots.append({"Desktop, the engine's licence open", credits_shot({1600, 900}, 900, [](CreditsScreen* page) {
                    page->set_licence_open("engine", true);
                    page->jump_to(CreditsScreen::LICENCES_KEY);
                  })});
    shots.append({"Phone 1404×720 (scaled frame)", credits_shot({1404, 720}, 720, {})});
    QVERIFY(save(shots, "credits.png"));
  }
};

QTEST_MAIN(TestNewsGallery)
#include "test_news_gallery.moc"
