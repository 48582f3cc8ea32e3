/*
 * Checks how text controls wrap, cut, size, mask and mark up their text, by setting properties and
 * reading back what is shown. QtTest runs a slot with a "_data" partner once per row of that
 * partner's table, and QFETCH finds the columns by name, so names and types must agree on both
 * sides. One table of control kinds serves both font tests, with the kind deciding which class is
 * built. Only the link test shows a window, because it sends real mouse clicks through a Viewport.
 */
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/ProgressBar.h"
#include "engine/RichText.h"
#include "engine/TextEdit.h"
#include "engine/Theme.h"
#include "engine/Viewport.h"

class TestText : public QObject {
  Q_OBJECT
private slots:
  // A count of -1 in "lines" means the exact number is left open, while -1 in "max_lines" is
  // handed to the label as it stands. The last shown line must end with "last_ends_with", which
  // tells a complete text ("twelve") from a cut one ("…").
  void label_lines_follow_wrap_limit_and_overrun_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("autowrap");
    QTest::addColumn<int>("max_lines");
    QTest::addColumn<bool>("ellipsis");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("last_ends_with");
    const int WORD = Label::AUTOWRAP_WORD, OFF = Label::AUTOWRAP_OFF;
    const QString long_text = "one two three four five six seven eight nine ten eleven twelve";
    QTest::newRow("no wrap keeps one line") << long_text << OFF << -1 << false << 80.0 << 1 << "twelve";
    QTest::newRow("line breaks are kept") << "a\nb\nc" << OFF << -1 << false << 80.0 << 3 << "c";
    // The number of lines at width 80 depends on the metrics of the font in use, so this row asks
    // just for more than two.
    QTest::newRow("word wrap fits the width") << long_text << WORD << -1 << false << 80.0 << -1 << "twelve";
    QTest::newRow("line limit with ellipsis") << long_text << WORD << 2 << true << 80.0 << 2 << "…";
    QTest::newRow("single line cut with ellipsis") << long_text << OFF << -1 << true << 80.0 << 1 << "…";
    QTest::newRow("fits: no ellipsis") << "short" << OFF << -1 << true << 400.0 << 1 << "short";
  }

  void label_lines_follow_wrap_limit_and_overrun() {
    QFETCH(QString, text);
    QFETCH(int, autowrap);
    QFETCH(int, max_lines);
    QFETCH(bool, ellipsis);
    QFETCH(qreal, width);
    QFETCH(int, lines);
    QFETCH(QString, last_ends_with);
    Label label(text);
    label.set_font_size(14);
    label.set_autowrap(Label::Autowrap(autowrap));
    label.set_max_lines_visible(max_lines);
    if (ellipsis) label.set_text_overrun(Label::OVERRUN_ELLIPSIS);
    // The height stays 10 in every row, even those expecting two or three lines, so the line count
    // must come from wrapping, line breaks and the limit, not from the height.
    label.set_size({width, 10});
    const QStringList shown = label.visible_lines();
    if (lines > 0)
      QCOMPARE(shown.size(), lines);
    else
      QVERIFY(shown.size() > 2);
    QVERIFY2(shown.last().endsWith(last_ends_with), qPrintable(shown.join('|')));
    // Rows with neither wrapping nor ellipsis are skipped because their text may run past the
    // width: the first row keeps twelve words on one line at width 80. The extra 0.5 absorbs
    // fractional glyph advances.
    if (autowrap != Label::AUTOWRAP_OFF || ellipsis) {
      const QFontMetricsF fm(label.text_font());
      for (const QString& line : shown) QVERIFY2(fm.horizontalAdvance(line) <= width + 0.5, qPrintable(line));
    }
    // A wrapped label is as high as its shown lines.
    if (autowrap != Label::AUTOWRAP_OFF)
      QCOMPARE(label.combined_minimum_size().height(), shown.size() * label.line_height());
  }

  // Without wrapping or clipping the minimum width equals the measured text, so a layout cannot
  // cut it. Once clipping is allowed, that demand drops to zero.
  void unwrapped_label_needs_its_text_width_unless_it_may_cut() {
    Label label("Some text");
    const qreal w = label.text_size().width();
    QCOMPARE(label.combined_minimum_size().width(), w);
    label.set_clip_text(true);
    QCOMPARE(label.combined_minimum_size().width(), 0.0);
  }

  // Every text control keeps one font the same way: it shows the theme's size
  // and follows it until given a size of its own (by hand or in a font), and
  // a face given without a size keeps the size shown.
  void text_controls_share_one_rule_for_their_font_data() { text_controls_take_a_font_size_by_property_name_data(); }
  // The steps build on each other: theme size, changed theme, face without a size, size by hand,
  // theme changed back, face swapped, font with a size. Moving one changes what the later
  // comparisons prove.
  void text_controls_share_one_rule_for_their_font() {
    QFETCH(QString, kind);
    const int theme = Theme::default_font_size();
    std::unique_ptr<TextControl> c;
    if (kind == "Label") c.reset(new Label("Text"));
    if (kind == "Button") c.reset(new Button("Text"));
    if (kind == "LineEdit") c.reset(new LineEdit());
    if (kind == "TextEdit") c.reset(new TextEdit());
    if (kind == "RichText") c.reset(new RichText());
    if (kind == "ProgressBar") c.reset(new ProgressBar());
    QCOMPARE(c->font_size(), theme);
    QVERIFY(!c->has_own_font_size());

    // The default size is shared by all controls, so it is put back further down, before the next
    // row reads it as its starting value.
    Theme::set_default_font_size(theme + 4);
    c->follow_theme_font_size();
    QCOMPARE(c->font_size(), theme + 4);

    // Built from a family name alone, this font requests no size, so the control must stay at
    // theme + 4. QFont::family() returns the requested name, so the comparison holds even where
    // the face is not installed.
    QFont face(QStringLiteral("DejaVu Serif"));
    face.setBold(true);
    c->set_text_font(face);
    QCOMPARE(c->text_font().family(), face.family());
    QVERIFY(c->text_font().bold());
    QCOMPARE(c->font_size(), theme + 4);
    QVERIFY(!c->has_own_font_size());

    c->set_font_size(30);
    QVERIFY(c->has_own_font_size());
    // Restores the shared default and also proves that an own size wins: following the theme now
    // must leave 30 alone.
    Theme::set_default_font_size(theme);
    c->follow_theme_font_size();
    QCOMPARE(c->font_size(), 30);
    // A face swapped later keeps the size set by hand.
    c->set_text_font(QFont(QStringLiteral("DejaVu Sans")));
    QCOMPARE(c->font_size(), 30);

    QFont sized(QStringLiteral("DejaVu Sans"));
    // A size carried by a font counts as an own size too and replaces the one set by hand, so 30
    // becomes 12.
    sized.setPixelSize(12);
    c->set_text_font(sized);
    QCOMPARE(c->font_size(), 12);
    c->set_font_size(0);  // ignored
    QCOMPARE(c->font_size(), 12);
  }

  void text_controls_take_a_font_size_by_property_name_data() {
    QTest::addColumn<QString>("kind");
    // Each kind is both row name and value, and must match a string compared in the two tests; an
    // unmatched kind would leave their pointer null.
    for (const char* k : {"Label", "Button", "LineEdit", "TextEdit", "RichText", "ProgressBar"}) QTest::newRow(k) << k;
  }

  void text_controls_take_a_font_size_by_property_name() {
    QFETCH(QString, kind);
    // Held as a plain Control, so the size can be reached here just through the property system,
    // by its name.
    std::unique_ptr<Control> c;
    if (kind == "Label") c.reset(new Label("Text"));
    if (kind == "Button") c.reset(new Button("Text"));
    if (kind == "LineEdit") c.reset(new LineEdit());
    if (kind == "TextEdit") c.reset(new TextEdit());
    if (kind == "RichText") {
      auto* r = new RichText();
      // The final check needs a minimum height that grows with the font, so the control is told to
      // fit its content and given some.
      r->set_fit_content(true);
      r->set_text("Text");
      c.reset(r);
    }
    if (kind == "ProgressBar") {
      auto* p = new ProgressBar();
      p->set_show_percentage(true);
      c.reset(p);
    }
    // The width is fixed before the first measurement, so the two heights differ by font size
    // alone.
    c->set_size({300, 10});
    const qreal before = c->combined_minimum_size().height();
    // The text-size walk sets sizes by name, whatever the control's class.
    QVERIFY(c->setProperty("font_size", 40));
    QCOMPARE(c->property("font_size").toInt(), 40);
    QVERIFY2(c->combined_minimum_size().height() > before, qPrintable(QString::number(before)));
  }

  void a_secret_field_masks_with_bullets_through_restyles() {
    LineEdit edit;
    edit.set_secret(true);
    edit.set_text(QStringLiteral("hunter22"));
    QLineEdit* editor = edit.editor();
    // displayText() returns what the field paints, whereas text() would return the real
    // characters. "hunter22" has 8 characters, hence eight bullets.
    QCOMPARE(editor->displayText(), QString(8, QChar(0x2022)));
    // A colour change and a text-size change both write the editor's style again.
    edit.set_font_color(Qt::red);
    // QLineEdit asks its style for the mask character, so a rewritten style that dropped it could
    // swap the bullets for another sign.
    QVERIFY(edit.setProperty("font_size", 30));
    QCOMPARE(editor->displayText(), QString(8, QChar(0x2022)));
    edit.set_secret(false);
    QCOMPARE(editor->displayText(), QStringLiteral("hunter22"));
  }

  // "plain" is the text left after parsing and "html_has" lists fragments the HTML must contain.
  // An empty list leaves just the plain text to be checked.
  void rich_text_markup_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("html_has");
    QTest::newRow("bold and italic") << "a [b]bold[/b] [i]it[/i]"
                                     << "a bold it" << QStringList{"<b>bold</b>", "<i>it</i>"};
    // The brackets produced here must not be parsed again, or "[b]" would vanish as a bold tag.
    QTest::newRow("literal brackets") << "[lb]b[rb] x"
                                      << "[b] x" << QStringList{};
    QTest::newRow("unknown tag shown as written") << "[wave]hi[/wave]"
                                                  << "[wave]hi[/wave]" << QStringList{};
    QTest::newRow("html is escaped") << "<b>&"
                                     << "<b>&" << QStringList{"&lt;b&gt;&amp;"};
    QTest::newRow("unclosed tags close at the end") << "[b]open"
                                                    << "open" << QStringList{"<b>open</b>"};
    // Qt's rich text gives anchors the palette's link colour, so the surrounding colour has to be
    // repeated on the anchor itself.
    QTest::newRow("link takes the colour around it")
        << "[color=#8cc4f5][url=https://a.example]go[/url][/color]"
        << "go" << QStringList{"<a href=\"https://a.example\" style=\"color:#8cc4f5\">go</a>"};
  }

  void rich_text_markup() {
    QFETCH(QString, markup);
    QFETCH(QString, plain);
    QFETCH(QStringList, html_has);
    RichText rt;
    rt.set_text(markup);
    QCOMPARE(rt.plain_text(), plain);
    // to_html() is static and gets the raw markup, so this checks the conversion apart from the
    // control's own state.
    const QString html = RichText::to_html(markup);
    for (const QString& part : html_has) QVERIFY2(html.contains(part), qPrintable(html));
  }

  void clicking_a_link_emits_its_address() {
    Viewport view;
    view.resize(400, 100);
    view.show();
    // The window must be exposed before the clicks, as mouse positions mean little until it is
    // laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* rt = new RichText(view.root());
    rt->set_rect({0, 0, 400, 100});
    rt->set_text("[url=https://a.example]link[/url] and plain words");
    QSignalSpy spy(rt, &RichText::meta_clicked);
    // The miss comes first: x = 300 lies inside the 400 wide control but off the link, so a
    // control that reported any click would already fail here.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(300, 8));
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QString("https://a.example"));
    QCOMPARE(rt->links(), QStringList{"https://a.example"});
  }
};

QTEST_MAIN(TestText)
#include "test_text.moc"
