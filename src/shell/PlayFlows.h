#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "net/LobbyView.h"
#include "net/OwnMatchView.h"
#include "net/PlayerProfileView.h"

class App;
class GamesRouting;
class Timer;

// How the shell starts play: the title's play cards, the quick match, bot and
// tutorial matches, the resume of a game with its start timeout (the
// `StartTimeout` one-shot), the abandon, the open-games count, the player's
// profile and own games (with a serial, so only the newest refresh lands) and
// the busy marks the title and the browser show. Hosting and joining from the
// games browser and the lobby go through the GamesRouting it makes once the
// server client exists.
//
// Owned by the shell and made with it; the shell's play operations hand their
// work to it.
class PlayFlows : public QObject {
  Q_OBJECT
public:
  explicit PlayFlows(App& app);

  // Connects the server client's join and refusal signals and makes the routing.
  void wire_client();
  GamesRouting* routing() const { return _routing; }

  const PlayerProfileView& profile() const { return _profile; }
  const QList<OwnMatchView>& my_games() const { return _my_games; }
  const QString& resuming_id() const { return _resuming_id; }
  bool joining() const { return _joining; }
  void set_joining(bool on) { _joining = on; }
  bool bot_busy() const { return _bot_busy; }
  const QString& bot_busy_kind() const { return _bot_kind; }
  bool quick_busy() const { return _quick_busy; }
  bool abandon_busy() const { return _abandon_busy; }

  QCoro::Task<void> quick_match();
  QCoro::Task<void> start_bot_match(QString level);
  QCoro::Task<void> start_tutorial(int chapter);
  QCoro::Task<void> resume_match(OwnMatchView game);
  QCoro::Task<void> refresh_my_games();
  // Keeps the entries that name a game.
  void apply_my_games(const QList<OwnMatchView>& games);
  void apply_profile(const PlayerProfileView& new_profile);
  OwnMatchView active_game() const;
  OwnMatchView active_online_game() const;
  OwnMatchView active_bot_game() const;
  void adopt_client_player();
  bool take_resumed_lobby(const LobbyView& lobby);

  // The title's play cards and its open-games count.
  void on_play_pressed();
  void on_vs_pressed();
  void on_lobby_pressed();
  void on_fight_pressed(const QString& level);
  QCoro::Task<void> on_count_requested();
  // The abandon the open confirm asked for.
  QCoro::Task<void> abandon(OwnMatchView game);
  // The resume cards, busy marks and resuming game onto the title shown now.
  void push_title_play_state();

  static void mark_tutorial(const QString& state);

private:
  QCoro::Task<void> _start_game(QString kind, QString level, int chapter);
  void _set_resuming_id(const QString& id);
  void _set_bot_busy(bool on, const QString& kind = QString());
  void _set_quick_busy(bool on);
  void _on_joined();
  void _on_start_timeout();
  void _on_action_failed(const QString& message);

  App& _app;
  GamesRouting* _routing = nullptr;
  Timer* _start_timeout = nullptr;

  PlayerProfileView _profile;
  QList<OwnMatchView> _my_games;
  QString _resuming_id;
  QString _timed_id;
  bool _bot_busy = false;
  QString _bot_kind;
  bool _quick_busy = false;
  bool _joining = false;
  int _my_games_serial = 0;
  bool _abandon_busy = false;
};
