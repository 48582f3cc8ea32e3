// The cost of one record through the log core into the JSON-lines file
// (console at "warn", so it prints nothing). Prints the figure; not a test.
//   build/bench/bench_log [records]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include "core/LaunchArgs.h"
#include "core/log/Log.h"

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  const long long count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
  LaunchArgs::set_command_line_for_tests({"bench_log", "--log-level=warn", "--profile=bench"});
  Log::setup();
  Log::bind({{"game_id", "g-1234"}});
  const Log::Named log(QStringLiteral("game"));
  const QString message = QStringLiteral("Request move → cell");
  const QString cell = QStringLiteral("3,7");

  QElapsedTimer timer;
  timer.start();
  for (long long i = 0; i < count; ++i) {
    log.info(message, {{QStringLiteral("event"), QStringLiteral("request_sent")},
                       {QStringLiteral("attempt"), i},
                       {QStringLiteral("cell"), cell}});
  }
  const double ns = double(timer.nsecsElapsed());
  Log::flush();
  std::printf("%lld records (3 fields, 1 bound) into %s\n", count, qPrintable(QFileInfo(Log::file_path()).fileName()));
  std::printf("%.2f us per record, %.1f MB written\n", ns / 1000.0 / double(count),
              double(QFileInfo(Log::file_path()).size()) / 1e6);
  return 0;
}
