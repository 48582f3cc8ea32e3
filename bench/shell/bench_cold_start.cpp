// Cold start of the program to its first drawn title frame, median of ten
// starts, measured two ways: inside the process (from the top of main to the
// end of the window's first paint, as the program logs it) and from outside
// (from starting the process to that log line). Each start runs offscreen
// with no settings file, no log file and a server address nobody answers, so
// the title shows offline and nothing is left behind.
//
//   build/bench/bench_cold_start [starts] [other-program]
//
// Given another build of the program (its binary beside copies of its shared
// libraries, which it is started against), the two take turns start by start,
// so both see the same load on a shared machine, and the ratio is printed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "Median.h"

namespace {

struct Start {
  double in_process_ms = -1;
  double whole_ms = -1;
  QString screen;
};

Start run_once(const QString& home, const QString& path, bool own_libraries) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (own_libraries) env.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(path).absolutePath());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  const QStringList args = {QStringLiteral("--"), QStringLiteral("--settings=none"), QStringLiteral("--log-file=off"),
                            QStringLiteral("--log-level=info"), QStringLiteral("--host=http://127.0.0.1:9")};
  QElapsedTimer wall;
  wall.start();
  program.start(path, args);
  Start out;
  QByteArray seen;
  static const QRegularExpression line(QStringLiteral("event=first_frame ms=(\\d+) screen=(\\w*)"));
  while (out.whole_ms < 0 && program.waitForReadyRead(10000)) {
    seen += program.readAll();
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(seen));
    if (m.hasMatch()) {
      out.whole_ms = double(wall.nsecsElapsed()) / 1e6;
      out.in_process_ms = m.captured(1).toDouble();
      out.screen = m.captured(2);
    }
  }
  program.kill();
  program.waitForFinished(5000);
  if (out.whole_ms < 0) std::fprintf(stderr, "no first frame; the program said:\n%s\n", seen.constData());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int starts = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
  const QString other = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir home;
  std::vector<double> inside, whole, other_inside, other_whole;
  QString screen;
  for (int i = 0; i < starts; ++i) {
    const Start s = run_once(home.path(), QStringLiteral(DH_PROGRAM), false);
    if (s.whole_ms < 0) return 1;
    inside.push_back(s.in_process_ms);
    whole.push_back(s.whole_ms);
    screen = s.screen;
    if (other.isEmpty()) continue;
    const Start o = run_once(home.path(), other, true);
    if (o.whole_ms < 0) return 1;
    other_inside.push_back(o.in_process_ms);
    other_whole.push_back(o.whole_ms);
  }
  std::printf("cold start to the first %s frame, median of %d starts:\n", qPrintable(screen), starts);
  std::printf("  in the process (main to first frame): %.1f ms\n", median(inside));
  std::printf("  whole process (launch to first frame): %.1f ms\n", median(whole));
  if (!other.isEmpty()) {
    std::printf("  the other build, in the process:      %.1f ms (this one %.2fx it)\n", median(other_inside),
                median(inside) / median(other_inside));
    std::printf("  the other build, whole process:       %.1f ms (this one %.2fx it)\n", median(other_whole),
                median(whole) / median(other_whole));
  }
  return 0;
}
