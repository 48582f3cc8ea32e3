// The server client's record views: each key read with its default and type
// rule, for a key that is missing, of the wrong type, a whole-valued real, or
// null. One table per view; `expected` invalid means "no value".
#include <QtTest>

#include <functional>

#include "net/GameCountsView.h"
#include "net/GameSummaryView.h"
#include "net/HealthView.h"
#include "net/LobbySeatView.h"
#include "net/LobbyView.h"
#include "net/NameCheckView.h"
#include "net/OwnMatchView.h"
#include "net/PlayerProfileView.h"
#include "net/RematchView.h"

namespace {

// A valid QVariant that holds a null pointer, the form in which Qt turns a JSON null into a
// variant. Rows use it for a key that is present with a null value, which differs from leaving the
// key out and from an invalid QVariant().
const QVariant NUL = QVariant::fromValue(nullptr);

// The common shape of an accessor call: it takes the view and gives a QVariant, so accessors
// returning strings, numbers, flags, lists or optionals can share one map and one `expected`
// column.
template <typename View>
using Reader = std::function<QVariant(const View&)>;

// Turns an empty optional into an invalid QVariant and a filled one into its wrapped value. A row
// can then tell "no value" from a real 0 or an empty list: an optional holding 0 gives a valid
// QVariant.
template <typename T>
QVariant opt(const std::optional<T>& v) {
  return v ? QVariant(*v) : QVariant();
}

// Runs one row: reads `accessor` of a view over `record`.
template <typename View>
QVariant read(const QMap<QString, Reader<View>>& readers, const QString& accessor, const QVariantMap& record) {
  // The accessor is a plain string in the row, so the compiler can't catch a misspelt one.
  // QMap::value would hand back an empty std::function for it, and calling that throws
  // std::bad_function_call; stopping here names the accessor instead.
  if (!readers.contains(accessor)) qFatal("no reader %s", qPrintable(accessor));
  // The view is a temporary that lasts until the end of this statement, which is long enough
  // because the reader returns its QVariant by value. `View` is deduced from the map passed in, so
  // the test slots don't name it.
  return readers.value(accessor)(View(record));
}

// The map is built on the first call and kept for the rest of the run, so the returned reference
// stays valid between rows. The keys are the names used in the accessor column; a new row for an
// accessor without an entry here ends in qFatal.
const QMap<QString, Reader<LobbySeatView>>& seat_readers() {
  static const QMap<QString, Reader<LobbySeatView>> r{
      {"player_id", [](const LobbySeatView& v) { return QVariant(v.player_id()); }},
      {"ready", [](const LobbySeatView& v) { return QVariant(v.ready()); }},
      {"username", [](const LobbySeatView& v) { return QVariant(v.username()); }},
      {"is_host", [](const LobbySeatView& v) { return QVariant(v.is_host()); }},
      {"connected", [](const LobbySeatView& v) { return QVariant(v.connected()); }},
      {"avatar", [](const LobbySeatView& v) { return QVariant(v.avatar()); }},
      {"wins", [](const LobbySeatView& v) { return QVariant(v.wins()); }},
      {"losses", [](const LobbySeatView& v) { return QVariant(v.losses()); }},
  };
  return r;
}

// Several entries are not plain keys of the record. A reader receives nothing but the view, so
// arguments such as "p2" or the empty id are fixed inside the lambda and show up in the entry's
// name. The optional accessors go through opt(); wrapping them directly would lose the "no value"
// case.
const QMap<QString, Reader<LobbyView>>& lobby_readers() {
  static const QMap<QString, Reader<LobbyView>> r{
      {"game_id", [](const LobbyView& v) { return QVariant(v.game_id()); }},
      {"state_version", [](const LobbyView& v) { return opt(v.state_version()); }},
      {"status", [](const LobbyView& v) { return QVariant(v.status()); }},
      {"is_waiting", [](const LobbyView& v) { return QVariant(v.is_waiting()); }},
      {"is_active", [](const LobbyView& v) { return QVariant(v.is_active()); }},
      {"timer_off", [](const LobbyView& v) { return QVariant(v.timer_off()); }},
      {"name", [](const LobbyView& v) { return QVariant(v.name()); }},
      {"has_password", [](const LobbyView& v) { return QVariant(v.has_password()); }},
      {"turn_timer", [](const LobbyView& v) { return QVariant(v.turn_timer()); }},
      {"turn_seconds", [](const LobbyView& v) { return opt(v.turn_seconds()); }},
      {"has_guest", [](const LobbyView& v) { return QVariant(v.has_guest()); }},
      {"guest_ready", [](const LobbyView& v) { return QVariant(v.guest().ready()); }},
      {"seat_of_p2", [](const LobbyView& v) { return QVariant(v.seat_of("p2").username()); }},
      {"seat_of_empty", [](const LobbyView& v) { return QVariant(v.seat_of("").is_empty()); }},
      {"has_host", [](const LobbyView& v) { return QVariant(v.has_host()); }},
      {"has_turn_timer", [](const LobbyView& v) { return QVariant(v.has_turn_timer()); }},
      {"other_seat_of_p1", [](const LobbyView& v) { return QVariant(v.other_seat("p1").username()); }},
  };
  return r;
}

// Here `state_version` is wrapped directly, without opt(), because this view returns a plain
// number. The lobby's accessor of the same name returns an optional, so the two tables expect
// different results for a missing version.
const QMap<QString, Reader<RematchView>>& rematch_readers() {
  static const QMap<QString, Reader<RematchView>> r{
      {"game_id", [](const RematchView& v) { return QVariant(v.game_id()); }},
      {"state_version", [](const RematchView& v) { return QVariant(v.state_version()); }},
      {"requested", [](const RematchView& v) { return QVariant(v.requested()); }},
      {"left", [](const RematchView& v) { return QVariant(v.left()); }},
  };
  return r;
}

// Some keys are read in two ways: `wins` beside `wins_part`, and the owned lists beside
// `owned_list`, which returns an optional. The paired entries let the rows pin down where the two
// readings differ.
const QMap<QString, Reader<PlayerProfileView>>& player_readers() {
  static const QMap<QString, Reader<PlayerProfileView>> r{
      {"id", [](const PlayerProfileView& v) { return QVariant(v.id()); }},
      {"is_guest", [](const PlayerProfileView& v) { return QVariant(v.is_guest()); }},
      {"email", [](const PlayerProfileView& v) { return QVariant(v.email()); }},
      {"frame", [](const PlayerProfileView& v) { return QVariant(v.frame()); }},
      {"owned_avatars", [](const PlayerProfileView& v) { return QVariant(v.owned_avatars()); }},
      {"owned_banners", [](const PlayerProfileView& v) { return QVariant(v.owned_banners()); }},
      {"wins", [](const PlayerProfileView& v) { return QVariant(v.wins()); }},
      {"is_account", [](const PlayerProfileView& v) { return QVariant(v.is_account()); }},
      {"wins_part", [](const PlayerProfileView& v) { return QVariant(v.wins_part()); }},
      {"losses_part", [](const PlayerProfileView& v) { return QVariant(v.losses_part()); }},
      {"owned_frames", [](const PlayerProfileView& v) { return opt(v.owned_list("frames")); }},
  };
  return r;
}

// Both `version` and `shown_version` are listed because the second chooses between two keys of the
// record, while the first reads one.
const QMap<QString, Reader<HealthView>>& health_readers() {
  static const QMap<QString, Reader<HealthView>> r{
      {"online", [](const HealthView& v) { return QVariant(v.online()); }},
      {"version", [](const HealthView& v) { return QVariant(v.version()); }},
      {"shown_version", [](const HealthView& v) { return QVariant(v.shown_version()); }},
      {"release", [](const HealthView& v) { return QVariant(v.release()); }},
      {"min_client_version", [](const HealthView& v) { return QVariant(v.min_client_version()); }},
      {"download_url", [](const HealthView& v) { return QVariant(v.download_url()); }},
  };
  return r;
}

// Both entries read the key "casual". `count` reports an unusable value as an empty optional,
// `open_count` as the number -1.
const QMap<QString, Reader<GameCountsView>>& counts_readers() {
  static const QMap<QString, Reader<GameCountsView>> r{
      {"casual", [](const GameCountsView& v) { return opt(v.count("casual")); }},
      {"open_casual", [](const GameCountsView& v) { return QVariant(v.open_count("casual")); }},
  };
  return r;
}

// `has_name` and `name` are separate entries because a null name counts as present yet reads as
// empty text.
const QMap<QString, Reader<NameCheckView>>& name_check_readers() {
  static const QMap<QString, Reader<NameCheckView>> r{
      {"has_name", [](const NameCheckView& v) { return QVariant(v.has_name()); }},
      {"name", [](const NameCheckView& v) { return QVariant(v.name()); }},
      {"available", [](const NameCheckView& v) { return QVariant(v.available()); }},
      {"reason", [](const NameCheckView& v) { return QVariant(v.reason()); }},
  };
  return r;
}

const QMap<QString, Reader<GameSummaryView>>& summary_readers() {
  static const QMap<QString, Reader<GameSummaryView>> r{
      {"has_host", [](const GameSummaryView& v) { return QVariant(v.has_host()); }},
      {"code", [](const GameSummaryView& v) { return QVariant(v.code()); }},
  };
  return r;
}

// `round` and `round_part` read the same key and both return optionals; they part ways on a value
// with a fraction.
const QMap<QString, Reader<OwnMatchView>>& own_match_readers() {
  static const QMap<QString, Reader<OwnMatchView>> r{
      {"round", [](const OwnMatchView& v) { return opt(v.round()); }},
      {"round_part", [](const OwnMatchView& v) { return opt(v.round_part()); }},
      {"opponent_name", [](const OwnMatchView& v) { return QVariant(v.opponent_name()); }},
  };
  return r;
}

// The `_data` slots call this before adding rows, since Qt Test needs the columns first. The order
// here is the order of the << operands in a row, and the names are those given to QFETCH. The last
// column has the type QVariant, so a row has to wrap its expected value; a bare bool or number
// would not match the column type.
void columns() {
  QTest::addColumn<QString>("accessor");
  QTest::addColumn<QVariantMap>("record");
  QTest::addColumn<QVariant>("expected");
}

}  // namespace

// Qt Test runs the private slots as tests. Where a slot `x` has a partner `x_data`, the partner
// fills the table first and `x` then runs once per row. `check` is declared above the slots
// section, so it is not picked up as a test itself.
class TestNetRecords : public QObject {
  Q_OBJECT

  static void check(const QVariant& got, const QVariant& expected) {
    // Validity is compared first, so that an accessor which returns an empty string or 0 fails a
    // row that expects no value. A failing QCOMPARE returns from this helper, not from the calling
    // slot; that is enough because the slots call it as their last statement.
    QCOMPARE(got.isValid(), expected.isValid());
    // Skipped when no value is expected, as the line above has then settled the result. Strings
    // are compared by content, and Qt treats a null QString and an empty one as equal, so
    // QVariant("") also matches an accessor that returns QString().
    if (expected.isValid()) QCOMPARE(got, expected);
  }

private slots:
  void lobby_seat_data() {
    columns();
    QTest::newRow("player id") << "player_id" << QVariantMap{{"player_id", "p1"}} << QVariant("p1");
    QTest::newRow("player id missing") << "player_id" << QVariantMap{} << QVariant("");
    // JSON numbers may arrive as doubles. An id of 42.0 has to read as "42", without a decimal
    // part, so that it can match the same id sent as text.
    QTest::newRow("player id a whole-valued real") << "player_id" << QVariantMap{{"player_id", 42.0}} << QVariant("42");
    QTest::newRow("player id of the wrong type")
        << "player_id" << QVariantMap{{"player_id", QVariantList{}}} << QVariant("");
    QTest::newRow("ready") << "ready" << QVariantMap{{"ready", true}} << QVariant(true);
    QTest::newRow("ready missing") << "ready" << QVariantMap{} << QVariant(false);
    // The flag has to be a real bool. QVariant's own toBool() would turn the text "true" into
    // true, so this row fails if the view falls back on that conversion.
    QTest::newRow("ready as text is not ready") << "ready" << QVariantMap{{"ready", "true"}} << QVariant(false);
    QTest::newRow("ready null") << "ready" << QVariantMap{{"ready", NUL}} << QVariant(false);
    // This flag defaults to true, unlike `ready`: a seat counts as connected unless the record
    // says false.
    QTest::newRow("connected missing counts as there") << "connected" << QVariantMap{} << QVariant(true);
    QTest::newRow("connected null counts as there") << "connected" << QVariantMap{{"connected", NUL}} << QVariant(true);
    QTest::newRow("connected false") << "connected" << QVariantMap{{"connected", false}} << QVariant(false);
    // The number 0 is not a bool, so the default of true applies. Converting it would give false
    // and show the player as gone.
    QTest::newRow("connected as a number") << "connected" << QVariantMap{{"connected", 0}} << QVariant(true);
    QTest::newRow("username null") << "username" << QVariantMap{{"username", NUL}} << QVariant("");
    QTest::newRow("is_host") << "is_host" << QVariantMap{{"is_host", true}} << QVariant(true);
    QTest::newRow("avatar of the wrong type") << "avatar" << QVariantMap{{"avatar", 3}} << QVariant("");
    QTest::newRow("wins a whole-valued real") << "wins" << QVariantMap{{"wins", 12.0}} << QVariant(qint64(12));
    // A fraction makes the number unusable, so the default 0 comes back. Truncating 1.5 would give
    // 1 and rounding would give 2; both fail here.
    QTest::newRow("wins with a fraction") << "wins" << QVariantMap{{"wins", 1.5}} << QVariant(qint64(0));
    QTest::newRow("losses as text") << "losses" << QVariantMap{{"losses", "3"}} << QVariant(qint64(0));
    QTest::newRow("losses null") << "losses" << QVariantMap{{"losses", NUL}} << QVariant(qint64(0));
  }
  void lobby_seat() {
    // The names must be those declared in columns(), and the types must match too, since QFETCH
    // looks a column up by name and checks its type. The fetched accessor then picks the lambda
    // that reads the record.
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(seat_readers(), accessor, record), expected);
  }

  void lobby_data() {
    columns();
    // The two seats shared by the rows below. The ids differ so that the lookups by player id can
    // tell them apart, and the usernames differ so that the result shows which seat was returned.
    const QVariantMap host{{"player_id", "p1"}, {"username", "Ash"}};
    const QVariantMap guest{{"player_id", "p2"}, {"username", "Rook"}, {"ready", true}};
    QTest::newRow("game id") << "game_id" << QVariantMap{{"game_id", "g1"}} << QVariant("g1");
    // Numbers are not turned into text for a game id, in contrast to the seat's player id, where
    // 42.0 reads as "42".
    QTest::newRow("game id of the wrong type") << "game_id" << QVariantMap{{"game_id", 7}} << QVariant("");
    QTest::newRow("version") << "state_version" << QVariantMap{{"state_version", 3}} << QVariant(qint64(3));
    QTest::newRow("version a whole-valued real")
        << "state_version" << QVariantMap{{"state_version", 3.0}} << QVariant(qint64(3));
    // A missing version must stay apart from version 0, so the result is an empty optional and not
    // a number. The null and text rows that follow ask for the same.
    QTest::newRow("version missing has no value") << "state_version" << QVariantMap{} << QVariant();
    QTest::newRow("version null has no value") << "state_version" << QVariantMap{{"state_version", NUL}} << QVariant();
    QTest::newRow("version as text has no value")
        << "state_version" << QVariantMap{{"state_version", "3"}} << QVariant();
    QTest::newRow("waiting") << "is_waiting" << QVariantMap{{"status", "waiting"}} << QVariant(true);
    QTest::newRow("status missing") << "status" << QVariantMap{} << QVariant("");
    QTest::newRow("active") << "is_active" << QVariantMap{{"status", "active"}} << QVariant(true);
    QTest::newRow("waiting is not active") << "is_active" << QVariantMap{{"status", "waiting"}} << QVariant(false);
    // A null status reads as neither active nor waiting; the row for `is_waiting` further down
    // covers the other half. Code that branches on the two flags can therefore find both false.
    QTest::newRow("status null is not active") << "is_active" << QVariantMap{{"status", NUL}} << QVariant(false);
    QTest::newRow("timer off") << "timer_off" << QVariantMap{{"turn_timer", "off"}} << QVariant(true);
    // The timer is off when the record says "off" in so many words. A missing key or a value of
    // another type is not taken to mean that it is off.
    QTest::newRow("timer missing is not off") << "timer_off" << QVariantMap{} << QVariant(false);
    QTest::newRow("timer of the wrong type is not off")
        << "timer_off" << QVariantMap{{"turn_timer", 0.0}} << QVariant(false);
    QTest::newRow("status null is not waiting") << "is_waiting" << QVariantMap{{"status", NUL}} << QVariant(false);
    QTest::newRow("name is the code") << "name" << QVariantMap{{"game_id", "g1"}, {"code", "ABC"}} << QVariant("ABC");
    // A code that is present but null counts as no code. With {game_id: "g1", code: null} the name
    // is "g1", whereas the row above, with the code "ABC", gives "ABC".
    QTest::newRow("name falls back to the game id")
        << "name" << QVariantMap{{"game_id", "g1"}, {"code", NUL}} << QVariant("g1");
    QTest::newRow("password flag of the wrong type")
        << "has_password" << QVariantMap{{"has_password", 1}} << QVariant(false);
    QTest::newRow("turn timer") << "turn_timer" << QVariantMap{{"turn_timer", "relaxed"}} << QVariant("relaxed");
    QTest::newRow("turn timer of the wrong type") << "turn_timer" << QVariantMap{{"turn_timer", 60}} << QVariant("");
    // Seconds are read as a real number and keep their fraction: 44.6 comes back as 44.6, not as
    // 44 or 45. This is unlike the version and the win counts, which are whole numbers.
    QTest::newRow("turn seconds") << "turn_seconds" << QVariantMap{{"turn_seconds", 44.6}} << QVariant(44.6);
    QTest::newRow("turn seconds null has no value")
        << "turn_seconds" << QVariantMap{{"turn_seconds", NUL}} << QVariant();
    QTest::newRow("guest seated") << "has_guest" << QVariantMap{{"guest", guest}} << QVariant(true);
    QTest::newRow("guest null") << "has_guest" << QVariantMap{{"guest", NUL}} << QVariant(false);
    // The guest has to be a record. A bare player id such as "p2" does not fill the seat, though
    // it is neither missing nor null.
    QTest::newRow("guest of the wrong type") << "has_guest" << QVariantMap{{"guest", "p2"}} << QVariant(false);
    // With no guest key, guest() still returns a seat view that can be read, and its accessors
    // give their defaults. Callers can chain guest().ready() without testing has_guest() first.
    QTest::newRow("guest missing reads an empty seat") << "guest_ready" << QVariantMap{} << QVariant(false);
    QTest::newRow("seat of a player") << "seat_of_p2" << QVariantMap{{"host", host}, {"guest", guest}}
                                      << QVariant("Rook");
    QTest::newRow("host seated") << "has_host" << QVariantMap{{"host", host}} << QVariant(true);
    QTest::newRow("host null") << "has_host" << QVariantMap{{"host", NUL}} << QVariant(false);
    QTest::newRow("host of the wrong type") << "has_host" << QVariantMap{{"host", 1.0}} << QVariant(false);
    // This accessor asks whether the key is there, whatever its value, so a null timer counts as
    // given. The `turn_timer` text can't tell the two cases apart when it is empty; this flag can.
    QTest::newRow("turn timer given") << "has_turn_timer" << QVariantMap{{"turn_timer", NUL}} << QVariant(true);
    QTest::newRow("turn timer missing") << "has_turn_timer" << QVariantMap{} << QVariant(false);
    QTest::newRow("other seat is the guest")
        << "other_seat_of_p1" << QVariantMap{{"host", host}, {"guest", guest}} << QVariant("Rook");
    // The empty host record has no player id, so its id differs from "p1" just as the guest's
    // does. A search that merely took the first seat with another id would stop at the host and
    // give an empty name; the row demands "Rook".
    QTest::newRow("other seat skips an empty host")
        << "other_seat_of_p1" << QVariantMap{{"host", QVariantMap{}}, {"guest", guest}} << QVariant("Rook");
    // With "p1" as the host and no guest, there is no other player to return. The result is a seat
    // whose username is empty, not the player's own seat.
    QTest::newRow("no other seat") << "other_seat_of_p1" << QVariantMap{{"host", host}, {"guest", NUL}} << QVariant("");
    // The host's id is the empty string, the same as the id looked up. The lookup must still
    // report an empty seat, so that asking for a player with no id does not land on a seat without
    // one.
    QTest::newRow("seat of nobody") << "seat_of_empty" << QVariantMap{{"host", QVariantMap{{"player_id", ""}}}}
                                    << QVariant(true);
  }
  void lobby() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(lobby_readers(), accessor, record), expected);
  }

  void rematch_data() {
    columns();
    QTest::newRow("version") << "state_version" << QVariantMap{{"state_version", 2}} << QVariant(qint64(2));
    // The default is 0 here, where the lobby gives no value. A caller of this view can't tell a
    // missing version from a version that really is 0.
    QTest::newRow("version missing is 0") << "state_version" << QVariantMap{} << QVariant(qint64(0));
    QTest::newRow("version a whole-valued real")
        << "state_version" << QVariantMap{{"state_version", 4.0}} << QVariant(qint64(4));
    QTest::newRow("version null is 0") << "state_version" << QVariantMap{{"state_version", NUL}} << QVariant(qint64(0));
    QTest::newRow("version as text is 0")
        << "state_version" << QVariantMap{{"state_version", "4"}} << QVariant(qint64(0));
    QTest::newRow("requested") << "requested" << QVariantMap{{"requested", QVariantList{"p1", "p2"}}}
                               << QVariant(QStringList{"p1", "p2"});
    // Entries that are not text are dropped, not converted: from "p1", 7 and null, just "p1" is
    // left. The result can thus be shorter than the list in the record, and its positions need not
    // line up.
    QTest::newRow("requested skips entries of another type")
        << "requested" << QVariantMap{{"requested", QVariantList{"p1", 7, NUL}}} << QVariant(QStringList{"p1"});
    // A single text is not treated as a list of one. QVariant::toStringList() would make ["p1"]
    // out of it, so the view has to check for a list before it reads the entries.
    QTest::newRow("requested of the wrong type")
        << "requested" << QVariantMap{{"requested", "p1"}} << QVariant(QStringList{});
    QTest::newRow("left missing") << "left" << QVariantMap{} << QVariant(QStringList{});
    QTest::newRow("left null") << "left" << QVariantMap{{"left", NUL}} << QVariant(QStringList{});
    QTest::newRow("game id null") << "game_id" << QVariantMap{{"game_id", NUL}} << QVariant("");
  }
  void rematch() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(rematch_readers(), accessor, record), expected);
  }

  void player_data() {
    columns();
    QTest::newRow("id") << "id" << QVariantMap{{"id", "p_1"}} << QVariant("p_1");
    // The same rule as for a seat's player id: 9.0 becomes "9". A bool is not a number, so the row
    // two below expects an empty id for true.
    QTest::newRow("id a whole-valued real") << "id" << QVariantMap{{"id", 9.0}} << QVariant("9");
    QTest::newRow("id null") << "id" << QVariantMap{{"id", NUL}} << QVariant("");
    QTest::newRow("id of the wrong type") << "id" << QVariantMap{{"id", true}} << QVariant("");
    QTest::newRow("guest") << "is_guest" << QVariantMap{{"is_guest", true}} << QVariant(true);
    QTest::newRow("guest as text is not a guest") << "is_guest" << QVariantMap{{"is_guest", "yes"}} << QVariant(false);
    QTest::newRow("guest missing") << "is_guest" << QVariantMap{} << QVariant(false);
    QTest::newRow("a guest's null e-mail") << "email" << QVariantMap{{"email", NUL}} << QVariant("");
    QTest::newRow("frame missing") << "frame" << QVariantMap{} << QVariant("");
    // The lists sit one level down, in the record under "owned". The number between the two names
    // is skipped and the order of the rest is kept, giving "knight" and "mage".
    QTest::newRow("owned avatars") << "owned_avatars"
                                   << QVariantMap{{"owned",
                                                   QVariantMap{{"avatars", QVariantList{"knight", 1, "mage"}}}}}
                                   << QVariant(QStringList{"knight", "mage"});
    // Here "owned" is itself a list and not a record of lists. Its entries must not be mistaken
    // for avatars, so the result is empty.
    QTest::newRow("owned of the wrong type")
        << "owned_avatars" << QVariantMap{{"owned", QVariantList{"knight"}}} << QVariant(QStringList{});
    QTest::newRow("owned banners null") << "owned_banners" << QVariantMap{{"owned", QVariantMap{{"banners", NUL}}}}
                                        << QVariant(QStringList{});
    QTest::newRow("wins a whole-valued real") << "wins" << QVariantMap{{"wins", 5.0}} << QVariant(qint64(5));
    QTest::newRow("wins of the wrong type") << "wins" << QVariantMap{{"wins", "5"}} << QVariant(qint64(0));
    // An account needs `is_guest` to be a real false. That makes it more than the opposite of
    // is_guest(): for an empty record both flags are false, as the missing-key rows show.
    QTest::newRow("account") << "is_account" << QVariantMap{{"is_guest", false}} << QVariant(true);
    QTest::newRow("is_guest missing is no account") << "is_account" << QVariantMap{} << QVariant(false);
    QTest::newRow("is_guest null is no account") << "is_account" << QVariantMap{{"is_guest", NUL}} << QVariant(false);
    // The number 0 is not accepted as false, so nothing in this record confirms an account.
    // Replacing is_account() by !is_guest() would turn this row and the two above it into true.
    QTest::newRow("is_guest as a number is no account")
        << "is_account" << QVariantMap{{"is_guest", 0}} << QVariant(false);
    // The `_part` accessors keep the whole part of a number and cut off the rest, so 5.9 gives 5
    // and not 6. Text and null are still not numbers and read as 0.
    QTest::newRow("wins part of a fraction") << "wins_part" << QVariantMap{{"wins", 5.9}} << QVariant(qint64(5));
    QTest::newRow("wins part of a whole-valued real")
        << "wins_part" << QVariantMap{{"wins", 5.0}} << QVariant(qint64(5));
    QTest::newRow("wins part of text") << "wins_part" << QVariantMap{{"wins", "5"}} << QVariant(qint64(0));
    QTest::newRow("losses part null") << "losses_part" << QVariantMap{{"losses", NUL}} << QVariant(qint64(0));
    QTest::newRow("owned frames") << "owned_frames"
                                  << QVariantMap{{"owned", QVariantMap{{"frames", QVariantList{"gold", 2}}}}}
                                  << QVariant(QStringList{"gold"});
    // An empty list is a value in its own right: the player owns no frames. The rows below, where
    // the list is missing, null or out of reach, expect an empty optional instead, so the two
    // cases must not be merged.
    QTest::newRow("owned frames empty is a list")
        << "owned_frames" << QVariantMap{{"owned", QVariantMap{{"frames", QVariantList{}}}}} << QVariant(QStringList{});
    QTest::newRow("owned frames missing has no value")
        << "owned_frames" << QVariantMap{{"owned", QVariantMap{}}} << QVariant();
    QTest::newRow("owned frames null has no value")
        << "owned_frames" << QVariantMap{{"owned", QVariantMap{{"frames", NUL}}}} << QVariant();
    // With text under "owned" there is no record to look into, so the inner key can't be found and
    // the result is the same as for a missing list.
    QTest::newRow("owned of the wrong type has no value")
        << "owned_frames" << QVariantMap{{"owned", "frames"}} << QVariant();
  }
  void player() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(player_readers(), accessor, record), expected);
  }

  void health_data() {
    columns();
    QTest::newRow("online") << "online" << QVariantMap{{"online", true}} << QVariant(true);
    QTest::newRow("online missing") << "online" << QVariantMap{} << QVariant(false);
    QTest::newRow("online as text is offline") << "online" << QVariantMap{{"online", "true"}} << QVariant(false);
    // A server counts as online on a real true alone; 1.0 and the text "true" both read as
    // offline. A malformed answer therefore falls on the offline side.
    QTest::newRow("online as a number is offline") << "online" << QVariantMap{{"online", 1.0}} << QVariant(false);
    QTest::newRow("online null") << "online" << QVariantMap{{"online", NUL}} << QVariant(false);
    QTest::newRow("version") << "version" << QVariantMap{{"version", "1.4.0"}} << QVariant("1.4.0");
    // A version is text and is not built from a number: 2.0 reads as empty, not as "2". The
    // conversion used for player ids does not apply here.
    QTest::newRow("version as a number") << "version" << QVariantMap{{"version", 2.0}} << QVariant("");
    // When both keys hold text, `server_version` wins over `version`, so "s-9" is shown and "1.4"
    // is not. The next row sets the first key to null and gets "1.4" back.
    QTest::newRow("shown version is the server's")
        << "shown_version" << QVariantMap{{"version", "1.4"}, {"server_version", "s-9"}} << QVariant("s-9");
    QTest::newRow("shown version falls back to the release")
        << "shown_version" << QVariantMap{{"version", "1.4"}, {"server_version", NUL}} << QVariant("1.4");
    QTest::newRow("shown version of nothing") << "shown_version" << QVariantMap{} << QVariant("");
    QTest::newRow("release") << "release" << QVariantMap{{"release", true}} << QVariant(true);
    QTest::newRow("release as text is not one") << "release" << QVariantMap{{"release", "yes"}} << QVariant(false);
    QTest::newRow("release null") << "release" << QVariantMap{{"release", NUL}} << QVariant(false);
    QTest::newRow("minimum") << "min_client_version" << QVariantMap{{"min_client_version", "1.2"}} << QVariant("1.2");
    QTest::newRow("minimum null") << "min_client_version" << QVariantMap{{"min_client_version", NUL}} << QVariant("");
    QTest::newRow("download url of the wrong type")
        << "download_url" << QVariantMap{{"download_url", QVariantList{"x"}}} << QVariant("");
  }
  void health() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(health_readers(), accessor, record), expected);
  }

  void game_counts_data() {
    columns();
    QTest::newRow("count") << "casual" << QVariantMap{{"casual", 4}} << QVariant(qint64(4));
    // The record has a count under another key, which must not stand in for the one asked for.
    QTest::newRow("count missing has no value") << "casual" << QVariantMap{{"ranked", 4}} << QVariant();
    QTest::newRow("count a whole-valued real") << "casual" << QVariantMap{{"casual", 4.0}} << QVariant(qint64(4));
    // 4.5 is not a count, so there is no value; it is neither cut to 4 nor replaced by 0. The row
    // above shows that 4.0 passes as 4.
    QTest::newRow("count with a fraction has no value") << "casual" << QVariantMap{{"casual", 4.5}} << QVariant();
    QTest::newRow("count as text has no value") << "casual" << QVariantMap{{"casual", "4"}} << QVariant();
    QTest::newRow("count null has no value") << "casual" << QVariantMap{{"casual", NUL}} << QVariant();
    // Zero open games is a real count and stays 0. The value -1 is kept for a count that is
    // missing or null, as the next two rows show, so callers must test for a negative number and
    // not for zero.
    QTest::newRow("open count") << "open_casual" << QVariantMap{{"casual", 0}} << QVariant(0);
    QTest::newRow("open count missing hides") << "open_casual" << QVariantMap{} << QVariant(-1);
    QTest::newRow("open count null hides") << "open_casual" << QVariantMap{{"casual", NUL}} << QVariant(-1);
  }
  void game_counts() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(counts_readers(), accessor, record), expected);
  }

  void name_check_data() {
    columns();
    QTest::newRow("named") << "has_name" << QVariantMap{{"name", "Ash"}} << QVariant(true);
    // Presence of the key decides, not its value, so a null name still counts as named. The row
    // below leaves the key out and gets false, although the record itself is not empty.
    QTest::newRow("name null still names") << "has_name" << QVariantMap{{"name", NUL}} << QVariant(true);
    QTest::newRow("name missing") << "has_name" << QVariantMap{{"available", true}} << QVariant(false);
    QTest::newRow("name of the wrong type") << "name" << QVariantMap{{"name", 5}} << QVariant("");
    QTest::newRow("available") << "available" << QVariantMap{{"available", true}} << QVariant(true);
    QTest::newRow("available missing") << "available" << QVariantMap{} << QVariant(false);
    // Anything but a real true reads as not available. For 1.0, a null or a missing key, the name
    // is then treated as taken.
    QTest::newRow("available as a number is taken")
        << "available" << QVariantMap{{"available", 1.0}} << QVariant(false);
    QTest::newRow("available null is taken") << "available" << QVariantMap{{"available", NUL}} << QVariant(false);
    QTest::newRow("reason") << "reason" << QVariantMap{{"reason", "Taken"}} << QVariant("Taken");
    QTest::newRow("reason null") << "reason" << QVariantMap{{"reason", NUL}} << QVariant("");
  }
  void name_check() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(name_check_readers(), accessor, record), expected);
  }

  void game_summary_host_data() {
    columns();
    // The host has to be a record, but it may be an empty one: {} counts as a host, while null and
    // the text "Ash" do not.
    QTest::newRow("host a record") << "has_host" << QVariantMap{{"host", QVariantMap{}}} << QVariant(true);
    QTest::newRow("host missing") << "has_host" << QVariantMap{} << QVariant(false);
    QTest::newRow("host null") << "has_host" << QVariantMap{{"host", NUL}} << QVariant(false);
    QTest::newRow("host of the wrong type") << "has_host" << QVariantMap{{"host", "Ash"}} << QVariant(false);
    // A code made of digits that arrives as a number is not turned into text. The summary gives an
    // empty code for 1234.0, not "1234".
    QTest::newRow("code as a number") << "code" << QVariantMap{{"code", 1234.0}} << QVariant("");
  }
  void game_summary_host() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(summary_readers(), accessor, record), expected);
  }

  void own_match_data() {
    columns();
    QTest::newRow("round") << "round" << QVariantMap{{"round", 3}} << QVariant(qint64(3));
    // `round` refuses a fraction, while `round_part` below cuts it off: 3.5 gives no value here
    // and 3.9 gives 3 there.
    QTest::newRow("round with a fraction has no value") << "round" << QVariantMap{{"round", 3.5}} << QVariant();
    QTest::newRow("round part of a whole-valued real")
        << "round_part" << QVariantMap{{"round", 3.0}} << QVariant(qint64(3));
    QTest::newRow("round part of a fraction") << "round_part" << QVariantMap{{"round", 3.9}} << QVariant(qint64(3));
    // Cutting off the fraction does not bring in a default. A missing, null or text round stays
    // without a value, in contrast to the player's `wins_part`, which falls back to 0.
    QTest::newRow("round part missing has no value") << "round_part" << QVariantMap{} << QVariant();
    QTest::newRow("round part null has no value") << "round_part" << QVariantMap{{"round", NUL}} << QVariant();
    QTest::newRow("round part of text has no value") << "round_part" << QVariantMap{{"round", "3"}} << QVariant();
    QTest::newRow("opponent name") << "opponent_name" << QVariantMap{{"opponent", QVariantMap{{"username", "Ola"}}}}
                                   << QVariant("Ola");
    // The name is read through the nested opponent record. A null there gives an empty name, so
    // the caller needs no test for an opponent first.
    QTest::newRow("opponent null") << "opponent_name" << QVariantMap{{"opponent", NUL}} << QVariant("");
  }
  void own_match() {
    QFETCH(QString, accessor);
    QFETCH(QVariantMap, record);
    QFETCH(QVariant, expected);
    check(read(own_match_readers(), accessor, record), expected);
  }

  // Every entry of a list gives one view, a record or not; a value that is
  // not a list gives none.
  void views_of_a_list() {
    // The 7 is put in the middle on purpose of position: if it were skipped, the second record
    // would move to index 1 and the checks on size and on views[2] would fail.
    const QVariant list = QVariantList{QVariantMap{{"game_id", "g1"}}, 7, QVariantMap{{"game_id", "g2"}}};
    const QList<GameSummaryView> views = NetRecordView::views_of<GameSummaryView>(list);
    QCOMPARE(views.size(), 3);
    QCOMPARE(views[0].game_id(), QString("g1"));
    QVERIFY(views[1].is_empty());
    QCOMPARE(views[2].game_id(), QString("g2"));
    // A lone record is not wrapped into a list of one, even though it would make a good view by
    // itself. The invalid QVariant in the next check stands for a list that is not there at all.
    QVERIFY(NetRecordView::views_of<GameSummaryView>(QVariant(QVariantMap{{"game_id", "g1"}})).isEmpty());
    QVERIFY(NetRecordView::views_of<GameSummaryView>(QVariant()).isEmpty());
  }

  // A view of something that is not a record is an empty view.
  void not_a_record_reads_as_empty() {
    // The list is wrapped in a QVariant to use the form in which a value of unknown type reaches a
    // view.
    const LobbyView lobby(QVariant(QVariantList{1}));
    QVERIFY(lobby.is_empty());
    QCOMPARE(lobby.game_id(), QString());
    // Nested views must hold up as well: host() on an empty lobby gives an empty seat, so a chain
    // of accessors can be followed without checks in between.
    QVERIFY(lobby.host().is_empty());
    QVERIFY(RematchView(QVariant(QStringLiteral("x"))).requested().isEmpty());
  }
};

// Starts the tests with a QCoreApplication and no GUI, so they run without a display. The moc file
// is included after the class because a Q_OBJECT class defined in a .cpp file needs its generated
// code in the same translation unit.
QTEST_GUILESS_MAIN(TestNetRecords)
#include "test_net_records.moc"
