// The article body parser: blocks, inline markup, lists, images, references,
// and the guarantee that nothing a body holds turns into markup or a link
// other than an https:// one.
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include "engine/RichText.h"
#include "news/NewsBody.h"
#include "news/NewsBodyView.h"

namespace {

// Leaving text out means that markup and plain text are the same. The test is for null and not for
// empty, so a row could still ask for an empty text.
QVariantMap p(const QString& bbcode, const QString& text = {}) {
  return {{"type", "p"}, {"bbcode", bbcode}, {"text", text.isNull() ? bbcode : text}};
}
QVariantMap h(const QString& text) { return {{"type", "h"}, {"bbcode", text}, {"text", text}}; }
// Depth counts from 1. The number is 0 for bullets and for continuations, where cont marks more
// content of an item that has already been started.
QVariantMap li(const QString& bbcode, int depth, int number, bool cont, const QString& text = {}) {
  return {{"type", "li"},   {"bbcode", bbcode}, {"text", text.isNull() ? bbcode : text},
          {"depth", depth}, {"number", number}, {"cont", cont}};
}
QVariantMap img(const QString& src, const QString& alt = {}) { return {{"type", "img"}, {"src", src}, {"alt", alt}}; }

// Blocks are compared as compact JSON. A variant map keeps its keys sorted, so equal blocks give
// equal strings, and a failure shows readable text.
QString json(const QVariantList& blocks) {
  return QString::fromUtf8(QJsonDocument::fromVariant(blocks).toJson(QJsonDocument::Compact));
}

}  // namespace

// One table of bodies serves two tests: blocks compares the parser's exact output, and
// rendered_markup_stays_ours checks the same bodies after they have become HTML.
class TestNewsBody : public QObject {
  Q_OBJECT
private slots:
  void blocks_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QVariantList>("expected");

    QTest::newRow("bold middle word") << "<p>one <b>two</b> three</p>"
                                      << QVariantList{p("one [b]two[/b] three", "one two three")};
    QTest::newRow("plain text collapses white space") << " hello \n\t world  " << QVariantList{p("hello world")};
    QTest::newRow("unordered list, names in capitals")
        << "<UL><LI>a</LI><li>b</li></UL>" << QVariantList{li("a", 1, 0, false), li("b", 1, 0, false)};
    // The inner list counts from 1 again. The text after it returns to depth 1 as a continuation
    // without a number, because its item already showed the 2.
    QTest::newRow("nested ordered lists with a continuation")
        << "<ol><li>first</li><li>second<ol><li>inner</li></ol>more</li></ol>"
        << QVariantList{li("first", 1, 1, false), li("second", 1, 2, false), li("inner", 2, 1, false),
                        li("more", 1, 0, true)};
    QTest::newRow("text between items and after the list")
        << "<ul><li>a</li>between<li>b</li></ul>after"
        << QVariantList{li("a", 1, 0, false), p("between"), li("b", 1, 0, false), p("after")};
    // An image is a block of its own, so the bold is closed before it and opened again after it.
    // Every block must carry balanced markup by itself. The entity in the alt text is decoded too.
    QTest::newRow("image splits a paragraph, bold kept")
        << "<p><b>before <img src='news/a.png' alt=\"A &amp; B\"> after</b></p>"
        << QVariantList{p("[b]before[/b]", "before"), img("news/a.png", "A & B"), p("[b]after[/b]", "after")};
    QTest::newRow("image inside an item makes the rest a continuation")
        << "<ol><li>see <img src=news/x.png> this</li></ol>"
        << QVariantList{li("see", 1, 1, false), img("news/x.png"), li("this", 1, 0, true)};
    QTest::newRow("less-than before a space or a digit is text")
        << "<p>a < b <3 c</p>" << QVariantList{p("a < b <3 c")};
    // A decoded ampersand is not read again, so the first case stays an entity in the text. Zero,
    // a surrogate and a number past the last code point become the replacement character. Unknown
    // names, capitals, a missing semicolon, a minus sign and missing digits are left as typed. The
    // no-break space is not collapsed.
    QTest::newRow("entities decoded once")
        << "<p>&amp;lt; &#x41;&#65; &#0; &#xD800; &#x110000; &foo; &amp &AMP; &#-5; &#x; &nbsp;x</p>"
        << QVariantList{p(QString::fromUtf8("&lt; AA \uFFFD \uFFFD \uFFFD &foo; &amp &AMP; &#-5; &#x; \u00A0x"))};
    // A raw line feed would be collapsed to a space; one written as an entity is content and
    // stays.
    QTest::newRow("encoded line feed survives") << "<p>a&#10;b</p>" << QVariantList{p("a\nb")};
    // Only the opening bracket is escaped, which is enough to stop a tag from forming. The plain
    // text keeps the brackets as they were written.
    QTest::newRow("literal bracket tags are escaped")
        << "<p>[b]not bold[/b] [url=https://x.org]x[/url]</p>"
        << QVariantList{p("[lb]b]not bold[lb]/b] [lb]url=https://x.org]x[lb]/url]",
                          "[b]not bold[/b] [url=https://x.org]x[/url]")};
    QTest::newRow("script in any case dropped with its content")
        << "<p>keep</p><ScRiPt>alert('[b]x')</sCrIpT >after" << QVariantList{p("keep"), p("after")};
    QTest::newRow("comments, declarations and instructions vanish")
        << "<!DOCTYPE html><!-- <p>hidden</p> --><?xml version='1.0'?><p>shown</p>" << QVariantList{p("shown")};
    // Closing the bold first closes the italics inside it and then reopens them, so the result
    // nests properly and the words keep their styles.
    QTest::newRow("crossed bold and italics renested")
        << "<p><b>one <i>two</b> three</i> four</p>"
        << QVariantList{p("[b]one [i]two[/i][/b][i] three[/i] four", "one two three four")};
    // A paragraph starts with no inherited style, and the bold that held nothing leaves no block
    // behind.
    QTest::newRow("bold before a paragraph stops at it") << "<b><p>plain</p>" << QVariantList{p("plain")};
    QTest::newRow("paragraph inside an item") << "<ul><li><p>para</p></li></ul>" << QVariantList{p("para")};
    QTest::newRow("line breaks") << "<p>one<br>two</p><p><br/>three</p>" << QVariantList{p("one\ntwo"), p("three")};
    // The address is trimmed, its inner space is encoded, and its brackets become %5B and %5D, as
    // a bare closing bracket would end the link tag early. The scheme keeps its capitals. A
    // refused address loses the link but keeps its text.
    QTest::newRow("https link encoded, other scheme unlinked")
        << "<p><a href=' HTTPS://example.org/a b[1] '>go</a> <a href=\"javascript:alert(1)\">js</a></p>"
        << QVariantList{p("[url=HTTPS://example.org/a%20b%5B1%5D]go[/url] js", "go js")};
    QTest::newRow("h3 is a heading, h2 a paragraph")
        << "<h3>Fixed</h3><h2>Big</h2>" << QVariantList{h("Fixed"), p("Big")};
    // The empty item gives no block but uses up the number 1, so the next one is still 2.
    QTest::newRow("empty ordered item still counted")
        << "<ol><li></li><li>two</li></ol>" << QVariantList{li("two", 1, 2, false)};
    // The open quote turns everything after it into an attribute value. The bold tag itself still
    // counts, which leaves an empty pair in the markup.
    QTest::newRow("unclosed quote swallows the rest")
        << "<p>a<b title=\"x>b</b> c</p>" << QVariantList{p("a[b][/b]", "a")};
    QTest::newRow("unclosed drop element drops the rest") << "a<style>p{}" << QVariantList{p("a")};

    // Hostile bodies: all of it must come out as inert text or not at all.
    QTest::newRow("img with onerror and an unsafe src")
        << "<p>x<img src=x onerror=alert(1)>y</p>" << QVariantList{p("xy")};
    // Three ways to fail: a scheme, a path that climbs out with two dots, and a query after the
    // file name.
    QTest::newRow("img with script address or escaping path")
        << "<img src=\"javascript:alert(1)\"><img src='news/../../etc/passwd'><img src=\"news/a.png?x\">z"
        << QVariantList{p("z")};
    QTest::newRow("javascript link in capitals") << "<a href=\"JavaScript:alert(1)\">t</a>" << QVariantList{p("t")};
    QTest::newRow("links without a host")
        << "<a href='https://'>a</a> <a href='https://?x'>b</a> <a href='//evil.org'>c</a> <a href='/x'>d</a>"
        << QVariantList{p("a b c d")};
    // Entities in an attribute are decoded before the address is cleaned: the quote becomes %22,
    // while the angle brackets stay and are dealt with when the markup is turned into HTML. The
    // onclick is ignored.
    QTest::newRow("markup hidden in an attribute")
        << "<a href=\"https://x.org/&quot;&gt;&lt;script&gt;\" onclick=\"alert(1)\">t</a>"
        << QVariantList{p("[url=https://x.org/%22><script>]t[/url]", "t")};
    QTest::newRow("tags hidden in a link address")
        << "<a href=\"https://ok.org/]evil[color=red]\">t</a>"
        << QVariantList{p("[url=https://ok.org/%5Devil%5Bcolor=red%5D]t[/url]", "t")};
    // The bracket arrives as a number and is escaped only after decoding, so it cannot open a tag
    // either. Angle brackets are plain characters at this stage.
    QTest::newRow("markup hidden in entities")
        << "<p>&lt;script&gt;alert(1)&lt;/script&gt; &#91;b]x &lt;img src=x onerror=y&gt;</p>"
        << QVariantList{p("<script>alert(1)</script> [lb]b]x <img src=x onerror=y>",
                          "<script>alert(1)</script> [b]x <img src=x onerror=y>")};
    QTest::newRow("dropped elements with markup inside")
        << "<svg><p>in</p><script>x</script></svg>out<iframe src='https://e.org'></iframe>" << QVariantList{p("out")};
  }

  void blocks() {
    QFETCH(QString, html);
    QFETCH(QVariantList, expected);
    const QVariantList got = NewsBody::blocks(html);
    QCOMPARE(json(got), json(expected));
  }

  // Whatever the body, the HTML a label finally gets has only our own tags
  // and only https:// links.
  void rendered_markup_stays_ours_data() { blocks_data(); }
  // Runs each block through the view's styling and then to HTML, and takes the result apart with
  // patterns. Tags, attributes and link addresses must be on a short list, and what is left over
  // must hold no angle bracket.
  void rendered_markup_stays_ours() {
    QFETCH(QString, html);
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*([A-Za-z0-9]+)([^>]*)>"));
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    static const QRegularExpression attr(QStringLiteral("\\s*([A-Za-z-]+)=\"[^\"]*\""));
    const QStringList allowed = {"span", "a", "br", "b", "i"};
    for (const QVariant& b : NewsBody::blocks(html)) {
      const QString bbcode = b.toMap().value("bbcode").toString();
      // Image blocks carry no markup, so there is nothing to render.
      if (bbcode.isEmpty()) continue;
      const QString out = RichText::to_html(NewsBodyView::_styled(bbcode), "Bold", "Italic");
      QString rest = out;
      for (auto it = tag.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QVERIFY2(allowed.contains(m.captured(2).toLower()), qPrintable(out));
        // Attributes are ours alone: a style or a link address, nothing else.
        QString attrs = m.captured(3);
        for (auto a = attr.globalMatch(m.captured(3)); a.hasNext();) {
          const QRegularExpressionMatch am = a.next();
          QVERIFY2(am.captured(1) == "style" || am.captured(1) == "href", qPrintable(out));
          // Known attributes are cut out one by one. Anything that remains was not in the name and
          // quoted value form and fails below, apart from the slash of a self-closed tag.
          attrs.replace(am.captured(0), QString());
        }
        QVERIFY2(attrs.trimmed().isEmpty() || attrs.trimmed() == "/", qPrintable(out));
        for (auto h = href.globalMatch(m.captured(3)); h.hasNext();)
          QVERIFY2(h.next().captured(1).startsWith("https://", Qt::CaseInsensitive), qPrintable(out));
        // This removes all copies of the same tag at once. The loop is not disturbed, as it walks
        // over out and changes only rest.
        rest.replace(m.captured(0), QString());
      }
      // Outside our own tags no angle bracket is left: the text is escaped.
      QVERIFY2(!rest.contains('<') && !rest.contains('>'), qPrintable(out));
    }
  }

  void decode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("none") << "plain"
                          << "plain";
    QTest::newRow("named") << "&lt;&gt;&quot;&apos;&amp;"
                           << "<>\"'&";
    // A capital X and a plus sign before the digits are accepted, while the table above leaves a
    // minus sign undecoded.
    QTest::newRow("hex and decimal") << "&#x41;&#X42;&#67;&#+68;"
                                     << "ABCD";
    // One code point beyond the 16-bit range takes two units in a QString, so it must come out as
    // a surrogate pair.
    QTest::newRow("astral") << "&#x1F600;" << QString::fromUcs4(U"\U0001F600", 1);
    // 1114112 is 0x110000, one past the last Unicode code point.
    QTest::newRow("zero, surrogate, too large") << "&#0;&#xDFFF;&#1114112;" << QString::fromUtf8("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("name too long") << "&abcdefghijkl;"
                                   << "&abcdefghijkl;";
    QTest::newRow("no semicolon") << "&amp x"
                                  << "&amp x";
    QTest::newRow("capital name") << "&Lt;"
                                  << "&Lt;";
    QTest::newRow("double encoded") << "&amp;amp;"
                                    << "&amp;";
  }
  void decode() {
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(NewsBody::decode(text), decoded);
  }

  // A good address needs the https scheme, in any case, and a host that is not empty. A slash, a
  // question mark or a hash straight after the two slashes means there is none.
  void is_https_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "https://example.org/x" << true;
    QTest::newRow("capitals") << "HtTpS://example.org" << true;
    QTest::newRow("http") << "http://example.org" << false;
    QTest::newRow("no host") << "https:///x" << false;
    QTest::newRow("empty host") << "https://" << false;
    QTest::newRow("query host") << "https://?a" << false;
    QTest::newRow("fragment host") << "https://#a" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("relative") << "/news" << false;
  }
  void is_https() {
    QFETCH(QString, url);
    QFETCH(bool, ok);
    QCOMPARE(NewsBody::is_https(url), ok);
  }

  // A body made of what the parser must search ahead for stays a single pass.
  void hostile_repetition_stays_linear() {
    // If each ampersand searched the rest of the body for its semicolon, 200000 of them would cost
    // about 20 billion steps. No time is measured, so a parser that lost this property would show
    // up as a test that hardly ends.
    const QString amps(200000, QLatin1Char('&'));
    QCOMPARE(NewsBody::blocks(amps).size(), 1);
    // The same idea for open tags: 50000 nested bolds around one letter must still give a single
    // block.
    const QString opens = QStringLiteral("<b>").repeated(50000) + QStringLiteral("x");
    const QVariantList b = NewsBody::blocks(opens);
    QCOMPARE(b.size(), 1);
    QCOMPARE(b[0].toMap().value("text").toString(), QStringLiteral("x"));
  }

  // Crossed tags reopen everything above them, and a link stays open across
  // images: either way a small body could ask for a huge markup. The output
  // stays within a fixed multiple of the body.
  void hostile_nesting_keeps_the_output_bounded_data() {
    QTest::addColumn<QString>("html");
    // Each closing italic would shut and reopen all 40 bolds, about 280 characters of markup for 8
    // of input, repeated 20000 times.
    QTest::newRow("crossed tags") << QStringLiteral("<p><i>") + QStringLiteral("<b>").repeated(40) +
                                         QStringLiteral("x</i><i>").repeated(20000);
    // The link would be written again after each image: 100000 characters of address times 5000
    // pieces is 500 million, from a body of about 205000.
    QTest::newRow("long link across images") << QStringLiteral("<a href=\"https://e.org/") +
                                                    QString(100000, QLatin1Char('a')) + QStringLiteral("\">") +
                                                    QStringLiteral("x<img src=news/a.png>").repeated(5000);
  }
  void hostile_nesting_keeps_the_output_bounded() {
    QFETCH(QString, html);
    const QVariantList out = NewsBody::blocks(html);
    // Without this, a parser that gave nothing back would pass the limit below.
    QVERIFY(!out.isEmpty());
    qsizetype total = 0;
    for (const QVariant& b : out)
      total += b.toMap().value("bbcode").toString().size() + b.toMap().value("text").toString().size();
    // The limit grows with the length of the body, and the fixed allowance leaves room for short
    // bodies, whose markup can outweigh their text. Markup and plain text are counted together.
    QVERIFY2(total <= NewsBody::OUTPUT_PER_CHAR * html.size() + NewsBody::OUTPUT_ALLOWANCE,
             qPrintable(QString::number(total)));
  }
};

// Parser and HTML conversion work on strings alone, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestNewsBody)
#include "test_news_body.moc"
