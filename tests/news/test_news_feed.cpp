// The news feed: reading and validating posts, addresses, the refresh with its
// states, failure reasons, freshness and first-load rule, the cache file and
// the read marks.
#include <QDate>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "HttpPeer.h"
#include "NewsTestSupport.h"
#include "core/Clock.h"
#include "net/GameClient.h"
#include "news/NewsFeed.h"

using namespace news_test;

// Runs NewsFeed against an HttpPeer and files in a temporary folder, and checks what it keeps,
// reports and writes. The tests of reading call its static functions on rows of data. The tests of
// refreshing put an answer on the peer, call setup() on a feed, run refresh() and then look at
// state, posts, last_error, the signals and the peer's hit count. Some open a second feed on the
// same cache file to see what outlasts the first. The folder and the peer are new for every test
// and data row, so hit counts start at zero.
class TestNewsFeed : public QObject {
  Q_OBJECT

  QTemporaryDir* _dir = nullptr;
  // One row of failures() deletes the peer and puts another in its place, so cleanup() deletes
  // whichever is current.
  HttpPeer* _peer = nullptr;

  QString file(const QString& name) const { return _dir->filePath(name); }

  // A feed whose files all live in this test's temporary folder.
  void setup(NewsFeed& f) {
    f.cache_path = file("data/news.json");
    f.image_cache_dir = file("data/news");
    f.host = _peer->base();
    // The time is fixed so that results don't depend on the day of the run. clock_unix gives
    // fetched_at and the 600 second freshness, while today serves the rule about old posts, so the
    // two need not name the same day.
    f.clock_unix = 1700000000;
    f.today = "2025-03-10";
  }
  // waitFor() runs an event loop until the coroutine has ended, so the final state can be checked
  // on the next line. Force is on by default, because a second refresh at the same clock time
  // would otherwise count as fresh and fetch nothing.
  static void refresh(NewsFeed& f, bool force = true) { QCoro::waitFor(f.refresh(force)); }
  // The order of the posts is kept, so comparing the ids checks their order too.
  static QStringList ids(const QVariantList& posts) {
    QStringList out;
    for (const QVariant& p : posts) out << p.toMap().value("id").toString();
    return out;
  }
  // A missing file and an empty one both give an empty result. Tests that need to tell them apart
  // ask QFile::exists().
  QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // This doesn't create folders: init() makes data/, and a test that writes anywhere else makes
  // its own.
  void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

private slots:
  void init() {
    _dir = new QTemporaryDir();
    QVERIFY(_dir->isValid());
    QDir().mkpath(file("data"));
    _peer = new HttpPeer();
  }
  void cleanup() {
    // The feeds are local to the tests and already gone here, so none is left with a request to a
    // deleted peer.
    delete _peer;
    delete _dir;
  }

  // ---- Reading ----------------------------------------------------------------------

  void read_post_data() {
    // The column is a QVariant rather than a map, so that a row can also hold something that isn't
    // an object.
    QTest::addColumn<QVariant>("item");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("image");

    QTest::newRow("plain news") << QVariant(post("abc")) << true << "";
    QTest::newRow("update with everything")
        << QVariant(post("v1-2", "2025-01-31", "update", {{"image", "news/2025/p.png"}, {"version", "1.2"}})) << true
        << "news/2025/p.png";
    QTest::newRow("not an object") << QVariant(QVariantList{1}) << false << "";
    // An id has 3 to 64 characters. The rows sit right at the edges: 2 and 65 are refused, 3 and
    // 64 pass.
    QTest::newRow("id too short") << QVariant(post("ab")) << false << "";
    QTest::newRow("id too long") << QVariant(post(QString(65, 'a'))) << false << "";
    QTest::newRow("id of 64") << QVariant(post(QString(64, 'a'))) << true << "";
    QTest::newRow("id with capital") << QVariant(post("Abc")) << false << "";
    QTest::newRow("id with underscore") << QVariant(post("a_c")) << false << "";
    // In a regular expression a plain $ also matches before a final line feed, so a check written
    // that way would let this id through.
    QTest::newRow("id with a line feed") << QVariant(post("abc\n")) << false << "";
    QTest::newRow("kind with capital") << QVariant(post("abc", "2025-01-01", "News")) << false << "";
    QTest::newRow("unknown kind") << QVariant(post("abc", "2025-01-01", "blog")) << false << "";
    QTest::newRow("month 13") << QVariant(post("abc", "2025-13-01")) << false << "";
    QTest::newRow("day 32") << QVariant(post("abc", "2025-01-32")) << false << "";
    // Month and day are checked against 1 to 12 and 1 to 31, not against a calendar.
    QTest::newRow("31st of February passes") << QVariant(post("abc", "2025-02-31")) << true << "";
    QTest::newRow("date with slashes") << QVariant(post("abc", "2025/01/01")) << false << "";
    // These characters are digits in Unicode, so a test for digits in general would accept them.
    // Dates take 0 to 9 alone.
    QTest::newRow("date with arabic-indic digits")
        << QVariant(post("abc", QString::fromUtf8("٢٠٢٥-01-01"))) << false << "";
    QTest::newRow("blank title") << QVariant(post("abc", "2025-01-01", "news", {{"title", "  \t "}})) << false << "";
    QTest::newRow("numeric title") << QVariant(post("abc", "2025-01-01", "news", {{"title", 5}})) << false << "";
    QTest::newRow("numeric body") << QVariant(post("abc", "2025-01-01", "news", {{"body", 5}})) << false << "";
    // A body that is null is refused, although one that is absent is fine: the cached post "ok1"
    // in the_cache_is_validated_again() has none and loads.
    QTest::newRow("null body") << QVariant(post("abc", "2025-01-01", "news", {{"body", QVariant::fromValue(nullptr)}}))
                               << false << "";
    // A bad picture path costs the post its picture, not its place in the feed. It is accepted
    // with an empty image.
    for (const char* bad : {"news/../a.png", "news//a.png", "img/a.png", "news/", "/news/a.png", "news\\a.png"})
      QTest::newRow(qPrintable(QStringLiteral("image %1 dropped").arg(bad)))
          << QVariant(post("abc", "2025-01-01", "news", {{"image", bad}})) << true << "";
  }
  void read_post() {
    QFETCH(QVariant, item);
    QFETCH(bool, accepted);
    QFETCH(QString, image);
    // A refused item gives an empty record, and that is how acceptance is told here.
    const QVariantMap got = NewsFeed::read_post(item).record();
    QCOMPARE(!got.isEmpty(), accepted);
    if (!accepted) return;
    // QVariantMap sorts its keys, hence the alphabetical order. All seven are there even if the
    // item lacks some of them, such as the image of a plain news post.
    QCOMPARE(got.keys(), QStringList({"body", "date", "id", "image", "kind", "title", "version"}));
    QCOMPARE(got.value("image").toString(), image);
    const QVariantMap in = item.toMap();
    QCOMPARE(got.value("title").toString(), in.value("title").toString().trimmed());
    QCOMPARE(got.value("version").toString(),
             in.value("kind") == "update" ? in.value("version").toString() : QString());
  }

  void version_only_for_updates() {
    // The kind decides: a version given with a news post is emptied, and the post itself is still
    // accepted.
    const QVariantMap got = NewsFeed::read_post(post("abc", "2025-01-01", "news", {{"version", "9"}})).record();
    QCOMPARE(got.value("version").toString(), QString());
    QCOMPARE(NewsFeed::read_post(post("abc", "2025-01-01", "news", {{"title", "  Hi  "}})).record().value("title"),
             QVariant("Hi"));
  }

  void read_feed_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("is_feed");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("two posts") << feed({post("aaa"), post("bbb")}) << true << QStringList{"aaa", "bbb"};
    QTest::newRow("same id twice, first wins")
        << feed({post("aaa", "2025-01-01"), post("aaa", "2025-02-02"), post("ccc")}) << true
        << QStringList{"aaa", "ccc"};
    // A feed whose posts are all invalid is still a feed. The refresh relies on this difference to
    // tell "nothing to show" from a failure.
    QTest::newRow("only invalid posts") << feed({post("A"), QVariant(3)}) << true << QStringList{};
    QTest::newRow("empty items") << QByteArray("{\"items\": []}") << true << QStringList{};
    QTest::newRow("top level array") << QByteArray("[{\"items\": []}]") << false << QStringList{};
    QTest::newRow("items an object") << QByteArray("{\"items\": {}}") << false << QStringList{};
    QTest::newRow("items missing") << QByteArray("{\"posts\": []}") << false << QStringList{};
    QTest::newRow("not json") << QByteArray("<html>") << false << QStringList{};
    QTest::newRow("empty") << QByteArray() << false << QStringList{};
  }
  void read_feed() {
    QFETCH(QByteArray, text);
    QFETCH(bool, is_feed);
    QFETCH(QStringList, ids);
    const std::optional<QVariantList> got = NewsFeed::read_feed(QString::fromUtf8(text));
    QCOMPARE(got.has_value(), is_feed);
    // The fetched variable ids hides the static function of that name inside this test, so the
    // call needs the class name.
    if (got) QCOMPARE(TestNewsFeed::ids(*got), ids);
    // parse() gives a bare list: text that isn't a feed and a feed without valid posts both come
    // back empty. read_feed() keeps the two apart through its optional.
    QCOMPARE(TestNewsFeed::ids(NewsFeed::parse(QString::fromUtf8(text))), ids);
    // The first of two equal ids is the one kept.
    if (got && QTest::currentDataTag() == QByteArray("same id twice, first wins"))
      QCOMPARE(got->value(0).toMap().value("date").toString(), QStringLiteral("2025-01-01"));
  }

  void safe_image_path_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("safe");
    QTest::newRow("file") << "news/a.png" << true;
    QTest::newRow("sub-folders") << "news/2024/launch.png" << true;
    // Just the parts "." and ".." are refused. Three dots make an ordinary folder name.
    QTest::newRow("three dots is a name") << "news/.../a.png" << true;
    QTest::newRow("prefix alone") << "news/" << false;
    QTest::newRow("no slash") << "news" << false;
    QTest::newRow("other folder") << "img/a.png" << false;
    QTest::newRow("capitals") << "NEWS/a.png" << false;
    QTest::newRow("absolute") << "/news/a.png" << false;
    QTest::newRow("parent") << "news/../a.png" << false;
    QTest::newRow("parent at the end") << "news/a/.." << false;
    QTest::newRow("dot") << "news/./a.png" << false;
    QTest::newRow("double slash") << "news//a.png" << false;
    QTest::newRow("trailing slash") << "news/a/" << false;
    QTest::newRow("backslash") << "news/..\\..\\a.png" << false;
    // A question mark or a hash would end the path within an address, so the request would go to a
    // different file than the one checked.
    QTest::newRow("query") << "news/a.png?x=1" << false;
    QTest::newRow("fragment") << "news/a.png#x" << false;
    QTest::newRow("colon") << "news/c:a.png" << false;
    // %2e stands for a dot in an address, so this path would turn into news/../a.png once decoded,
    // after the check had passed.
    QTest::newRow("percent") << "news/%2e%2e/a.png" << false;
    QTest::newRow("space") << "news/a b.png" << false;
    QTest::newRow("control character") << QStringLiteral("news/a\nb.png") << false;
    // The length of 19 keeps the NUL and what follows it: 10 characters, the NUL, then 8 more.
    // Without the length the string would end at "news/a.png", which is a valid path, and the row
    // would test nothing.
    QTest::newRow("nul") << QString::fromUtf8("news/a.png\0/../../x", 19) << false;
  }
  void safe_image_path() {
    QFETCH(QString, path);
    QFETCH(bool, safe);
    QCOMPARE(NewsFeed::safe_image_path(path), safe);
  }

  void is_date_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "2025-03-01" << true;
    QTest::newRow("31 February") << "2025-02-31" << true;
    QTest::newRow("month 0") << "2025-00-10" << false;
    QTest::newRow("month 13") << "2025-13-10" << false;
    QTest::newRow("day 0") << "2025-01-00" << false;
    QTest::newRow("short") << "2025-1-01" << false;
    QTest::newRow("time appended") << "2025-01-01T00:00" << false;
    QTest::newRow("line feed appended") << "2025-01-01\n" << false;
  }
  void is_date() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(NewsFeed::is_date(text), ok);
  }

  void addresses_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("base");
    QTest::newRow("host with slashes") << ""
                                       << "http://h:5000//"
                                       << "http://h:5000/news.json"
                                       << "http://h:5000/";
    // A source takes precedence over the host, even though both are set here. Pictures are then
    // looked up beside the feed file, not at the host.
    QTest::newRow("source in a folder") << "https://cdn.example.org/feeds/news.json"
                                        << "http://h"
                                        << "https://cdn.example.org/feeds/news.json"
                                        << "https://cdn.example.org/feeds/";
    // With no path to cut off, the base is the whole address plus a slash. The capital letters
    // show that the scheme is recognised in either case and left as written.
    QTest::newRow("source without a path") << "HTTPS://cdn.example.org"
                                           << ""
                                           << "HTTPS://cdn.example.org"
                                           << "HTTPS://cdn.example.org/";
    QTest::newRow("local file") << "/srv/feed/news.json"
                                << ""
                                << "/srv/feed/news.json"
                                << "/srv/feed/";
    // The feed's address keeps its file scheme, but the base for pictures is a plain path, as for
    // a local file.
    QTest::newRow("local file url") << "file:///srv/feed/news.json"
                                    << ""
                                    << "file:///srv/feed/news.json"
                                    << "/srv/feed/";
    QTest::newRow("default host") << ""
                                  << "" << GameClient::default_host() + "/news.json"
                                  << GameClient::default_host() + "/";
  }
  void addresses() {
    QFETCH(QString, source);
    QFETCH(QString, host);
    QFETCH(QString, url);
    QFETCH(QString, base);
    NewsFeed f;
    f.source = source;
    f.host = host;
    QCOMPARE(f.url(), url);
    QCOMPARE(f.image_base(), base);
    QCOMPARE(NewsFeed::is_remote(url), url.startsWith("http", Qt::CaseInsensitive));
  }

  // ---- Refreshing -----------------------------------------------------------------------

  void refresh_loads_posts_and_writes_the_cache() {
    LogCapture log;
    // The title tests three things at once: the blanks at its ends are trimmed, its quotes and
    // line feed must be escaped in the cache, and its ü must come through. The field "extra" must
    // not reach the cache.
    _peer->set_json("/news.json", feed({post("v1-2", "2025-03-01", "update",
                                             {{"version", "1.2"},
                                              {"image", "news/p.png"},
                                              {"body", "<p>x</p>"},
                                              {"title", " Patch \"one\"\nü "},
                                              {"extra", 1}})}));
    NewsFeed f;
    setup(f);
    f.enter_tree(this);
    QCOMPARE(f.objectName(), QStringLiteral("News"));
    // There is no cache file yet, and entering the tree starts with the loading state, before any
    // request.
    QCOMPARE(f.state, NewsFeed::STATE_LOADING);
    QSignalSpy changed(&f, &NewsFeed::changed);
    refresh(f);
    // A refresh signals twice, once when it starts and once when it ends. The spy is made after
    // enter_tree() so that it counts the refresh alone.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.state, NewsFeed::STATE_LOADED);
    QVERIFY(!f.busy());
    QCOMPARE(f.fetched_at, 1700000000);
    QCOMPARE(f.last_error, QString());
    QCOMPARE(ids(f.posts), QStringList{"v1-2"});
    QCOMPARE(_peer->headers("/news.json").value("accept"), QByteArray("application/json"));
    QCOMPARE(_peer->headers("/news.json").value("accept-encoding"), QByteArray("gzip"));

    const QList<LogRecord> loaded = log.with("event", "news_loaded");
    QCOMPARE(loaded.size(), 1);
    const QString where = _peer->base() + "/news.json";
    QCOMPARE(loaded[0].value("message").toString(), "News loaded: 1 post(s) from " + where);
    QCOMPARE(loaded[0].value("count").toInt(), 1);
    QCOMPARE(loaded[0].value("source").toString(), where);

    // One tab per level, members sorted, texts escaped as JSON.
    const QByteArray expected =
        "{\n"
        "\t\"cache\": 1,\n"
        "\t\"fetched_at\": 1700000000,\n"
        "\t\"items\": [\n"
        "\t\t{\n"
        "\t\t\t\"body\": \"<p>x</p>\",\n"
        "\t\t\t\"date\": \"2025-03-01\",\n"
        "\t\t\t\"id\": \"v1-2\",\n"
        "\t\t\t\"image\": \"news/p.png\",\n"
        "\t\t\t\"kind\": \"update\",\n"
        "\t\t\t\"title\": \"Patch \\\"one\\\"\\n\xc3\xbc\",\n"
        "\t\t\t\"version\": \"1.2\"\n"
        "\t\t}\n"
        "\t],\n"
        "\t\"read\": [],\n"
        "\t\"source\": \"" +
        where.toUtf8() +
        "\"\n"
        "}";
    // The file is compared byte for byte. So fetched_at has to be written as a whole number, ü as
    // its two UTF-8 bytes rather than an escape, and no line feed may follow the last brace.
    QCOMPARE(read_file(f.cache_path), expected);

    // Setting a mark writes the cache at once, without a call to save_cache().
    f.set_read("v1-2", true);
    QVERIFY(read_file(f.cache_path).contains("\t\"read\": [\n\t\t\"v1-2\"\n\t],\n"));
  }

  void a_feed_of_invalid_posts_is_no_failure() {
    _peer->set_json("/news.json", feed({post("X"), post("abc", "2025-99-01")}));
    NewsFeed f;
    setup(f);
    // An old reason is planted here to show that this outcome clears it, as a success does.
    f.last_error = "earlier";
    refresh(f);
    // STATE_NONE means that the feed was read and has no posts. STATE_EMPTY, in failures(), means
    // that it couldn't be read and there is nothing older to show.
    QCOMPARE(f.state, NewsFeed::STATE_NONE);
    QCOMPARE(f.last_error, QString());
    QVERIFY(f.posts.isEmpty());
    QCOMPARE(f.fetched_at, 1700000000);
  }

  void failures_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("server error") << "500"
                                  << "HTTP 500";
    QTest::newRow("not found") << "404"
                               << "HTTP 404";
    QTest::newRow("not json") << "html"
                              << "not a feed";
    QTest::newRow("top array") << "array"
                               << "not a feed";
    QTest::newRow("items object") << "items_object"
                                  << "not a feed";
    // The limit is 256 * 1024 = 262144 bytes. This row and the next are one byte over it, before
    // and after inflating.
    QTest::newRow("one byte over") << "big"
                                   << "over 262144 bytes";
    QTest::newRow("inflates one byte over") << "gzip_big"
                                            << "over 262144 bytes";
    QTest::newRow("gzip bomb") << "bomb"
                               << "over 262144 bytes";
    QTest::newRow("broken gzip") << "gzip_cut"
                                 << "HTTP result 299";
    QTest::newRow("nobody listens") << "closed"
                                    << "can't connect";
    QTest::newRow("invalid address") << "no_host"
                                     << "request failed (the address has no host)";
    QTest::newRow("local file missing") << "missing"
                                        << "can't open (No such file or directory)";
    QTest::newRow("local file too big") << "local_big"
                                        << "over 262144 bytes";
  }
  void failures() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    LogCapture log;
    NewsFeed f;
    setup(f);
    // A feed padded with spaces to a given size.
    auto padded = [](qsizetype size) {
      // Spaces after the closing brace are legal in JSON, so the padded text is still a valid feed
      // and its size alone makes it fail. The size asked for must be no less than that of the feed
      // itself.
      QByteArray b = feed({post("aaa")});
      return b + QByteArray(size - b.size(), ' ');
    };
    // The body is a valid feed, so it is the status that has to cause the failure.
    if (kind == "500" || kind == "404") _peer->set(f.FEED_PATH, {kind.toInt(), "{\"items\": []}"});
    if (kind == "html") _peer->set(f.FEED_PATH, {200, "<html></html>", "text/html"});
    if (kind == "array") _peer->set_json(f.FEED_PATH, "[]");
    if (kind == "items_object") _peer->set_json(f.FEED_PATH, "{\"items\": {\"a\": 1}}");
    if (kind == "big") _peer->set_json(f.FEED_PATH, padded(NewsFeed::MAX_BYTES + 1));
    // Spaces compress to very little, so what is sent stays far below the limit. The count has to
    // be made on the inflated bytes.
    if (kind == "gzip_big")
      _peer->set(f.FEED_PATH, {200, HttpPeer::gzip(padded(NewsFeed::MAX_BYTES + 1)), "application/json", "gzip"});
    // This inflates to 16 MiB, 64 times the limit, and must give the same reason as one byte too
    // many.
    if (kind == "bomb")
      _peer->set(f.FEED_PATH, {200, HttpPeer::gzip(padded(16 * 1024 * 1024)), "application/json", "gzip"});
    // Half of a gzip stream ends in the middle of its data, so it can't be inflated to the end.
    if (kind == "gzip_cut") {
      const QByteArray z = HttpPeer::gzip(padded(5000));
      _peer->set(f.FEED_PATH, {200, z.left(z.size() / 2), "application/json", "gzip"});
    }
    if (kind == "closed") {
      // The address is noted before the peer is deleted, since nobody listens there afterwards. A
      // new peer takes its place so that _peer stays a valid pointer for cleanup().
      const QString base = _peer->base();
      delete _peer;
      _peer = new HttpPeer();
      f.host = base;
    }
    if (kind == "no_host") f.source = "http:///news.json";
    if (kind == "missing") f.source = file("nowhere/news.json");
    if (kind == "local_big") {
      write_file(file("big.json"), padded(NewsFeed::MAX_BYTES + 1));
      f.source = file("big.json");
    }
    QSignalSpy changed(&f, &NewsFeed::changed);
    refresh(f);
    QCOMPARE(f.last_error, reason);
    QCOMPARE(f.state, NewsFeed::STATE_EMPTY);
    // A failed refresh signals at its start and its end, just like a successful one, so a page can
    // rely on the second signal to leave its loading state.
    QCOMPARE(changed.count(), 2);
    QVERIFY(f.posts.isEmpty());
    // A failure must not write a cache, which the next start would take for a successful fetch.
    QVERIFY(!QFile::exists(f.cache_path));
    const QList<LogRecord> failed = log.with("event", "news_failed");
    // One failed refresh leaves one warning, and its reason is the same text as last_error.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0].value("level").toString(), QStringLiteral("warn"));
    QCOMPARE(failed[0].value("reason").toString(), reason);
    QCOMPARE(failed[0].value("source").toString(), f.url());
    QCOMPARE(failed[0].value("message").toString(),
             QStringLiteral("News couldn't be read from %1: %2").arg(f.url(), reason));
  }

  // Compressed or not, a body of exactly the limit is fine.
  void a_body_at_the_limit_loads_data() {
    QTest::addColumn<bool>("gzip");
    QTest::newRow("plain") << false;
    QTest::newRow("gzip") << true;
  }
  void a_body_at_the_limit_loads() {
    QFETCH(bool, gzip);
    QByteArray b = feed({post("aaa")});
    // The padding brings the body to exactly 262144 bytes. Together with the rows of one byte more
    // in failures() this pins the limit down: equal passes, greater fails. For gzip it is again
    // the inflated size that counts.
    b += QByteArray(NewsFeed::MAX_BYTES - b.size(), ' ');
    _peer->set("/news.json", {200, gzip ? HttpPeer::gzip(b) : b, "application/json", gzip ? "gzip" : ""});
    NewsFeed f;
    setup(f);
    refresh(f);
    QCOMPARE(f.last_error, QString());
    QCOMPARE(f.state, NewsFeed::STATE_LOADED);
  }

  void a_local_feed_loads() {
    QDir().mkpath(file("feed"));
    write_file(file("feed/news.json"), feed({post("loc")}));
    NewsFeed f;
    setup(f);
    // The temporary path starts with a slash, so the address gets the three slashes of a file URL.
    // setup() has set a host as well, but the source takes precedence.
    f.source = "file://" + file("feed/news.json");
    refresh(f);
    QCOMPARE(f.state, NewsFeed::STATE_LOADED);
    QCOMPARE(ids(f.posts), QStringList{"loc"});
  }

  void a_failure_after_a_success_is_stale() {
    _peer->set_json("/news.json", feed({post("aaa")}));
    NewsFeed f;
    setup(f);
    refresh(f);
    _peer->set("/news.json", {503, "{}"});
    // The clock moves on so that the checks of fetched_at can tell the fetches apart: it stays at
    // 1700000000 after the failure and becomes 1700001000 with the next success.
    f.clock_unix += 1000;
    refresh(f);
    QCOMPARE(f.state, NewsFeed::STATE_STALE);
    QCOMPARE(f.last_error, QStringLiteral("HTTP 503"));
    QCOMPARE(ids(f.posts), QStringList{"aaa"});
    QCOMPARE(f.fetched_at, 1700000000);
    // The next success clears the reason.
    _peer->set_json("/news.json", feed({post("bbb")}));
    refresh(f);
    QCOMPARE(f.state, NewsFeed::STATE_LOADED);
    QCOMPARE(f.last_error, QString());
    QCOMPARE(f.fetched_at, 1700001000);
  }

  void a_cached_feed_that_fails_is_stale() {
    _peer->set_json("/news.json", feed({post("aaa")}));
    {
      // The inner block destroys this feed before the next one is made. What the second feed knows
      // can then have come from the cache file alone.
      NewsFeed first;
      setup(first);
      refresh(first);
    }
    _peer->set("/news.json", {500, "{}"});
    NewsFeed f;
    setup(f);
    f.enter_tree(this);
    QCOMPARE(f.state, NewsFeed::STATE_LOADING);  // loading the cache changes no state
    QCOMPARE(ids(f.posts), QStringList{"aaa"});
    refresh(f);
    QCOMPARE(f.state, NewsFeed::STATE_STALE);
    QCOMPARE(ids(f.posts), QStringList{"aaa"});
  }

  void no_answer_times_out_after_ten_seconds() {
    // Time stands still until advance() is called, so the test covers ten seconds without waiting
    // for them.
    ManualClockScope time;
    _peer->set("/news.json", {200, {}, "application/json", {}, true});
    NewsFeed f;
    setup(f);
    QCoro::Task<> task = f.refresh(true);
    // The clock is moved only after the request has reached the peer. Moved sooner, it could run
    // ahead of a request that isn't under way yet.
    QTRY_COMPARE(_peer->hits("/news.json"), 1);
    // At 9999 ms the feed still waits, and one millisecond more ends it, so the limit is exactly
    // 10000.
    time.advance(9999);
    QCoreApplication::processEvents();
    QVERIFY(f.busy());
    time.advance(1);
    QTRY_VERIFY(!f.busy());
    QCOMPARE(f.last_error, QStringLiteral("timed out"));
    QCOMPARE(f.state, NewsFeed::STATE_EMPTY);
  }

  void a_refresh_while_one_runs_does_nothing() {
    _peer->set("/news.json", {200, {}, "application/json", {}, true});
    NewsFeed f;
    setup(f);
    QSignalSpy changed(&f, &NewsFeed::changed);
    // A QCoro task starts running when it is called and goes on to its first wait, so the feed is
    // already busy on the next line.
    QCoro::Task<> first = f.refresh(true);
    QVERIFY(f.busy());
    QCOMPARE(f.state, NewsFeed::STATE_LOADING);
    // These calls return although the first request never gets an answer, which shows that they
    // don't wait for it. The forced one is turned away too.
    QCoro::waitFor(f.refresh(true));
    QCoro::waitFor(f.refresh(false));
    QTRY_COMPARE(_peer->hits("/news.json"), 1);
    // The single signal is the start of the first refresh. The calls that did nothing sent none.
    QCOMPARE(changed.count(), 1);
    // The request is still open when the test ends, so the feed is also destroyed here in the
    // middle of a refresh.
    QVERIFY(f.busy());
  }

  void freshness_holds_for_600_seconds() {
    _peer->set_json("/news.json", feed({post("aaa")}));
    NewsFeed f;
    setup(f);
    refresh(f, false);  // never fetched: an unforced refresh fetches
    QCOMPARE(_peer->hits("/news.json"), 1);
    QSignalSpy changed(&f, &NewsFeed::changed);
    // At an age of 599 seconds the posts are fresh, so there is no request and no signal.
    f.clock_unix = 1700000000 + 599;
    refresh(f, false);
    QCOMPARE(_peer->hits("/news.json"), 1);
    QCOMPARE(changed.count(), 0);
    refresh(f, true);  // forced: fetches whatever the age
    QCOMPARE(_peer->hits("/news.json"), 2);
    QCOMPARE(f.fetched_at, 1700000599);
    // The age counts from the latest fetch, the forced one at 1700000599. At exactly 600 seconds
    // the posts are no longer fresh.
    f.clock_unix = 1700000599 + 600;
    refresh(f, false);
    QCOMPARE(_peer->hits("/news.json"), 3);
  }

  void first_load_rule_reads_posts_older_than_30_days() {
    const QDate today(2025, 4, 1);
    // The dates are worked out from the chosen day, and the ids name the age: "d31" is 31 days
    // old.
    auto day = [&](int back) { return today.addDays(-back).toString("yyyy-MM-dd"); };
    _peer->set_json("/news.json", feed({post("d29", day(29)), post("d30", day(30)), post("d31", day(31)),
                                        post("d99", day(99), "update")}));
    NewsFeed f;
    setup(f);
    f.today = today.toString("yyyy-MM-dd");
    f.enter_tree(this);
    refresh(f);
    // Older than 30 days is meant strictly: d30 stays unread and d31 is marked as read. That
    // leaves d29 and d30 unread, both of them news, while the one update, d99, is read.
    QCOMPARE(f.read_ids(), QStringList({"d31", "d99"}));
    QCOMPARE(f.unread_count(), 2);
    QCOMPARE(f.unread_count("update"), 0);
    QCOMPARE(f.unread_count("news"), 2);

    // With a cache, the rule is not applied again: new posts arrive unread.
    _peer->set_json("/news.json", feed({post("d31", day(31)), post("old", day(200))}));
    NewsFeed again;
    setup(again);
    again.today = f.today;
    again.enter_tree(this);
    refresh(again);
    // d31 keeps its mark through the cache file. d99 has left the feed and loses its mark, and
    // "old" is unread in spite of its 200 days.
    QCOMPARE(again.read_ids(), QStringList({"d31"}));
    QVERIFY(!again.is_read("old"));
  }

  // ---- The cache file ---------------------------------------------------------------------

  void the_cache_reads_back() {
    _peer->set_json("/news.json", feed({post("aaa"), post("bbb", "2025-03-02", "update", {{"version", "2"}})}));
    NewsFeed f;
    setup(f);
    refresh(f);
    // This rewrites the cache, so the second feed finds the mark without any other call.
    f.set_read("bbb", true);

    NewsFeed back;
    setup(back);
    back.enter_tree(this);
    QCOMPARE(back.posts, f.posts);
    QCOMPARE(back.fetched_at, f.fetched_at);
    QCOMPARE(back.read_ids(), QStringList{"bbb"});
    QCOMPARE(back.state, NewsFeed::STATE_LOADING);
    // Fresh from the cache: an unforced refresh costs nothing.
    refresh(back, false);
    QCOMPARE(_peer->hits("/news.json"), 1);
  }

  void the_cache_is_validated_again() {
    // Everything in the file is checked as if it came from outside: the invalid post "BAD" is left
    // out, the number among the read ids is skipped, and the fetch time 12.75 is cut to 12.
    write_file(file("data/news.json"),
               "{\"cache\": 1, \"fetched_at\": 12.75, \"items\": [{\"id\": \"ok1\", \"kind\": \"news\", "
               "\"date\": \"2025-01-01\", \"title\": \"t\"}, {\"id\": \"BAD\"}], \"read\": [\"ok1\", 5, \"gone\"]}");
    NewsFeed f;
    setup(f);
    f.load_cache();
    QCOMPARE(ids(f.posts), QStringList{"ok1"});
    QCOMPARE(f.fetched_at, 12);
    QVERIFY(f.is_read("ok1"));
    // Ids of posts that are not there are dropped at the next save.
    QVERIFY(f.is_read("gone"));
    // Saving goes through because fetched_at is 12. At 0 save_cache() would write nothing, as
    // saving_without_a_fetch_time_writes_nothing() shows.
    f.save_cache();
    QCOMPARE(f.read_ids(), QStringList{"ok1"});
  }

  void a_corrupt_cache_is_deleted_with_one_warning_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("not json") << QByteArray("{\"items\": [");
    // A missing "read" list spoils the whole cache. Taking it as empty would lose the difference
    // between "nothing read" and "not known", on which the rule for old posts depends.
    QTest::newRow("read missing") << QByteArray("{\"cache\": 1, \"fetched_at\": 5, \"items\": []}");
    QTest::newRow("read not an array") << QByteArray("{\"fetched_at\": 5, \"items\": [], \"read\": {}}");
    QTest::newRow("items not an array") << QByteArray("{\"fetched_at\": 5, \"items\": 3, \"read\": []}");
    QTest::newRow("top level array") << QByteArray("[]");
    // The length is given because the bytes end in NULs, which would cut the literal short.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
  }
  void a_corrupt_cache_is_deleted_with_one_warning() {
    QFETCH(QByteArray, text);
    write_file(file("data/news.json"), text);
    LogCapture log;
    NewsFeed f;
    setup(f);
    // Entering the tree loads the cache, and this is where the bad file is found and deleted.
    f.enter_tree(this);
    QVERIFY(!QFile::exists(f.cache_path));
    QVERIFY(f.posts.isEmpty());
    // Zero is the value for "never fetched", so the next refresh is not held back as fresh.
    QCOMPARE(f.fetched_at, 0);
    QCOMPARE(log.warnings().size(), 1);
    const LogRecord w = log.warnings()[0];
    QCOMPARE(w.value("message").toString(), QStringLiteral("News cache %1 doesn't parse; dropped").arg(f.cache_path));
    QCOMPARE(w.value("event").toString(), QStringLiteral("news_failed"));
    QCOMPARE(w.value("reason").toString(), QStringLiteral("cache unreadable"));
    QCOMPARE(w.value("source").toString(), QStringLiteral("cache"));
    // The read set is unknown again, so the first fetch applies the age rule.
    _peer->set_json("/news.json", feed({post("old", "2020-01-01")}));
    refresh(f);
    QVERIFY(f.is_read("old"));
  }

  void saving_without_a_fetch_time_writes_nothing() {
    NewsFeed f;
    setup(f);
    // The post is put in by hand, without a refresh, so fetched_at is still 0. The mark set below
    // then holds in memory but creates no file.
    f.posts = {NewsFeed::read_post(post("aaa")).record()};
    f.save_cache();
    f.set_read("aaa", true);
    QVERIFY(!QFile::exists(f.cache_path));
    QVERIFY(f.is_read("aaa"));
  }

  void a_cache_that_cannot_be_written_is_logged() {
    // "blocker" is a file, so no folder of that name can be made for the cache. This fails for
    // every user, whereas a folder without write permission wouldn't stop root.
    write_file(file("blocker"), "x");
    _peer->set_json("/news.json", feed({post("aaa")}));
    LogCapture log;
    NewsFeed f;
    setup(f);
    f.cache_path = file("blocker/news.json");
    refresh(f);
    // The posts did arrive, so a cache that can't be written is logged and doesn't count as a
    // failed refresh.
    QCOMPARE(f.state, NewsFeed::STATE_LOADED);
    // The search stops at the bracket because the system's own reason follows it.
    const QStringList m = log.messages().filter("Couldn't write the news cache " + f.cache_path + " (");
    QCOMPARE(m.size(), 1);
  }

  // ---- Read marks -----------------------------------------------------------------------

  void read_marks() {
    _peer->set_json("/news.json", feed({post("aaa"), post("bbb", "2025-03-02", "update"), post("ccc")}));
    NewsFeed f;
    setup(f);
    refresh(f);
    QSignalSpy changed(&f, &NewsFeed::changed);
    QCOMPARE(f.unread_count(), 3);
    f.set_read("ccc", true);
    // Setting a mark that is already set changes nothing and sends no signal, which is why the
    // count stays at 1.
    f.set_read("ccc", true);
    QCOMPARE(changed.count(), 1);
    f.set_read("aaa", true);
    // The ids come back sorted: "ccc" was marked first and still stands last.
    QCOMPARE(f.read_ids(), QStringList({"aaa", "ccc"}));
    QCOMPARE(f.unread_count("news"), 0);
    QCOMPARE(f.unread_count("update"), 1);
    f.set_read("aaa", false);
    QCOMPARE(changed.count(), 3);
    // The two posts still unread are marked with one signal together, and the second call finds
    // nothing to do.
    f.mark_all_read();
    QCOMPARE(changed.count(), 4);
    f.mark_all_read();
    QCOMPARE(changed.count(), 4);
    QCOMPARE(f.unread_count(), 0);

    // A post that leaves the feed loses its mark and comes back unread.
    _peer->set_json("/news.json", feed({post("aaa"), post("bbb", "2025-03-02", "update")}));
    refresh(f);
    // The refresh drops the mark of a post that is no longer in the feed. Otherwise "ccc" would
    // count as read when the next feed brings it back.
    QCOMPARE(f.read_ids(), QStringList({"aaa", "bbb"}));
    _peer->set_json("/news.json", feed({post("aaa"), post("ccc")}));
    refresh(f);
    QVERIFY(!f.is_read("ccc"));
    QCOMPARE(f.read_ids(), QStringList({"aaa"}));
  }
};

// A core application without a GUI is enough, since these tests build no controls and use no
// fonts.
QTEST_GUILESS_MAIN(TestNewsFeed)
#include "test_news_feed.moc"
