#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "net/LobbySeatView.h"
#include "net/LobbyView.h"
#include "net/RematchView.h"

class App;
class GameClient;
class GamesScreen;
class LobbyScreen;

// What the shell does with the open-games browser's and the lobby's intents,
// and with the server client's lobby events: list, host, join (from a card, by
// code, with a password), quick play, leave, ready, follow the lobby, move on
// to the match, and go back when the lobby is cancelled or the connection is
// lost. It also makes the taskbar attention request those events (and the
// match screen) ask for.
//
// The screens stay passive: they only emit intents. An answer that arrives
// after the screen was replaced is dropped; one request of the joining kind
// (host, join, quick play) runs at a time, through the shell's joining flag.
//
// A private game's password travels in these requests and in the invite; it
// never goes into a log line or a toast.
class GamesRouting : public QObject {
  Q_OBJECT
public:
  static inline const QString QUICK_EMPTY_TOAST = QStringLiteral("%1. Host a game instead?");
  static inline const QString CLOSED_TOAST = QStringLiteral("%1 closed the lobby.");
  static inline const QString THE_HOST = QStringLiteral("The host");
  static inline const QString RECONNECTING_TOAST = QStringLiteral("Connection lost. Reconnecting…");

  // Made by the shell once its server client exists; connects the client's
  // lobby events and, as each browser or lobby is built, its intents.
  explicit GamesRouting(App& app);

  // The toast for a quick play that found no open game: the server's sentence,
  // trimmed and without its own trailing full stop, and the offer to host.
  static QString quick_empty_toast(const QString& server_text);
  // Pushes that toast and moves the focus to the browser's Host card; the toast's id.
  int show_quick_empty(const QString& server_text);

  // The taskbar attention request: nothing while the setting is off or the
  // window has the focus (a test can decide that through AppTestAccess);
  // otherwise counted and asked of the window system.
  void request_attention();

  // The viewer's seat and the other seat of a lobby record (empty when none).
  static LobbySeatView own_seat(const LobbyView& lobby, const QString& viewer_id);
  static LobbySeatView other_seat(const LobbyView& lobby, const QString& viewer_id);
  // Whether a lobby change from `before` to `after` should ask for attention.
  static bool lobby_wants_attention(const LobbyView& before, const LobbyView& after, const QString& viewer_id);
  // Whether a rematch change from `before` to `after` should ask for attention.
  static bool rematch_wants_attention(const RematchView& before, const RematchView& after, const QString& viewer_id);

  // Browser intents.
  QCoro::Task<void> on_list_requested(QString mode);
  QCoro::Task<void> on_host_requested(QString mode, QString password);
  QCoro::Task<void> on_join_requested(QString game_id, QString password);
  QCoro::Task<void> on_id_join_requested(QString code);
  QCoro::Task<void> on_password_join_requested(QString target, QString password);
  QCoro::Task<void> on_quick_requested(QString mode);
  // Lobby intents.
  QCoro::Task<void> on_lobby_back();
  QCoro::Task<void> on_start_toggled(bool ready);
  // Server client events.
  void on_lobby_changed();
  void on_match_started(const QString& game_id);
  void on_lobby_cancelled(const LobbyView& last_lobby);
  void on_rematch_changed();
  void on_reconnect_changed();
  void on_reconnect_failed(const QString& message);

private:
  void wire_client(GameClient* client);
  void wire_games(GamesScreen* games);
  void wire_lobby(LobbyScreen* lobby);
  GameClient* client() const;
  bool seated() const;
  bool games_still_shown(const QPointer<GamesScreen>& games) const;
  // Joining on and auto-ready off before a joining request; false when one is out already.
  bool begin_joining();
  void end_joining();
  // Makes the join modal usable again when no answer for its submit will
  // reach it: the submit was dropped (begin_joining refused it, another join
  // being out) or its request failed without a refusal for the modal.
  void release_modal(const QPointer<GamesScreen>& games);
  // A joining request succeeded: adopt the client's player and show the lobby.
  LobbyScreen* enter_lobby(const LobbyView& lobby);
  QCoro::Task<void> private_fallback(QPointer<GamesScreen> games, QString code);
  void leave_ended_lobby();

  friend class AppTestAccess;

  App& _app;
  // How often the attention request reached the window system.
  int _attention_calls = 0;
  bool _list_failed = false;
  bool _lobby_busy = false;
  LobbyView _seen_lobby;
  RematchView _seen_rematch;
};
