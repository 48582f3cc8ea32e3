// What the program costs while the player does nothing: its CPU time (every
// thread's, user and system) per second of wall time over a stretch of rest,
// in a shown window on the system clock, as the program runs. Each scene
// runs in a process of its own, started from this one, so one scene's pools
// and caches do not carry into the next:
//
//   title     the title screen, offline (a server address nobody answers),
//             built by the shell as the program builds it
//   match     the match screen on the battle fixture: nothing moves but what
//             always moves (the water's foam, the bobbing boats, the turn timer)
//   coach     the same with a tutorial step, the coach shown (its dim, panel
//             and pulsing outlines)
//   folded    the same with the coach folded away to its tab
//
// each in the desktop window (1920×1080) and the phone layout (1300×585).
// The coach's cost is the shown scene's figure less the folded one's.
//
//   build-bench/bench/bench_cpu_at_rest                     # every scene
//   build-bench/bench/bench_cpu_at_rest title coach         # scenes by name
//   B_SECONDS=30 build-bench/bench/bench_cpu_at_rest title  # a longer rest
//
// A scene by itself (for a profiler): `bench_cpu_at_rest --scene=title-desktop`.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPaintEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <map>

#include "coach/Coach.h"
#include "engine/Viewport.h"
#include "foundation/audio/MusicPlayer.h"
#include "foundation/audio/SfxPlayer.h"
#include "foundation/settings/SettingsApply.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "shell/App.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"

namespace {

// Seconds the scene settles before the rest is measured (the first paints,
// the pictures decoded, the layout passes, the coach's panel gliding in).
constexpr int SETTLE_MS = 3000;

struct Scene {
  const char* name;
  const char* kind;  // title, match, coach, folded
  bool phone;
};

const Scene SCENES[] = {
    {"title-desktop", "title", false}, {"title-phone", "title", true},    {"match-desktop", "match", false},
    {"match-phone", "match", true},    {"coach-desktop", "coach", false}, {"folded-desktop", "folded", false},
    {"coach-phone", "coach", true},    {"folded-phone", "folded", true},
};

double cpu_seconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return s(use.ru_utime) + s(use.ru_stime);
}

// Counts the paints the window's surface receives and the pixels they cover.
class PaintCounter : public QObject {
public:
  int paints = 0;
  double pixels = 0;
  QRect last_bounds;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      const QRegion region = static_cast<QPaintEvent*>(event)->region();
      for (const QRect& r : region) pixels += double(r.width()) * r.height();
      last_bounds = region.boundingRect();
    }
    return QObject::eventFilter(watched, event);
  }
};

int threads() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return 0;
}

// The battle fixture with a tutorial step whose outlines ring a cell and
// the context panel.
QString coach_fixture(const QTemporaryDir& dir) {
  QVariantMap battle = GameStateFixture::load_file(LocalGameState::BATTLE_FIXTURE);
  const QVariantMap move{{"card_id", "blue-7"}, {"target_lane", 5}, {"target_column", "A"}};
  battle.insert(QStringLiteral("tutorial"),
                QVariantMap{{"step", "move_knight"},
                            {"chapter", 2},
                            {"expect", QVariantMap{{"action_type", "move_card"}, {"action_data", move}}}});
  const QString path = dir.filePath(QStringLiteral("coach.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(QJsonDocument::fromVariant(battle).toJson());
  return path;
}

// Runs one scene in this process and prints its figure.
int run_scene(const Scene& scene, int seconds) {
  // The phone layout of the match comes from the program's own flag.
  if (scene.phone) UiTokens::force_mobile = true;
  QTemporaryDir dir;
  // Built as main() builds the program's window.
  Viewport window;
  window.set_clear_color(UiTokens::BG_PAGE);
  window.resize(scene.phone ? QSize(1300, 585) : QSize(1920, 1080));
  SettingsApply::set_window(&window);
  auto* settings = new SettingsStore(qApp);
  settings->start();
  new MusicPlayer(qApp);
  new SfxPlayer(qApp);
  const QString kind = QString::fromLatin1(scene.kind);
  Main* match = nullptr;
  if (kind == QLatin1String("title")) {
    auto* shell = new App();
    window.root()->add_child(shell);
    shell->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  } else {
    match = new Main();
    match->live_flags = false;
    match->fixture_path = kind == QLatin1String("match") ? LocalGameState::BATTLE_FIXTURE : coach_fixture(dir);
    window.root()->add_child(match);
    match->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  }
  window.show();
  PaintCounter counter;
  window.viewport()->installEventFilter(&counter);

  // The player folds the coach away a while before the rest.
  QTimer::singleShot(SETTLE_MS / 2, [&] {
    if (Coach* coach = match ? match->coach() : nullptr; coach && kind == QLatin1String("folded")) coach->collapse();
  });
  double cpu_from = 0;
  QElapsedTimer wall;
  int status = 0;
  QTimer::singleShot(SETTLE_MS, [&] {
    if (match && kind != QLatin1String("match")) {
      Coach* coach = match->coach();
      if (!coach || coach->shown() != (kind == QLatin1String("coach"))) {
        std::fprintf(stderr, "%s: the coach is not %s\n", scene.name, scene.kind);
        status = 1;
        qApp->quit();
        return;
      }
    }
    cpu_from = cpu_seconds();
    counter.paints = 0;
    counter.pixels = 0;
    wall.start();
  });
  QTimer::singleShot(SETTLE_MS + seconds * 1000, [&] {
    const double cpu = cpu_seconds() - cpu_from, elapsed = double(wall.nsecsElapsed()) / 1e9;
    const double window_pixels = double(window.viewport()->width()) * window.viewport()->height();
    std::printf("cpu %.2f threads %d paints %.1f share %.2f\n", 100.0 * cpu / elapsed, threads(),
                counter.paints / elapsed,
                counter.paints ? 100.0 * counter.pixels / counter.paints / window_pixels : 0.0);
    // Out at once: a loaded machine may keep the parent waiting on the teardown.
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("B_REGIONS")) {
      const QRect& r = counter.last_bounds;
      std::printf("last paint within %d,%d %dx%d\n", r.x(), r.y(), r.width(), r.height());
    }
    qApp->quit();
  });
  QApplication::exec();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = qEnvironmentVariableIntValue("B_SECONDS") > 0 ? qEnvironmentVariableIntValue("B_SECONDS") : 10;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (!arg.startsWith(QLatin1String("--scene="))) continue;
    for (const Scene& scene : SCENES) {
      if (arg.mid(8) != QLatin1String(scene.name)) continue;
      QApplication app(argc, argv);
      return run_scene(scene, seconds);
    }
    std::fprintf(stderr, "no scene %s\n", qPrintable(arg.mid(8)));
    return 1;
  }

  QCoreApplication app(argc, argv);
  const QStringList wanted = app.arguments().mid(1);
  std::map<QString, double> figures;
  int status = 0;
  for (const Scene& scene : SCENES) {
    const QString name = QString::fromLatin1(scene.name);
    bool chosen = wanted.isEmpty();
    for (const QString& word : wanted) chosen = chosen || name.contains(word);
    if (!chosen) continue;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--scene=") + name,   QStringLiteral("--"),
                     QStringLiteral("--settings=none"),   QStringLiteral("--log-file=off"),
                     QStringLiteral("--log-level=error"), QStringLiteral("--host=http://127.0.0.1:9")};
    if (scene.phone) args << QStringLiteral("--mobile");
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished((SETTLE_MS / 1000 + seconds + 180) * 1000);
    static const QRegularExpression line(
        QStringLiteral("cpu ([0-9.]+) threads (\\d+) paints ([0-9.]+) share ([0-9.]+)"));
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(child.readAllStandardOutput()));
    if (child.exitCode() != 0 || !m.hasMatch()) {
      std::printf("%s: failed\n", scene.name);
      status = 1;
      continue;
    }
    figures[name] = m.captured(1).toDouble();
    std::printf(
        "CPU at rest, %s %s: %.1f %% of a core over %d s (%s threads; %s paints a second, each %s %% of "
        "the window)\n",
        scene.kind, scene.phone ? "phone 1300x585" : "desktop 1920x1080", figures[name], seconds,
        qPrintable(m.captured(2)), qPrintable(m.captured(3)), qPrintable(m.captured(4)));
    std::fflush(stdout);
  }
  for (const char* layout : {"desktop", "phone"}) {
    const QString shown = QStringLiteral("coach-") + QLatin1String(layout);
    const QString folded = QStringLiteral("folded-") + QLatin1String(layout);
    if (figures.count(shown) && figures.count(folded))
      std::printf("CPU of the coach shown against folded, %s: %+.1f points\n", layout,
                  figures[shown] - figures[folded]);
  }
  return status;
}
