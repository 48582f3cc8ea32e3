// Feeds arbitrary bytes, as JSON, to the match record accessors and to the
// offline store (through a fixture file), with cells and ids taken from the
// record itself so that the look-ups hit as well as miss.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"

namespace {

QString fixture_path() {
  static const QString path =
      QDir::tempPath() + QString("/dh-fuzz-state-%1.json").arg(QCoreApplication::applicationPid());
  return path;
}

void probe(const QVariantMap& state, qint64 lane, const QString& column, const QString& id) {
  GameStateFixture::cards_at(state, lane, column);
  GameStateFixture::structure_at(state, lane, column);
  GameStateFixture::attack_target_id(state, lane, column, id);
  GameStateFixture::card_by_id(state, id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_state";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = [] {
    // A bad fixture is logged on nearly every run: keep it off the disk
    // (fuzz/run_all.sh runs it with -close_fd_mask=2, which keeps it off the
    // console too).
    LaunchArgs::set_command_line_for_tests({QStringLiteral("fuzz_state"), QStringLiteral("--log-file=off")});
    return new QCoreApplication(argc, argv);
  }();
  (void)app;

  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QVariantMap state = Rec::parse_object(bytes);

  probe(state, -1, {}, {});
  for (const QVariant& raw : Rec::list(state, "cards")) {
    const QVariantMap card = Rec::map(raw);
    probe(state, GameStateFixture::whole_part(card.value("lane"), -1),
          GameStateFixture::column_text(card.value("column")), GameStateFixture::column_text(card.value("id")));
  }
  const QVariantMap structures = Rec::map(state, "structures");
  for (auto it = structures.cbegin(); it != structures.cend(); ++it) {
    const QVariantMap st = Rec::map(it.value());
    probe(state, GameStateFixture::whole_part(st.value("lane"), -1), GameStateFixture::column_text(st.value("column")),
          it.key());
  }

  QFile file(fixture_path());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  file.write(bytes);
  file.close();
  LocalGameState store;
  store.load_fixture(fixture_path());
  const QStringList teams{"blue", "red", ""};
  int step = 0;
  for (const QVariant& raw : Rec::list(store.state(), "cards")) {
    if (++step > 8) break;
    const QVariantMap card = Rec::map(raw);
    const QString id = GameStateFixture::column_text(card.value("id"));
    const QString team = teams[step % teams.size()];
    store.place_from_hand(team, GameStateFixture::column_text(card.value("card_type")), step, "B");
    store.move_card(id, step, step % 2 ? "A" : "");
    store.fill_cell(step, "C", step % 3, team, "militia");
    store.return_to_hand(Rec::text(card, "team"), id);
  }
  const QVariantMap hands = Rec::map(store.state(), "hands");
  for (auto it = hands.cbegin(); it != hands.cend() && step++ < 16; ++it) {
    for (const QString& type : Rec::map(it.value()).keys()) store.place_from_hand(it.key(), type, 4, "A");
  }
  probe(store.state(), 4, "A", "sandbox-1");
  store.reset();
  return 0;
}
