/*
 * Checks the static functions of UnitPanel as plain rules: views over hand-made maps go in, and a
 * flag, a text or a list comes out; only stat_cell() builds a small widget. Most tests come in
 * pairs, where Qt Test runs the _data slot first to fill a table and then the test once per row,
 * with QFETCH picking the columns by name and type. The builders below give valid default records,
 * so a row states just what it changes. Flags, refusal texts, chips and summaries read the same
 * record fields, so a changed rule can move rows in several tables.
 */
#include <QtTest>

#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/UnitPanel.h"

// The unit action rules every view of a unit shares: which action is open,
// why one is off, the unit's state chip, its targets grouped by cell, the
// one-line summary and the preview of one attack. Rows of malformed records
// check that a wrong field reads as its default.
namespace {

// The typographic minus sign, a different character from the ASCII hyphen that it resembles.
// preview_text() checks that the hyphen does not slip in.
const QChar MINUS(0x2212);
const QString DOT = QStringLiteral(" \u00b7 ");

// Lets the expected texts mark a minus with a tilde, so that it cannot be mistaken for a hyphen in
// the source: "~3" becomes a 3 with the true minus sign before it.
QString m(const QString& text) {
  QString out = text;
  return out.replace(QLatin1Char('~'), MINUS);
}

QVariantMap cell(int lane, const QVariant& column) { return {{"lane", lane}, {"column", column}}; }

// The column is a variant because a castle cell has none, and the rows write that both as null and
// as an empty text. A kind of "structure" marks the target as a building, whose id is then looked
// up among the structures of the state.
QVariantMap target(const QString& id, int lane, const QVariant& column, const QString& kind = "card") {
  return {{"target_id", id}, {"kind", kind}, {"lane", lane}, {"column", column}, {"damage", 2}};
}

// A unit of the viewer's in the middle of the board with one move and one target.
QVariantMap unit(const QVariantMap& changes = {}) {
  // By default u1 stands on 5B, can step to 6B and can hit e1 on 6B. A row that changes lane or
  // column keeps these two lists unless it replaces them as well, so the distance to the default
  // target changes with it.
  QVariantMap card{{"id", "u1"},
                   {"card_type", "knight"},
                   {"team", "blue"},
                   {"lane", 5},
                   {"column", "B"},
                   {"stats", QVariantMap{{"attack", 5}, {"defense", 5}, {"movement", 2}, {"range", 1}}},
                   {"current_health", 5},
                   {"max_health", 5},
                   {"can_act", true},
                   {"has_moved", false},
                   {"has_attacked", false},
                   {"has_watched", false},
                   {"watching", false},
                   {"defensive_stance", false},
                   {"engaged_by", QVariant()},
                   {"legal_moves", QVariantList{cell(6, "B")}},
                   {"legal_targets", QVariantList{target("e1", 6, "B")}}};
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
    // The text "<drop>" removes the key, which lets a row tell a missing field from one that is
    // null or of the wrong type. The type is checked first, so lists, numbers and flags go in
    // untouched.
    if (it.value().typeId() == QMetaType::QString && it.value().toString() == "<drop>")
      card.remove(it.key());
    else
      card.insert(it.key(), it.value());
  }
  return card;
}

// A null type makes a face-down card. The enemy stands on 5B in the card list, while a target
// record names its own cell; the labels expected below follow the target record and not this
// position.
QVariantMap enemy(const QString& id, const QVariant& type) {
  return {{"id", id}, {"card_type", type}, {"team", "red"}, {"lane", 5}, {"column", "B"}};
}

// Changes replace whole top-level keys, so a row that brings its own cards loses the default u1,
// e1 and e2. "<drop>" has no special meaning here. The u1 in the card list stays the default unit
// even when a row tests an altered one: the flags are expected to follow the card passed next to
// the state, as in the spent rows, where the listed u1 could still act.
QVariantMap state(const QVariantMap& changes = {}) {
  QVariantMap s{{"current_turn", "blue"},
                {"active_card_id", QVariant()},
                {"variants", QVariantList{"overwatch"}},
                {"cards", QVariantList{unit(), enemy("e1", "knight"), enemy("e2", QVariant())}},
                {"structures", QVariantMap{{"red_castle", QVariantMap{{"team", "red"}, {"structure_type", "castle"}}},
                                           {"blue_castle", QVariantMap{{"team", "blue"}}},
                                           {"red_tower_B", QVariantMap{{"team", "red"}}}}}};
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) s.insert(it.key(), it.value());
  return s;
}

// Reduces the groups to their labels, so that one comparison covers their number, their order and
// their wording.
QStringList labels(const QList<UnitPanel::TargetGroup>& groups) {
  QStringList out;
  for (const UnitPanel::TargetGroup& g : groups) out << g.label;
  return out;
}

}  // namespace

class TestUnitRules : public QObject {
  Q_OBJECT

private slots:
  // ---- Enable rules -------------------------------------------------------------------------
  void move_and_attack_data() {
    // Both flags need a unit that is not spent and at least one usable entry in the matching list;
    // the two lists do not affect each other.
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("attack");
    QTest::newRow("ready unit") << unit() << true << true;
    QTest::newRow("spent") << unit({{"can_act", false}}) << false << false;
    // Only a real boolean false means spent. Missing, "false" as text and 0 as a number all leave
    // the unit ready, so the default lists still open both actions.
    QTest::newRow("no can_act: never spent") << unit({{"can_act", "<drop>"}}) << true << true;
    QTest::newRow("can_act as text: not spent") << unit({{"can_act", "false"}}) << true << true;
    QTest::newRow("can_act as number: not spent") << unit({{"can_act", 0}}) << true << true;
    QTest::newRow("no moves left") << unit({{"legal_moves", QVariantList{}}}) << false << true;
    QTest::newRow("no targets") << unit({{"legal_targets", QVariantList{}}}) << true << false;
    QTest::newRow("lists missing") << unit({{"legal_moves", "<drop>"}, {"legal_targets", "<drop>"}}) << false << false;
    QTest::newRow("lists of the wrong type")
        << unit({{"legal_moves", "6B"}, {"legal_targets", QVariantMap{}}}) << false << false;
    // What counts is the number of records, not the length of the list: two junk entries offer no
    // move, just as an empty list does.
    QTest::newRow("lists of non-records")
        << unit({{"legal_moves", QVariantList{1, "x"}}, {"legal_targets", QVariantList{QVariant()}}}) << false << false;
    // This is off for want of lists, not because the unit is spent: a missing can_act still reads
    // as ready.
    QTest::newRow("empty record") << QVariantMap() << false << false;
  }
  // Neither function takes the match state, so whose turn it is and which unit is active play no
  // part in these flags. why_off() does look at both and can refuse a move that move_enabled()
  // calls open.
  void move_and_attack() {
    QFETCH(QVariantMap, card);
    QFETCH(bool, move);
    QFETCH(bool, attack);
    QCOMPARE(UnitPanel::move_enabled(CardView(card)), move);
    QCOMPARE(UnitPanel::attack_enabled(CardView(card)), attack);
  }

  // Defend and Watch take the unit's whole turn, so they ask for more than Move does: the viewer's
  // turn, no other unit active, and a unit that is not spent and has neither moved nor attacked.
  // Watch also needs the variant in the match and a unit that has not watched this round.
  void stances_data() {
    QTest::addColumn<QVariantMap>("match");
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<bool>("defend");
    QTest::addColumn<bool>("watch");
    QTest::newRow("fresh unit in the viewer's turn") << state() << unit() << true << true;
    QTest::newRow("opponent's turn") << state({{"current_turn", "red"}}) << unit() << false << false;
    QTest::newRow("no turn known") << state({{"current_turn", QVariant()}}) << unit() << false << false;
    QTest::newRow("spent") << state() << unit({{"can_act", false}}) << false << false;
    // An active unit blocks the others but not itself: "u1" leaves both stances open for u1, while
    // "u9" closes them. Null and an empty text both mean that no unit is active yet.
    QTest::newRow("this unit is the active one") << state({{"active_card_id", "u1"}}) << unit() << true << true;
    QTest::newRow("another unit is active") << state({{"active_card_id", "u9"}}) << unit() << false << false;
    QTest::newRow("empty active id is none") << state({{"active_card_id", ""}}) << unit() << true << true;
    QTest::newRow("has moved") << state() << unit({{"has_moved", true}}) << false << false;
    QTest::newRow("has attacked") << state() << unit({{"has_attacked", true}}) << false << false;
    QTest::newRow("has watched: defend still open") << state() << unit({{"has_watched", true}}) << true << false;
    // The stance flags of the card change nothing here; a unit that already defends still gets
    // true for both.
    QTest::newRow("defending already is not consulted")
        << state() << unit({{"defensive_stance", true}, {"has_defended", true}}) << true << true;
    QTest::newRow("match without watch") << state({{"variants", QVariantList{}}}) << unit() << true << false;
    // The variants must be a list that holds "overwatch"; the same word as a bare text does not
    // count. Only Watch goes off, as Defend does not depend on the variants.
    QTest::newRow("variants not a list") << state({{"variants", "overwatch"}}) << unit() << true << false;
    QTest::newRow("moved flag as text is false") << state() << unit({{"has_moved", "yes"}}) << true << true;
    // Without a current_turn it is nobody's turn, so the viewer "blue" gets nothing even for a
    // fresh unit.
    QTest::newRow("empty state") << QVariantMap() << unit() << false << false;
  }
  void stances() {
    QFETCH(QVariantMap, match);
    QFETCH(QVariantMap, card);
    QFETCH(bool, defend);
    QFETCH(bool, watch);
    QCOMPARE(UnitPanel::defend_enabled(MatchStateView(match), CardView(card), "blue"), defend);
    QCOMPARE(UnitPanel::watch_enabled(MatchStateView(match), CardView(card), "blue"), watch);
  }

  void watch_offered_data() {
    QTest::addColumn<QVariant>("variants");
    QTest::addColumn<bool>("offered");
    QTest::newRow("overwatch") << QVariant(QVariantList{"fog", "overwatch"}) << true;
    QTest::newRow("other variants") << QVariant(QVariantList{"fog"}) << false;
    QTest::newRow("missing") << QVariant() << false;
    QTest::newRow("a text, not a list") << QVariant("overwatch") << false;
  }
  void watch_offered() {
    QFETCH(QVariant, variants);
    QFETCH(bool, offered);
    QVariantMap s;
    // An invalid variant stands for a missing key, so that row runs on a state with no variants
    // entry at all, not on one that holds null.
    if (variants.isValid()) s.insert("variants", variants);
    QCOMPARE(UnitPanel::watch_offered(MatchStateView(s)), offered);
  }

  // ---- Refusals -----------------------------------------------------------------------------
  void why_off_data() {
    // The rows fix an order of reasons. The ones that hold for any action come first: the turn, a
    // spent unit, another unit acting. Only then come the reasons of the single action. An empty
    // text means that there is nothing to explain.
    QTest::addColumn<QVariantMap>("match");
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("text");
    // Held by e1 and with no move left; the long refusal needs both, the holder and the empty
    // list.
    const QVariantMap engaged = unit({{"engaged_by", "e1"}, {"legal_moves", QVariantList{}}});
    QTest::newRow("not your turn comes first")
        << state({{"current_turn", "red"}}) << unit({{"can_act", false}}) << "move"
        << "Not your turn.";
    QTest::newRow("not your turn even for an open action") << state({{"current_turn", "red"}}) << unit() << "attack"
                                                           << "Not your turn.";
    // A spent unit gets the same sentence for all four actions, whatever else would hold for the
    // single one.
    for (const char* which : {"move", "attack", "defend", "watch"})
      QTest::newRow(qPrintable(QString("spent: ") + which))
          << state() << unit({{"can_act", false}}) << QString(which) << "Done this round: it acts again next round.";
    QTest::newRow("another unit acting") << state({{"active_card_id", "u9"}}) << unit() << "defend"
                                         << "Another unit is acting this turn.";
    // The unit's move list is not empty, so move_enabled() is true for this card; the refusal
    // comes from the state alone.
    QTest::newRow("another unit acting, move") << state({{"active_card_id", "u9"}}) << unit() << "move"
                                               << "Another unit is acting this turn.";
    QTest::newRow("move open") << state() << unit() << "move"
                               << "";
    QTest::newRow("no tile") << state() << unit({{"legal_moves", QVariantList{}}}) << "move"
                             << "No tile to move to.";
    QTest::newRow("engaged by a red knight")
        << state() << engaged << "move"
        << "Engaged by Red Knight: it can only step back, and nothing behind it is free.";
    QTest::newRow("engaged by a face-down card")
        << state() << unit({{"engaged_by", "e2"}, {"legal_moves", QVariantList{}}}) << "move"
        << "Engaged by an enemy unit: it can only step back, and nothing behind it is free.";
    // An id that matches no card gives no holder to name, so the text falls back to the plain one
    // for an empty move list.
    QTest::newRow("engaged by a card the state lacks")
        << state() << unit({{"engaged_by", "ghost"}, {"legal_moves", QVariantList{}}}) << "move"
        << "No tile to move to.";
    // The number 7 has to match the card whose id is the text "7". The row replaces the whole card
    // list, so the mage is the only card in this state.
    QTest::newRow("engaged by a number id")
        << state({{"cards", QVariantList{enemy("7", "mage")}}})
        << unit({{"engaged_by", 7}, {"legal_moves", QVariantList{}}}) << "move"
        << "Engaged by Red Mage: it can only step back, and nothing behind it is free.";
    QTest::newRow("attack open") << state() << unit() << "attack"
                                 << "";
    QTest::newRow("no target") << state() << unit({{"legal_targets", QVariantList{}}}) << "attack"
                               << "No target in range.";
    // The unit keeps its default move to 6B here. The attack text depends on the empty target list
    // and the holder, not on whether the unit could step away.
    QTest::newRow("engaged, no target") << state() << unit({{"engaged_by", "e1"}, {"legal_targets", QVariantList{}}})
                                        << "attack"
                                        << "Engaged by Red Knight: no tower or castle, and no unit in range.";
    QTest::newRow("defend after an attack") << state() << unit({{"has_attacked", true}}) << "defend"
                                            << "Already moved or attacked: Defend takes the unit's whole turn.";
    QTest::newRow("watch after an attack") << state() << unit({{"has_attacked", true}}) << "watch"
                                           << "Already moved or attacked: Watch takes the unit's whole turn.";
    QTest::newRow("watch after a move") << state() << unit({{"has_moved", true}}) << "watch"
                                        << "Already moved or attacked: Watch takes the unit's whole turn.";
    // Both reasons hold for this unit, and the more exact one wins.
    QTest::newRow("watched comes before moved")
        << state() << unit({{"has_watched", true}, {"has_moved", true}}) << "watch"
        << "Already watched this round.";
    QTest::newRow("defend ignores watched") << state() << unit({{"has_watched", true}}) << "defend"
                                            << "";
    QTest::newRow("watch not offered has no text") << state({{"variants", QVariantList{}}}) << unit() << "watch"
                                                   << "";
    // A match that does not offer Watch needs no reason for it, so this check comes before the
    // watched and moved ones, which would both apply here.
    QTest::newRow("watch not offered, after a move")
        << state({{"variants", QVariantList{}}}) << unit({{"has_moved", true}, {"has_watched", true}}) << "watch"
        << "";
    // The shared reasons still come before the check for the offer, so an action that is not
    // offered can have a text.
    QTest::newRow("watch not offered, other unit acting")
        << state({{"variants", QVariantList{}}, {"active_card_id", "u9"}}) << unit() << "watch"
        << "Another unit is acting this turn.";
    QTest::newRow("unknown action") << state() << unit() << "jump"
                                    << "";
    // The name of the action is not looked at until the shared reasons are through. A spent unit
    // therefore gets its sentence for "jump" too, while a ready one gets an empty text.
    QTest::newRow("unknown action, spent") << state() << unit({{"can_act", false}}) << "jump"
                                           << "Done this round: it acts again next round.";
    QTest::newRow("flags of the wrong type")
        << state() << unit({{"has_moved", 1}, {"has_attacked", "true"}}) << "defend"
        << "";
    // An empty record does not read as spent and has no holder, so what is left is the missing
    // move list.
    QTest::newRow("empty card") << state() << QVariantMap() << "move"
                                << "No tile to move to.";
  }
  void why_off() {
    QFETCH(QVariantMap, match);
    QFETCH(QVariantMap, card);
    QFETCH(QString, which);
    QFETCH(QString, text);
    QCOMPARE(UnitPanel::why_off(MatchStateView(match), CardView(card), "blue", which), text);
  }

  // ---- Names and holders ----------------------------------------------------------------------
  void unit_name_data() {
    // The type decides first: without a readable one the name is "an enemy unit", even when the
    // team is known. With a type, a missing team just leaves out the first word, so "mage" alone
    // becomes "Mage".
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QString>("name");
    QTest::newRow("red knight") << enemy("e", "knight") << "Red Knight";
    QTest::newRow("blue archer") << QVariantMap{{"team", "blue"}, {"card_type", "archer"}} << "Blue Archer";
    QTest::newRow("face-down") << enemy("e", QVariant()) << "an enemy unit";
    QTest::newRow("empty type") << enemy("e", "") << "an enemy unit";
    QTest::newRow("type not text") << enemy("e", 3) << "an enemy unit";
    QTest::newRow("empty record") << QVariantMap() << "an enemy unit";
    QTest::newRow("no team") << QVariantMap{{"card_type", "mage"}} << "Mage";
  }
  void unit_name() {
    QFETCH(QVariantMap, card);
    QFETCH(QString, name);
    QCOMPARE(UnitPanel::unit_name(CardView(card)), name);
  }

  void engaged_holder() {
    // Shortens the cases below. A holder is found only when engaged_by is a usable id and the
    // state has a card with that id; every other case gives an empty view, not an error.
    const auto holder = [](const QVariantMap& match, const QVariantMap& card) {
      return UnitPanel::engaged_holder(MatchStateView(match), CardView(card));
    };
    QCOMPARE(holder(state(), unit({{"engaged_by", "e1"}})).id(), QString("e1"));
    QVERIFY(holder(state(), unit()).is_empty());
    QVERIFY(holder(state(), unit({{"engaged_by", ""}})).is_empty());
    QVERIFY(holder(state(), unit({{"engaged_by", "ghost"}})).is_empty());
    // Here the id is good but the card list is a text, which reads as a list with no cards.
    QVERIFY(holder(state({{"cards", "broken"}}), unit({{"engaged_by", "e1"}})).is_empty());
    // A list is not taken as an id, even though it holds a valid one. A number is: why_off_data()
    // has a row for that.
    QVERIFY(holder(state(), unit({{"engaged_by", QVariantList{"e1"}}})).is_empty());
  }

  // ---- State chips --------------------------------------------------------------------------
  void state_chip_data() {
    // A chip is a list of three texts in a fixed order: the label, the tip and the key of the
    // state. No state gives an empty list, not three empty texts.
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QStringList>("chip");
    QTest::newRow("none") << unit() << QStringList();
    // All three states hold at once, and only the engagement is shown.
    QTest::newRow("engaged first") << unit({{"engaged_by", "e1"}, {"watching", true}, {"defensive_stance", true}})
                                   << QStringList{"Engaged \u00b7 Red Knight", UnitPanel::ENGAGED_TIP, "engaged"};
    QTest::newRow("engaged by a face-down card")
        << unit({{"engaged_by", "e2"}})
        << QStringList{"Engaged \u00b7 an enemy unit", UnitPanel::ENGAGED_TIP, "engaged"};
    // The ghost id names no card, so the engagement is passed over instead of shown without a
    // name. The unit is also both watching and marked as watched; the shot still to come wins over
    // "fired".
    QTest::newRow("holder unknown: next state applies")
        << unit({{"engaged_by", "ghost"}, {"watching", true}, {"has_watched", true}})
        << QStringList{"Watching \u00b7 fires once", UnitPanel::WATCHING_TIP, "watching"};
    QTest::newRow("watched and fired") << unit({{"has_watched", true}})
                                       << QStringList{"Watched \u00b7 fired", UnitPanel::WATCHING_TIP, "fired"};
    QTest::newRow("defending") << unit({{"defensive_stance", true}})
                               << QStringList{"Defending \u00b7 hits back", UnitPanel::DEFEND_TIP, "defending"};
    QTest::newRow("flags as text") << unit({{"watching", "true"}, {"defensive_stance", 1}}) << QStringList();
  }
  // The match is always the default state, so e1 is a knight and e2 is face-down in every row.
  void state_chip() {
    QFETCH(QVariantMap, card);
    QFETCH(QStringList, chip);
    QCOMPARE(UnitPanel::state_chip(MatchStateView(state()), CardView(card)), chip);
  }

  // ---- Target groups ------------------------------------------------------------------------
  void grouped_labels_data() {
    // Targets are gathered by cell, and the groups come out by lane number and then by column,
    // whatever the order in the record. Here 7B, 5B and 6B become 5B, 6B and 7B. The first word
    // depends on where the unit stands, by default on 5B.
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("own, next, two ahead")
        << unit({{"legal_targets", QVariantList{target("a", 7, "B"), target("b", 5, "B"), target("c", 6, "B")}}})
        << QStringList{"SAME TILE \u00b7 5B", "NEXT TILE \u00b7 6B", "IN RANGE \u00b7 7B"};
    QTest::newRow("same tile, other lane")
        << unit({{"legal_targets", QVariantList{target("a", 5, "A")}}}) << QStringList{"IN RANGE \u00b7 5A"};
    // From 5B, tile 4 is one step away and tile 3 is two, yet 3 comes first because the sort looks
    // only at the number. "Next" works in both directions: 4 lies one below the unit's 5.
    QTest::newRow("by tile number, not distance")
        << unit({{"legal_targets", QVariantList{target("a", 4, "B"), target("b", 3, "B")}}})
        << QStringList{"IN RANGE \u00b7 3B", "NEXT TILE \u00b7 4B"};
    // A cell without a column sorts before column A of the same number. The unit stands on 9B, and
    // 10A still counts as next: one tile number apart is enough, the column need not match. On its
    // own number another column is only "in range", as 5A shows above.
    QTest::newRow("castle before lane A on its tile")
        << unit({{"lane", 9},
                 {"legal_targets",
                  QVariantList{target("x", 10, "A"), target("red_castle", 10, QVariant(), "structure")}}})
        << QStringList{"RED CASTLE", "NEXT TILE \u00b7 10A"};
    QTest::newRow("blue castle") << unit({{"lane", 1},
                                          {"legal_targets", QVariantList{target("blue_castle", 0, "", "structure")}}})
                                 << QStringList{"BLUE CASTLE"};
    // Both targets share the castle cell and make one group. e1 is a unit and says nothing about
    // the castle, so the team comes from the second row, through the red_castle entry of the
    // state.
    QTest::newRow("castle team from the first structure row")
        << unit({{"lane", 9},
                 {"legal_targets",
                  QVariantList{target("e1", 10, QVariant()), target("red_castle", 10, QVariant(), "structure")}}})
        << QStringList{"RED CASTLE"};
    QTest::newRow("castle without a structure row")
        << unit({{"lane", 9}, {"legal_targets", QVariantList{target("e1", 10, QVariant())}}}) << QStringList{"CASTLE"};
    // The row is a structure, but its id is not in the state, so the label goes without a team.
    QTest::newRow("castle structure not in the state")
        << unit({{"lane", 9}, {"legal_targets", QVariantList{target("gone", 10, QVariant(), "structure")}}})
        << QStringList{"CASTLE"};
    // Standing on the same cell beats the castle label. The unit has a null column and the target
    // an empty one; both mean no column, so they match, and the label ends at the number 10.
    QTest::newRow("attacker on the castle cell")
        << unit({{"lane", 10}, {"column", QVariant()}, {"legal_targets", QVariantList{target("e1", 10, "")}}})
        << QStringList{"SAME TILE \u00b7 10"};
    QTest::newRow("entries that are not records are skipped")
        << unit({{"legal_targets", QVariantList{"x", 3, target("a", 6, "B"), QVariant()}}})
        << QStringList{"NEXT TILE \u00b7 6B"};
    QTest::newRow("not a list") << unit({{"legal_targets", "6B"}}) << QStringList();
    QTest::newRow("empty") << unit({{"legal_targets", QVariantList{}}}) << QStringList();
    // Numbers may arrive as reals, so 6.0 has to land on tile 6 and keep its place next to 5.
    QTest::newRow("target lane as a real")
        << unit({{"legal_targets", QVariantList{QVariantMap{{"target_id", "a"}, {"lane", 6.0}, {"column", "B"}}}}})
        << QStringList{"NEXT TILE \u00b7 6B"};
  }
  void grouped_labels() {
    QFETCH(QVariantMap, card);
    QFETCH(QStringList, labels);
    // The column fetched above is also called labels and hides the helper of that name; the
    // leading :: reaches the helper.
    QCOMPARE(::labels(UnitPanel::grouped_targets(CardView(card), MatchStateView(state()))), labels);
  }

  void grouped_records() {
    // The changes replace the whole stats record, so range is its only entry. The targets a and c
    // share 6B with b between them, which shows that grouping does not need neighbours in the
    // list.
    const QVariantMap card =
        unit({{"stats", QVariantMap{{"range", 2.7}}},
              {"legal_targets", QVariantList{target("a", 6, "B"), target("b", 5, "B"), target("c", 6, "B")}}});
    const QList<UnitPanel::TargetGroup> groups = UnitPanel::grouped_targets(CardView(card), MatchStateView(state()));
    QCOMPARE(groups.size(), 2);
    const UnitPanel::TargetGroup& own = groups[0];
    QCOMPARE(own.same, true);
    QCOMPARE(own.castle, false);
    QCOMPARE(own.note, QString("no move needed"));
    const UnitPanel::TargetGroup& next = groups[1];
    QCOMPARE(next.same, false);
    QCOMPARE(next.lane, qint64(6));
    QCOMPARE(next.column, QString("B"));
    // The note gives the unit's own range, not the distance: 6B is one tile from 5B, but the range
    // 2.7 is cut to 2. The group on the unit's own tile says that no move is needed instead.
    QCOMPARE(next.note, QString("range 2"));
    // Two targets of one cell: one group, in the server's order.
    QCOMPARE(next.rows.size(), 2);
    QCOMPARE(next.rows[0].target_id(), QString("a"));
    QCOMPARE(next.rows[1].target_id(), QString("c"));
    // A stats value that is not a record counts as empty.
    const QList<UnitPanel::TargetGroup> bare =
        UnitPanel::grouped_targets(CardView(unit({{"stats", "fast"}})), MatchStateView(state()));
    // The default target on 6B still makes a group; only the range falls back to 0.
    QCOMPARE(bare[0].note, QString("range 0"));
    // Without a state a castle group has no team.
    const QVariantMap castle =
        unit({{"lane", 9}, {"legal_targets", QVariantList{target("red_castle", 10, QVariant(), "structure")}}});
    // The state argument can be left out. The cell is still known as a castle from its missing
    // column, but there are no structures in which to look up the team.
    QCOMPARE(::labels(UnitPanel::grouped_targets(CardView(castle))), QStringList{"CASTLE"});
    QCOMPARE(UnitPanel::grouped_targets(CardView(castle)).first().castle, true);
  }

  void attack_line_data() {
    // The line takes the card alone, so it cannot name a castle's team. It gives the total first
    // and then one count per cell: of the three targets for a unit on 3A, one is on 3A and reads
    // "here", and two are on 4B, which makes 1 + 2 = 3.
    QTest::addColumn<QVariantMap>("card");
    QTest::addColumn<QString>("line");
    QTest::newRow("three in two cells")
        << unit({{"lane", 3},
                 {"column", "A"},
                 {"legal_targets", QVariantList{target("a", 4, "B"), target("b", 3, "A"), target("c", 4, "B")}}})
        << "3 targets in range: 1 here, 2 in 4B.";
    QTest::newRow("two on one cell") << unit(
                                            {{"legal_targets", QVariantList{target("a", 6, "B"), target("b", 6, "B")}}})
                                     << "2 targets in range: 2 in 6B.";
    QTest::newRow("one at the castle")
        << unit({{"lane", 1}, {"legal_targets", QVariantList{target("blue_castle", 0, QVariant(), "structure")}}})
        << "1 target in range: 1 at the castle.";
    QTest::newRow("none") << unit({{"legal_targets", QVariantList{}}}) << "NO TARGET IN RANGE";
    // Junk entries do not add to the total, so a list of two of them reads like an empty one.
    QTest::newRow("only junk entries") << unit({{"legal_targets", QVariantList{1, "x"}}}) << "NO TARGET IN RANGE";
    QTest::newRow("empty record") << QVariantMap() << "NO TARGET IN RANGE";
  }
  void attack_line() {
    QFETCH(QVariantMap, card);
    QFETCH(QString, line);
    QCOMPARE(UnitPanel::attack_line(CardView(card)), line);
  }

  // ---- Attack previews ----------------------------------------------------------------------
  void preview_text_data() {
    QTest::addColumn<QVariantMap>("target");
    QTest::addColumn<QString>("text");
    // Fills in all six fields, so that the zeros and false flags are explicit. The rows that test
    // missing or mistyped fields build their maps by hand instead.
    auto row = [](int damage, bool defeats, int shot, bool dies, int guard, int counter) {
      return QVariantMap{{"damage", damage},
                         {"defeats", defeats},
                         {"overwatch_damage", shot},
                         {"attacker_defeated", dies},
                         {"guard_counter_damage", guard},
                         {"counter_damage", counter}};
    };
    QTest::newRow("plain") << row(3, false, 0, false, 0, 0) << m("~3");
    QTest::newRow("defeats") << row(5, true, 0, false, 0, 0) << m("~5 \u00b7 defeated");
    QTest::newRow("you take") << row(3, false, 0, false, 0, 3) << m("~3 \u00b7 you take ~3");
    QTest::newRow("it hits back") << row(4, false, 0, false, 2, 2) << m("~4 \u00b7 it hits back ~2");
    // The guard's own hit is 2 of the 5 that the attacker takes, so the total is added. In the row
    // above both are 2, and a total would tell nothing new.
    QTest::newRow("hits back, more in all")
        << row(4, false, 0, false, 2, 5) << m("~4 \u00b7 it hits back ~2 \u00b7 ~5 in all");
    // The parts follow the order of events: the watcher's shot at the attacker, then the
    // attacker's own damage, then the defeat of the target.
    QTest::newRow("a watcher fires first")
        << row(4, true, 2, false, 0, 0) << m("a watcher fires first ~2 \u00b7 ~4 \u00b7 defeated");
    // With no damage dealt and the attacker dead, the death takes the place of the damage. If the
    // unit survives, the zero is written out.
    QTest::newRow("your unit dies") << row(0, false, 3, true, 0, 0)
                                    << m("a watcher fires first ~3 \u00b7 your unit dies");
    QTest::newRow("shot, no damage, survives")
        << row(0, false, 3, false, 0, 0) << m("a watcher fires first ~3 \u00b7 ~0");
    // Once there is damage to show, the death flag adds nothing to the text.
    QTest::newRow("dies but deals damage") << row(2, false, 3, true, 0, 0) << m("a watcher fires first ~3 \u00b7 ~2");
    // The total appears only when it is larger than the guard's hit; 2 against 3 leaves just the
    // 3.
    QTest::newRow("counter less than guard") << row(4, false, 0, false, 3, 2) << m("~4 \u00b7 it hits back ~3");
    // Cut, not rounded: 3.9 gives 3 and 1.2 gives 1. The fields left out read as 0 and false, so
    // they add no parts.
    QTest::newRow("reals are cut") << QVariantMap{{"damage", 3.9}, {"counter_damage", 1.2}}
                                   << m("~3 \u00b7 you take ~1");
    QTest::newRow("fields of the wrong type")
        << QVariantMap{{"damage", "7"}, {"defeats", "yes"}, {"overwatch_damage", QVariantList{2}}} << m("~0");
    QTest::newRow("empty record") << QVariantMap() << m("~0");
  }
  void preview_text() {
    QFETCH(QVariantMap, target);
    QFETCH(QString, text);
    QCOMPARE(UnitPanel::preview_text(TargetView(target)), text);
    // Catches a row whose expected text was typed with a plain hyphen: the comparison above would
    // pass if the function made the same slip.
    QVERIFY2(!UnitPanel::preview_text(TargetView(target)).contains(QLatin1Char('-')),
             "damage is written with the minus sign");
  }

  // ---- Texts the phone view and the coach compare ---------------------------------------------
  void fixed_texts() {
    // These are compared in full, and the two refusals are the same sentences that why_off_data()
    // writes out. For the longer tips only the start or the end is fixed, so the wording between
    // may change.
    QCOMPARE(UnitPanel::DEFEND_LINE, QString("+2 HP") + DOT + "hits back" + DOT + "shields");
    QCOMPARE(UnitPanel::OTHER_ACTING, QString("Another unit is acting this turn."));
    QCOMPARE(UnitPanel::NOT_YOUR_TURN, QString("Not your turn."));
    QVERIFY(UnitPanel::DEFEND_TIP.startsWith("Defend: +2 health, and until the round ends"));
    QVERIFY(UnitPanel::WATCH_TIP.endsWith("and watching ends your turn."));
  }

  void stat_cell() {
    // The cell is built without a parent, so the test owns it and the pointer deletes it even when
    // a check returns early.
    std::unique_ptr<PanelContainer> cell(UnitPanel::stat_cell("ATK", "5"));
    QCOMPARE(cell->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    // The labels are found by path, so the names VBox, Caption and Value belong to what the cell
    // promises. Renaming one makes the lookup fail.
    auto* caption = cell->find_as<Label>("VBox/Caption");
    auto* value = cell->find_as<Label>("VBox/Value");
    // Must come before the labels are used, since the lines below go through both pointers.
    QVERIFY(caption && value);
    QCOMPARE(caption->text(), QString("ATK"));
    QCOMPARE(value->text(), QString("5"));
    QCOMPARE(UiTokens::font_bases(caption).value("font_size").toInt(), 13);
    QCOMPARE(UiTokens::font_bases(value).value("font_size").toInt(), 20);
    QCOMPARE(caption->font_color(), UiTokens::TEXT_MUTE);
    // No container gives this cell a size, so it gets its own minimum before the positions are
    // compared. The caption then has to end where the value starts, or above it.
    cell->set_size(cell->combined_minimum_size());
    QVERIFY(caption->rect_in_parent().bottom() <= value->rect_in_parent().top());
  }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// right after this. Without it the Q_OBJECT class does not link, and the test slots could not be
// found by name.
QTEST_MAIN(TestUnitRules)
#include "test_unit_rules.moc"
