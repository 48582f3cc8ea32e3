/*
 * Compares the path with three known ones in turn and turns the matching built-in UTF-8 constant
 * into a QString; a path that matches none gives the caller's fallback.
 */
#include "core/ProjectSettings.h"

#include "core/ProjectSettingsValues.h"

QVariant ProjectSettings::get(const QString& path, const QVariant& fallback) {
  if (path == QLatin1String("application/config/version")) return QString::fromUtf8(ProjectSettingsValues::APP_VERSION);
  if (path == QLatin1String("duneholme/network/server_url"))
    return QString::fromUtf8(ProjectSettingsValues::SERVER_URL);
  if (path == QLatin1String("sentry/options/dsn")) return QString::fromUtf8(ProjectSettingsValues::SENTRY_DSN);
  return fallback;
}

QString ProjectSettings::app_version() { return get(QStringLiteral("application/config/version")).toString(); }
