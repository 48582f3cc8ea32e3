/*
 * Turns the live client's state into one of three banner calls, with sync as the single decision
 * point that signals, previews and failures all lead to. The checks in sync run from strongest to
 * weakest: preview, own reconnect, opponent away, nothing. Losing the connection for good goes
 * through go_offline first and is synced afterwards.
 */
#include "match/input/ConnectionWatch.h"

#include "core/Rec.h"
#include "match/Main.h"
#include "match/input/ConnectionBanner.h"
#include "match/input/ConnectionHost.h"
#include "net/LiveMatch.h"
#include "state/MatchStateView.h"

ConnectionWatch::ConnectionWatch(ConnectionBanner* banner, ConnectionHost* host, QObject* parent)
    : QObject(parent), _banner(banner), _host(host) {}

void ConnectionWatch::set_client(LiveMatch* client, bool listen) {
  // The former client's signals are cut before the pointer changes, so it can no longer drive the
  // banner. Without listen the new client is still stored, and sync reads it whenever it is
  // called.
  if (_client) disconnect(_client, nullptr, this, nullptr);
  _client = client;
  if (!client || !listen) return;
  connect(client, &LiveMatch::presence_changed, this, &ConnectionWatch::sync);
  connect(client, &LiveMatch::reconnect_changed, this, &ConnectionWatch::on_reconnect_changed);
  connect(client, &LiveMatch::reconnect_failed, this, &ConnectionWatch::on_reconnect_failed);
}

void ConnectionWatch::sync() {
  if (!_banner) return;
  if (!preview.is_empty()) {
    // A preview mode other than reconnecting, whatever its text, is shown as the opponent being
    // away.
    if (preview.mode == ConnectionBanner::MODE_RECONNECTING) {
      _banner->show_reconnecting(preview.seconds);
    } else {
      const QString& name = preview.name;
      _banner->show_opponent_away(name.isEmpty() && _host ? _host->opponent_name() : name, preview.seconds);
    }
    return;
  }
  const bool game_over = _host && _host->shown_state().phase() == MatchStateView::GAME_OVER;
  // The own reconnect is tested first, so it wins when the opponent is away as well. An empty team
  // means there is no seat to restore.
  if (_client && _client->reconnecting() && !_client->team().isEmpty()) {
    // At game over there is nothing left to hold the seat for.
    _banner->show_reconnecting(game_over ? -1.0 : _client->own_grace_left());
  } else if (_client && _client->is_joined() && !game_over && _client->opponent_away()) {
    _banner->show_opponent_away(_host ? _host->opponent_name() : QString(),
                                _client->grace_left(_client->opponent_team()));
  } else {
    _banner->hide_banner();
  }
}

bool ConnectionWatch::blocks() const { return _banner && _banner->blocks_input(); }

// An empty mode ends the preview, and the sync that follows returns to the live rule at once.
void ConnectionWatch::preview_connection(const QString& mode, double seconds, const QString& player_name) {
  preview = ConnectionPreview{mode, seconds, player_name};
  sync();
}

// Host and client are checked separately, so the client is disconnected even without a host.
void ConnectionWatch::go_offline() {
  if (_host) {
    _host->forget_acknowledgements();
    _host->close_confirms();
    _host->clear_selection();
  }
  if (_client) _client->disconnect_live();
  if (_host) {
    _host->apply_hand_return_gate();
    _host->set_developer_status(Main::OFFLINE_STATUS);
  }
}

void ConnectionWatch::on_reconnect_changed() {
  if (_client && _client->reconnecting() && _host) {
    _host->close_stack_inspector();
    _host->hide_hover();
  }
  sync();
}

// The message is dropped; the status line gets the fixed offline text from go_offline. The refresh
// comes after that, so the screen is redrawn from the state left by the disconnect.
void ConnectionWatch::on_reconnect_failed(const QString& message) {
  Q_UNUSED(message);
  go_offline();
  if (_host) _host->refresh();
  sync();
}

LiveMatch* ConnectionWatch::client() const { return _client; }
