// Feeds arbitrary text, read as JSON, to GameClient's snapshot path: as a
// server event of each kind the live side handles, as a join answer and as a
// bare match state, then reads the records back through the client's and the
// state's accessors. For printable ASCII input it also checks the frame reader
// against QJsonDocument: both must accept the same texts and give the same value.
// Read through a memo (after a copy of itself with one character dropped or
// doubled, and after itself), the text must give exactly the value it gives
// without one, and the live client takes it the same through its socket.
//
// Seeds: fuzz/net/corpus_snapshot (events and answers) and the packaged match
// states, for example
//   build-fuzz/fuzz/fuzz_game_client_snapshot -max_total_time=60 work/ fuzz/net/corpus_snapshot data/fixtures
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/JsonReader.h"
#include "core/JsonReaderMemo.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "net/GameClient.h"
#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"
#include "state/GameStateFixture.h"
#include "support/GameClientTestAccess.h"
#include "support/SameJson.h"

namespace {
QCoreApplication* g_app = nullptr;
GameClient* g_client = nullptr;

const QStringList EVENTS = {QStringLiteral("game_state"),    QStringLiteral("presence"),
                            QStringLiteral("lobby_state"),   QStringLiteral("rematch_state"),
                            QStringLiteral("match_started"), QStringLiteral("game_cancelled"),
                            QStringLiteral("anything")};

void check_against_qt(const QString& text, const QVariant& ours) {
  // Qt's parser is laxer than the JSON grammar: it takes raw control
  // characters and numbers such as "7." that ours refuses, and it repairs
  // broken escapes and surrogates differently. So the check runs one way:
  // whatever ours accepts, Qt must accept too, with the same value.
  if (!ours.isValid()) return;
  for (const QChar c : text)
    if (c.unicode() > 0x7e || c.unicode() < 0x20 || c == QLatin1Char('\\')) return;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
  const bool qt_ok = error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
  if (!qt_ok) std::abort();
  const QJsonValue value = doc.array().first();
  if (!value.isNull() && value.toVariant() != ours) std::abort();
}

// The text with one character dropped or doubled, at a place the input picks.
QString edited(const QString& text, std::size_t seed) {
  if (text.isEmpty()) return text;
  const qsizetype at = qsizetype(seed % std::size_t(text.size()));
  QString out = text;
  if (seed & 1)
    out.remove(at, 1);
  else
    out.insert(at, text.at(at));
  return out;
}

void check_memo(const QString& text, const QVariant& plain, std::size_t seed) {
  JsonReaderMemo whole;
  JsonReader::parse(edited(text, seed), whole);
  if (!test_support::same_json(JsonReader::parse(text, whole), plain)) std::abort();
  if (!test_support::same_json(JsonReader::parse(text, whole), plain)) std::abort();
  // Keyed, one level deeper: the nesting limit still holds where the value now stands.
  JsonReaderMemo keyed(QStringLiteral("game_state"));
  JsonReader::parse(QStringLiteral("{\"game_state\":") + edited(text, seed / 2) + QLatin1Char('}'), keyed);
  const QString deeper = QStringLiteral("[{\"game_state\":") + text + QStringLiteral("}]");
  if (!test_support::same_json(JsonReader::parse(deeper, keyed), JsonReader::parse(deeper))) std::abort();
}

void read_back(const GameClient& c) {
  for (const QString& team : {QStringLiteral("blue"), QStringLiteral("red"), c.team()}) (void)c.grace_left(team);
  (void)c.opponent_away();
  (void)c.own_grace_left();
  (void)c.my_seat();
  (void)c.is_joined();
  const QVariantMap& s = c.snapshot();
  for (const QVariant& card : Rec::list(s, QStringLiteral("cards"))) {
    const QVariantMap m = Rec::map(card);
    const qint64 lane = GameStateFixture::whole_part(m.value(QStringLiteral("lane")));
    const QString column = GameStateFixture::column_text(m.value(QStringLiteral("column")));
    (void)GameStateFixture::cards_at(s, lane, column);
    (void)GameStateFixture::structure_at(s, lane, column);
    (void)GameStateFixture::card_by_id(s, Rec::text(m, QStringLiteral("id")));
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The client logs a warning for most inputs: millions of records a run.
  // Keep them off the disk and the console (the scratch home keeps any other
  // file out of the developer's data folder).
  LaunchArgs::set_command_line_for_tests({QStringLiteral("fuzz_game_client_snapshot"), QStringLiteral("--log-file=off"),
                                          QStringLiteral("--log-level=error")});
  g_app = new QCoreApplication(*argc, *argv);
  g_client = new GameClient();
  g_client->host = QStringLiteral("http://127.0.0.1:1");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QVariant value = SocketIOCodec::parse_json(text);
  check_against_qt(text, value);
  check_memo(text, value, size * 31 + (size ? data[0] : 0));
  GameClient& c = *g_client;

  // Joined in game g1 as blue, the namespace open with nothing behind it.
  using Access = GameClientTestAccess;
  Access::set_game_id(c, QStringLiteral("g1"));
  c.socket()->handle_frame(QStringLiteral("40{\"sid\":\"f\"}"));
  Access::join_ack(c, QVariantMap{{QStringLiteral("team"), QStringLiteral("blue")}});
  Access::apply_game_state(c, value);
  read_back(c);
  Access::join_ack(c, value);
  read_back(c);
  const QString name = EVENTS.at(int(size % EVENTS.size()));
  Access::server_event(c, name, value);
  Access::server_event(c, name, QVariantMap{{QStringLiteral("action_data"), value}});
  Access::server_event(c, QStringLiteral("game_state"), QVariantMap{{QStringLiteral("game_state"), value}});
  read_back(c);
  Access::action_ack(c, QStringLiteral("attack"), value);
  // Through the socket, whose decoder shares what repeats the state before.
  for (const QString& state : {edited(text, size), text, text}) {
    c.socket()->handle_frame(QStringLiteral("42[\"game_state\",{\"game_state\":") + state + QStringLiteral("}]"));
    read_back(c);
  }
  if (Rec::is_map(value) && !Rec::is_whole(value.toMap().value(QStringLiteral("state_version"))) &&
      !test_support::same_json(c.snapshot(), value))
    std::abort();
  c.disconnect_live();
  return 0;
}
