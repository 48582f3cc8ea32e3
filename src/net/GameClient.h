#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

#include <qcoro/qcorotask.h>

#include "net/AccountCalls.h"
#include "net/ApiRequester.h"
#include "net/ClientLog.h"
#include "net/ClientParts.h"
#include "net/ClientRequests.h"
#include "net/GamesCalls.h"
#include "net/LiveMatch.h"
#include "net/LiveSeat.h"
#include "net/NetKeys.h"
#include "net/ReconnectPolicy.h"
#include "net/SessionFile.h"

class SocketIOClient;

// The one node through which the program talks to the game server: the server
// address, the session and its token file, and every HTTP API operation.
// Operations are coroutines; they report failure by value (an empty record,
// "", false or a null QVariant) and by signal, never by exception.
//
// Once a game is held it also follows the game live over Socket.IO: it joins
// the game's room, takes the server's lobby, rematch, presence and versioned
// match-state records, sends match commands, and when the connection drops it
// tries to get back into the same game within the time the server holds the
// seat. All time is read from the shared Clock.
//
// It is the face of the parts it owns, which do the work: the shared request
// piece that holds the token and hides it in server texts (ClientRequests),
// the account calls (AccountCalls), the games and lobby calls (GamesCalls),
// the live seat (LiveSeat) and the reconnect policy (ReconnectPolicy). The
// rest of the program knows only this class; the match screen knows it only
// as a LiveMatch. What it learns from the server is read-only from outside;
// the screens read it after each signal.
class GameClient : public LiveMatch {
  Q_OBJECT
public:
  // Settings and protocol.
  static inline const QString SERVER_URL_SETTING = QStringLiteral("duneholme/network/server_url");
  static inline const QString VERSION_SETTING = QStringLiteral("application/config/version");
  static inline const QString VERSION_HEADER = ApiRequester::VERSION_HEADER;
  static inline const QString PLATFORM_HEADER = ApiRequester::PLATFORM_HEADER;
  static inline const QString FALLBACK_HOST = QStringLiteral("http://127.0.0.1:5000");
  static constexpr int HTTP_BAD_REQUEST = 400;
  static constexpr int HTTP_UNAUTHORIZED = 401;
  static constexpr int HTTP_FORBIDDEN = 403;
  static constexpr int HTTP_NOT_FOUND = 404;
  static constexpr int HTTP_UPGRADE_REQUIRED = ApiRequester::HTTP_UPGRADE_REQUIRED;
  static constexpr qint64 REQUEST_TIMEOUT_MSEC = ApiRequester::TIMEOUT_MSEC;
  static inline const QStringList METHOD_NAMES = ApiRequester::METHOD_NAMES;
  static inline const QStringList GAME_CONTEXT_KEYS = {NetKeys::GAME_ID, NetKeys::TEAM, NetKeys::STATE_VERSION};
  // Session file.
  static inline const QString CONFIG_SECTION = QStringLiteral("session");
  static inline const QString CONFIG_KEY = QStringLiteral("token");
  static inline const QString CONFIG_EMAIL_KEY = QStringLiteral("email");
  // Texts.
  static inline const QString SUGGESTION_UNREACHED = QStringLiteral("Couldn't reach the server. Try again.");
  static inline const QString SERVER_PROBLEM = ApiRequester::SERVER_PROBLEM;
  static inline const QString SERVER_UNREACHED = ApiRequester::UNREACHED;
  static inline const QString RECONNECT_GAVE_UP = QStringLiteral("Could not reconnect to the server.");
  static inline const QString NOT_JOINED = QStringLiteral("Not joined");
  static inline const QString NEED_GAME_ID = QStringLiteral("Need a game id");
  static inline const QString NO_GAME_ID = QStringLiteral("The server did not return a game id");
  // A refusal whose error carries no text of its own.
  static inline const QString REFUSED_WITHOUT_TEXT = QStringLiteral("The server refused the request.");
  // Refusal texts that mean the session itself is gone: retrying cannot help.
  static inline const QStringList SESSION_REFUSALS = {QStringLiteral("Not signed in"),
                                                      QStringLiteral("Session expired")};
  // Rejections that only mean the command lost a race with a phase change.
  static inline const QStringList RACE_REJECTIONS = {QStringLiteral("complete reveal"),
                                                     QStringLiteral("complete round end")};
  // Tokens shorter than this are never looked for in server texts: no
  // server issues them, and hiding such a short text would garble ordinary words.
  static constexpr int SCRUB_MIN_TOKEN_LENGTH = 8;
  // A match command without an acknowledgement for this long makes the client
  // check the line it went on; a dead line is left at once and the seat
  // taken again, and the command is reported unconfirmed after the rejoin.
  static constexpr double COMMAND_ACK_SECONDS = 3.0;
  // Applied match states are logged at most once in this span (with how many
  // the line stands for), so a fast server cannot flood the log.
  static constexpr qint64 SNAPSHOT_LINE_MSEC = 250;

  using Method = ApiRequester::Method;
  using RequestResult = ApiRequester::Result;

  explicit GameClient(QObject* parent = nullptr);
  ~GameClient() override;

  // Address and version ---------------------------------------------------------
  static QString default_host();
  static QString default_host_source();
  static QString page_origin();
  static QString client_version();
  static QList<qint64> version_parts(const QString& text);
  static bool version_below(const QString& have, const QString& minimum);
  static QVariantMap tutorial_body(int chapter) { return {{NetKeys::CHAPTER, chapter}}; }
  // "/api/games" with its search and mode query.
  static QString games_list_path(const QString& search, const QString& mode);

  // Session file ----------------------------------------------------------------
  QString config_path() const;
  QString load_token() const;
  QString load_email() const;
  void save_token(const QString& value);
  void save_email(const QString& value);
  void use_token(const QString& value) override;

  // Session operations -----------------------------------------------------------
  QCoro::Task<QVariantMap> register_guest();
  QCoro::Task<QVariantMap> start_guest();
  QCoro::Task<bool> ensure_session();
  QCoro::Task<QVariantMap> load_session();
  QCoro::Task<QVariantMap> sign_in(QString email, QString password);
  QCoro::Task<QVariantMap> create_account(QString email, QString password, QString username = {}, QString avatar = {},
                                          QString frame = {}, QString banner = {});
  QCoro::Task<QVariantMap> update_me(QVariantMap changes);
  QCoro::Task<QVariantMap> fetch_me();
  QCoro::Task<bool> sign_out();
  QCoro::Task<bool> delete_account();

  // Other API operations ----------------------------------------------------------
  QCoro::Task<QVariantMap> check_health();
  QCoro::Task<QVariantMap> check_name(QString name_text);
  QCoro::Task<QVariantMap> send_suggestion(QVariantMap body);
  QCoro::Task<QVariantMap> create_lobby(QString mode = QStringLiteral("casual"), QString password = {},
                                        bool password_step = false, QString turn_timer = {}) override;
  QCoro::Task<QVariantMap> join_lobby(QString code_or_id, QString password = {}, bool password_step = false) override;
  QCoro::Task<QVariantMap> quick_play(QString mode, bool host_if_none = false);
  QCoro::Task<QVariantMap> set_ready(bool value = true);
  QCoro::Task<bool> leave() override;
  QCoro::Task<bool> abandon(QString game_id);
  QCoro::Task<QVariantMap> request_rematch() override;
  // The games array, or a null QVariant on failure.
  QCoro::Task<QVariant> list_games(QString search = {}, bool report = true, QString mode = {});
  // The counts record, or a null QVariant.
  QCoro::Task<QVariant> game_counts();
  QCoro::Task<QVariant> my_games(bool report = true);
  QCoro::Task<QString> start_bot_game(QString level = {});
  QCoro::Task<QString> start_tutorial_game(int chapter = 1);
  QCoro::Task<void> join_game(QString game_id) override;
  QCoro::Task<void> host_game(bool wait_for_opponent = false) override;
  QVariantMap my_seat() const;

  // Live connection ----------------------------------------------------------------
  bool is_joined() const override;
  // Seats this player in an existing game and joins its room.
  QCoro::Task<void> seat(QString game_id) override;
  // Drops any live connection, stops readying by itself, then seats.
  QCoro::Task<void> resume(QString game_id);
  // One match command, answered by action_acked. Dropped silently while
  // reconnecting; reported as "Not joined" when there is no match.
  void send_action(const QString& action_type, const QVariantMap& action_data = {}) override;
  // Leaves the live connection and forgets the game, quietly (no snapshot_changed).
  void disconnect_live() override;
  // Developer operation: behaves as if the network had gone.
  void drop_transport();
  QString opponent_team() const override;
  // Seconds until a gone seat's grace ends (never below 0); -1 when the seat is
  // connected, unknown or has no deadline.
  double grace_left(const QString& seat_team) const override;
  bool opponent_away() const override;
  // While reconnecting from a match: seconds until the server frees this
  // player's seat; -1 otherwise.
  double own_grace_left() const override;
  // The program came back from the background: try at once. True when an
  // attempt started. The client calls it itself when the application reports
  // its return; it is public for screens that learn of it another way.
  bool on_app_resumed();
  SocketIOClient* socket() const { return _parts.live->socket(); }
  bool busy() const { return _parts.live->busy(); }
  // Milliseconds between two server date-time texts (grace minus server time); 0
  // when either is missing or unreadable.
  static qint64 server_span_msec(const QString& grace_until, const QString& server_time);

  // What the client holds (read-only) ----------------------------------------------
  const QString& game_id() const override { return _parts.live->game_id(); }
  const QString& team() const override { return _parts.live->team(); }
  const QString& player_id() const override { return _parts.account->player_id(); }
  const QVariantMap& player() const { return _parts.account->player(); }
  const QString& token() const { return _parts.requests->token(); }
  bool token_from_flag() const { return _parts.account->token_from_flag(); }
  // A session token is held that the server has neither confirmed nor
  // refused yet (its check failed for want of an answer or on a server
  // error): it is still this player's, so it is tried again, never replaced.
  bool session_unconfirmed() const { return !token().isEmpty() && player().isEmpty(); }
  // The last applied match state, and its version (-1 for none).
  const QVariantMap& snapshot() const override { return _parts.live->snapshot(); }
  qint64 state_version() const { return _parts.live->state_version(); }
  int join_serial() const override { return _parts.live->join_serial(); }
  const QVariantMap& lobby() const { return _parts.live->lobby(); }
  const QVariantMap& rematch() const { return _parts.live->rematch(); }
  const QVariantMap& opponent() const { return _parts.live->opponent(); }
  LobbyView lobby_view() const override { return LobbyView(lobby()); }
  RematchView rematch_view() const override { return RematchView(rematch()); }
  PlayerProfileView opponent_view() const override { return PlayerProfileView(opponent()); }
  // "blue"/"red" to {connected, grace_until, deadline_msec}.
  const QVariantMap& presence() const { return _parts.live->presence(); }
  bool in_lobby_room() const { return _parts.live->in_lobby_room(); }
  bool reconnecting() const override { return _parts.reconnect->reconnecting(); }
  int reconnect_attempts() const { return _parts.reconnect->attempts(); }
  double grace_seconds() const { return _parts.live->grace_seconds(); }
  const QString& last_error() const { return _parts.requests->last_error(); }
  int last_error_code() const { return _parts.requests->last_error_code(); }
  const QVariantMap& upgrade() const { return _parts.requests->upgrade(); }
  const QVariantMap& list_counts() const { return _parts.games->list_counts(); }
  const QVariantMap& last_suggestion() const { return _last_suggestion; }

  // Set by the shell and the screens ----------------------------------------------
  QString host;
  QString app_version;
  QString profile;
  bool auto_ready = false;
  // The same three, as the match screen sets them.
  void set_host(const QString& address) override { host = address; }
  void set_profile(const QString& name) override { profile = name; }
  void set_auto_ready(bool on) override { auto_ready = on; }
  // Inspection switch: while set, due reconnect attempts wait.
  void set_reconnect_paused(bool paused) { _parts.reconnect->paused = paused; }
  // Inspection hook: when set, suggestion bodies go to it instead of the server.
  std::function<RequestResult(const QVariantMap&)> suggestion_hook;

signals:
  // The live match's signals (status, snapshot, join, lobby, rematch, acks,
  // presence, reconnect) are LiveMatch's.
  void field_rejected(const QString& field, const QString& message);
  void upgrade_required(const QString& message, const QString& download_url);
  // A request other than the health check got no answer at all: the server
  // may be gone.
  void server_unreached();
  void match_started(const QString& game_id);
  void lobby_cancelled(const QVariantMap& last_lobby);

private slots:
  void on_application_state(Qt::ApplicationState state);

private:
  friend class GameClientTestAccess;

  void listen_for_resume();

  // Built in this order, each a child of the client; see ClientParts.
  ClientParts _parts;
  Qt::ApplicationState _app_state = Qt::ApplicationActive;
  QVariantMap _last_suggestion;
  ClientLog _app_log;
};
