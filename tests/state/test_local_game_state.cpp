/*
 * Drives the local sandbox store through loading, placing, returning, moving and filling, and
 * checks the resulting state together with the number of changed signals. Fixtures are written
 * into a test home directory first, and most slots then start from a freshly loaded store with a
 * spy attached. Expected counts follow from the SANDBOX record: blue holds a knight and two
 * archers face up with a hand size of 3, and red's hand is face down with a size of 1. The
 * recurring rule is that a refused edit changes nothing and sends no signal.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/Rec.h"
#include "state/GameStateFixture.h"
#include "state/LocalGameState.h"
#include "support/TestSupport.h"

namespace {

// A sandbox moment: blue's hand face up, red's face down, one card each on the board.
const QByteArray SANDBOX = R"({
  "phase": "preparation",
  "hands": {"blue": {"knight": 1, "bluff": 0, "archer": 2.0}, "red": 5},
  "hand_sizes": {"blue": 3, "red": 1},
  "cards": [
    {"id": "b1", "team": "blue", "card_type": "knight", "lane": 4, "column": "B"},
    {"id": "r1", "team": "red", "card_type": null, "lane": 6, "column": "A"}
  ]
})";

// The numbers are written out here and not read from the catalogue, so a changed catalogue value
// shows up as a failed comparison.
QVariantMap stats_of(const QString& type) {
  if (type == "knight") return {{"attack", 5}, {"defense", 5}, {"movement", 2}, {"range", 1}, {"points", 3}};
  if (type == "bluff") return {{"attack", 0}, {"defense", 0}, {"movement", 0}, {"range", 0}, {"points", 0}};
  return {};
}

// Returns the full path, or an empty text when the file cannot be opened. QFile closes and flushes
// in its destructor, so the content is on disk once the function has returned. Truncate lets a
// name be written again without leftovers.
QString write_fixture(const QString& name, const QByteArray& json) {
  const QString path = test_support::test_home() + "/" + name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(json);
  return path;
}

// Gives -1 when there is no such count, either because the type is absent or because the team's
// hand is a plain number. That keeps "no count" apart from a count of 0.
qint64 hand_count(const QVariantMap& state, const QString& team, const QString& type) {
  return Rec::whole(Rec::map(Rec::map(state, "hands"), team), type, -1);
}
qint64 hand_size(const QVariantMap& state, const QString& team) {
  return Rec::whole(Rec::map(state, "hand_sizes"), team, -1);
}

}  // namespace

class TestLocalGameState : public QObject {
  Q_OBJECT
  QString _sandbox;

  // A store on the sandbox fixture, with the spy attached after the load.
  struct Loaded {
    // Declared before the spy, so it is destroyed after it: members go in reverse order, and the
    // spy watches this store.
    LocalGameState store;
    std::unique_ptr<QSignalSpy> spy;
  };
  // The spy is attached after load_fixture, so the signal of the load itself is not counted and a
  // test's expected count covers just its own edits. The pair lives on the heap because a QObject
  // can be neither copied nor moved.
  std::unique_ptr<Loaded> load(const QString& path) {
    auto l = std::make_unique<Loaded>();
    l->store.load_fixture(path);
    l->spy = std::make_unique<QSignalSpy>(&l->store, &LocalGameState::changed);
    return l;
  }

private slots:
  void initTestCase() {
    test_support::reset_home();
    QDir().mkpath(test_support::test_home());
    _sandbox = write_fixture("sandbox.json", SANDBOX);
    QVERIFY(!_sandbox.isEmpty());
  }

  void default_fixture_is_a_face_up_preparation() {
    LocalGameState store;
    store.load_fixture(LocalGameState::PREPARATION_FIXTURE);
    QCOMPARE(Rec::text(store.state(), "phase"), QString("preparation"));
    // A hand given as a record of counts is a face-up one; a face-down hand would be a number.
    QVERIFY(Rec::is_map(Rec::map(store.state(), "hands").value("blue")));
  }

  // Ids of made cards count up within one game: the placed knight is sandbox-1 and the filled
  // militia sandbox-2. After reset the numbering starts again, so the next placed card is
  // sandbox-1 once more.
  void every_load_starts_a_new_game() {
    LocalGameState store;
    QSignalSpy spy(&store, &LocalGameState::changed);
    store.load_fixture(_sandbox);
    store.place_from_hand("blue", "knight", 3, "A");
    store.fill_cell(3, "B", 1, "blue", "militia");
    QCOMPARE(Rec::text(Rec::list(store.state(), "cards").last().toMap(), "id"), QString("sandbox-2"));
    store.reset();
    // The serial counts loads and not edits: load_fixture made it 1 and reset made it 2.
    QCOMPARE(store.load_serial(), 2);
    QCOMPARE(Rec::list(store.state(), "cards").size(), 2);  // the edits are gone
    store.place_from_hand("blue", "knight", 3, "A");
    QCOMPARE(Rec::text(Rec::list(store.state(), "cards").last().toMap(), "id"), QString("sandbox-1"));
    // The spy was attached before the first load here, so loads count too: load, place, fill,
    // reset and place make 5.
    QCOMPARE(spy.count(), 5);
  }

  // A load decodes sharing what repeats the last load (as the live client
  // does with each snapshot); an edit made in between never reaches a later load.
  void a_load_shares_what_repeats_the_last_one() {
    LocalGameState store;
    store.load_fixture(_sandbox);
    // Keeps the first load's record by value; the placement that follows must not reach it.
    const QVariantMap first = store.state();
    store.place_from_hand("blue", "knight", 3, "A");
    // The second fixture differs from the first in its phase alone, so its cards repeat those of
    // the last load.
    const QString later = write_fixture("later.json", QByteArray(SANDBOX).replace("\"preparation\"", "\"battle\""));
    store.load_fixture(later);
    QCOMPARE(Rec::text(store.state(), "phase"), QString("battle"));
    QCOMPARE(store.state().value("cards"), first.value("cards"));
    // Equal lists could still be two copies. isSharedWith shows that the new state uses the very
    // list data of the first load.
    QVERIFY(Rec::list(store.state(), "cards").isSharedWith(Rec::list(first, "cards")));
    // Sharing must not change the outcome, so the state is compared with a separate decode of the
    // same file.
    QCOMPARE(store.state(), GameStateFixture::load_file(later));
    store.fill_cell(3, "B", 2, "red", "militia");
    // reset goes back to the fixture loaded last, which is later.json and not the sandbox; the two
    // filled militia have to be gone.
    store.reset();
    QCOMPARE(store.state(), GameStateFixture::load_file(later));
  }

  // A failed load still counts as a load: the state becomes empty, one signal goes out and the
  // serial moves to 1, so listeners hear about the empty board.
  void a_missing_fixture_leaves_an_empty_state() {
    LocalGameState store;
    QSignalSpy spy(&store, &LocalGameState::changed);
    store.load_fixture(test_support::test_home() + "/gone.json");
    QVERIFY(store.state().isEmpty());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(store.load_serial(), 1);
  }

  void placed_card_has_exactly_the_sandbox_keys() {
    auto l = load(_sandbox);
    l->store.place_from_hand("blue", "knight", 4, "C");
    const QVariantMap card = Rec::list(l->store.state(), "cards").last().toMap();
    QStringList keys = card.keys();
    // QVariantMap returns its keys in ascending order, so the expected list is alphabetical.
    // Comparing the whole list makes an extra key fail as well as a lacking one.
    QCOMPARE(keys,
             (QStringList{"card_type", "column", "current_health", "defensive_stance", "has_attacked", "has_defended",
                          "has_moved", "id", "is_revealed", "lane", "max_health", "stats", "team"}));
    QCOMPARE(Rec::map(card, "stats"), stats_of("knight"));
    QCOMPARE(Rec::whole(card, "current_health"), 5);
    QCOMPARE(Rec::whole(card, "lane"), 4);
    QCOMPARE(Rec::text(card, "column"), QString("C"));
  }

  void health_of_made_cards_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("maximum");
    QTest::newRow("knight") << "knight" << qint64(5) << qint64(5);
    // Health comes from defense, which is 0 for a bluff, while the maximum is held at 1 or more.
    QTest::newRow("bluff has no health but a maximum of one") << "bluff" << qint64(0) << qint64(1);
    QTest::newRow("unknown type") << "shade" << qint64(0) << qint64(1);
  }
  void health_of_made_cards() {
    QFETCH(QString, type);
    QFETCH(qint64, current);
    QFETCH(qint64, maximum);
    auto l = load(_sandbox);
    l->store.fill_cell(2, "A", 1, "blue", type);
    const QVariantMap card = Rec::list(l->store.state(), "cards").last().toMap();
    QCOMPARE(Rec::whole(card, "current_health"), current);
    QCOMPARE(Rec::whole(card, "max_health"), maximum);
  }

  // Without anything handed in, a placed card carries the catalogue's numbers for its type.
  void placed_card_carries_the_catalogue_stats_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantMap>("stats");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("maximum");
    // This row tells defense from attack as the source of health: attack is 7, defense is 6, and
    // both health numbers are 6. A knight has 5 for both stats and could not show it.
    QTest::newRow("dragon") << "dragon"
                            << QVariantMap{{"attack", 7}, {"defense", 6}, {"movement", 3}, {"range", 2}, {"points", 6}}
                            << qint64(6) << qint64(6);
    QTest::newRow("mage") << "mage"
                          << QVariantMap{{"attack", 6}, {"defense", 2}, {"movement", 1}, {"range", 2}, {"points", 4}}
                          << qint64(2) << qint64(2);
    QTest::newRow("bluff") << "bluff"
                           << QVariantMap{{"attack", 0}, {"defense", 0}, {"movement", 0}, {"range", 0}, {"points", 0}}
                           << qint64(0) << qint64(1);
    QTest::newRow("a type the catalogue does not know") << "shade" << QVariantMap{} << qint64(0) << qint64(1);
  }
  void placed_card_carries_the_catalogue_stats() {
    QFETCH(QString, type);
    QFETCH(QVariantMap, stats);
    QFETCH(qint64, current);
    QFETCH(qint64, maximum);
    LocalGameState store;
    store.load_fixture(_sandbox);
    store.place_from_hand("red", type, 6, "B");  // red's hand is face down: any type may be placed
    store.fill_cell(2, "A", 1, "blue", type);
    // The first list holds the card placed from a hand and the second the one made by fill_cell;
    // the two ways of making a card have to agree.
    for (const QVariantList& here :
         {GameStateFixture::cards_at(store.state(), 6, "B"), GameStateFixture::cards_at(store.state(), 2, "A")}) {
      QCOMPARE(here.size(), 1);
      const QVariantMap card = here.first().toMap();
      QCOMPARE(Rec::map(card, "stats"), stats);
      // The fallback of -1 keeps an absent health key from passing as the 0 that bluff and the
      // unknown type expect.
      QCOMPARE(Rec::whole(card, "current_health", -1), current);
      QCOMPARE(Rec::whole(card, "max_health", -1), maximum);
    }
  }

  void place_from_hand_data() {
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<qint64>("count_after");  // -1: no such count
    QTest::addColumn<qint64>("size_after");
    // One knight in the count becomes 0 and the hand size goes from 3 to 2; the type stays in the
    // record with a 0.
    QTest::newRow("face-up count") << "blue"
                                   << "knight"
                                   << "B" << true << qint64(0) << qint64(2);
    // The archer count is the real 2.0. It is taken as 2 and goes down to 1.
    QTest::newRow("count given as a real") << "blue"
                                           << "archer"
                                           << "B" << true << qint64(1) << qint64(2);
    QTest::newRow("face-up count of 0") << "blue"
                                        << "bluff"
                                        << "B" << false << qint64(0) << qint64(3);
    QTest::newRow("type not in the hand") << "blue"
                                          << "dragon"
                                          << "B" << false << qint64(-1) << qint64(3);
    // The empty column names the castle row, where no card may be placed, so the knight and the
    // hand size stay as they were.
    QTest::newRow("castle row") << "blue"
                                << "knight"
                                << "" << false << qint64(1) << qint64(3);
    // Red's hand is the number 5, so there is no count to check the dragon against and the
    // placement goes through. hand_sizes still drops, from 1 to 0.
    QTest::newRow("face-down hand") << "red"
                                    << "dragon"
                                    << "A" << true << qint64(-1) << qint64(0);
  }
  void place_from_hand() {
    QFETCH(QString, team);
    QFETCH(QString, type);
    QFETCH(QString, column);
    QFETCH(bool, placed);
    QFETCH(qint64, count_after);
    QFETCH(qint64, size_after);
    auto l = load(_sandbox);
    l->store.place_from_hand(team, type, 5, column);
    QCOMPARE(l->spy->count(), placed ? 1 : 0);
    // The fixture starts with two cards, so a placement gives three and a refusal leaves two.
    QCOMPARE(Rec::list(l->store.state(), "cards").size(), placed ? 3 : 2);
    QCOMPARE(hand_count(l->store.state(), team, type), count_after);
    QCOMPARE(hand_size(l->store.state(), team), size_after);
  }

  // Red starts with a size of 1, so the three placements take it to 0 and keep it there. The size
  // does not limit a face-down hand: all three placements signal.
  void hand_size_never_goes_below_zero() {
    auto l = load(_sandbox);
    for (int i = 0; i < 3; ++i) l->store.place_from_hand("red", "militia", 6, "B");
    QCOMPARE(hand_size(l->store.state(), "red"), 0);
    QCOMPARE(l->spy->count(), 3);
  }

  // A state without hands or hand_sizes still accepts a placement and a return, and neither edit
  // may add those keys. sandbox-1 is the id the store gave the knight placed just before.
  void hand_counts_are_not_created() {
    const QString bare = write_fixture("bare.json", R"({"phase": "battle", "cards": []})");
    auto l = load(bare);
    l->store.place_from_hand("blue", "knight", 2, "C");
    l->store.return_to_hand("blue", "sandbox-1");
    QCOMPARE(l->spy->count(), 2);
    QVERIFY(!l->store.state().contains("hands"));
    QVERIFY(!l->store.state().contains("hand_sizes"));
  }

  void return_to_hand_data() {
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("card_id");
    QTest::addColumn<bool>("returned");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("count_after");
    QTest::addColumn<qint64>("size_after");
    QTest::newRow("own card") << "blue"
                              << "b1" << true << "knight" << qint64(2) << qint64(4);
    QTest::newRow("the other side's card") << "blue"
                                           << "r1" << false << "knight" << qint64(1) << qint64(3);
    QTest::newRow("no such card") << "blue"
                                  << "b9" << false << "knight" << qint64(1) << qint64(3);
    // r1 has a null type and red's hand is a number, so there is no count to raise and the lookup
    // stays at -1. The hand size goes from 1 to 2.
    QTest::newRow("hidden card into a face-down hand") << "red"
                                                       << "r1" << true << "" << qint64(-1) << qint64(2);
  }
  void return_to_hand() {
    QFETCH(QString, team);
    QFETCH(QString, card_id);
    QFETCH(bool, returned);
    QFETCH(QString, type);
    QFETCH(qint64, count_after);
    QFETCH(qint64, size_after);
    auto l = load(_sandbox);
    l->store.return_to_hand(team, card_id);
    QCOMPARE(l->spy->count(), returned ? 1 : 0);
    // The lookup comes back empty when the card was taken off the board, and also for b9, which
    // was not on it to begin with. The refused r1 has to be still there.
    QCOMPARE(GameStateFixture::card_by_id(l->store.state(), card_id).isEmpty(), returned || card_id == "b9");
    QCOMPARE(hand_count(l->store.state(), team, type), count_after);
    QCOMPARE(hand_size(l->store.state(), team), size_after);
  }

  // The card's type is null, so it cannot be added to a count. The knight count stays at 1, no
  // entry appears for an empty type, and the hand size rises from 1 to 2.
  void hidden_card_into_a_face_up_hand_raises_only_the_size() {
    const QString open = write_fixture("open.json", R"({"hands": {"red": {"knight": 1}}, "hand_sizes": {"red": 1},
      "cards": [{"id": "r1", "team": "red", "card_type": null, "lane": 6, "column": "A"}]})");
    auto l = load(open);
    l->store.return_to_hand("red", "r1");
    QCOMPARE(Rec::map(Rec::map(l->store.state(), "hands"), "red"), (QVariantMap{{"knight", 1}}));
    QCOMPARE(hand_size(l->store.state(), "red"), 2);
  }

  void move_card_data() {
    QTest::addColumn<QString>("card_id");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("moved");
    // r1 goes from lane 6, column A to lane 1, column C in one step: the sandbox applies neither a
    // range nor a turn order.
    QTest::newRow("any side, any distance") << "r1"
                                            << "C" << true;
    QTest::newRow("castle row") << "b1"
                                << "" << false;
    QTest::newRow("no such card") << "zz"
                                  << "C" << false;
  }
  void move_card() {
    QFETCH(QString, card_id);
    QFETCH(QString, column);
    QFETCH(bool, moved);
    auto l = load(_sandbox);
    l->store.move_card(card_id, 1, column);
    QCOMPARE(l->spy->count(), moved ? 1 : 0);
    // Nothing stands at lane 1 in the fixture, so one card there means the move happened and an
    // empty cell means it was refused.
    QCOMPARE(GameStateFixture::cards_at(l->store.state(), 1, column).size(), moved ? 1 : 0);
  }

  void fill_cell_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("emits");
    QTest::newRow("three") << "B" << 3 << 1;
    // A fill with a count of 0 adds no card but is still accepted and signals once, unlike the
    // castle row, which is refused in silence.
    QTest::newRow("none still signals") << "B" << 0 << 1;
    QTest::newRow("castle row") << "" << 2 << 0;
  }
  void fill_cell() {
    QFETCH(QString, column);
    QFETCH(int, count);
    QFETCH(int, emits);
    auto l = load(_sandbox);
    l->store.fill_cell(8, column, count, "red", "militia");
    QCOMPARE(l->spy->count(), emits);
    const QVariantList here = GameStateFixture::cards_at(l->store.state(), 8, column);
    QCOMPARE(here.size(), emits ? count : 0);
    // The store is freshly loaded, so the made cards are numbered from sandbox-1 in the order they
    // were added.
    for (int i = 0; i < here.size(); ++i) QCOMPARE(Rec::text(here[i].toMap(), "id"), QString("sandbox-%1").arg(i + 1));
    QCOMPARE(hand_size(l->store.state(), "red"), 1);  // filling takes nothing from a hand
  }
};

QTEST_GUILESS_MAIN(TestLocalGameState)
#include "test_local_game_state.moc"
