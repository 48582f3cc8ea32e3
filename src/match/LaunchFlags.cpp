/*
 * Reads the launch arguments into `Values`, then applies them in stages: the drawer first, then
 * the client's identity, then the live game. Each stage can end the run, so the later ones depend
 * on the checks before them. The client is fully set up before the call that hosts, joins or takes
 * a seat.
 */
#include "match/LaunchFlags.h"

#include "core/LaunchArgs.h"
#include "match/Main.h"
#include "match/chrome/DebugBar.h"
#include "net/GameClient.h"
#include "net/LiveMatch.h"

namespace {

template <class Task>
void start(Task&& task) {
  [[maybe_unused]] auto running = std::forward<Task>(task);
}

}  // namespace

LaunchFlags::LaunchFlags(Main* screen) : _screen(screen) {}

LaunchFlags::Values LaunchFlags::parse(const QStringList& arguments) {
  Values out;
  // Cuts the prefix off by its length: "--game-id=g1" leaves "g1".
  const auto rest = [](const QString& arg, QLatin1String prefix) { return arg.mid(prefix.size()); };
  for (const QString& arg : arguments) {
    if (arg == QLatin1String("--live"))
      out.live = true;
    else if (arg == QLatin1String("--debug"))
      out.debug = true;
    else if (arg.startsWith(QLatin1String("--host="))) {
      out.host = rest(arg, QLatin1String("--host="));
      // Noted apart from the text, so that "--host=" with nothing after it still counts as given
      // and keeps the default host out.
      out.host_given = true;
    } else if (arg.startsWith(QLatin1String("--role=")))
      out.role = rest(arg, QLatin1String("--role="));
    else if (arg.startsWith(QLatin1String("--game-id=")))
      out.game_id = rest(arg, QLatin1String("--game-id="));
    else if (arg.startsWith(QLatin1String("--token=")))
      out.token = rest(arg, QLatin1String("--token="));
    else if (arg.startsWith(QLatin1String("--profile=")))
      out.profile = rest(arg, QLatin1String("--profile="));
    else if (arg == QLatin1String("--wait-opponent"))
      out.wait_opponent = true;
    else if (arg == QLatin1String("--ready"))
      out.ready = true;
  }
  // Arguments that match nothing are passed over without an error.
  return out;
}

void LaunchFlags::apply() { apply(LaunchArgs::user()); }

void LaunchFlags::apply(const QStringList& arguments) {
  _values = parse(arguments);
  if (_values.debug && _screen->debug_drawer()) _screen->debug_drawer()->set_visible(true);
  // The drawer flag works even when the screen does not take live flags; everything below needs
  // them.
  if (!_screen->live_flags) return;
  LiveMatch* client = _screen->client;
  if (!client) return;
  // The profile and token are handed over even without "--live", so they also hold for a game
  // started later by hand.
  client->set_profile(_values.profile);
  if (!_values.token.isEmpty()) client->use_token(_values.token);
  if (!_values.live) return;
  const QString host = _values.host_given ? _values.host : GameClient::default_host();
  if (DebugBar* bar = _screen->debug_bar()) bar->set_host_url(host);
  client->set_host(host);
  client->set_auto_ready(_values.ready);
  // Any role other than "join" or "seat", an empty one included, hosts a game. The game id is used
  // only by those two.
  if (_values.role == QLatin1String("join")) {
    if (DebugBar* bar = _screen->debug_bar()) bar->set_game_id(_values.game_id);
    start(client->join_game(_values.game_id));
  } else if (_values.role == QLatin1String("seat")) {
    if (DebugBar* bar = _screen->debug_bar()) bar->set_game_id(_values.game_id);
    start(client->seat(_values.game_id));
  } else {
    start(client->host_game(_values.wait_opponent));
  }
}
