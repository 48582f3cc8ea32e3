// The news post and article block views and the credits page's views: each key is read once, with its
// default and type rule. A missing key, a value of the wrong type and a null
// read as the default, a whole-valued real counts as the whole number it is,
// and something that is not a record reads as an empty view.
#include <QtTest>

#include <functional>

#include "core/Rec.h"
#include "news/ComponentNoticeView.h"
#include "news/CreditsRowView.h"
#include "news/CreditsSectionView.h"
#include "news/LicenceNoticesView.h"
#include "news/NewsBlockView.h"
#include "news/NewsPostView.h"
#include "news/NoticePartView.h"
#include "support/ViewTable.h"

namespace {

// Expected numbers are built as qlonglong, and the numeric readers below cast to the same type, so
// both sides of a comparison hold the same kind of QVariant.
QVariant whole(qint64 v) { return QVariant(qlonglong(v)); }
QVariant text(const char* v) { return QVariant(QString::fromUtf8(v)); }
// Holds the list as a QStringList even when it is empty: texts({}) is a list with no entries, not
// an invalid QVariant.
QVariant texts(const QStringList& v) { return QVariant(v); }
// Reduces a list to its length, so a row that uses it proves how many entries came through but not
// what they hold.
template <class T>
QVariant count(const QList<T>& list) {
  return QVariant(qlonglong(list.size()));
}
// QVariantMap is no QList, so the template above can't take it. This overload lets a keyed record
// be counted in the same way, one per distinct key.
QVariant count(const QVariantMap& map) { return QVariant(qlonglong(map.size())); }

using ViewTable::check;
using ViewTable::columns;
using ViewTable::Readers;
using ViewTable::row;

}  // namespace

// The slots come in pairs tied together by name: QtTest calls x_data() to fill the table, then
// runs x() once for each row. Renaming one half without the other leaves the test without its
// rows. In the view tables a row gives its title, the JSON text, the name of a reader and the
// expected value.
class TestNewsViews : public QObject {
  Q_OBJECT
private slots:
  // The third value of each row has to be spelled exactly like one of the names in the table in
  // post(), since that name is what links the row to a getter.
  void post_data() {
    columns();
    row("id", R"({"id": "v1-2"})", "id", text("v1-2"));
    row("id missing", "{}", "id", text(""));
    // A number is not turned into text: 12 reads as the empty default, not as "12".
    row("id as a number", R"({"id": 12})", "id", text(""));
    row("id null", R"({"id": null})", "id", text(""));
    row("kind", R"({"kind": "news"})", "kind", text("news"));
    row("kind as a list", R"({"kind": ["update"]})", "kind", text(""));
    // is_update has no key of its own. It is worked out from "kind": "update" gives true, while
    // "news", a missing kind and null all give false.
    row("an update", R"({"kind": "update"})", "is_update", true);
    row("a news post is no update", R"({"kind": "news"})", "is_update", false);
    row("no kind is no update", "{}", "is_update", false);
    row("kind null is no update", R"({"kind": null})", "is_update", false);
    row("version", R"({"version": "1.4"})", "version", text("1.4"));
    // The whole-number rule for reals applies to number fields only. In a text field 2.0 is simply
    // the wrong type, so the version is empty rather than "2".
    row("version as a whole real", R"({"version": 2.0})", "version", text(""));
    row("version null", R"({"version": null})", "version", text(""));
    row("date", R"({"date": "2026-01-20"})", "date", text("2026-01-20"));
    row("date as a number", R"({"date": 20260120})", "date", text(""));
    row("title", R"({"title": "Patch notes"})", "title", text("Patch notes"));
    row("title as a record", R"({"title": {"en": "x"}})", "title", text(""));
    row("title missing", "{}", "title", text(""));
    row("image", R"({"image": "news/a.png"})", "image", text("news/a.png"));
    row("image as truth", R"({"image": true})", "image", text(""));
    row("body", R"({"body": "<p>Hi</p>"})", "body", text("<p>Hi</p>"));
    row("body null", R"({"body": null})", "body", text(""));
  }
  // Each getter is wrapped in a lambda that returns a QVariant, so text and truth values can sit
  // in one table. A new getter needs an entry here as well as rows in post_data().
  void post() {
    check<NewsPostView>({
        {"id", [](const NewsPostView& v) { return QVariant(v.id()); }},
        {"kind", [](const NewsPostView& v) { return QVariant(v.kind()); }},
        {"is_update", [](const NewsPostView& v) { return QVariant(v.is_update()); }},
        {"version", [](const NewsPostView& v) { return QVariant(v.version()); }},
        {"date", [](const NewsPostView& v) { return QVariant(v.date()); }},
        {"title", [](const NewsPostView& v) { return QVariant(v.title()); }},
        {"image", [](const NewsPostView& v) { return QVariant(v.image()); }},
        {"body", [](const NewsPostView& v) { return QVariant(v.body()); }},
    });
  }

  void block_data() {
    columns();
    row("type", R"({"type": "li"})", "type", text("li"));
    row("type missing", "{}", "type", text(""));
    row("type as a number", R"({"type": 1})", "type", text(""));
    row("type null", R"({"type": null})", "type", text(""));
    row("bbcode", R"({"bbcode": "[b]Hi[/b]"})", "bbcode", text("[b]Hi[/b]"));
    row("bbcode as a list", R"({"bbcode": ["x"]})", "bbcode", text(""));
    // The key and the getter differ in name here: the JSON key is "text", while the reader is
    // plain_text.
    row("text", R"({"text": "Hi"})", "plain_text", text("Hi"));
    row("text null", R"({"text": null})", "plain_text", text(""));
    row("depth", R"({"depth": 3})", "depth", whole(3));
    row("depth as a whole real", R"({"depth": 2.0})", "depth", whole(2));
    // Depth counts from 1, so its default is 1 where the default of "number" is 0. Anything that
    // is no usable depth ends up at 1 too.
    row("depth missing is the outer list", "{}", "depth", whole(1));
    row("depth as text", R"({"depth": "2"})", "depth", whole(1));
    row("depth null", R"({"depth": null})", "depth", whole(1));
    // The right type is not enough, the value has to be in range as well: -4 is a whole number but
    // reads as 1.
    row("depth below one", R"({"depth": -4})", "depth", whole(1));
    // A fraction is neither cut nor rounded: 2.5 gives the default 1, not 2 or 3. Only a real such
    // as 2.0 passes as a whole number.
    row("depth as a fraction", R"({"depth": 2.5})", "depth", whole(1));
    row("number", R"({"number": 4})", "number", whole(4));
    row("number as a whole real", R"({"number": 4.0})", "number", whole(4));
    row("number missing", "{}", "number", whole(0));
    row("number as text", R"({"number": "4"})", "number", whole(0));
    row("number null", R"({"number": null})", "number", whole(0));
    row("cont", R"({"cont": true})", "cont", true);
    row("cont missing", "{}", "cont", false);
    // Truth values are strict: a 1 does not stand for true, so it reads as the default false.
    row("cont as a number", R"({"cont": 1})", "cont", false);
    row("cont null", R"({"cont": null})", "cont", false);
    row("src", R"({"src": "news/b.webp"})", "src", text("news/b.webp"));
    row("src as a number", R"({"src": 5})", "src", text(""));
    row("alt", R"({"alt": "A map"})", "alt", text("A map"));
    row("alt null", R"({"alt": null})", "alt", text(""));
  }
  void block() {
    check<NewsBlockView>({
        {"type", [](const NewsBlockView& v) { return QVariant(v.type()); }},
        {"bbcode", [](const NewsBlockView& v) { return QVariant(v.bbcode()); }},
        {"plain_text", [](const NewsBlockView& v) { return QVariant(v.plain_text()); }},
        {"depth", [](const NewsBlockView& v) { return QVariant(qlonglong(v.depth())); }},
        {"number", [](const NewsBlockView& v) { return QVariant(qlonglong(v.number())); }},
        {"cont", [](const NewsBlockView& v) { return QVariant(v.cont()); }},
        {"src", [](const NewsBlockView& v) { return QVariant(v.src()); }},
        {"alt", [](const NewsBlockView& v) { return QVariant(v.alt()); }},
    });
  }

  void credits_section_data() {
    columns();
    row("key", R"({"key": "team"})", "key", text("team"));
    row("key as a number", R"({"key": 3})", "key", text(""));
    row("key null", R"({"key": null})", "key", text(""));
    row("title", R"({"title": "Made by"})", "title", text("Made by"));
    row("title missing", "{}", "title", text(""));
    // rail_words prefers "nav" and falls back on "title". With title "Made by" and nav "Team" it
    // gives "Team"; with nav missing, null or the number 1 it gives "Made by".
    row("the rail says the nav name", R"({"title": "Made by", "nav": "Team"})", "rail_words", text("Team"));
    row("the rail falls back on the title", R"({"title": "Made by"})", "rail_words", text("Made by"));
    row("a nav of the wrong type is no nav", R"({"title": "Made by", "nav": 1})", "rail_words", text("Made by"));
    row("a null nav is no nav", R"({"title": "Made by", "nav": null})", "rail_words", text("Made by"));
    row("note", R"({"note": "Thanks"})", "note", text("Thanks"));
    row("note as a list", R"({"note": ["x"]})", "note", text(""));
    // Entries are not filtered by type: the record, the 3 and the null all count, which makes 3.
    // Code that walks the rows has to expect entries that are no records.
    row("rows keep what is no record", R"({"rows": [{"name": "a"}, 3, null]})", "rows", whole(3));
    // A lone record is not taken as a list of one, so the count is 0 and not 1.
    row("rows of the wrong type", R"({"rows": {"name": "a"}})", "rows", whole(0));
    row("rows null", R"({"rows": null})", "rows", whole(0));
    row("grid", R"({"grid": true})", "grid", true);
    row("grid missing", "{}", "grid", false);
    row("grid as a whole real", R"({"grid": 1.0})", "grid", false);
    row("grid null", R"({"grid": null})", "grid", false);
  }
  void credits_section() {
    check<CreditsSectionView>({
        {"key", [](const CreditsSectionView& v) { return QVariant(v.key()); }},
        {"title", [](const CreditsSectionView& v) { return QVariant(v.title()); }},
        {"rail_words", [](const CreditsSectionView& v) { return QVariant(v.rail_words()); }},
        {"note", [](const CreditsSectionView& v) { return QVariant(v.note()); }},
        {"rows", [](const CreditsSectionView& v) { return count(v.rows()); }},
        {"grid", [](const CreditsSectionView& v) { return QVariant(v.grid()); }},
    });
  }

  void credits_row_data() {
    // Addresses are written as plain literals: moc would read the "//" of one
    // in a raw literal as the start of a comment.
    columns();
    row("name", R"({"name": "Qt 6"})", "name", text("Qt 6"));
    row("name as a whole real", R"({"name": 6.0})", "name", text(""));
    row("name null", R"({"name": null})", "name", text(""));
    row("meta", R"({"meta": "LGPL-3"})", "meta", text("LGPL-3"));
    row("meta missing", "{}", "meta", text(""));
    row("tag", R"({"tag": "store"})", "tag", text("store"));
    row("tag as truth", R"({"tag": true})", "tag", text(""));
    row("a text address is a link", "{\"url\": \"https://www.qt.io/\"}", "has_url", true);
    // has_url asks whether the address is text, not whether it has any content. An empty address
    // and a missing one both read as "" through url(), so only has_url tells them apart.
    row("an empty text address is still a link", R"({"url": ""})", "has_url", true);
    row("no address is no link", "{}", "has_url", false);
    row("an address of the wrong type is no link", R"({"url": 5})", "has_url", false);
    row("a null address is no link", R"({"url": null})", "has_url", false);
    row("url", "{\"url\": \"https://zlib.net/\"}", "url", text("https://zlib.net/"));
    row("url of the wrong type", "{\"url\": [\"https://zlib.net/\"]}", "url", text(""));
  }
  void credits_row() {
    check<CreditsRowView>({
        {"name", [](const CreditsRowView& v) { return QVariant(v.name()); }},
        {"meta", [](const CreditsRowView& v) { return QVariant(v.meta()); }},
        {"tag", [](const CreditsRowView& v) { return QVariant(v.tag()); }},
        {"has_url", [](const CreditsRowView& v) { return QVariant(v.has_url()); }},
        {"url", [](const CreditsRowView& v) { return QVariant(v.url()); }},
    });
  }

  // The engine fields sit one level down, inside the "engine" record. Name and licence have
  // defaults of their own, "Qt" and "LGPL-3", while the text defaults to empty.
  void licence_notices_data() {
    columns();
    row("engine name", R"({"engine": {"name": "Qt 6.4"}})", "engine_name", text("Qt 6.4"));
    row("engine name missing", R"({"engine": {}})", "engine_name", text("Qt"));
    row("engine name of the wrong type", R"({"engine": {"name": 6}})", "engine_name", text("Qt"));
    row("engine name null", R"({"engine": {"name": null}})", "engine_name", text("Qt"));
    // When "engine" itself is no record, its value is not used as the name: "Qt 5" is dropped and
    // the default "Qt" is read, just as for an empty record.
    row("engine of the wrong type", R"({"engine": "Qt 5"})", "engine_name", text("Qt"));
    row("no notices at all", "{}", "engine_license", text("LGPL-3"));
    row("engine licence", R"({"engine": {"license": "GPL-3"}})", "engine_license", text("GPL-3"));
    row("engine licence as a list", R"({"engine": {"license": ["GPL-3"]}})", "engine_license", text("LGPL-3"));
    row("engine text", R"({"engine": {"text": "Notice"}})", "engine_text", text("Notice"));
    row("engine text null", R"({"engine": {"text": null}})", "engine_text", text(""));
    row("components", R"({"components": [{"name": "a"}, {"name": "b"}]})", "components", whole(2));
    row("components of the wrong type", R"({"components": {"name": "a"}})", "components", whole(0));
    row("components null", R"({"components": null})", "components", whole(0));
    // Licences are a record keyed by licence name, unlike components, which are a list. The two
    // keys here count as 2, and a list in their place counts as 0.
    row("licences", R"({"licenses": {"MIT": "text", "Zlib": "text"}})", "licenses", whole(2));
    row("licences of the wrong type", R"({"licenses": ["MIT"]})", "licenses", whole(0));
    row("licences null", R"({"licenses": null})", "licenses", whole(0));
  }
  void licence_notices() {
    check<LicenceNoticesView>({
        {"engine_name", [](const LicenceNoticesView& v) { return QVariant(v.engine_name()); }},
        {"engine_license", [](const LicenceNoticesView& v) { return QVariant(v.engine_license()); }},
        {"engine_text", [](const LicenceNoticesView& v) { return QVariant(v.engine_text()); }},
        {"components", [](const LicenceNoticesView& v) { return count(v.components()); }},
        {"licenses", [](const LicenceNoticesView& v) { return count(v.licenses()); }},
    });
  }

  void component_notice_data() {
    columns();
    row("name", R"({"name": "QCoro"})", "name", text("QCoro"));
    row("name as a number", R"({"name": 1})", "name", text(""));
    row("name null", R"({"name": null})", "name", text(""));
    // As with the rows of a credits section, the 4 is kept beside the record, so the count is 2.
    row("parts", R"({"parts": [{"license": "MIT"}, 4]})", "parts", whole(2));
    row("parts of the wrong type", R"({"parts": "MIT"})", "parts", whole(0));
    row("parts missing", "{}", "parts", whole(0));
  }
  void component_notice() {
    check<ComponentNoticeView>({
        {"name", [](const ComponentNoticeView& v) { return QVariant(v.name()); }},
        {"parts", [](const ComponentNoticeView& v) { return count(v.parts()); }},
    });
  }

  void notice_part_data() {
    columns();
    row("holders", R"({"copyright": ["2016 A", "2020 B"]})", "holders", texts({"2016 A", "2020 B"}));
    // An entry that is no text becomes an empty string in its own place instead of being dropped.
    // Three entries in give three out, so the positions still match the source list, and 2020.0
    // does not turn into "2020".
    row("a holder that is no text reads empty", R"({"copyright": ["2016 A", 2020.0, null]})", "holders",
        texts({"2016 A", "", ""}));
    // A single text is not wrapped into a list of one holder; the result is an empty list.
    row("holders of the wrong type", R"({"copyright": "2016 A"})", "holders", texts({}));
    row("holders missing", "{}", "holders", texts({}));
    row("licence", R"({"license": "MIT"})", "license", text("MIT"));
    row("licence as a whole real", R"({"license": 3.0})", "license", text(""));
    row("licence null", R"({"license": null})", "license", text(""));
  }
  void notice_part() {
    check<NoticePartView>({
        {"holders", [](const NoticePartView& v) { return QVariant(v.holders()); }},
        {"license", [](const NoticePartView& v) { return QVariant(v.license()); }},
    });
  }

  // A list entry that is not a record (a feed or a body the views are handed
  // as a list) reads as an empty view of no type.
  void what_is_no_record_reads_empty_data() {
    // This table hands QVariants straight to the view constructors instead of going through JSON
    // text, so it declares its own column in place of columns().
    QTest::addColumn<QVariant>("value");
    QTest::newRow("null") << QVariant();
    QTest::newRow("number") << QVariant(5);
    QTest::newRow("text") << QVariant(QStringLiteral("p"));
    // The list holds a proper record of type "p", yet the view must not reach into it: the type
    // still has to read as empty.
    QTest::newRow("list") << QVariant(QVariantList{QVariantMap{{"type", "p"}}});
  }
  void what_is_no_record_reads_empty() {
    QFETCH(QVariant, value);
    const NewsBlockView block(value);
    QVERIFY(block.is_empty());
    QCOMPARE(block.type(), QString());
    // An empty view still answers with the field defaults, so the depth is 1 and not 0.
    QCOMPARE(block.depth(), qint64(1));
    const NewsPostView post(value);
    QVERIFY(post.is_empty());
    QCOMPARE(post.id(), QString());
    // Follows from the empty kind: with no "update" to find, the post is no update.
    QVERIFY(!post.is_update());
  }
};

// Runs the tests under a QCoreApplication without a GUI, which is enough for views that only read
// values. A test that needs fonts, pixmaps or windows would need another main macro. The moc
// include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNewsViews)
#include "test_news_views.moc"
