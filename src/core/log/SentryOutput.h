#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/log/LogOutput.h"
#include "core/log/SentryAddon.h"

// Forwards records to the error-reporting client: errors become events,
// info and warnings become breadcrumbs (the trail before the next event), and
// the bound context becomes tags and the user id. Created at most once per
// run by Log::start_sentry, only when the player allows error reports.
class SentryOutput final : public LogOutput {
public:
  static inline const QString ENV_DSN = QStringLiteral("DUNEHOLME_SENTRY_DSN");
  static inline const QString DSN_SETTING = QStringLiteral("sentry/options/dsn");
  static inline const QStringList TAG_KEYS = {QStringLiteral("game_id"), QStringLiteral("team"),
                                              QStringLiteral("state_version")};
  static inline const QString PROFILE_TAG = QStringLiteral("profile");
  static inline const QString USER_KEY = QStringLiteral("player_id");
  static constexpr int SDK_LEVELS[4] = {0, 1, 2, 3};
  static constexpr int LOGGER_EVENT_MASK = 13;
  static constexpr int LOGGER_BREADCRUMB_MASK = 15;
  static inline const QString RELEASE_PREFIX = QStringLiteral("duneholme@");

  // A new output, or nullptr when no client is present, no address is
  // configured or the client does not start.
  static std::unique_ptr<SentryOutput> create(const QString& profile);
  static bool addon_loaded();
  static QString configured_dsn();
  static QString release();
  static QString environment();
  static void configure(SentryAddon::Options& options, const QString& dsn);
  // The record without the reserved keys.
  static QVariantMap fields_of(const LogRecord& record);

  explicit SentryOutput(SentryAddon* addon) : _addon(addon) {}

  int minimum() const { return _minimum; }
  void write(const LogRecord& record) override;
  void context_changed(const QVariantMap& context) override;

private:
  SentryAddon* _addon;
  int _minimum = 1;
  QMap<QString, QString> _tags;
  QString _user_id;
};
