#pragma once

#include <QString>
#include <QVariant>

// The project settings the program reads by their setting paths
// ("application/config/version", "duneholme/network/server_url",
// "sentry/options/dsn"). They are fixed when the program is built.
class ProjectSettings {
public:
  static QVariant get(const QString& path, const QVariant& fallback = {});
  static QString app_version();
};
