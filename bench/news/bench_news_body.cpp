// Cost of opening a news post whose body is a list of N short items on the
// real news page (1600×900), for N = 1,000, 4,000 and 16,000 (16,000 such
// items are about 156 KiB, under the feed's 256 KiB cap; B_SIZES="10 100 1000"
// to choose others): each run opens a one-line post, then the long one, and
// times the long one until its layout is done. Prints the median wall and CPU
// milliseconds, the cost per item, which stays flat when opening grows with N
// alone, and each size's wall time against the 1,000-item one.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <map>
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

// This thread's CPU time: on a loaded machine the wall time also counts
// the other programs' turns.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<int> sizes = {1000, 4000, 16000};
  if (qEnvironmentVariableIsSet("B_SIZES")) {
    sizes.clear();
    for (const QString& s : qEnvironmentVariable("B_SIZES").split(' ', Qt::SkipEmptyParts)) sizes << s.toInt();
  }
  const int runs = qEnvironmentVariableIsSet("B_RUNS") ? qEnvironmentVariableIntValue("B_RUNS") : 5;
  std::printf("%8s %12s %12s %14s\n", "items", "open ms", "cpu ms", "us per item");
  std::map<int, double> wall, cpu_time;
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
    std::vector<double> ms, cpu;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
      page->open_post("short");
      QCoreApplication::processEvents();
      const double cpu_start = thread_cpu_ms();
      timer.start();
      page->open_post("long");
      QCoreApplication::processEvents();
      ms.push_back(timer.nsecsElapsed() / 1e6);
      cpu.push_back(thread_cpu_ms() - cpu_start);
    }
    wall[n] = median(ms);
    cpu_time[n] = median(cpu);
    std::printf("%8d %12.2f %12.2f %14.1f\n", n, wall[n], cpu_time[n], wall[n] * 1000.0 / n);
    std::fflush(stdout);
    delete page;
    delete feed;
  }
  if (wall.count(1000)) {
    std::printf("news body of 1000 items: %.1f ms (median wall; cpu %.1f ms)\n", wall[1000], cpu_time[1000]);
    for (const auto& [n, m] : wall) {
      if (n > 1000) {
        std::printf("news body of %d items against 1000: %.1fx (cpu %.1fx)\n", n, m / wall[1000],
                    cpu_time[n] / cpu_time[1000]);
      }
    }
  }
  return 0;
}
