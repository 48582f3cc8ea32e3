// The article view: one control per block with the sizes and colours that a
// reader sees, pictures fitted to the column, stale pictures dropped, links
// handed on only for https addresses; and a picture of a whole article in
// build/gallery/news-body.png.
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "HttpPeer.h"
#include "NewsTestSupport.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/RichText.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "news/NewsBodyView.h"
#include "news/NewsFeed.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

using namespace news_test;

// Checks a NewsBodyView by giving it HTML or ready blocks and reading back the controls it built:
// their types, order, sizes, fonts and colours. Pictures come through a NewsFeed that reads either
// a temporary folder, where they are ready at once, or an HttpPeer, where they arrive later or not
// at all. QtTest calls init() before and cleanup() after every test and data row, so no test sees
// the files of another. The helpers stand outside the private slots because QtTest would run a
// slot without arguments as a test.
class TestNewsBodyView : public QObject {
  Q_OBJECT

  QTemporaryDir* _dir = nullptr;

  QString file(const QString& name) const { return _dir->filePath(name); }
  // QFile::open doesn't create folders, so the parent is made first. A failing QVERIFY returns
  // from this helper alone: the test is marked as failed, but its caller runs on.
  void write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A feed over a local folder: its pictures arrive at once.
  void local_feed(NewsFeed& f) {
    // The source is a plain path, so picture paths are resolved against its folder:
    // "news/small.png" is read from feed/news/small.png. Tests have to write those files before
    // they call show_html().
    f.cache_path = file("data/news.json");
    f.image_cache_dir = file("data/news");
    f.source = file("feed/news.json");
  }
  template <class T>
  static QList<T*> all(Control* root) {
    // A match goes in ahead of its own descendants, so the list follows the order of the article,
    // and tests can index it as first picture, second picture. The root itself is not part of the
    // result.
    QList<T*> out;
    for (Control* c : root->child_controls()) {
      if (auto* t = qobject_cast<T*>(c)) out << t;
      out << all<T>(c);
    }
    return out;
  }
  static qreal doc_height(RichText* r) { return r->combined_minimum_size().height(); }

private slots:
  void init() {
    _dir = new QTemporaryDir();
    QVERIFY(_dir->isValid());
  }
  // Deleting the QTemporaryDir also removes the folder from disk.
  void cleanup() { delete _dir; }

  void sizes_follow_the_base_font() {
    NewsBodyView view;
    view.set_size({600, 100});
    QCOMPARE(view.base_font(), 15);
    view.show_html("<h3> fixed </h3><p>Para</p><ul><li>one<ul><li>two<ul><li>three</li></ul></li></ul></li></ul>");
    // The gap is 0.7 of the base font, rounded: 0.7 * 15 = 10.5 gives 11, and a base of 20 further
    // down gives 14.
    QCOMPARE(view.separation(), 11.0);
    const QList<Control*> kids = view.blocks();
    // Nested lists are flattened: the heading, the paragraph and the three items are five blocks
    // side by side, so the item of depth 1 is kids[2] and that of depth 3 is kids[4].
    QCOMPARE(kids.size(), 5);

    auto* heading = qobject_cast<MarginContainer*>(kids[0]);
    QVERIFY(heading);
    QCOMPARE(heading->margins().top(), 11.0);
    auto* title = qobject_cast<Label*>(heading->child_controls().value(0));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("FIXED"));
    QCOMPARE(title->font_size(), 18);
    QCOMPARE(title->font_color(), UiTokens::GOLD_ID);
    QCOMPARE(title->text_font().letterSpacing(), 2.0);
    QCOMPARE(title->text_font().letterSpacingType(), QFont::AbsoluteSpacing);

    auto* para = qobject_cast<RichText*>(kids[1]);
    QVERIFY(para);
    QCOMPARE(para->font_size(), 22);
    QCOMPARE(para->plain_text(), QStringLiteral("Para"));

    // Items: indents of 0, 22 and 44, marks 15 before their texts.
    for (int depth = 1; depth <= 3; ++depth) {
      auto* row = qobject_cast<HBoxContainer*>(kids[1 + depth]);
      QVERIFY(row);
      QCOMPARE(row->separation(), 15.0);
      const QList<Control*> parts = row->child_controls();
      // An item of depth 1 has a mark and a text. Deeper items have a spacer in front, which makes
      // three parts, so the mark is found by counting from the end.
      QCOMPARE(parts.size(), depth == 1 ? 2 : 3);
      if (depth > 1) QCOMPARE(parts[0]->custom_minimum_size().width(), depth == 2 ? 22.0 : 44.0);
      auto* mark = qobject_cast<Label*>(parts[parts.size() - 2]);
      QCOMPARE(mark->text(), QStringLiteral("•"));
      QCOMPARE(mark->font_color(), NewsBodyView::INK_BULLET);
      QCOMPARE(qobject_cast<RichText*>(parts.last())->font_size(), 22);
    }

    view.set_base_font(20);
    // The blocks are asked for again because the earlier pointers need not survive a change of
    // font. Sizes scale with the base: 22 * 20 / 15 = 29.3, rounded to 29.
    QCOMPARE(qobject_cast<RichText*>(view.blocks()[1])->font_size(), 29);
    QCOMPARE(view.separation(), 14.0);
    // A base of zero is raised to 1, so a text never gets a font size of zero from it.
    view.set_base_font(0);
    QCOMPARE(view.base_font(), 1);
  }

  void sizes_follow_the_text_size_setting() {
    auto* store = test_support::open_memory_settings();
    // The setting is a percentage. It acts on top of the base font, which stays at 15 here.
    QVERIFY(store->set_value("text_size", 130));
    NewsBodyView view;
    QCOMPARE(view.em_px(NewsBodyView::PARA_EM), 29);  // round(22 * 1.3)
    QCOMPARE(view.em_px(NewsBodyView::HEADING_EM), 23);
    view.show_html("<p>x</p><p>y</p>");
    QCOMPARE(view.separation(), 14.0);  // round(0.7 * round(15 * 1.3))
    // The view outlives the store. em_px() works the size out on each call, so it drops back to
    // the unscaled 22 without the view being told.
    delete store;
    QCOMPARE(view.em_px(NewsBodyView::PARA_EM), 22);
  }

  // Lines are spaced 1.5 (paragraphs) and 1.4 (items) times the font size.
  void line_heights() {
    // Sixty words can't fit on one line in a view 300 wide, so the long paragraph and the long
    // item wrap over several lines.
    const QString words = QStringLiteral("word ").repeated(60);
    NewsBodyView view;
    view.set_size({300, 100});
    view.show_html("<p>one</p><p>" + words + "</p><ul><li>one</li><li>" + words + "</li></ul>");
    // The height needed depends on the width, so the width is set first and the resulting minimum
    // height second. Heights are read after that.
    view.set_size({300, view.combined_minimum_size().height()});
    const QList<Control*> kids = view.blocks();
    auto* p1 = qobject_cast<RichText*>(kids[0]);
    auto* pn = qobject_cast<RichText*>(kids[1]);
    // The number of lines is estimated from the height, at 22 * 1.5 = 33 pixels a line.
    const int p_lines = pn->plain_text().isEmpty() ? 0 : qRound(doc_height(pn) / 33.0);
    QVERIFY(p_lines >= 3);
    // Subtracting the one-line paragraph cancels whatever extra height both have in common. With
    // five lines of 33, (165 - 33) / 4 is 33 again. The check for three lines or more above also
    // keeps the divisor from being zero.
    QVERIFY2(qAbs((doc_height(pn) - doc_height(p1)) / (p_lines - 1) - 33.0) <= 1.0,
             qPrintable(QString::number(doc_height(pn)) + " " + QString::number(doc_height(p1))));
    auto* i1 = qobject_cast<RichText*>(kids[2]->child_controls().last());
    auto* in = qobject_cast<RichText*>(kids[3]->child_controls().last());
    // Items use 22 * 1.4 = 30.8 pixels a line, and their text is the last control of the row,
    // after the mark.
    const int i_lines = qRound(doc_height(in) / 30.8);
    QVERIFY(i_lines >= 3);
    QVERIFY2(qAbs((doc_height(in) - doc_height(i1)) / (i_lines - 1) - 30.8) <= 1.0,
             qPrintable(QString::number(doc_height(in)) + " " + QString::number(doc_height(i1))));
  }

  void numbered_marks_line_up() {
    QString html = "<ol>";
    for (int i = 1; i <= 10; ++i) html += QStringLiteral("<li>item %1</li>").arg(i);
    // The eleventh item is split by its sub-list into "eleven", "in" and "more". With the ten
    // items before it that makes 13 blocks.
    html += "<li>eleven<ul><li>in</li></ul>more</li></ol>";
    NewsBodyView view;
    view.show_html(html);
    view.set_size({500, view.combined_minimum_size().height()});
    const QList<Control*> kids = view.blocks();
    QCOMPARE(kids.size(), 13);
    const QFont& body = UiTokens::body_font(UiTokens::FONT_BODY);
    // Two digits and a dot is the widest mark in this list. "1." has to take at least this much
    // room, or its text would start further left than that of "10.".
    const int wide = UiTokens::text_width("00.", body, 22);
    // Positions are relative to the row and mean something only after set_size() has laid the rows
    // out.
    auto text_x = [](Control* row) { return row->child_controls().last()->position().x(); };
    auto mark = [](Control* row) {
      return qobject_cast<Label*>(row->child_controls()[row->child_controls().size() - 2]);
    };
    QCOMPARE(mark(kids[0])->text(), QStringLiteral("1."));
    QCOMPARE(mark(kids[9])->text(), QStringLiteral("10."));
    QVERIFY(mark(kids[0])->custom_minimum_size().width() >= wide);
    QCOMPARE(text_x(kids[0]), text_x(kids[9]));
    // The continuation after the sub-list has an empty mark as wide as a bullet.
    Label* cont = mark(kids[12]);
    QCOMPARE(cont->text(), QString());
    QCOMPARE(cont->custom_minimum_size().width(), double(UiTokens::text_width("•", body, 22)));
    // body is a const reference to the shared font, so a copy takes the pixel size. The empty mark
    // must keep the height of a text line too.
    QFont sized(body);
    sized.setPixelSize(22);
    QCOMPARE(cont->custom_minimum_size().height(), std::ceil(QFontMetricsF(sized).height()));
  }

  void heading_colours_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("ink");
    // Surrounding blanks and letter case don't matter in the match, so the rows mix both. A
    // heading that matches none of the known words gets INK_HEADING.
    QTest::newRow("fixed") << " fixed\t" << UiTokens::GOLD_ID;
    QTest::newRow("Added") << "Added" << UiTokens::OK_MENU_TEXT;
    QTest::newRow("CHANGED") << "CHANGED " << UiTokens::BLUE_TEXT;
    QTest::newRow("other") << "Fixes" << NewsBodyView::INK_HEADING;
  }
  void heading_colours() {
    QFETCH(QString, text);
    QFETCH(QColor, ink);
    QCOMPARE(NewsBodyView::heading_ink(text), ink);
  }

  void bold_and_links_take_their_colours() {
    // The colour tags go around the bold and link tags, and the text between the two stays
    // untouched.
    QCOMPARE(NewsBodyView::_styled("[b]x[/b] [url=https://a.org]l[/url]"),
             QStringLiteral("[color=#e8ecf7][b]x[/b][/color] [color=#8cc4f5][url=https://a.org]l[/url][/color]"));
    NewsBodyView view;
    view.show_html("<p><a href='https://example.org/notes'>notes</a></p>");
    auto* rich = qobject_cast<RichText*>(view.blocks().value(0));
    QVERIFY(rich);
    QCOMPARE(rich->links(), QStringList{"https://example.org/notes"});
    QVERIFY(rich->text().contains("[color=#8cc4f5][url=https://example.org/notes]notes[/url][/color]"));

    // What looks like markup in the text is shown as written.
    view.show_html("<p>[b]x[/b] &lt;i&gt;y [url=https://e.org]z[/url]</p>");
    rich = qobject_cast<RichText*>(view.blocks().value(0));
    // The entities are decoded once and the result isn't read as markup again: &lt;i&gt; becomes
    // the visible text <i>, not italics.
    QCOMPARE(rich->plain_text(), QStringLiteral("[b]x[/b] <i>y [url=https://e.org]z[/url]"));
    QVERIFY(rich->links().isEmpty());
  }

  void only_https_links_are_handed_on() {
    NewsBodyView view;
    view.show_html("<p>a</p>");
    auto* rich = qobject_cast<RichText*>(view.blocks().value(0));
    QSignalSpy clicked(&view, &NewsBodyView::link_clicked);
    emit rich->meta_clicked("javascript:alert(1)");
    emit rich->meta_clicked("http://example.org");
    emit rich->meta_clicked("https://");
    QCOMPARE(clicked.count(), 0);
    emit rich->meta_clicked("https://example.org/a");
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked[0].at(0).toString(), QStringLiteral("https://example.org/a"));
  }

  void a_real_click_on_a_link() {
    Viewport port;
    port.set_canvas_size({500, 200});
    auto* view = new NewsBodyView();
    port.root()->add_child(view);
    view->set_rect({0, 0, 500, 200});
    view->show_html("<p><a href='https://example.org/x'>a link here</a></p>");
    auto* rich = qobject_cast<RichText*>(view->blocks().value(0));
    QVERIFY(rich);
    QSignalSpy clicked(view, &NewsBodyView::link_clicked);
    // push_pointer() takes positions in the scene, while link_at() takes them in the text's own
    // coordinates. The check below proves that a link lies under this point, so a missing signal
    // later is the fault of the click and not of the aim.
    const QPointF at = rich->mapToScene(QPointF(10, rich->size().height() / 2));
    QVERIFY(!rich->link_at(QPointF(10, rich->size().height() / 2)).isEmpty());
    port.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // On release the left button is the one that changed, and no button is held any more. That is
    // why the last two arguments differ from those of the press.
    port.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(clicked.count(), 1);
  }

  void pictures_span_the_column() {
    write_file(file("feed/news/small.png"), picture("PNG", {20, 10}));
    write_file(file("feed/news/large.jpg"), picture("JPEG", {1600, 400}));
    NewsFeed feed;
    local_feed(feed);
    NewsBodyView view;
    view.set_feed(&feed);
    view.set_size({604, 100});
    view.show_html("<img src=news/small.png alt='Small one'><p>between</p><img src=news/large.jpg>");
    const QList<PanelContainer*> frames = all<PanelContainer>(&view);
    QCOMPARE(frames.size(), 2);
    QVERIFY(frames[0]->isVisible());
    QCOMPARE(frames[0]->tooltip_text(), QStringLiteral("Small one"));
    QCOMPARE(frames[0]->h_size_flags(), int(Control::SIZE_SHRINK_BEGIN));
    QVERIFY(frames[0]->clip_contents());
    auto* small = qobject_cast<TextureRect*>(frames[0]->child_controls().value(0));
    auto* large = qobject_cast<TextureRect*>(frames[1]->child_controls().value(0));
    // The frame takes 4 of the 604 pixels, which leaves 600 for the picture. Proportions are kept:
    // 20x10 grows to 600x300, and 1600x400 shrinks to 600x150.
    QCOMPARE(small->custom_minimum_size(), QSizeF(600, 300));
    QVERIFY(small->nearest());  // grown: crisp pixels
    QCOMPARE(large->custom_minimum_size(), QSizeF(600, 150));
    QVERIFY(!large->nearest());  // shrunk: smooth
    // The column follows the view's width, also when it narrows.
    view.set_size({404, view.size().height()});
    // The picture's minimum width of 600 must not hold the view at its old width.
    QCOMPARE(view.size().width(), 404.0);
    QCOMPARE(small->custom_minimum_size(), QSizeF(400, 200));
    QCOMPARE(frames[0]->size().width(), 404.0);
  }

  void pictures_that_fail_or_have_no_feed_leave_no_gap() {
    // The file exists but can't be decoded, so this covers a picture that is found and then fails.
    write_file(file("feed/news/broken.png"), "not a picture");
    NewsFeed feed;
    local_feed(feed);
    NewsBodyView view;
    view.set_feed(&feed);
    view.set_size({400, 100});
    view.show_html("<p>a</p><img src=news/broken.png><p>b</p>");
    const qreal with_failed = view.combined_minimum_size().height();
    const QList<PanelContainer*> frames = all<PanelContainer>(&view);
    QCOMPARE(frames.size(), 1);
    QVERIFY(!frames[0]->isVisible());
    view.show_html("<p>a</p><p>b</p>");
    // Equal heights show that a hidden frame takes neither room of its own nor a second gap
    // between the paragraphs.
    QCOMPARE(view.combined_minimum_size().height(), with_failed);

    NewsBodyView bare;
    bare.show_html("<p>a</p><img src=news/broken.png><p>b</p>");
    // Without a feed no frame is built at all, so there are two blocks rather than three with one
    // hidden.
    QCOMPARE(bare.blocks().size(), 2);
  }

  void a_picture_of_an_earlier_post_never_shows() {
    HttpPeer peer;
    peer.set("/news/a.png", {200, picture("PNG"), "image/png"});
    NewsFeed feed;
    feed.cache_path = file("data/news.json");
    feed.image_cache_dir = file("data/news");
    feed.host = peer.base();
    NewsBodyView view;
    view.set_feed(&feed);
    view.set_size({400, 100});
    QSignalSpy ready(&feed, &NewsFeed::image_ready);
    view.show_html("<p>first</p><img src=news/a.png>");
    // No event loop runs between the two calls, so the first post's picture is still loading when
    // the second post replaces it.
    view.show_html("<p>second</p>");
    QTRY_COMPARE(ready.count(), 1);
    // The picture did arrive and could be decoded. Without this check the empty list below would
    // also pass after a failed load.
    QVERIFY(!ready[0].at(1).value<QImage>().isNull());
    QCoreApplication::processEvents();
    QCOMPARE(view.blocks().size(), 1);
    QVERIFY(all<TextureRect>(&view).isEmpty());
  }

  // The feed freed while two pictures of one path load (one load, one caller
  // waiting on it): both loads end with the feed, touch nothing of it, and the
  // view keeps its hidden frames and goes on working.
  void a_feed_freed_while_pictures_load_leaves_no_gap() {
    HttpPeer peer;
    // The last field makes the peer count the request and hold back the answer, so both pictures
    // are still loading when the feed is deleted.
    peer.set("/news/a.png", {200, {}, "image/png", {}, true});
    // The feed lives on the heap so that it can be deleted before the view that uses it.
    auto* feed = new NewsFeed();
    feed->cache_path = file("data/news.json");
    feed->image_cache_dir = file("data/news");
    feed->host = peer.base();
    NewsBodyView view;
    view.set_feed(feed);
    view.set_size({400, 100});
    view.show_html("<p>a</p><img src=news/a.png><p>b</p><img src=news/a.png>");
    QTRY_COMPARE(peer.hits("/news/a.png"), 1);
    const qreal height = view.combined_minimum_size().height();
    const QList<PanelContainer*> frames = all<PanelContainer>(&view);
    QCOMPARE(frames.size(), 2);

    delete feed;
    // The view's pointer to the feed clears itself, so the view can tell that the feed is gone.
    QCOMPARE(view.feed(), nullptr);
    QCoreApplication::processEvents();
    for (PanelContainer* frame : frames) QVERIFY(!frame->isVisible());
    QCOMPARE(view.combined_minimum_size().height(), height);
    view.show_html("<p>after</p><img src=news/a.png>");
    // With no feed left, the new article skips its picture, and the peer sees no second request.
    QCOMPARE(view.blocks().size(), 1);
    QCOMPARE(peer.hits("/news/a.png"), 1);
  }

  void blocks_of_unknown_type_are_skipped() {
    NewsBodyView view;
    // Three entries are dropped without disturbing the rest: an unknown type, a map without a
    // type, and a value that isn't a map.
    view.show_blocks({QVariantMap{{"type", "script"}, {"bbcode", "x"}}, QVariantMap{{"bbcode", "y"}}, QVariant(5),
                      QVariantMap{{"type", "p"}, {"bbcode", "ok"}}});
    QCOMPARE(view.blocks().size(), 1);
  }

  // The look of a whole article, for a person to judge.
  void gallery() {
    const QString art = test_support::source_dir() + "/tools/server/feed";
    NewsFeed feed;
    feed.cache_path = file("data/news.json");
    feed.image_cache_dir = QString();
    feed.source = art + "/news.json";
    // A missing picture is reported here with its folder, instead of showing up later as a hidden
    // frame.
    QVERIFY2(QFile::exists(art + "/news/2026/harbour.png"), qPrintable(art));

    Viewport port;
    port.set_canvas_size({760, 1200});
    auto* bg = new ColorRect(UiTokens::BG_PAGE);
    port.root()->add_child(bg);
    bg->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    auto* view = new NewsBodyView();
    view->setObjectName("Body");
    view->set_feed(&feed);
    port.root()->add_child(view);
    // A width of 680 at x = 40 leaves 40 pixels free on both sides of the 760 wide canvas.
    view->set_rect({40, 32, 680, 100});
    view->show_html(
        "<p>The <b>Harbour Update</b> brings a new lane, a calmer start and <i>many</i> small fixes. "
        "Read the <a href='https://example.org/notes'>full notes</a> or the <a href='javascript:x'>old "
        "ones</a>.</p>"
        "<img src='news/2026/harbour.png' alt='The new harbour lane'>"
        "<h3>Added</h3><ul><li>A <b>harbour</b> lane with its own towers.</li>"
        "<li>Three new cards:<ul><li>Tide Caller</li><li>Dock Warden</li></ul>and one secret.</li></ul>"
        "<h3>Changed</h3><ol><li>Archers cost <b>one</b> less.</li><li>Turns last 60 seconds.</li>"
        "<li>Reveal animations are faster<ol><li>on desktop</li><li>on phones</li></ol></li></ol>"
        "<h3>Fixed</h3><p>Text like [b]this[/b] and &lt;script&gt; stays text.</p>"
        "<h3>Known issues</h3><p>None so far.<br>Tell us in the suggestion form.</p>");
    view->set_size({680, view->combined_minimum_size().height()});
    QCoreApplication::processEvents();
    QVERIFY(all<PanelContainer>(view).value(0) && all<PanelContainer>(view)[0]->isVisible());
    // The 64 is the top margin of 32 and the same again below. The background is anchored to the
    // whole canvas, so it grows along.
    port.set_canvas_size({760, int(view->size().height()) + 64});
    const QString out = test_support::binary_dir() + "/gallery/news-body.png";
    QVERIFY(port.grab_png(out));
    const QImage shot(out);
    QVERIFY(!shot.isNull());
  }
};

// QTEST_MAIN sets up a GUI application, which the fonts and the drawing here need.
QTEST_MAIN(TestNewsBodyView)
#include "test_news_body_view.moc"
