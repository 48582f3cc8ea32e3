// A feed freed with work still out: every coroutine awaiting it has finished
// when the delete returns, with a failure value (no refresh, a null picture),
// touches nothing of the freed feed, and its frame is freed (the sanitizer
// build would report it as a leak). While it goes the feed says nothing: no
// signal, no log record. The peer holds every request, so only the freeing can
// end them.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

#include <qcoro/qcorotask.h>

#include "HttpPeer.h"
#include "NewsTestSupport.h"
#include "core/Clock.h"
#include "news/NewsFeed.h"

using namespace news_test;

class TestNewsOutlived : public QObject {
  Q_OBJECT

private slots:
  void freeing_the_feed_ends_every_wait_data() {
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<int>("callers");  // of image() for one picture
    QTest::addColumn<bool>("again");   // each caller asks once more on its failure
    QTest::newRow("the feed request") << true << 0 << false;
    QTest::newRow("one picture") << false << 1 << false;
    QTest::newRow("two callers for one picture") << false << 2 << false;
    QTest::newRow("all at once, asking again") << true << 2 << true;
  }
  void freeing_the_feed_ends_every_wait() {
    QFETCH(bool, refresh);
    QFETCH(int, callers);
    QFETCH(bool, again);
    ManualClockScope time;  // the requests' own time limit never runs out here
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    HttpPeer peer;
    peer.set("/news.json", {200, {}, "application/json", {}, true});
    peer.set("/news/a.png", {200, {}, "image/png", {}, true});
    auto* feed = new NewsFeed();
    feed->cache_path = dir.filePath("data/news.json");
    feed->image_cache_dir = dir.filePath("data/news");
    feed->host = peer.base();
    feed->clock_unix = 1700000000;
    feed->today = "2025-03-10";
    QSignalSpy changed(feed, &NewsFeed::changed);
    QSignalSpy ready(feed, &NewsFeed::image_ready);
    LogCapture log;

    const QString path = QStringLiteral("news/a.png");
    int refreshed = 0;
    QList<QImage> pictures;
    auto refresh_once = [&]() -> QCoro::Task<void> {
      co_await feed->refresh(true);
      if (again) co_await feed->refresh(true);
      ++refreshed;
    };
    auto ask = [&]() -> QCoro::Task<void> {
      QImage picture = co_await feed->image(path);
      if (again && picture.isNull()) picture = co_await feed->image(path);
      pictures.append(picture);
    };
    std::vector<QCoro::Task<void>> tasks;
    if (refresh) tasks.push_back(refresh_once());
    for (int i = 0; i < callers; ++i) tasks.push_back(ask());
    const int requests = (refresh ? 1 : 0) + (callers > 0 ? 1 : 0);
    QTRY_COMPARE(peer.total(), requests);
    QCOMPARE(refreshed, 0);
    QVERIFY(pictures.isEmpty());
    const qsizetype changed_before = changed.size();
    log.clear();

    delete feed;
    // Ended by the freeing itself, not by a later turn of the event loop.
    QCOMPARE(refreshed, refresh ? 1 : 0);
    QCOMPARE(pictures.size(), callers);
    for (const QImage& picture : std::as_const(pictures)) QVERIFY(picture.isNull());
    // A feed being freed reports nothing.
    QCOMPARE(changed.size(), changed_before);
    QCOMPARE(ready.size(), 0);
    QCOMPARE(log.records.size(), 0);

    for (QCoro::Task<void>& task : tasks) QCoro::waitFor(std::move(task));
    QCoreApplication::processEvents();
    // Asking again was answered at once, without a request that would never end.
    QCOMPARE(peer.total(), requests);
    QCOMPARE(log.records.size(), 0);
  }
};

QTEST_GUILESS_MAIN(TestNewsOutlived)
#include "test_news_outlived.moc"
