#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

#include "core/log/Log.h"

class GameClient;

// A named logger that stamps each record with the server client's game,
// team, state version, player and profile, for every key the call site did not
// give itself. It refers back to the client without owning it; once the client
// is gone the fields pass unchanged. A logger made without a client (the "app"
// records of the session file, accounts and suggestions) adds nothing.
//
// What the client logs mostly follows what the server sends, so a server that
// sends fast could fill the log: each event name may write BURST records at
// once and RATE a second after that. The records over it are left out, and the
// next record of that event that is written says how many (`unlogged`).
// Copies of a logger share its allowance.
class ClientLog {
public:
  static constexpr double BURST = 20.0;
  static constexpr double RATE = 10.0;
  static inline const QString UNLOGGED = QStringLiteral("unlogged");

  ClientLog(const QString& logger_name, GameClient* client, bool stamped);

  void debug(const QString& message, const LogFields& fields = {}) const;
  void info(const QString& message, const LogFields& fields = {}) const;
  void warn(const QString& message, const LogFields& fields = {}) const;

  LogFields stamp(const LogFields& fields) const;

private:
  struct Allowance {
    double left = BURST;
    qint64 at_msec = -1;
    int unlogged = 0;
  };
  // Whether the record is written; the fields then carry how many records
  // of its event were left out before it.
  bool admit(LogFields& fields) const;

  Log::Named _log;
  QPointer<GameClient> _client;
  bool _stamped;
  std::shared_ptr<QHash<QString, Allowance>> _allowances;
};
