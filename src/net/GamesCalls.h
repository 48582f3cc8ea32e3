#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "net/ApiRequester.h"
#include "net/ClientLog.h"

class GameClient;
struct ClientParts;

// The server client's games and lobby calls: the games list and its counts,
// hosting, joining and quick play, games against the computer and the
// tutorial, readying (also by itself when asked), rematch, leaving, and this
// player's own matches. A call that enters a lobby hands it to the live seat,
// which follows it from then on.
class GamesCalls : public QObject {
  Q_OBJECT
public:
  GamesCalls(GameClient& client, const ClientParts& parts);

  QCoro::Task<QVariantMap> create_lobby(QString mode, QString password, bool password_step, QString turn_timer);
  QCoro::Task<QVariantMap> join_lobby(QString code_or_id, QString password, bool password_step);
  QCoro::Task<QVariantMap> quick_play(QString mode, bool host_if_none);
  QCoro::Task<QVariantMap> set_ready(bool value);
  QCoro::Task<bool> leave();
  QCoro::Task<bool> abandon(QString game_id);
  QCoro::Task<QVariantMap> request_rematch();
  QCoro::Task<QVariant> list_games(QString search, bool report, QString mode);
  QCoro::Task<QVariant> game_counts();
  QCoro::Task<QVariant> my_games(bool report);
  QCoro::Task<QString> start_bot_game(QString level);
  QCoro::Task<QString> start_tutorial_game(int chapter);
  QCoro::Task<void> join_game(QString game_id);
  QCoro::Task<void> host_game(bool wait_for_opponent);

  // A leave this client asked for is under way: the game's end is its answer.
  bool leaving() const { return _leaving; }
  const QVariantMap& list_counts() const { return _list_counts; }

  // Readies this player by itself once a guest sits in a waiting lobby, when
  // the client is set to.
  void auto_ready_step(const QVariantMap& record);
  // The lobby is gone: the next one is readied afresh.
  void reset_auto_ready() { _auto_ready_sent = false; }

private:
  friend class GameClientTestAccess;

  QVariantMap lobby_step(const ApiRequester::Result& result, int special_status);
  QCoro::Task<QVariantMap> lobby_request(QString path, QVariantMap body, int special_status);
  QCoro::Task<void> send_auto_ready();

  GameClient& _client;
  const ClientParts& _parts;
  bool _leaving = false;
  bool _auto_ready_sent = false;
  QVariantMap _list_counts;
  ClientLog _lobby_log;
};
