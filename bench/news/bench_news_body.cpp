// Cost of opening a news post whose body is a list of N short items on the
// real news page (1600×900), for N = 10, 100 and 1,000 (B_SIZES="10 100 1000"
// to choose others): each run opens a one-line post, then the long one, and
// times the long one until its layout is done. Prints the median milliseconds
// and the cost per item, which stays flat when opening grows with N alone.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "core/FrameClock.h"
#include "engine/Viewport.h"
#include "news/NewsFeed.h"
#include "news/NewsScreen.h"

namespace {

QVariantMap post(const QString& id, const QString& body) {
  return {{"id", id}, {"kind", "update"}, {"date", "2026-01-20"}, {"title", "Post " + id}, {"body", body}};
}

QString list_body(int items) {
  QString html = QStringLiteral("<h3>Fixed</h3><ul>");
  for (int i = 0; i < items; ++i) html += QStringLiteral("<li>Item <b>%1</b> of the list</li>").arg(i);
  return html + QStringLiteral("</ul>");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<int> sizes = {10, 100, 1000};
  if (qEnvironmentVariableIsSet("B_SIZES")) {
    sizes.clear();
    for (const QString& s : qEnvironmentVariable("B_SIZES").split(' ', Qt::SkipEmptyParts)) sizes << s.toInt();
  }
  const int runs = qEnvironmentVariableIsSet("B_RUNS") ? qEnvironmentVariableIntValue("B_RUNS") : 7;
  std::printf("%8s %12s %14s\n", "items", "open ms", "us per item");
  for (int n : sizes) {
    Viewport view;
    view.set_canvas_size({1600, 900});
    auto* feed = new NewsFeed(&app);
    feed->cache_path = QString();
    feed->image_cache_dir = QString();
    feed->posts = {post("short", "<p>One line.</p>"), post("long", list_body(n))};
    feed->state = NewsFeed::STATE_LOADED;
    auto* page = new NewsScreen();
    page->feed = feed;
    view.root()->add_child(page);
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    FrameClock::instance().flush_deferred();
    QCoreApplication::processEvents();
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
      page->open_post("short");
      QCoreApplication::processEvents();
      timer.start();
      page->open_post("long");
      QCoreApplication::processEvents();
      ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double m = median(ms);
    std::printf("%8d %12.2f %14.1f\n", n, m, m * 1000.0 / n);
    std::fflush(stdout);
    delete page;
    delete feed;
  }
  return 0;
}
