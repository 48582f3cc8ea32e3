// The feed's images: decoding by leading bytes, one request per path, the size
// limit (also after inflation), the memory and disk caches, refused paths and
// pruning that never leaves the cache folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "HttpPeer.h"
#include "NewsTestSupport.h"
#include "core/Clock.h"
#include "news/NewsFeed.h"
#include "support/TestSupport.h"

using namespace news_test;

namespace {

// Most significant byte first, the order PNG uses for its numbers: 13 becomes 00 00 00 0d.
QByteArray be32(quint32 v) {
  QByteArray b;
  for (int i = 3; i >= 0; --i) b += char((v >> (8 * i)) & 0xff);
  return b;
}

// A PNG whose header claims a canvas of the given size, with no pixels behind it.
QByteArray png_claiming(quint32 w, quint32 h) {
  // The length 5 is given because the literal holds zero bytes and would otherwise end at the
  // first one. Width, height and these five make 4 + 4 + 5 = 13 bytes of data.
  QByteArray ihdr = "IHDR" + be32(w) + be32(h) + QByteArray("\x08\x02\x00\x00\x00", 5);
  // A chunk's length counts its data only, thus 13, while its checksum covers the type name as
  // well. The checksums are right, so a decoder can't turn the file down for those and has to deal
  // with the claimed size.
  QByteArray out = NewsFeed::PNG_MAGIC + be32(13) + ihdr + be32(HttpPeer::crc32(ihdr));
  const QByteArray iend = "IEND";
  return out + be32(0) + iend + be32(HttpPeer::crc32(iend));
}

// The zeros go behind the end of the picture, so a padded PNG still decodes and only its size
// differs. The size must not be below that of the bytes given.
QByteArray padded(const QByteArray& bytes, qsizetype size) { return bytes + QByteArray(size - bytes.size(), '\0'); }

}  // namespace

// init() and cleanup() run around each test and each data row, so every one starts with an empty
// folder and a peer with no hits. Within the folder, data/ holds the feed's caches and feed/ a
// local feed with its images. Most tests judge the feed from outside, by the peer's hit counts,
// the image_ready signal, the log and the files on disk.
class TestNewsImages : public QObject {
  Q_OBJECT

  QTemporaryDir* _dir = nullptr;
  HttpPeer* _peer = nullptr;

  QString file(const QString& name) const { return _dir->filePath(name); }
  // Leaves `source` unset, so images come from the peer over HTTP unless a test names a local feed
  // afterwards. The fixed clock and date keep results free of the real day.
  void setup(NewsFeed& f) {
    f.cache_path = file("data/news.json");
    f.image_cache_dir = file("data/news");
    f.host = _peer->base();
    f.clock_unix = 1700000000;
    f.today = "2025-03-10";
  }
  // A file that is missing gives the same empty array as an empty one, so comparing with real
  // bytes also proves that the file exists.
  static QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

private slots:
  void init() {
    _dir = new QTemporaryDir();
    QVERIFY(_dir->isValid());
    _peer = new HttpPeer();
  }
  void cleanup() {
    delete _peer;
    delete _dir;
  }

  void decode_by_leading_bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodes");
    const QByteArray webp = picture("WEBP");
    QTest::newRow("png") << picture("PNG") << true;
    QTest::newRow("jpeg") << picture("JPEG") << true;
    QTest::newRow("webp") << webp << true;
    // In a RIFF file bytes 0 to 3 are the tag, 4 to 7 a size and 8 to 11 the form type. Only the
    // form type changes here, so looking at the tag alone isn't enough.
    QTest::newRow("RIFF without WEBP") << QByteArray(webp).replace(8, 4, "WAVE") << false;
    QTest::newRow("RIFF and WEBP, nothing more") << QByteArray("RIFF\x04\0\0\0WEBP", 12) << false;
    // The right magic only says which format to try. The decoding that follows can still fail and
    // must then give a null image.
    QTest::newRow("png magic, then garbage") << NewsFeed::PNG_MAGIC + QByteArray(64, 'x') << false;
    QTest::newRow("jpeg magic alone") << QByteArray("\xff\xd8\xff", 3) << false;
    QTest::newRow("gif is not taken") << picture("GIF") << false;
    QTest::newRow("bmp is not taken") << picture("BMP") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // 100000 × 100000 is ten thousand million pixels, about 40 GB at four bytes each, claimed by a
    // file of a few dozen bytes. It has to be refused without making room for the canvas.
    QTest::newRow("a png claiming a huge canvas") << png_claiming(100000, 100000) << false;
    QTest::newRow("a png claiming no pixels") << png_claiming(0, 10) << false;
  }
  void decode_by_leading_bytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodes);
    const QImage img = NewsFeed::decode_image(bytes);
    QCOMPARE(!img.isNull(), decodes);
    if (decodes) QCOMPARE(img.size(), QSize(8, 6));
  }

  void two_requests_for_one_path_make_one_request() {
    _peer->set("/news/a.png", {200, picture("PNG"), "image/png"});
    NewsFeed f;
    setup(f);
    QSignalSpy ready(&f, &NewsFeed::image_ready);
    QCoro::Task<QImage> first = f.image("news/a.png");
    // Both calls are made before either is waited for, so the second comes while the first is
    // still under way and has to join it.
    QCoro::Task<QImage> second = f.image("news/a.png");
    const QImage a = QCoro::waitFor(std::move(first));
    const QImage b = QCoro::waitFor(std::move(second));
    QVERIFY(!a.isNull());
    QCOMPARE(a, b);
    QCOMPARE(_peer->hits("/news/a.png"), 1);
    QCOMPARE(ready.count(), 1);
    // From memory: answered at once, no request.
    QCoro::Task<QImage> third = f.image("news/a.png");
    // Counted before anything waits on the third task, so the signal must have come from within
    // image() itself, with no turn of the event loop.
    QCOMPARE(ready.count(), 2);
    QCOMPARE(ready.last().at(0).toString(), QStringLiteral("news/a.png"));
    QCOMPARE(QCoro::waitFor(std::move(third)), a);
    QCOMPARE(_peer->hits("/news/a.png"), 1);
    QCOMPARE(_peer->headers("/news/a.png").value("accept"), QByteArray());
  }

  void failures_are_logged_and_not_remembered_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The limit is 1024 × 1024 = 1048576 bytes, so this is the smallest size that fails. The test
    // further down loads an image of exactly the limit.
    QTest::newRow("1048577 bytes") << "big"
                                   << "over 1048576 bytes";
    QTest::newRow("inflates to 1048577 bytes") << "gzip_big"
                                               << "over 1048576 bytes";
    QTest::newRow("gzip bomb") << "bomb"
                               << "over 1048576 bytes";
    QTest::newRow("RIFF without WEBP") << "riff"
                                       << "not a PNG, JPEG or WebP image";
    QTest::newRow("text") << "text"
                          << "not a PNG, JPEG or WebP image";
    QTest::newRow("not found") << "404"
                               << "HTTP 404";
    // No HTTP status exists when the connection is refused, so the message carries the number of
    // the network error.
    QTest::newRow("nobody listens") << "closed"
                                    << QStringLiteral("HTTP result %1").arg(QNetworkReply::ConnectionRefusedError);
    QTest::newRow("local file too big") << "local_big"
                                        << "over 1048576 bytes";
    QTest::newRow("local file missing") << "local_missing"
                                        << "can't open (No such file or directory)";
  }
  void failures_are_logged_and_not_remembered() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = "news/x.png";
    const QString at = "/news/x.png";
    const QByteArray png = picture("PNG");
    NewsFeed f;
    setup(f);
    if (kind == "big") _peer->set(at, {200, padded(png, NewsFeed::IMAGE_MAX_BYTES + 1), "image/png"});
    if (kind == "gzip_big")
      _peer->set(at, {200, HttpPeer::gzip(padded(png, NewsFeed::IMAGE_MAX_BYTES + 1)), "image/png", "gzip"});
    // 16 << 20 is 16777216 bytes, sixteen times the limit, but nearly all zeros, so it travels as
    // a small body. Only counting the bytes as they inflate can catch it.
    if (kind == "bomb") _peer->set(at, {200, HttpPeer::gzip(padded(png, 16 << 20)), "image/png", "gzip"});
    if (kind == "riff") _peer->set(at, {200, picture("WEBP").replace(8, 4, "WAVE"), "image/webp"});
    if (kind == "text") _peer->set(at, {200, "<svg/>", "image/svg+xml"});
    if (kind == "404") _peer->set(at, {404, "{}"});
    if (kind == "closed") {
      // The address has to be taken before the peer goes, since the feed must keep asking the
      // closed port. The new peer is there so that hits() below and cleanup() have a live object.
      f.host = _peer->base();
      delete _peer;
      _peer = new HttpPeer();
    }
    if (kind == "local_big") {
      write_file(file("feed/news.json"), "{}");
      write_file(file("feed/news/x.png"), padded(png, NewsFeed::IMAGE_MAX_BYTES + 1));
      f.source = file("feed/news.json");
    }
    // Nothing has been written to feed/, so opening the image beside this source fails.
    if (kind == "local_missing") f.source = file("feed/news.json");

    LogCapture log;
    QSignalSpy ready(&f, &NewsFeed::image_ready);
    QVERIFY(QCoro::waitFor(f.image(path)).isNull());
    // A failure still sends image_ready, once and with a null image, so a listener learns that the
    // wait is over.
    QCOMPARE(ready.count(), 1);
    QVERIFY(ready[0].at(1).value<QImage>().isNull());
    // The list is compared whole, so one failure must log exactly one line, with this path and
    // reason.
    QCOMPARE(log.messages().filter("couldn't be loaded"),
             QStringList{QStringLiteral("News image %1 couldn't be loaded: %2").arg(path, reason)});
    QVERIFY(!QFile::exists(f.cached_image_path(path)));
    // Not remembered: the next request tries again.
    const int before = _peer->hits(at);
    QVERIFY(QCoro::waitFor(f.image(path)).isNull());
    // Local sources and the closed port never reach this peer, so a hit count would say nothing
    // about them.
    if (f.source.isEmpty() && kind != "closed") QCOMPARE(_peer->hits(at), before + 1);
  }

  void an_image_of_exactly_the_limit_loads_data() {
    QTest::addColumn<bool>("gzip");
    QTest::newRow("plain") << false;
    QTest::newRow("gzip") << true;
  }
  void an_image_of_exactly_the_limit_loads() {
    QFETCH(bool, gzip);
    const QByteArray bytes = padded(picture("PNG"), NewsFeed::IMAGE_MAX_BYTES);
    // The gzip row sends far fewer bytes than the limit, but they inflate to exactly 1048576. The
    // limit itself is allowed in both forms.
    _peer->set("/news/x.png", {200, gzip ? HttpPeer::gzip(bytes) : bytes, "image/png", gzip ? "gzip" : ""});
    NewsFeed f;
    setup(f);
    QVERIFY(!QCoro::waitFor(f.image("news/x.png")).isNull());
    // The disk cache holds the bytes as they were, inflated.
    QCOMPARE(read_file(f.cached_image_path("news/x.png")), bytes);
  }

  void no_answer_fails_after_ten_seconds() {
    // The ten seconds pass through advance(), not by waiting. Declared first, the scope is
    // destroyed last, after the feed and its task.
    ManualClockScope time;
    _peer->set("/news/x.png", {200, {}, "image/png", {}, true});
    NewsFeed f;
    setup(f);
    LogCapture log;
    QCoro::Task<QImage> task = f.image("news/x.png");
    // Time may only move once the request has reached the peer, or there might be no running
    // request to time out.
    QTRY_COMPARE(_peer->hits("/news/x.png"), 1);
    time.advance(10000);
    QTRY_COMPARE(log.messages().filter("couldn't be loaded").size(), 1);
    QCOMPARE(log.messages().filter("couldn't be loaded")[0],
             QStringLiteral("News image news/x.png couldn't be loaded: HTTP result %1")
                 .arg(int(QNetworkReply::TimeoutError)));
  }

  void paths_outside_the_news_folder_are_refused_data() {
    QTest::addColumn<QString>("path");
    // Covers climbing out with dots, an empty segment, another folder, no file name, a query, an
    // absolute path, an encoded slash, backslashes and a full address.
    for (const char* p : {"news/../a.png", "news//a.png", "img/a.png", "news/", "../news/a.png", "news/a.png?x=1",
                          "/etc/passwd", "news/..%2fa.png", "news/a\\..\\..\\b.png", "http://evil.org/news/a.png"})
      QTest::newRow(p) << QString::fromUtf8(p);
  }
  void paths_outside_the_news_folder_are_refused() {
    QFETCH(QString, path);
    NewsFeed f;
    setup(f);
    QSignalSpy ready(&f, &NewsFeed::image_ready);
    QCoro::Task<QImage> task = f.image(path);
    QCOMPARE(ready.count(), 1);  // at once
    QCOMPARE(ready[0].at(0).toString(), path);
    QVERIFY(QCoro::waitFor(std::move(task)).isNull());
    // Gives a request that was wrongly sent the chance to go out before the peer's total is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(_peer->total(), 0);
    QVERIFY(QDir(file("data")).isEmpty() || !QDir(file("data")).exists());
  }

  void the_disk_cache_answers_later_runs() {
    const QByteArray jpeg = picture("JPEG");
    _peer->set("/news/2024/launch.jpg", {200, jpeg, "image/jpeg"});
    {
      // The block ends this feed's life and its memory cache with it, so the next feed can only
      // avoid a request by reading the disk.
      NewsFeed f;
      setup(f);
      QVERIFY(!QCoro::waitFor(f.image("news/2024/launch.jpg")).isNull());
      QCOMPARE(f.cached_image_path("news/2024/launch.jpg"), file("data/news/2024/launch.jpg"));
    }
    QCOMPARE(read_file(file("data/news/2024/launch.jpg")), jpeg);

    NewsFeed again;
    setup(again);
    QVERIFY(!QCoro::waitFor(again.image("news/2024/launch.jpg")).isNull());
    QCOMPARE(_peer->hits("/news/2024/launch.jpg"), 1);

    // A cached file that does not decode is deleted and fetched again.
    write_file(file("data/news/2024/launch.jpg"), "broken");
    NewsFeed third;
    setup(third);
    QVERIFY(!QCoro::waitFor(third.image("news/2024/launch.jpg")).isNull());
    // The second hit shows that the broken file wasn't accepted, and the comparison after it that
    // the fresh bytes took its place.
    QCOMPARE(_peer->hits("/news/2024/launch.jpg"), 2);
    QCOMPARE(read_file(file("data/news/2024/launch.jpg")), jpeg);
  }

  void no_disk_cache_when_its_folder_is_empty() {
    _peer->set("/news/a.png", {200, picture("PNG"), "image/png"});
    NewsFeed f;
    setup(f);
    // Must come after setup(), which sets the folder.
    f.image_cache_dir.clear();
    QCOMPARE(f.cached_image_path("news/a.png"), QString());
    QVERIFY(!QCoro::waitFor(f.image("news/a.png")).isNull());
    QVERIFY(!QDir(file("data/news")).exists());
  }

  void a_local_feed_reads_its_images_beside_it() {
    write_file(file("feed/news.json"), feed({post("aaa", "2025-03-01", "news", {{"image", "news/a.webp"}})}));
    write_file(file("feed/news/a.webp"), picture("WEBP"));
    NewsFeed f;
    setup(f);
    f.source = file("feed/news.json");
    // The base ends in a slash and the post's path is put behind it: feed/ and news/a.webp give
    // feed/news/a.webp.
    QCOMPARE(f.image_base(), file("feed") + "/");
    QVERIFY(!QCoro::waitFor(f.image("news/a.webp")).isNull());
  }

  void image_paths_come_from_headers_and_bodies() {
    NewsFeed f;
    f.posts = {NewsFeed::read_post(post("aaa", "2025-01-01", "news",
                                        {{"image", "news/h.png"},
                                         {"body", "<p>x<img src=' news/b.png '><img src='news/../c.png'></p>"}}))
                   .record(),
               NewsFeed::read_post(post("bbb", "2025-01-01", "news", {{"image", "img/no.png"}})).record()};
    // Of the four paths two remain. The spaces around news/b.png are trimmed, while news/../c.png
    // and img/no.png are dropped by the rule that paths stay in the news folder.
    QCOMPARE(f.image_paths(), QSet<QString>({"news/h.png", "news/b.png"}));
  }

  // The stand-in server's pictures are kept in the source tree; they must be
  // what artgen draws now, in the format their names promise.
  void the_served_pictures_are_artgens() {
    const QString kept = test_support::source_dir() + "/tools/server/feed";
    QProcess artgen;
    artgen.start(test_support::binary_dir() + "/bin/artgen", {"--news", file("fresh")});
    // Also false when artgen can't be started, so the program has to be built before this test
    // runs.
    QVERIFY(artgen.waitForFinished(60000));
    QCOMPARE(artgen.exitCode(), 0);
    const QStringList paths = {"news/2026/harbour.png", "news/2026/dock-warden.jpg", "news/2026/season-one.webp"};
    for (const QString& p : paths) {
      const QByteArray bytes = read_file(kept + "/" + p);
      QVERIFY2(bytes.size() > 0 && bytes.size() <= NewsFeed::IMAGE_MAX_BYTES, qPrintable(p));
      const QImage served = NewsFeed::decode_image(bytes);
      const QImage fresh = NewsFeed::decode_image(read_file(file("fresh/" + p)));
      // Equal sizes are needed before the loop below, which reads both pictures within the bounds
      // of the first.
      QVERIFY2(!served.isNull() && served.size() == fresh.size(), qPrintable(p));
      const QImage a = served.convertToFormat(QImage::Format_RGB32);
      const QImage b = fresh.convertToFormat(QImage::Format_RGB32);
      // PNG is lossless: the same pixels. The lossy ones may differ a little
      // between encoder versions.
      qint64 diff = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
          const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
          diff += qAbs(qRed(pa) - qRed(pb)) + qAbs(qGreen(pa) - qGreen(pb)) + qAbs(qBlue(pa) - qBlue(pb));
        }
      // The average difference per colour channel, three to a pixel. If every channel of a 100 ×
      // 100 picture is off by one, that is 30000 / (3 × 10000) = 1.0, which a lossy picture may
      // have and a PNG may not.
      const double mean = double(diff) / (3.0 * a.width() * a.height());
      QVERIFY2(p.endsWith(".png") ? diff == 0 : mean < 2.0, qPrintable(p + " " + QString::number(mean)));
    }
  }

  void pruning_stays_inside_the_cache_folder() {
    const QByteArray png = picture("PNG");
    const QString cache = file("data/news");
    write_file(cache + "/keep.png", png);
    write_file(cache + "/sub/keep2.png", png);
    write_file(cache + "/old.png", png);
    write_file(cache + "/sub/old.png", png);
    write_file(cache + "/empty/deeper/x.png", png);
    write_file(file("data/outside.png"), png);
    write_file(file("elsewhere/precious.png"), png);
    // Following this link while deleting would remove precious.png, which lies outside the cache.
    // The link itself is unused and has to go.
    QVERIFY(QFile::link(file("elsewhere"), cache + "/linked_dir"));
    QVERIFY(QFile::link(file("elsewhere/precious.png"), cache + "/linked.png"));

    _peer->set("/news/gone.png", {200, png, "image/png"});
    _peer->set_json("/news.json",
                    feed({post("aaa", "2025-03-01", "news",
                               {{"image", "news/keep.png"}, {"body", "<img src=\"news/sub/keep2.png\">"}})}));
    NewsFeed f;
    setup(f);
    // Puts an image that no post names into both memory and disk cache before the refresh, for the
    // checks on gone.png below.
    QVERIFY(!QCoro::waitFor(f.image("news/gone.png")).isNull());
    QCoro::waitFor(f.refresh(true));
    QCOMPARE(f.state, NewsFeed::STATE_LOADED);

    QVERIFY(QFile::exists(cache + "/keep.png"));
    QVERIFY(QFile::exists(cache + "/sub/keep2.png"));
    QVERIFY(!QFile::exists(cache + "/old.png"));
    QVERIFY(!QFile::exists(cache + "/sub/old.png"));
    QVERIFY(!QFile::exists(cache + "/gone.png"));
    // Once x.png is pruned, deeper/ is empty and then empty/ too, so both folders go.
    QVERIFY(!QDir(cache + "/empty").exists());
    // exists() would follow a link and answer for its target, so isSymLink() is what tells whether
    // the link itself is gone.
    QVERIFY(!QFileInfo(cache + "/linked_dir").isSymLink());
    QVERIFY(!QFileInfo(cache + "/linked.png").isSymLink());
    QVERIFY(QDir(cache).exists());
    // Nothing outside the folder is touched, not even through a link.
    QVERIFY(QFile::exists(file("data/outside.png")));
    QVERIFY(QFile::exists(file("elsewhere/precious.png")));
    QVERIFY(QFile::exists(f.cache_path));

    // An image no post uses any more leaves memory too.
    QVERIFY(!QCoro::waitFor(f.image("news/gone.png")).isNull());
    // One request before the refresh and one after. Had the image stayed in memory, the count
    // would still be 1.
    QCOMPARE(_peer->hits("/news/gone.png"), 2);
  }
};

QTEST_MAIN(TestNewsImages)
#include "test_news_images.moc"
