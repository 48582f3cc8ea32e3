#pragma once

#include <QPointer>
#include <QString>

#include "core/log/Log.h"

class GameClient;

// A named logger that stamps each record with the server client's game,
// team, state version, player and profile, for every key the call site did not
// give itself. It refers back to the client without owning it; once the client
// is gone the fields pass unchanged. A logger made without a client (the "app"
// records of the session file, accounts and suggestions) adds nothing.
class ClientLog {
public:
  ClientLog(const QString& logger_name, GameClient* client, bool stamped);

  void debug(const QString& message, const LogFields& fields = {}) const;
  void info(const QString& message, const LogFields& fields = {}) const;
  void warn(const QString& message, const LogFields& fields = {}) const;

  LogFields stamp(const LogFields& fields) const;

private:
  Log::Named _log;
  QPointer<GameClient> _client;
  bool _stamped;
};
