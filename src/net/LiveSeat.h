#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "net/ClientLog.h"

class GameClient;
class SocketIOClient;
class Timer;
struct ClientParts;

// The server client's live seat: the Socket.IO connection to the held game,
// its room join and the answer to it, match commands and their
// acknowledgements, the versioned match state, the lobby and rematch records
// the server pushes, both seats' presence, and the reconnect after a drop,
// timed by the client's reconnect policy. It owns the socket.
class LiveSeat : public QObject {
  Q_OBJECT
public:
  LiveSeat(GameClient& client, const ClientParts& parts);

  // Raises the busy flag for the whole of one seating operation and lowers it
  // on every way out of the coroutine, unless the seat is gone by then.
  class BusyHold {
  public:
    explicit BusyHold(LiveSeat* seat);
    ~BusyHold();
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

  private:
    QPointer<LiveSeat> _seat;
  };
  // True (and logged) when a seating operation is already under way.
  bool refuse_while_busy(const QString& operation);
  bool busy() const { return _busy; }

  SocketIOClient* socket() const { return _socket; }
  // The socket is open or opening.
  bool socket_busy() const;

  QCoro::Task<void> seat(QString game_id);
  QCoro::Task<void> resume(QString game_id);
  void send_action(const QString& action_type, const QVariantMap& action_data);
  void disconnect_live();
  void drop_transport();
  bool on_app_resumed();

  // A lobby the server gave this player: followed in its room from now on.
  void enter_lobby(const QVariantMap& record);
  void apply_lobby(const QVariantMap& record);
  void apply_rematch(const QVariantMap& record);

  bool is_joined() const;
  bool reconnecting() const;
  QString opponent_team() const;
  double grace_left(const QString& seat_team) const;
  bool opponent_away() const;

  const QString& game_id() const { return _game_id; }
  const QString& team() const { return _team; }
  const QVariantMap& snapshot() const { return _snapshot; }
  qint64 state_version() const { return _state_version; }
  int join_serial() const { return _join_serial; }
  const QVariantMap& lobby() const { return _lobby; }
  const QVariantMap& rematch() const { return _rematch; }
  const QVariantMap& opponent() const { return _opponent; }
  const QVariantMap& presence() const { return _presence; }
  bool in_lobby_room() const { return _in_lobby_room; }
  double grace_seconds() const { return _grace_seconds; }

private:
  friend class GameClientTestAccess;

  void on_server_event(const QString& event_name, const QVariant& data);
  void on_join_ack(const QVariant& payload);
  void on_action_ack(qint64 serial, const QString& action_type, const QVariant& payload);
  // Commands without an answer past their time: the line they went on is checked.
  void check_unanswered();
  void arm_command_timer();
  // The connection the unanswered commands went on has ended: they are unconfirmed.
  void lose_unanswered();
  void report_unconfirmed();
  void forget_commands();
  // Applies a match state by the version rule; true when it replaced `snapshot`.
  bool apply_game_state(const QVariant& value);
  // The debug line of applied states: at once for the first after a quiet
  // spell and for a new phase, else the newest of a window's states at its
  // end, counting the states it stands for.
  void note_applied(const QString& phase);
  void write_applied_line();
  void apply_presence_event(const QVariantMap& payload);
  // The error of an acknowledgement: "" for none, else the text to report.
  QString ack_error(const QVariant& payload) const;
  void open_socket();
  void send_join();
  void set_seat_presence(const QString& seat_team, bool connected, const QVariant& grace_until,
                         const QString& server_time);
  void clear_presence();
  void clear_lobby();
  void clear_rematch();
  void on_match_started(const QVariantMap& payload);
  void on_game_cancelled();
  void on_socket_connected();
  void on_socket_disconnected();
  void on_connect_failed(const QString& reason);

  // Reconnect.
  void start_reconnect();
  void run_attempt();
  void end_reconnect();
  void stop_reconnect();
  void give_up(const QString& message);
  bool holds_game() const;

  GameClient& _client;
  const ClientParts& _parts;
  SocketIOClient* _socket = nullptr;
  bool _busy = false;
  bool _match_join = false;

  QString _game_id;
  QString _team;
  QVariantMap _snapshot;
  qint64 _state_version = -1;
  int _join_serial = 0;
  QVariantMap _lobby;
  QVariantMap _rematch;
  QVariantMap _opponent;
  QVariantMap _presence;
  bool _in_lobby_room = false;
  double _grace_seconds;

  qint64 _applied_line_msec = -1;
  int _applied_unlogged = 0;
  QString _applied_phase;
  Timer* _applied_timer = nullptr;

  // Commands sent on the open connection and not answered yet, oldest first.
  struct Unanswered {
    qint64 serial = 0;
    QString action_type;
    qint64 sent_msec = 0;
    bool line_checked = false;
  };
  QList<Unanswered> _unanswered;
  qint64 _command_serial = 0;
  Timer* _command_timer = nullptr;
  // The types of commands whose connection ended unanswered, told after the rejoin.
  QStringList _unconfirmed;

  ClientLog _net;
  ClientLog _lobby_log;
};
