/*
 * Carries out the developer bar's requests, on the offline store for fill and reset and on the
 * live client for host and join. The host is set on the client before the call that uses it, and
 * the task that call returns is not awaited. Without a store or client the request is dropped.
 */
#include "match/DevBar.h"

#include "match/Main.h"
#include "match/chrome/DebugBar.h"
#include "net/LiveMatch.h"
#include "state/Team.h"

namespace {

// The client's live operations run on by themselves once started; the
// screen learns their outcome from the client's signals.
template <class Task>
void start(Task&& task) {
  [[maybe_unused]] auto running = std::forward<Task>(task);
}

}  // namespace

DevBar::DevBar(Main* screen) : _screen(screen) {}

void DevBar::on_fill(int lane, const QString& column, int count) {
  if (_screen->joined()) {
    _screen->set_status(FILL_LIVE);
    return;
  }
  if (LocalGameState* store = _screen->offline_store())
    store->fill_cell(lane, column, count, Team::BLUE, QStringLiteral("militia"));
}

void DevBar::on_reset() {
  if (_screen->joined()) _screen->go_offline();
  if (LocalGameState* store = _screen->offline_store()) store->reset();
}

void DevBar::on_host(const QString& host, bool wait_for_opponent) {
  LiveMatch* client = _screen->client;
  if (!client) return;
  client->set_host(host);
  if (!wait_for_opponent) {
    client->set_auto_ready(true);
    start(client->host_game(false));
    return;
  }
  // On this path and in `on_join`, auto-ready is switched on only for a client the screen made;
  // one handed in keeps its own setting. Hosting without waiting switches it on for either.
  if (own_client) client->set_auto_ready(true);
  start(client->create_lobby(QStringLiteral("casual"), QString()));
}

void DevBar::on_join(const QString& host, const QString& game_id) {
  LiveMatch* client = _screen->client;
  if (!client) return;
  client->set_host(host);
  if (own_client) client->set_auto_ready(true);
  start(client->join_lobby(game_id, QString()));
}

void DevBar::on_disconnect() {
  _screen->go_offline();
  _screen->refresh();
}
