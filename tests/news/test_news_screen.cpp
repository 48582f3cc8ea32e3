/*
 * Drives a NewsScreen inside a TestViewport with simulated clicks and key presses, and compares
 * what the page shows with the NewsFeed behind it. Most tests fill a feed through make_feed, mount
 * the page with open, which runs one frame, and then act on it. Where a test replaces the posts or
 * the state of a feed already on show, it emits changed itself, because assigning those fields
 * sends nothing. The picture tests put a local HttpPeer behind the feed and wait on the event
 * loop, and later tests read layout counters, elapsed time and rendered pixels.
 */
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "HttpPeer.h"
#include "NewsTestSupport.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/LayoutStats.h"
#include "engine/NodePath.h"
#include "engine/RichText.h"
#include "engine/TextureRect.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/platform/LinkOpener.h"
#include "news/NewsBodyView.h"
#include "news/NewsFeed.h"
#include "news/NewsScreen.h"
#include "support/TestViewport.h"

using news_test::post;

// The news page as a player meets it: badges and filters, the chosen post,
// read marks that only the player's own presses change, the views a feed's
// state gives, the keyboard's links and the phone layout.
class TestNewsScreen : public QObject {
  Q_OBJECT

  QTemporaryDir _dir;

  // The test object is the parent, so a feed outlives the viewport and page of its test unless the
  // test deletes it. State and posts are set directly, with no fetch, which lets a test start from
  // any combination of the two.
  NewsFeed* make_feed(const QVariantList& posts, const QString& state = NewsFeed::STATE_LOADED) {
    auto* feed = new NewsFeed(this);
    // The feed's own address goes into the file name, so feeds alive at the same time never share
    // a cache file.
    feed->cache_path = _dir.filePath(QStringLiteral("news-%1.json").arg(quintptr(feed)));
    feed->image_cache_dir = QString();
    feed->posts = posts;
    feed->state = state;
    return feed;
  }

  // Kinds alternate so that filtering changes both the list and its first entry: u1 leads the
  // whole list and the updates, n1 leads the news. A post made without a kind counts as news.
  static QVariantList mixed() {
    return {post("u1", "2025-03-05", "update", {{"version", "1.4"}}), post("n1", "2025-03-04"),
            post("u2", "2025-03-03", "update"), post("n2", "2025-03-02")};
  }

  // The feed is set before the page joins the tree, so the first frame already has posts to show.
  // Tests that also need window_height_override repeat these steps by hand, since that too must be
  // in place before add_child.
  NewsScreen* open(TestViewport& ui, NewsFeed* feed) {
    auto* page = new NewsScreen();
    page->feed = feed;
    page->setObjectName(QStringLiteral("NewsPage"));
    ui.root()->add_child(page);
    ui.frame();
    return page;
  }

private slots:
  // Every feed's cache path lies in this directory. When this check fails, Qt Test runs none of
  // the test functions.
  void initTestCase() { QVERIFY(_dir.isValid()); }

  // Of the four posts n2 is read before the page opens, which leaves u1, n1 and u2: 3 in all, 2
  // updates, 1 news. Reading n1 then empties the news count, and an empty count is shown as
  // NO_COUNT and not as a zero.
  void badges_count_unread_posts_per_kind() {
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed(mixed());
    feed->set_read(QStringLiteral("n2"), true);
    NewsScreen* page = open(ui, feed);
    QCOMPARE(page->filter_count(""), QStringLiteral("3"));
    QCOMPARE(page->filter_count("update"), QStringLiteral("2"));
    QCOMPARE(page->filter_count("news"), QStringLiteral("1"));
    feed->set_read(QStringLiteral("n1"), true);
    QCOMPARE(page->filter_count("news"), NewsScreen::NO_COUNT);
    QCOMPARE(page->unread_text(), QStringLiteral("2 unread"));

    // No cap on a large count.
    QVariantList many;
    // The ids m0 to m119 are new to the feed, so none of them carries a read mark and all 120
    // count as unread.
    for (int i = 0; i < 120; ++i) many << post(QStringLiteral("m%1").arg(i), "2025-01-01", "update");
    feed->posts = many;
    emit feed->changed();
    QCOMPARE(page->filter_count("update"), QStringLiteral("120"));
  }

  void filter_switch_keeps_or_replaces_the_chosen_post_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("an update stays chosen under Updates") << "u2"
                                                          << "update"
                                                          << "u2";
    QTest::newRow("a news post gives way to the first update") << "n1"
                                                               << "update"
                                                               << "u1";
    QTest::newRow("a news post stays chosen under News") << "n2"
                                                         << "news"
                                                         << "n2";
  }
  // The page starts on u1, the first post. The choice survives a filter that still lists it;
  // otherwise the first post under the new filter takes over, so n1 under "update" gives way to
  // u1.
  void filter_switch_keeps_or_replaces_the_chosen_post() {
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    TestViewport ui({1600, 900});
    NewsScreen* page = open(ui, make_feed(mixed()));
    QCOMPARE(page->selected_id, QStringLiteral("u1"));
    QVERIFY(ui.click(page->item_button(chosen)));
    QCOMPARE(page->selected_id, chosen);
    QVERIFY(ui.click(page->filter_button(filter)));
    QCOMPARE(page->filter, filter);
    QCOMPARE(page->selected_id, expected);
    QCOMPARE(page->list_title(), NewsScreen::filter_name(filter));
    // item_ids and shown_posts run in parallel, so the position of an id in one finds its post in
    // the other. This needs ids that are unique, as indexOf stops at the first match.
    for (const QString& id : page->item_ids())
      QCOMPARE(page->shown_posts().at(page->item_ids().indexOf(id)).toMap().value("kind").toString(), filter);
  }

  void a_kind_without_posts_shows_nothing_here_yet() {
    TestViewport ui({1600, 900});
    // Both posts are news, so the feed has posts while the update filter has none. That is a
    // different case from an empty feed: the columns stay on screen and only the post's own scroll
    // area is hidden.
    NewsScreen* page = open(ui, make_feed({post("n1"), post("n2")}));
    page->set_filter("update");
    QVERIFY(page->item_ids().isEmpty());
    QVERIFY(page->find_as<Control>("Frame/Row/Content/Columns")->isVisible());
    auto* nothing = qobject_cast<Label*>(NodePath::find_descendant(page, "Nothing"));
    QVERIFY(nothing && nothing->isVisible());
    QCOMPARE(nothing->text(), NewsScreen::NOTHING_TEXT);
    // n1 and n2 are still unread here, so this text speaks for the posts under the chosen filter
    // and not for the whole feed.
    QCOMPARE(page->unread_text(), NewsScreen::ALL_READ_TEXT);
    QVERIFY(page->selected_id.isEmpty());
    QVERIFY(!page->find_as<Control>("Frame/Row/Content/Columns/PostScroll")->isVisible());
    // Right on the rail stays on the rail: nothing to go to.
    page->filter_button("update")->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Right);
    QVERIFY(page->filter_button("update")->has_focus());
  }

  // Clicking an item moves selected_id and nothing else. The read mark, the item's dot and the
  // toggle's caption change together, and only through the toggle, which works in both directions.
  void opening_a_post_does_not_mark_it_read() {
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed(mixed());
    NewsScreen* page = open(ui, feed);
    QVERIFY(ui.click(page->item_button("n1")));
    QCOMPARE(page->selected_id, QStringLiteral("n1"));
    QVERIFY(!feed->is_read("n1"));
    Button* item = page->item_button("n1");
    QVERIFY(item->find_as<Control>("Dot")->isVisible());
    QCOMPARE(page->mark_read_button()->text(), NewsScreen::MARK_READ_TEXT);

    QVERIFY(ui.click(page->mark_read_button()));
    QVERIFY(feed->is_read("n1"));
    QVERIFY(!item->find_as<Control>("Dot")->isVisible());
    QCOMPARE(page->mark_read_button()->text(), NewsScreen::MARK_UNREAD_TEXT);
    QCOMPARE(page->item_button("n1"), item);  // restyled, not rebuilt

    QVERIFY(ui.click(page->mark_read_button()));
    QVERIFY(!feed->is_read("n1"));
    QVERIFY(item->find_as<Control>("Dot")->isVisible());
  }

  // With nothing left to mark, the button is disabled while it holds the focus. The focus has to
  // move to the chosen filter, or the keyboard would be left on a control that no longer answers.
  void mark_all_read_dims_and_hands_the_focus_on() {
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed(mixed());
    NewsScreen* page = open(ui, feed);
    Button* all = page->mark_all_button();
    all->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Space);
    QCOMPARE(feed->unread_count(), 0);
    QVERIFY(page->filter_button("")->has_focus());
    QVERIFY(all->is_disabled());
    // The alpha goes through a colour, which stores it with limited precision, hence a tolerance
    // and not an exact comparison.
    QVERIFY(qAbs(all->modulate().alphaF() - UiTokens::QUICK_OFF_ALPHA) < 0.01);
    // The page's own focus order has to drop the button as well, or Tab would still stop at it.
    QVERIFY(!page->focus_controls().contains(all));
  }

  // Posts on hand win over the loading state: the view is "posts", with neither the loading
  // message nor the stale line. The loading message belongs to a feed that has no posts yet.
  void cached_posts_show_during_the_first_refresh() {
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed(mixed(), NewsFeed::STATE_LOADING);
    NewsScreen* page = open(ui, feed);
    QCOMPARE(page->view_state(), QStringLiteral("posts"));
    QVERIFY(page->message_text().isEmpty());
    QVERIFY(page->stale_text().isEmpty());
    QCOMPARE(page->item_ids().size(), 4);
  }

  void a_failed_refresh_after_a_fetch_shows_the_stale_line() {
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed(mixed(), NewsFeed::STATE_STALE);
    // Noon on 5 March in the local time zone is 5 March in every offset rule.
    feed->fetched_at = QDateTime(QDate(2025, 3, 5), QTime(12, 0)).toSecsSinceEpoch();
    NewsScreen* page = open(ui, feed);
    QCOMPARE(page->stale_text(), QStringLiteral("Couldn't refresh · from 5 Mar"));
    const QStringList ids = page->item_ids();
    Button* first = page->item_button(ids.first());
    // A refresh starts: the line hides, the list stays as it was.
    feed->state = NewsFeed::STATE_LOADING;
    // The state was assigned directly, so the page learns of it through this signal. The same
    // button object afterwards shows that the list was not rebuilt for a mere change of state.
    emit feed->changed();
    QVERIFY(page->stale_text().isEmpty());
    QCOMPARE(page->item_button(ids.first()), first);
  }

  // Follows one feed without posts through loading, failure, a retry by keyboard and a second
  // failure. The message and the button depend on the state: LOADING shows a message without the
  // button, EMPTY shows both.
  void the_first_failure_without_a_cache_offers_try_again() {
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed({}, NewsFeed::STATE_LOADING);
    // The file does not exist, so the refresh below is bound to fail.
    feed->source = _dir.filePath("missing.json");
    NewsScreen* page = open(ui, feed);
    QCOMPARE(page->message_text(), NewsScreen::LOADING_TEXT);
    QVERIFY(!page->try_again_button()->isVisible());
    // The refresh is started and not awaited; the next line turns the event loop until the state
    // has changed.
    feed->refresh(true);
    QTRY_COMPARE(feed->state, NewsFeed::STATE_EMPTY);
    QCOMPARE(page->view_state(), QStringLiteral("empty"));
    QCOMPARE(page->message_text(), QStringLiteral("News couldn't be loaded."));
    QVERIFY(page->try_again_button()->isVisible());
    QVERIFY(page->focus_controls().contains(page->try_again_button()));

    // Try again from the keyboard: the spinner comes back and the focus goes
    // to the chosen filter while the button is hidden.
    feed->source = QStringLiteral("http://127.0.0.1:9/news.json");
    page->try_again_button()->setFocus(Qt::TabFocusReason);
    // The source is now a network address, whose failure arrives through the event loop. The
    // loading view is therefore still there to be checked right after the key press.
    ui.press(Qt::Key_Space);
    QCOMPARE(page->message_text(), NewsScreen::LOADING_TEXT);
    QVERIFY(!page->try_again_button()->isVisible());
    QVERIFY(page->filter_button("")->has_focus());
    // Waits for the second attempt to end, so that no refresh is still running when the page goes.
    QTRY_COMPARE(feed->state, NewsFeed::STATE_EMPTY);
  }

  // The post list is empty here as it is after a failure; the state alone tells them apart.
  // STATE_NONE means there is nothing to retry, so no button is offered, while STATE_EMPTY offers
  // one.
  void a_fetch_without_posts_says_no_news_yet() {
    TestViewport ui({1600, 900});
    NewsScreen* page = open(ui, make_feed({}, NewsFeed::STATE_NONE));
    QCOMPARE(page->message_text(), NewsScreen::NONE_TEXT);
    QVERIFY(!page->try_again_button()->isVisible());
  }

  // The body holds three links in two blocks. Each block with links is one focus stop, which gives
  // two controls, and Enter on a block opens its first link only.
  void enter_on_a_paragraph_with_two_links_emits_the_first() {
    TestViewport ui({1600, 900});
    const QString body = QStringLiteral(
        "<ul><li>See <a href=\"https://c.example/list\">list</a></li></ul>"
        "<p>Read <a href=\"https://a.example/one\">one</a> or <a href=\"https://b.example/two\">two</a>.</p>");
    NewsFeed* feed = make_feed({post("p1", "2025-03-05", "news", {{"body", body}})});
    NewsScreen* page = open(ui, feed);
    const QList<Control*> links = page->link_controls();
    QCOMPARE(links.size(), 2);
    // Paragraphs come before list items, whatever their order in the article.
    QVERIFY(qobject_cast<RichText*>(links[0])->text().contains("https://a.example/one"));
    QVERIFY(qobject_cast<RichText*>(links[1])->text().contains("https://c.example/list"));
    // Everything after the read toggle in the focus order must be the links, in the same order and
    // with nothing between or behind them.
    QCOMPARE(page->focus_controls().mid(page->focus_controls().indexOf(page->mark_read_button()) + 1), links);

    QStringList emitted;
    connect(page, &NewsScreen::link_clicked, this, [&](const QString& url) { emitted << url; });
    // The shell hands them to the one link opener.
    QStringList opened;
    LinkOpener::set_handler([&](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    connect(page, &NewsScreen::link_clicked, this, [](const QString& url) { LinkOpener::open(url); });
    links[0]->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Return);
    // The handler is shared by the whole program and holds a reference to the local list opened.
    // It is removed before the comparisons because a failing QCOMPARE returns at once and would
    // leave it installed with a dangling reference.
    LinkOpener::set_handler({});
    QCOMPARE(emitted, QStringList{"https://a.example/one"});
    QCOMPARE(opened, QStringList{"https://a.example/one"});
  }

  void tab_reaches_the_links_after_the_toggle() {
    TestViewport ui({1600, 900});
    const QString body = QStringLiteral(
        "<ul><li><a href=\"https://c.example/list\">list</a></li></ul><p><a href=\"https://a.example/p\">p</a></p>");
    NewsScreen* page = open(ui, make_feed({post("p1", "2025-03-05", "news", {{"body", body}})}));
    const QList<Control*> links = page->link_controls();
    QCOMPARE(links.size(), 2);
    // The list stands first in the body, yet the paragraph's link is reached first, as
    // link_controls puts paragraphs ahead of list items.
    page->mark_read_button()->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Tab);
    QVERIFY(links[0]->has_focus());
    ui.press(Qt::Key_Tab);
    QVERIFY(links[1]->has_focus());
    // The chain wraps to Back.
    ui.press(Qt::Key_Tab);
    QVERIFY(page->back_button()->has_focus());
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent. From Back the
    // chain wraps the other way, to the last link.
    ui.press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(links[1]->has_focus());
  }

  // The page compares the sequence of ids and not the contents of the posts. A changed title under
  // the same ids leaves the list's buttons and the open post alone, so the label still reads
  // "Title u1" after the rename.
  void the_same_ids_keep_the_list_and_the_detail() {
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed(mixed());
    NewsScreen* page = open(ui, feed);
    Button* item = page->item_button("u1");
    auto* title = qobject_cast<Label*>(NodePath::find_descendant(page, "PostTitle"));
    QCOMPARE(title->text(), QStringLiteral("Title u1"));
    QVariantList changed = mixed();
    QVariantMap first = changed[0].toMap();
    first["title"] = "Renamed";
    changed[0] = first;
    feed->posts = changed;
    emit feed->changed();
    QCOMPARE(page->item_button("u1"), item);
    QCOMPARE(title->text(), QStringLiteral("Title u1"));
    // A new order is a new list.
    std::reverse(changed.begin(), changed.end());
    feed->posts = changed;
    emit feed->changed();
    // Reversed, the list follows the feed's new order. The choice is kept by id and not by
    // position: u1 was first, is now last and stays chosen.
    QCOMPARE(page->item_ids(), (QStringList{"n2", "u2", "n1", "u1"}));
    QCOMPARE(page->selected_id, QStringLiteral("u1"));
  }

  void a_late_header_image_is_dropped() {
    HttpPeer peer;
    // The two pictures differ in size, 8 by 6 and 10 by 4, so the texture's size at the end tells
    // which of them is on show.
    peer.set("/news/a.png", {200, news_test::picture("PNG", {8, 6}), "image/png"});
    peer.set("/news/b.png", {200, news_test::picture("PNG", {10, 4}), "image/png"});
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed({post("a", "2025-03-05", "news", {{"image", "news/a.png"}}), post("plain", "2025-03-04"),
                                post("b", "2025-03-03", "news", {{"image", "news/b.png"}})});
    feed->host = peer.base();
    // The spy has to exist before the page opens, because opening it chooses post a and starts the
    // load of its picture.
    QSignalSpy ready(feed, &NewsFeed::image_ready);
    NewsScreen* page = open(ui, feed);
    QCOMPARE(page->selected_id, QStringLiteral("a"));
    // Away before a's picture came: the post without a picture shows none,
    // also once that picture has arrived and the page has had a frame for it.
    page->open_post("plain");
    // The signal's first argument is the picture's path. Waiting for a's own signal makes the
    // check below meaningful: the picture has arrived by then and was turned away, not merely
    // slow.
    QTRY_VERIFY(std::any_of(ready.cbegin(), ready.cend(),
                            [](const QList<QVariant>& args) { return args.value(0).toString() == "news/a.png"; }));
    ui.frame(16);
    QVERIFY(!page->header_visible());
    page->open_post("b");
    QTRY_VERIFY(page->header_visible());
    auto* art = qobject_cast<TextureRect*>(NodePath::find_descendant(page, "Art"));
    QCOMPARE(art->texture().size(), QSize(10, 4));
  }

  // The feed freed while the chosen post's picture loads: the load ends with
  // it and the page shows no picture instead of touching the freed feed.
  void a_feed_freed_while_the_header_image_loads_shows_none() {
    HttpPeer peer;
    // The last field makes the peer hold the request, so the picture can never arrive and only
    // deleting the feed can end the load.
    peer.set("/news/a.png", {200, {}, "image/png", {}, true});
    TestViewport ui({1600, 900});
    NewsFeed* feed = make_feed({post("a", "2025-03-05", "news", {{"image", "news/a.png"}})});
    feed->host = peer.base();
    NewsScreen* page = open(ui, feed);
    QCOMPARE(page->selected_id, QStringLiteral("a"));
    // Without this wait the feed could be deleted before its request had left, and no load would
    // be cut short.
    QTRY_COMPARE(peer.hits("/news/a.png"), 1);
    // Deleting the feed also takes it out of the test object's children, so it is not deleted a
    // second time with its parent.
    delete feed;
    QCOMPARE(page->feed, nullptr);
    ui.frame();
    QVERIFY(!page->header_visible());
    auto* art = qobject_cast<TextureRect*>(NodePath::find_descendant(page, "Art"));
    QVERIFY(art->texture().isNull());
    // The count stays at 1: the failed load does not make the page ask again.
    QCOMPARE(peer.hits("/news/a.png"), 1);
  }

  // With the focus on the read toggle, Up and Down scroll the post by 60 each and leave the focus
  // where it is: two presses down give 120, one press up gives 60. On the list the same keys move
  // the focus between items.
  void arrows_on_the_post_scroll_it() {
    TestViewport ui({1600, 700});
    QString body;
    for (int i = 0; i < 40; ++i) body += QStringLiteral("<p>Paragraph %1 of a long article.</p>").arg(i);
    NewsScreen* page = open(ui, make_feed({post("p1", "2025-03-05", "news", {{"body", body}}), post("p2")}));
    ui.frame();
    auto* scroll = page->find_as<ScrollContainer>("Frame/Row/Content/Columns/PostScroll");
    // The post must have more than 120 to scroll, or the end of the range would cut the second
    // step short and the sums below would not hold.
    QVERIFY(scroll->max_scroll().y() > 120);
    page->mark_read_button()->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Down);
    ui.press(Qt::Key_Down);
    QCOMPARE(scroll->scroll().y(), 120.0);
    QVERIFY(page->mark_read_button()->has_focus());
    ui.press(Qt::Key_Up);
    QCOMPARE(scroll->scroll().y(), 60.0);
    // On the items the arrows move among them; Left goes to the chosen filter.
    page->item_button("p1")->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Down);
    QVERIFY(page->item_button("p2")->has_focus());
    ui.press(Qt::Key_Left);
    QVERIFY(page->filter_button("")->has_focus());
    // The arrows moved the focus to p2 without choosing it, so Right from the rail returns to p1,
    // which is still the chosen post.
    ui.press(Qt::Key_Right);
    QVERIFY(page->item_button("p1")->has_focus());
  }

  // The overlay is a sibling of the page, not part of it. Escape is left alone while such a
  // control has the focus; once nothing has it, the page answers with back_requested, the same
  // signal its Back button sends.
  void escape_leaves_unless_an_overlay_has_the_focus() {
    TestViewport ui({1600, 900});
    NewsScreen* page = open(ui, make_feed(mixed()));
    QSignalSpy back(page, &NewsScreen::back_requested);
    auto* overlay = new Button(QStringLiteral("Overlay"));
    overlay->set_focus_mode(Control::FOCUS_ALL);
    ui.root()->add_child(overlay);
    overlay->setFocus(Qt::TabFocusReason);
    ui.press(Qt::Key_Escape);
    QCOMPARE(back.count(), 0);
    overlay->clearFocus();
    ui.press(Qt::Key_Escape);
    QCOMPARE(back.count(), 1);
    QVERIFY(ui.click(page->back_button()));
    QCOMPARE(back.count(), 2);
  }

  void phone_layout_rule_data() {
    QTest::addColumn<double>("window_height");
    QTest::addColumn<bool>("phone");
    QTest::newRow("720 px window") << 720.0 << true;
    QTest::newRow("900 px window") << 900.0 << false;
  }
  // The viewport is 1404 by 720 in both rows and only the overridden window height differs, so the
  // choice of layout follows that height and not the size of the viewport.
  void phone_layout_rule() {
    QFETCH(double, window_height);
    QFETCH(bool, phone);
    TestViewport ui({1404, 720});  // 1.95 times as wide as high
    auto* page = new NewsScreen();
    page->feed = make_feed(mixed());
    page->window_height_override = window_height;
    ui.root()->add_child(page);
    ui.frame();
    QCOMPARE(page->phone, phone);
    auto* frame = page->find_as<Control>("Frame");
    if (phone) {
      // The phone frame is enlarged by the viewport's height over 585, here 720 / 585 or about
      // 1.23. The minimum sizes checked below are in the frame's own units, before that scale.
      QCOMPARE(frame->scale_xy().x(), 720.0 / 585.0);
      QCOMPARE(page->find_as<Control>("Frame/Row/Content/Columns/List")->custom_minimum_size().width(), 390.0);
      QCOMPARE(page->find_as<Control>("Frame/Row/Content/Columns/PostScroll/Post/HeaderImage")
                   ->custom_minimum_size()
                   .height(),
               150.0);
      QCOMPARE(page->filter_button("")->custom_minimum_size().height(), UiTokens::PHONE_TOUCH);
      QCOMPARE(page->mark_read_button()->custom_minimum_size().height(), UiTokens::PHONE_TOUCH);
      QCOMPARE(UiTokens::font_bases(qobject_cast<Control*>(NodePath::find_descendant(page, "PostTitle")))
                   .value("font_size")
                   .toInt(),
               39);
    } else {
      QCOMPARE(frame->scale_xy().x(), 1.0);
      QCOMPARE(page->find_as<Control>("Frame/Row/Content/Columns/List")->custom_minimum_size().width(), 450.0);
    }
  }

  // The chip, the date and the read toggle share the head line while they fit
  // it; in a phone's narrow column the date takes a line of its own instead of
  // being cut, and nothing of the three overlaps or leaves the column.
  void the_post_date_is_never_cut_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("window_height");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("one_line");
    QTest::newRow("desktop") << QSize(1600, 900) << 900.0 << "0.9.0" << true;
    QTest::newRow("desktop, long version") << QSize(1600, 900) << 900.0 << "0.9.0-beta.12" << true;
    QTest::newRow("phone") << QSize(1404, 720) << 720.0 << "0.9.0" << false;
    QTest::newRow("phone, short chip") << QSize(1404, 720) << 720.0 << "" << true;
  }
  // The same post is opened in four settings. A longer version widens the chip, and only in the
  // phone's column does that push the date to a second line; with the short chip even the phone
  // keeps one line.
  void the_post_date_is_never_cut() {
    QFETCH(QSize, window);
    QFETCH(double, window_height);
    QFETCH(QString, version);
    QFETCH(bool, one_line);
    TestViewport ui(window);
    auto* page = new NewsScreen();
    page->feed = make_feed({post("u1", "2026-01-20", "update", {{"version", version}})});
    page->window_height_override = window_height;
    ui.root()->add_child(page);
    ui.frames(2);
    auto* detail = page->find_as<MarginContainer>("Frame/Row/Content/Columns/PostScroll/Post/Detail");
    auto* date = qobject_cast<Label*>(NodePath::find_descendant(detail, "Date"));
    auto* chip = qobject_cast<Control*>(NodePath::find_descendant(detail, "Chip"));
    Button* toggle = page->mark_read_button();
    QVERIFY(detail && date && chip && toggle);
    // Exactly one line with the full text: a date that was wrapped or shortened would give a
    // different list.
    QCOMPARE(date->visible_lines(), QStringList{"20 Jan 2026"});
    // global_rect includes the frame's scale but the margins do not, so they are multiplied by the
    // ratio of the global width to the unscaled one. At the phone's 720 / 585 a margin of 10 takes
    // about 12.3 pixels.
    const QRectF column = detail->global_rect().marginsRemoved(detail->margins() * detail->global_rect().width() /
                                                               detail->size().width());
    for (Control* c : QList<Control*>{chip, date, toggle}) {
      // One pixel of slack on each side absorbs rounding from the scale.
      QVERIFY2(column.adjusted(-1, -1, 1, 1).contains(c->global_rect()), qPrintable(c->objectName()));
    }
    QVERIFY(!date->global_rect().intersects(toggle->global_rect()));
    QVERIFY(!date->global_rect().intersects(chip->global_rect()));
    // On one line the date follows the chip; on two it stands under them.
    QCOMPARE(date->global_rect().top() < chip->global_rect().bottom(), one_line);
    // The toggle keeps to the right end of the head line either way.
    QVERIFY(std::abs(toggle->global_rect().right() - column.right()) <= 1);
  }

  // Opening a long post costs layout work in proportion to its length: every
  // block is measured and placed a few times, not once for every block added
  // after it. Counted in steps, so the check does not depend on the machine.
  void a_long_post_opens_in_linear_work_data() {
    QTest::addColumn<QString>("block");
    QTest::newRow("list items") << "<li>Item <b>%1</b> of the list</li>";
    QTest::newRow("paragraphs") << "<p>Paragraph %1 with <i>some</i> words that may wrap in a narrow column.</p>";
    QTest::newRow("numbered items") << "<ol><li>One %1</li></ol>";
  }
  void a_long_post_opens_in_linear_work() {
    QFETCH(QString, block);
    // One heading followed by n copies of the block, whose %1 becomes the running number. Each
    // copy ends up as a single block in the view, also where it brings its own list.
    auto body = [&](int n) {
      QString html = QStringLiteral("<h3>Fixed</h3><ul>");
      for (int i = 0; i < n; ++i) html += block.arg(i);
      return html + QStringLiteral("</ul>");
    };
    TestViewport ui({1600, 900});
    NewsScreen* page = open(ui, make_feed({post("short", "2025-03-05", "news", {{"body", "<p>One line.</p>"}}),
                                           post("p100", "2025-03-04", "news", {{"body", body(100)}}),
                                           post("p1000", "2025-03-03", "news", {{"body", body(1000)}})}));
    auto* view = qobject_cast<NewsBodyView*>(NodePath::find_descendant(page, "Body"));
    QVERIFY(view);
    // The counters are running totals, so the cost is the difference around one opening. The short
    // post is opened and laid out first, which gives both measurements the same starting point and
    // keeps its own work out of the figures.
    auto cost = [&](const QString& id) {
      page->open_post("short");
      ui.frame();
      const quint64 measures = LayoutStats::minimum_measures();
      const quint64 sorts = LayoutStats::sort_passes();
      page->open_post(id);
      ui.frame();
      return std::pair<quint64, quint64>{LayoutStats::minimum_measures() - measures,
                                         LayoutStats::sort_passes() - sorts};
    };
    // The order matters: p1000 is measured last and is therefore the post on show when the blocks
    // are checked further down.
    const auto [measures_100, sorts_100] = cost("p100");
    const auto [measures_1000, sorts_1000] = cost("p1000");
    qInfo("100 blocks: %llu measures, %llu passes; 1000 blocks: %llu measures, %llu passes", measures_100, sorts_100,
          measures_1000, sorts_1000);
    // Ten times the blocks, about ten times the work (a hundred times, were
    // every addition to measure all the blocks before it).
    QVERIFY2(measures_1000 <= 15 * measures_100, qPrintable(QString::number(measures_1000)));
    // Ten times the blocks may cost up to fifteen times the work, which leaves room for uneven
    // costs but is far below the hundredfold of quadratic growth.
    QVERIFY2(sorts_1000 <= 15 * sorts_100, qPrintable(QString::number(sorts_1000)));
    // An absolute ceiling of 150 measures per block. The ratio alone would also pass if both posts
    // were equally wasteful.
    QVERIFY(measures_1000 <= 150 * 1000);
    // And the post is all there, laid out from top to bottom.
    const QList<Control*> blocks = view->blocks();
    // The heading and 1000 copies.
    QCOMPARE(blocks.size(), 1001);
    // Positions are taken in the view's coordinates, so blocks compare correctly whatever
    // containers they sit in.
    auto top = [&](Control* c) { return c->mapToItem(view, QPointF()).y(); };
    for (int i = 1; i < blocks.size(); ++i) QVERIFY(top(blocks[i]) > top(blocks[i - 1]));
    QVERIFY(view->size().height() >= top(blocks.last()) + blocks.last()->size().height());
  }

  // The longest post the feed lets through opens in seconds. The layout
  // counters above cannot see Qt's own cost of adding a child, which walked
  // every block already in the body: 16,000 short list items (156 KiB, under
  // the feed's cap) took minutes. The bound is generous (a few seconds here,
  // some more under the sanitizers on a loaded machine).
  void a_post_at_the_feed_cap_opens_in_seconds() {
    const int items = 16000;
    const QString html =
        QStringLiteral("<ul>") + QStringLiteral("<li>a</li>").repeated(items) + QStringLiteral("</ul>");
    // Each item takes 10 bytes and the list's tags 9 more, 160,009 in all. The check keeps the
    // test honest: a post above the cap would not be one the feed lets through.
    QVERIFY(html.toUtf8().size() < NewsFeed::MAX_BYTES);
    TestViewport ui({1600, 900});
    NewsScreen* page = open(ui, make_feed({post("short", "2025-03-05", "news", {{"body", "<p>One line.</p>"}}),
                                           post("long", "2025-03-04", "news", {{"body", html}})}));
    page->open_post("short");
    ui.frame();
    // The clock starts after the short post has been laid out and stops after a full frame, so it
    // covers building the long post and its layout, not just the call to open_post.
    QElapsedTimer opening;
    opening.start();
    page->open_post("long");
    ui.frame();
    const qint64 ms = opening.elapsed();
    qInfo("%d items opened in %lld ms", items, ms);
    QVERIFY2(ms < 60000, qPrintable(QString::number(ms)));
    auto* view = qobject_cast<NewsBodyView*>(NodePath::find_descendant(page, "Body"));
    QVERIFY(view);
    const QList<Control*> blocks = view->blocks();
    QCOMPARE(blocks.size(), items);
    // The view must reach down to the bottom edge of its last block, or the end of the article
    // would lie outside it.
    QVERIFY(view->size().height() >= blocks.last()->mapToItem(view, QPointF()).y() + blocks.last()->size().height());
  }

  // Italics in a post lean by a fifth of their height, drawn from the body's
  // own faces: bold text in italics keeps the bold face, whichever tag is
  // inside the other.
  void italics_lean_a_fifth_in_their_own_face_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<double>("lean");
    QTest::addColumn<bool>("bold");
    QTest::newRow("upright") << 0 << 0.0 << false;
    QTest::newRow("italic") << 1 << 0.2 << false;
    QTest::newRow("bold") << 2 << 0.0 << true;
    QTest::newRow("italic inside bold") << 3 << 0.2 << true;
    QTest::newRow("bold inside italic") << 4 << 0.2 << true;
  }
  // The block column is the paragraph's index in the html below. The letter l is used because its
  // stem is a straight stroke: six equal stems spread alike in every row, so any drift of the ink
  // from row to row comes from the lean.
  void italics_lean_a_fifth_in_their_own_face() {
    QFETCH(int, block);
    QFETCH(double, lean);
    QFETCH(bool, bold);
    const QString html = QStringLiteral(
        "<p>llllll</p><p><i>llllll</i></p><p><b>llllll</b></p><p><b><i>llllll</i></b></p><p><i><b>llllll</b></i></p>");
    TestViewport ui({1600, 900});
    NewsScreen* page = open(ui, make_feed({post("p", "2025-03-05", "news", {{"body", html}})}));
    ui.frame();
    auto* view = qobject_cast<NewsBodyView*>(NodePath::find_descendant(page, "Body"));
    QVERIFY(view);
    const QImage shot = ui.view().grab_image();
    // The ink of one paragraph, weighted by how far each pixel is from the page.
    auto ink = [&](int index, double* slope, double* area) {
      auto* rich = qobject_cast<RichText*>(view->blocks().value(index));
      QVERIFY(rich);
      // Clipped to the picture, so that every pixel read lies inside it.
      const QRect box = rich->global_rect().toAlignedRect().intersected(shot.rect());
      // The background is taken near the lower right corner of the paragraph, so the text must be
      // short enough to leave that spot empty.
      const QColor page_color = shot.pixelColor(box.right() - 2, box.bottom() - 2);
      // Weighted sums for fitting x as a line in y. Ink at (10, 0) and (8, 10), each of weight 1,
      // gives means of 9 and 5, a covariance of 40 - 45 = -5 and a variance of 50 - 25 = 25. The
      // slope is -0.2, and with its sign turned it is a lean of 0.2 to the right.
      double sum = 0, sy = 0, sx = 0, syy = 0, sxy = 0;
      for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
          const QColor c = shot.pixelColor(x, y);
          // The largest difference among the three channels, from 0 for the background to 1 for
          // full contrast. Half-covered edge pixels count in part, which allows slopes finer than
          // whole pixels would show.
          const double w = std::max({std::abs(c.red() - page_color.red()), std::abs(c.green() - page_color.green()),
                                     std::abs(c.blue() - page_color.blue())}) /
                           255.0;
          // Faint differences are dropped, since many of them over the wide empty part of the box
          // would pull the fit.
          if (w < 0.05) continue;
          sum += w;
          sx += w * x;
          sy += w * y;
          syy += w * y * y;
          sxy += w * x * y;
        }
      }
      // Without any ink the divisions below would be by zero.
      QVERIFY(sum > 0);
      // x against y, least squares: a lean to the right moves ink left going down.
      const double my = sy / sum, mx = sx / sum;
      *slope = -((sxy / sum - mx * my) / (syy / sum - my * my));
      *area = sum;
    };
    double measured = 0, area = 0, plain_slope = 0, plain_area = 0;
    ink(block, &measured, &area);
    // The reference is the upright paragraph of the same weight: block 2 for bold rows, block 0
    // for the others. Italic inside bold, block 3, is thus held against plain bold, and a fall
    // back to the regular face would show as too little ink.
    ink(bold ? 2 : 0, &plain_slope, &plain_area);
    // Tight enough to tell a fifth from the renderer's own slant (about 0.21).
    QVERIFY2(std::abs(measured - lean) < 0.006, qPrintable(QString::number(measured)));
    // A shear moves ink without adding any: the face decides the weight.
    QVERIFY2(std::abs(area / plain_area - 1) < 0.06, qPrintable(QString::number(area / plain_area)));
  }

  void the_detail_column_is_at_most_900_wide() {
    // The 450 is the list's desktop width, and the sum is chosen to leave 1500 for the post, well
    // above the column's limit.
    TestViewport ui({255 + 450 + 1500, 900});
    NewsScreen* page = open(ui, make_feed(mixed()));
    ui.frame();
    auto* detail = page->find_as<MarginContainer>("Frame/Row/Content/Columns/PostScroll/Post/Detail");
    QVERIFY(detail);
    // The spare width goes into the right margin: 1500 - 555 leaves 945 for the left margin and
    // the text column.
    QCOMPARE(detail->margins().right(), 555.0);
  }

  void dates_and_tags_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("a date") << "2024-03-05"
                            << "5 Mar 2024";
    QTest::newRow("month 13") << "2024-13-05"
                              << "2024-13-05";
    QTest::newRow("two parts") << "2024-03"
                               << "2024-03";
  }
  // A date that is not three parts with a real month comes back unchanged, so a bad value in the
  // feed is shown as it was written. A tag gains its version only when there is one, and a post
  // without a kind is tagged as news.
  void dates_and_tags() {
    QFETCH(QString, date);
    QFETCH(QString, text);
    QCOMPARE(NewsScreen::date_text(date), text);
    const auto tag = [](const QVariantMap& post) { return NewsScreen::tag_text(NewsPostView(post)); };
    QCOMPARE(tag({{"kind", "update"}, {"version", "1.4"}}), QStringLiteral("UPDATE · 1.4"));
    QCOMPARE(tag({{"kind", "update"}}), QStringLiteral("UPDATE"));
    QCOMPARE(tag({{"kind", "news"}}), QStringLiteral("NEWS"));
    QCOMPARE(tag({}), QStringLiteral("NEWS"));
  }
};

// The variant with a GUI application, which the focus, the key presses and the grabbed picture
// depend on.
QTEST_MAIN(TestNewsScreen)
#include "test_news_screen.moc"
