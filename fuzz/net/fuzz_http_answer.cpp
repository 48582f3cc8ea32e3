// Answers the server client's HTTP requests with arbitrary bytes: the first
// input byte picks one of the client's operations, the second the answer's
// status, the rest is the body, sent whole over a real loopback exchange. The
// operation reads the answer as it reads the server's; the fuzzer then reads
// back what the client holds through its views, and checks that a token the
// client holds, quoted anywhere in the answer, reaches none of the texts a
// player or the log is given (the last error, the signals, the records kept).
//
//   build-fuzz/fuzz/fuzz_http_answer -max_total_time=60 work/ fuzz/net/corpus_http
#include <QCoreApplication>
#include <QSignalSpy>
#include <cstdint>
#include <cstdlib>

#include <qcoro/qcorotask.h>

#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "net/GameClient.h"
#include "net/GameCountsView.h"
#include "net/GameSummaryView.h"
#include "net/HealthView.h"
#include "net/NameCheckView.h"
#include "net/OwnMatchView.h"
#include "support/GameClientTestAccess.h"
#include "support/ScriptedHttpPeer.h"

namespace {

const QString HELD = QStringLiteral("fuzzheldtoken0123456789");
const int STATUSES[] = {200, 201, 204, 400, 401, 403, 404, 409, 422, 426, 429, 500, 502, 503};

void check(bool ok) {
  if (!ok) std::abort();
}

QCoreApplication* g_app = nullptr;
ScriptedHttpPeer* g_peer = nullptr;
GameClient* g_client = nullptr;

// Every text a value holds, but under secret keys (the token a session answer
// hands over is the client's to hold).
void texts_of(const QVariant& value, QStringList& out) {
  if (Rec::is_text(value)) out.append(value.toString());
  if (Rec::is_list(value))
    for (const QVariant& item : value.toList()) texts_of(item, out);
  if (Rec::is_map(value)) {
    const QVariantMap record = value.toMap();
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
      out.append(it.key());
      if (!Log::is_secret(it.key())) texts_of(it.value(), out);
    }
  }
}

void read_seat(const LobbySeatView& seat) {
  (void)seat.player_id();
  (void)seat.username();
  (void)seat.ready();
  (void)seat.connected();
  (void)seat.wins();
}

void read_back(const GameClient& c, const QVariant& answer) {
  const LobbyView lobby = c.lobby_view();
  (void)lobby.name();
  (void)lobby.turn_seconds();
  (void)lobby.state_version();
  read_seat(lobby.host());
  read_seat(lobby.guest());
  (void)lobby.seat_of(c.player_id());
  (void)c.rematch_view().requested();
  (void)c.my_seat();
  const PlayerProfileView me(c.player());
  (void)me.id();
  (void)me.owned_avatars();
  (void)me.wins_part();
  for (const GameSummaryView& game : NetRecordView::views_of<GameSummaryView>(answer)) {
    (void)game.is_private();
    read_seat(game.host());
  }
  for (const OwnMatchView& match : NetRecordView::views_of<OwnMatchView>(answer)) {
    (void)match.round_part();
    (void)match.opponent_name();
  }
  (void)HealthView(answer).shown_version();
  (void)NameCheckView(answer).reason();
  (void)GameCountsView(answer).record();
}

QVariant run(GameClient& c, int op) {
  using QCoro::waitFor;
  switch (op) {
    case 0: return waitFor(c.check_health());
    case 1: return waitFor(c.check_name(QStringLiteral("Ada")));
    case 2: return waitFor(c.fetch_me());
    case 3: return waitFor(c.update_me({{QStringLiteral("username"), QStringLiteral("Ada")}}));
    case 4: return waitFor(c.register_guest());
    case 5: return waitFor(c.list_games(QStringLiteral("AB")));
    case 6: return waitFor(c.game_counts());
    case 7: return waitFor(c.my_games());
    case 8: return waitFor(c.create_lobby(QStringLiteral("private"), QStringLiteral("secret pass"), true));
    case 9: return waitFor(c.join_lobby(QStringLiteral("ABCD2345"), QStringLiteral("pw"), true));
    case 10: return waitFor(c.quick_play(QStringLiteral("casual"), true));
    case 11: return waitFor(c.set_ready(true));
    case 12: return waitFor(c.request_rematch());
    case 13: return waitFor(c.start_bot_game(QStringLiteral("easy")));
    case 14: return waitFor(c.leave());
    default: return waitFor(c.sign_in(QStringLiteral("ada@example.com"), QStringLiteral("long password")));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Failed answers are logged: keep them off the disk and the console.
  LaunchArgs::set_command_line_for_tests(
      {QStringLiteral("fuzz_http_answer"), QStringLiteral("--log-file=off"), QStringLiteral("--log-level=error")});
  g_app = new QCoreApplication(*argc, *argv);
  g_peer = new ScriptedHttpPeer();
  g_client = new GameClient();
  g_client->host = g_peer->host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 100000) return 0;
  const int op = data[0] % 16;
  const int status = data[1] < 200 ? STATUSES[data[1] % std::size(STATUSES)] : 100 + data[1];
  const QByteArray body(reinterpret_cast<const char*>(data) + 2, qsizetype(size) - 2);
  g_peer->answer_with("HTTP/1.1 " + QByteArray::number(status) +
                          " Answer\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body,
                      ScriptedHttpPeer::CUT);

  GameClient& c = *g_client;
  GameClientTestAccess::set_token(c, HELD);
  GameClientTestAccess::set_game_id(c, QStringLiteral("g1"));
  QSignalSpy failures(&c, &GameClient::action_failed);
  QSignalSpy statuses(&c, &GameClient::status_changed);
  QSignalSpy fields(&c, &GameClient::field_rejected);
  QSignalSpy upgrades(&c, &GameClient::upgrade_required);

  const QVariant answer = run(c, op);
  read_back(c, answer);

  QStringList seen{c.last_error()};
  for (const QSignalSpy* spy : {&failures, &statuses, &fields, &upgrades})
    for (const QList<QVariant>& args : *spy)
      for (const QVariant& arg : args) texts_of(arg, seen);
  texts_of(c.lobby(), seen);
  texts_of(c.rematch(), seen);
  texts_of(c.player(), seen);
  texts_of(c.upgrade(), seen);
  texts_of(answer, seen);
  for (const QString& text : seen) check(!text.contains(HELD));

  c.disconnect_live();
  return 0;
}
