#include "net/ClientLog.h"

#include "net/GameClient.h"

ClientLog::ClientLog(const QString& logger_name, GameClient* client, bool stamped)
    : _log(logger_name), _client(client), _stamped(stamped) {}

LogFields ClientLog::stamp(const LogFields& fields) const {
  if (!_stamped || !_client) return fields;
  LogFields out = fields;
  const GameClient& c = *_client;
  auto add = [&](const QString& key, const QVariant& value) {
    if (!out.contains(key)) out.append(key, value);
  };
  if (!c.game_id().isEmpty()) add(QStringLiteral("game_id"), c.game_id());
  if (!c.team().isEmpty()) add(QStringLiteral("team"), c.team());
  if (c.state_version() >= 0) add(QStringLiteral("state_version"), c.state_version());
  if (!c.player_id().isEmpty()) add(QStringLiteral("player_id"), c.player_id());
  if (!c.profile.isEmpty() && c.profile != Log::profile()) add(QStringLiteral("client_profile"), c.profile);
  return out;
}

void ClientLog::debug(const QString& message, const LogFields& fields) const { _log.debug(message, stamp(fields)); }
void ClientLog::info(const QString& message, const LogFields& fields) const { _log.info(message, stamp(fields)); }
void ClientLog::warn(const QString& message, const LogFields& fields) const { _log.warn(message, stamp(fields)); }
