/*
 * Limits how fast each event can be logged and adds the client's current ids to the records that
 * pass. The three level methods take the same path: copy the caller's fields, ask admit(), and
 * stamp and write only if it agrees. A refused record is therefore never stamped, just counted
 * until a later one of its event gets through.
 */
#include "net/ClientLog.h"

#include <algorithm>

#include "core/Clock.h"
#include "net/GameClient.h"

ClientLog::ClientLog(const QString& logger_name, GameClient* client, bool stamped)
    : _log(logger_name),
      _client(client),
      _stamped(stamped),
      _allowances(std::make_shared<QHash<QString, Allowance>>()) {}

bool ClientLog::admit(LogFields& fields) const {
  // Records without an event field share the allowance under the empty name.
  Allowance& a = (*_allowances)[fields.value(QStringLiteral("event")).toString()];
  const qint64 now = Clock::now();
  // A clock that went back (a test's own) refills nothing.
  if (a.at_msec >= 0 && now > a.at_msec) a.left = std::min(BURST, a.left + double(now - a.at_msec) * RATE / 1000.0);
  // Moved on for refused records too, since the time up to now is already credited. From 0 left,
  // 250 ms add 2.5: two records pass, and the third finds 0.5 and is counted.
  a.at_msec = now;
  if (a.left < 1.0) {
    ++a.unlogged;
    return false;
  }
  a.left -= 1.0;
  if (a.unlogged > 0) {
    fields.set(UNLOGGED, a.unlogged);
    a.unlogged = 0;
  }
  return true;
}

LogFields ClientLog::stamp(const LogFields& fields) const {
  if (!_stamped || !_client) return fields;
  LogFields out = fields;
  const GameClient& c = *_client;
  auto add = [&](const QString& key, const QVariant& value) {
    if (!out.contains(key)) out.append(key, value);
  };
  if (!c.game_id().isEmpty()) add(QStringLiteral("game_id"), c.game_id());
  if (!c.team().isEmpty()) add(QStringLiteral("team"), c.team());
  // A negative version adds no key.
  if (c.state_version() >= 0) add(QStringLiteral("state_version"), c.state_version());
  if (!c.player_id().isEmpty()) add(QStringLiteral("player_id"), c.player_id());
  if (!c.profile.isEmpty() && c.profile != Log::profile()) add(QStringLiteral("client_profile"), c.profile);
  return out;
}

void ClientLog::debug(const QString& message, const LogFields& fields) const {
  LogFields out = fields;
  if (admit(out)) _log.debug(message, stamp(out));
}
void ClientLog::info(const QString& message, const LogFields& fields) const {
  LogFields out = fields;
  if (admit(out)) _log.info(message, stamp(out));
}
void ClientLog::warn(const QString& message, const LogFields& fields) const {
  LogFields out = fields;
  if (admit(out)) _log.warn(message, stamp(out));
}
