#include "support/TestSupport.h"

#include <QDir>
#include <QtGlobal>

namespace test_support {

QString test_home() { return qEnvironmentVariable("DH_TEST_HOME", QDir::tempPath() + QStringLiteral("/dh-test-home")); }

void reset_home() {
  for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const QString path = qEnvironmentVariable(var);
    // Only ever clear folders inside the test home, never a real user folder.
    if (path.isEmpty() || !path.startsWith(test_home())) continue;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
  }
}

QString source_dir() { return qEnvironmentVariable("DH_SOURCE_DIR"); }
QString binary_dir() { return qEnvironmentVariable("DH_BINARY_DIR"); }

}  // namespace test_support
