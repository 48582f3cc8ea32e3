/*
 * Gives tests their folders from environment variables, empties the per-user ones between cases,
 * and recovers the written order of JSON keys.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace test_support {

QString test_home() { return qEnvironmentVariable("DH_TEST_HOME", QDir::tempPath() + QStringLiteral("/dh-test-home")); }

// Each folder is recreated empty; the state and runtime folders are left alone.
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

QStringList keys_in_order(const QByteArray& line) {
  const QJsonObject obj = QJsonDocument::fromJson(line).object();
  QList<std::pair<qsizetype, QString>> at;
  // QJsonObject lists keys sorted, so their positions in the raw text restore the order:
  // {"b":1,"a":2} gives b at 1 and a at 7, hence b, a. The search expects the colon directly after
  // the quoted key.
  for (const QString& k : obj.keys()) at.append({line.indexOf("\"" + k.toUtf8() + "\":"), k});
  std::sort(at.begin(), at.end());
  QStringList out;
  for (const auto& [pos, k] : at) out.append(k);
  return out;
}

}  // namespace test_support
