/*
 * Pins how the typed views over a match's JSON records read their keys. For each view, a data slot
 * lists small records with an accessor label and the expected value, and the slot of the same name
 * without "_data" maps those labels to lambdas that call the view. Both sides are turned into
 * QVariant by the helpers below, so one shared check can compare numbers, texts, flags and lists.
 * The last slot needs no table: it looks at a view of a non-record and at the sharing of the
 * record's data.
 */
#include <QtTest>

#include <functional>

#include "core/Rec.h"
#include "state/CardCountView.h"
#include "state/CardStatsView.h"
#include "state/CardView.h"
#include "state/CellView.h"
#include "state/HighlightView.h"
#include "state/LogEntryView.h"
#include "state/MatchSeatView.h"
#include "state/MatchStateView.h"
#include "state/MoveView.h"
#include "state/RoundSummaryView.h"
#include "state/StructureView.h"
#include "state/TargetView.h"
#include "state/TimerView.h"
#include "support/ViewTable.h"

// Each view reads each key once, with its default and type rule: a missing
// key, a value of the wrong type and a null read as the default (or as "no
// value" where the display hides the field), and a whole-valued real counts
// as the whole number it is. Each table row is a record and one accessor.
namespace {

// The overloads bring an accessor's result into the QVariant type that the expected-value helpers
// produce. A plain int fits both the qint64 and the bool overload equally well and would not
// compile, so readers of int accessors cast to qint64 first.
QVariant of(qint64 v) { return QVariant(qlonglong(v)); }
QVariant of(bool v) { return QVariant(v); }
QVariant of(const QString& v) { return QVariant(v); }
QVariant of(const QStringList& v) { return QVariant(v); }
// An empty optional becomes an invalid QVariant, which matches NONE. This keeps "no value" apart
// from whole(0), a difference many rows depend on.
QVariant of(std::optional<qint64> v) { return v ? QVariant(qlonglong(*v)) : QVariant(); }
// Lengths of time are read as doubles, so their expected values are written as reals, such as
// QVariant(60.0).
QVariant of(std::optional<double> v) { return v ? QVariant(*v) : QVariant(); }
// Ids by position, "(none)" where a slot names a structure.
QVariant of(const QList<std::optional<QString>>& v) {
  QStringList out;
  // The placeholder keeps an empty slot visible and in its place. Dropping it would shift the
  // later ids and hide a mistake in position.
  for (const std::optional<QString>& id : v) out.append(id.value_or(QStringLiteral("(none)")));
  return QVariant(out);
}
// Lists of views are compared by length. For rows that mix records with other values, the length
// shows how many entries were kept.
template <class T>
QVariant count(const QList<T>& list) {
  return QVariant(qlonglong(list.size()));
}

// An invalid QVariant, the same as what an empty optional turns into. It equals neither 0 nor the
// empty text.
const QVariant NONE;  // "no value"
// Uses the same qlonglong type as the qint64 overload of the converter above, so the two sides are
// compared as like with like.
QVariant whole(qint64 v) { return QVariant(qlonglong(v)); }
// Takes a plain literal and builds a QString from it. Passed straight to the converter above, a
// char pointer would pick the bool overload, since that standard conversion ranks before one
// through a QString constructor.
QVariant text(const char* v) { return QVariant(QString::fromUtf8(v)); }
QVariant texts(const QStringList& v) { return QVariant(v); }

using ViewTable::check;
using ViewTable::columns;
using ViewTable::Readers;
using ViewTable::row;

}  // namespace

// Qt Test pairs a slot X with X_data by name: X_data fills the table, then X runs once per row.
// Renaming one of a pair means renaming the other.
class TestMatchViews : public QObject {
  Q_OBJECT
private slots:
  void match_state_data() {
    // A Qt Test table needs its columns before its rows, so columns() comes first here and in the
    // other data slots.
    columns();
    row("phase missing", "{}", "phase", text(""));
    row("phase of the wrong type", R"({"phase": 3})", "phase", text(""));
    // phase answers with the empty text for a name outside the known six, so code that branches on
    // it does not meet a stranger. phase_text, tested further down, passes the same "lobby"
    // through.
    row("phase outside the six", R"({"phase": "lobby"})", "phase", text(""));
    row("phase null", R"({"phase": null})", "phase", text(""));
    row("phase", R"({"phase": "round_end"})", "phase", text("round_end"));
    // The version has no default: missing, null and text read as no value, so a caller can tell an
    // unknown version from version 0. The round number in the next rows does fall back, to 0.
    row("version missing", "{}", "state_version", NONE);
    row("version as text", R"({"state_version": "5"})", "state_version", NONE);
    row("version as whole real", R"({"state_version": 5.0})", "state_version", whole(5));
    row("version null", R"({"state_version": null})", "state_version", NONE);
    row("round missing", "{}", "round_number", whole(0));
    row("round as text", R"({"round_number": "2"})", "round_number", whole(0));
    row("round as whole real", R"({"round_number": 2.0})", "round_number", whole(2));
    // The part after the point is cut and not rounded: 2.7 gives 2.
    row("round as fraction takes the whole part", R"({"round_number": 2.7})", "round_number", whole(2));
    row("turn null", R"({"current_turn": null})", "current_turn", text(""));
    row("turn", R"({"current_turn": "red"})", "current_turn", text("red"));
    row("active card null", R"({"active_card_id": null})", "active_card_id", text(""));
    // Ids may arrive as numbers and are read as text, so 12 and "12" name the same card.
    row("active card id as a number", R"({"active_card_id": 12})", "active_card_id", text("12"));
    row("winner outside the teams", R"({"winner": "green"})", "winner", text(""));
    // A null winner and an unknown one both read as the empty text, so this accessor alone cannot
    // tell a draw from a match still going on.
    row("winner null is a draw or none", R"({"winner": null})", "winner", text(""));
    row("winner", R"({"winner": "red"})", "winner", text("red"));
    // Of the five entries two are records. The number, the null and the inner list are passed
    // over, and the good entries around them are kept.
    row("cards skip what is not a record", R"({"cards": [{"id": "a"}, 3, null, [], {"id": "b"}]})", "cards", whole(2));
    row("cards of the wrong type", R"({"cards": {"id": "a"}})", "cards", whole(0));
    // The card's id is the number 7 and the lookup asks for the text "7", so ids are compared as
    // text.
    row("card by id as text", R"({"cards": [{"id": 7, "team": "red"}]})", "card(7).team", text("red"));
    // A card with an empty id is on the list, yet asking for the empty id gives a blank view with
    // no team. An id that read as empty, such as a null active card, therefore does not pick up a
    // card by accident.
    row("no card for the empty id", R"({"cards": [{"id": "", "team": "red"}]})", "card().team", text(""));
    // An empty list where a record of structures is expected reads as no structures and not as an
    // error.
    row("structures written as an empty list", R"({"structures": []})", "structures", whole(0));
    row("structures skip what is not a record", R"({"structures": {"a": {"lane": 3}, "b": 3, "c": null}})",
        "structures", whole(1));
    // A hand is face up exactly when it is a record of counts by type. The rows below show a
    // number, a null and a list each reading as face down.
    row("face-up hand", R"({"hands": {"blue": {"knight": 2.0}}})", "hand_is_face_up(blue)", true);
    row("face-down hand as a number", R"({"hands": {"red": 5}})", "hand_is_face_up(red)", false);
    row("face-down hand as null", R"({"hands": {"red": null}})", "hand_is_face_up(red)", false);
    row("face-down hand as a list", R"({"hands": {"red": [1]}})", "hand_is_face_up(red)", false);
    row("hands of the wrong type", R"({"hands": []})", "hand_is_face_up(blue)", false);
    row("hand count as whole real", R"({"hands": {"blue": {"knight": 2.0}}})", "hand_count(blue, knight)", whole(2));
    // A face-down hand has no counts by type, so asking for one gives 0, although the hand itself
    // may well hold cards.
    row("hand count of a face-down hand", R"({"hands": {"red": 5}})", "hand_count(red, knight)", whole(0));
    row("hand size missing", R"({"hand_sizes": {}})", "hand_size(red)", whole(0));
    row("hand size as whole real", R"({"hand_sizes": {"red": 3.0}})", "hand_size(red)", whole(3));
    row("hand size null", R"({"hand_sizes": {"red": null}})", "hand_size(red)", whole(0));
    row("hand sizes of the wrong type", R"({"hand_sizes": [3]})", "hand_size(red)", whole(0));
    row("points as text", R"({"points": {"blue": "7"}})", "points(blue)", whole(0));
    row("points", R"({"points": {"blue": 7}})", "points(blue)", whole(7));
    // Entries that are not texts are dropped and not converted: the 3 does not become "3", unlike
    // a numeric card id.
    row("ready teams keep only texts", R"({"ready_teams": ["blue", 3, null]})", "ready_teams", texts({"blue"}));
    row("passed teams missing", "{}", "passed_teams", texts({}));
    row("passed teams of the wrong type", R"({"passed_teams": "red"})", "passed_teams", texts({}));
    row("passed teams", R"({"passed_teams": ["red"]})", "passed_teams", texts({"red"}));
    row("log skips what is not a record", R"({"battle_logs": [{"kind": "turn"}, "x", null]})", "battle_logs", whole(1));
    row("timer missing", "{}", "has_timer", false);
    row("timer null", R"({"timers": null})", "has_timer", false);
    // A kind alone does not make a timer: the deadline must be there and not empty.
    row("timer with an empty deadline", R"({"timers": {"kind": "turn", "deadline": ""}})", "has_timer", false);
    row("timer", R"({"timers": {"kind": "turn", "deadline": "2026-03-14T18:21:00Z"}})", "has_timer", true);
    row("server time as a number", R"({"server_time": 17})", "server_time", text(""));
    row("players missing", "{}", "has_players", false);
    row("players of the wrong type", R"({"players": []})", "has_players", false);
    // An empty record is enough: the question is whether the key holds a record, not whether
    // someone is seated. The same goes for the card counts further down.
    row("players", R"({"players": {}})", "has_players", true);
    row("enemy reach missing", "{}", "has_enemy_reach", false);
    // The list's presence switches the feature on, even with no cells in it. Reading an empty list
    // as absent would turn "the enemy reaches nothing" into "reach is not known".
    row("enemy reach empty list still enables", R"({"enemy_reach": []})", "has_enemy_reach", true);
    row("enemy reach of the wrong type", R"({"enemy_reach": {}})", "has_enemy_reach", false);
    row("placements skip what is not a record", R"({"legal_placements": [{"lane": 4, "column": "B"}, 4]})",
        "legal_placements", whole(1));
    row("territory", R"({"territory": {"2_B": "contested"}})", "territory(2_B)", text("contested"));
    // A word outside the known ones reads as the empty text, just like a null, so the caller has
    // one case to handle.
    row("territory of another value", R"({"territory": {"2_B": "grey"}})", "territory(2_B)", text(""));
    row("territory null", R"({"territory": {"2_B": null}})", "territory(2_B)", text(""));
    row("summary null", R"({"round_summary": null})", "has_round_summary", false);
    // The summary's own round comes first when it is a number. The rows after this one follow the
    // fallback through the battle log when it is not.
    row("summary round as whole real", R"({"round_summary": {"round": 3.0}})", "summary_round", whole(3));
    // The summary's round is null, so the log decides. The line starting "The round ends" carries
    // round 2 and wins over the later round_end line, although that one says 4.
    row("summary round null prefers the marker line",
        R"({"round_summary": {"round": null}, "battle_logs": [
          {"kind": "round_end", "text": "The round ends: round 2 is over", "round": 2},
          {"kind": "round_end", "text": "1 wounded unit withdraws", "round": 4}]})",
        "summary_round", whole(2));
    // No marker line here, so the last round_end line counts: 2 is replaced by 4.0, read as 4. The
    // turn line with round 5 is of another kind and is ignored.
    row("summary round missing takes the last round-end line",
        R"({"round_summary": {}, "battle_logs": [{"kind": "round_end", "text": "Units withdraw", "round": 2},
          {"kind": "round_end", "text": "More withdraw", "round": 4.0}, {"kind": "turn", "round": 5}]})",
        "summary_round", whole(4));
    row("summary round with no log to fall back on", R"({"round_summary": {}})", "summary_round", NONE);
    // The second marker has no usable round. It must not wipe out the 2 already found in the
    // first.
    row("summary round: a marker without a round leaves the earlier marker's",
        R"({"battle_logs": [{"kind": "round_end", "text": "The round ends", "round": 2},
          {"kind": "round_end", "text": "The round ends", "round": null}]})",
        "summary_round", whole(2));
    // The same rule for ordinary round_end lines: the text "4" is not a number, so the 3.0 of the
    // line before it stands.
    row("summary round: a last line without a round leaves the earlier line's",
        R"({"battle_logs": [{"kind": "round_end", "text": "Units withdraw", "round": 3.0},
          {"kind": "round_end", "text": "More withdraw", "round": "4"}]})",
        "summary_round", whole(3));
    // A marker round of -1 counts as not found. The search then falls back on the last round_end
    // line with a round, which says 3.
    row("summary round: a marker below 0 gives way to the last line",
        R"({"battle_logs": [{"kind": "round_end", "text": "The round ends", "round": -1},
          {"kind": "round_end", "text": "Units withdraw", "round": 3}]})",
        "summary_round", whole(3));
    // Unlike round_number, which reads 0 for the same empty record, this count starts at 1, and a
    // text or a null gives 1 as well.
    row("rounds played missing is the first", "{}", "rounds_played", whole(1));
    row("rounds played as text", R"({"round_number": "3"})", "rounds_played", whole(1));
    row("rounds played as whole real", R"({"round_number": 3.0})", "rounds_played", whole(3));
    row("rounds played null", R"({"round_number": null})", "rounds_played", whole(1));
    row("rounds played takes the whole part", R"({"round_number": 2.7})", "rounds_played", whole(2));
    // The mage entry is the number 3 and not a record, yet its type is kept, giving 2. Lists of
    // records drop such entries; this map by type does not.
    row("a team's card counts keep every type", R"({"card_counts": {"red": {"knight": {"lost": 1}, "mage": 3}}})",
        "card_counts(red)", whole(2));
    // The kept entry then reads as a blank count, so its losses are 0 and not 3.
    row("a team's card count that is not a record counts nothing", R"({"card_counts": {"red": {"mage": 3}}})",
        "card_counts(red).mage.lost", whole(0));
    row("a team's card count as whole real", R"({"card_counts": {"red": {"knight": {"lost": 2.0}}}})",
        "card_counts(red).knight.lost", whole(2));
    // One team's entry is a list here, which reads as no types for that team. has_card_counts
    // looks at the outer key and is tested separately below.
    row("a team's card counts of the wrong type", R"({"card_counts": {"red": [1]}})", "card_counts(red)", whole(0));
    row("a team's card counts null", R"({"card_counts": {"red": null}})", "card_counts(red)", whole(0));
    row("round damage as whole real", R"({"round_damage": {"red_tower_B": 5.0}})", "round_damage(red_tower_B)",
        whole(5));
    row("round damage missing", R"({"round_damage": {}})", "round_damage(red_tower_B)", whole(0));
    row("card counts of the wrong type", R"({"card_counts": []})", "has_card_counts", false);
    row("card counts", R"({"card_counts": {}})", "has_card_counts", true);
    row("variants keep only texts", R"({"variants": ["overwatch", 1]})", "variants", texts({"overwatch"}));
    row("overwatch", R"({"variants": ["overwatch"]})", "has_variant(overwatch)", true);
    // One of the two entries is a record. Its health of -2 does not keep it from being listed.
    row("trash skips what is not a record", R"({"trash": [{"id": "r3", "current_health": -2}, 1]})", "trash", whole(1));
    row("tutorial of the wrong type", R"({"tutorial": "x"})", "has_tutorial", false);
    // The top bar names any phase the server sends; the phase flow knows only the six.
    row("phase text outside the six", R"({"phase": "lobby"})", "phase_text", text("lobby"));
    row("phase text of the wrong type", R"({"phase": 3})", "phase_text", text(""));
    row("phase text null", R"({"phase": null})", "phase_text", text(""));
    // Hands the number on untouched: 2.5 stays 2.5, where round_number would cut it to 2. A
    // missing key gives an invalid value, not 0.
    row("round value as it arrived", R"({"round_number": 2.5})", "round_number_value", QVariant(2.5));
    row("round value missing", "{}", "round_number_value", NONE);
    // The occupants of a cell: tile and lane letter alike, castle cells by the empty letter.
    row("cards on a cell", R"({"cards": [{"id": "a", "lane": 4, "column": "B"}, {"id": "b", "lane": 4.0, "column": "B"},
          {"id": "c", "lane": 4, "column": "C"}, 7]})",
        "cards_at(4, B)", whole(2));
    // A null column and a missing one both read as the empty letter, so both cards stand on the
    // castle cell.
    row("cards on a castle cell", R"({"cards": [{"id": "a", "lane": 10, "column": null}, {"id": "b", "lane": 10}]})",
        "cards_at(10, )", whole(2));
    row("cards without a lane stand on no cell", R"({"cards": [{"id": "a", "column": "B"}]})", "cards_at(4, B)",
        whole(0));
    // The JSON lists z before a, but a QVariantMap is walked in ascending key order, so a is met
    // first. The m entry is not a record and cannot answer.
    row("structure on a cell, first in key order", R"({"structures": {"z": {"lane": 4, "column": "B"},
          "a": {"lane": 4, "column": "B"}, "m": 5}})",
        "structure_key_at(4, B)", text("a"));
    row("structure on no cell", R"({"structures": {"a": {"column": "B"}}})", "structure_key_at(4, B)", text(""));
    row("structure at a cell", R"({"structures": {"a": {"lane": 4, "column": "B", "team": "red"}}})",
        "structure_at(4, B).team", text("red"));
    row("tutorial chapter", R"({"tutorial": {"chapter": 2}})", "tutorial.chapter", whole(2));
    row("tutorial chapter as whole real", R"({"tutorial": {"chapter": 3.0}})", "tutorial.chapter", whole(3));
    // Chapters run from 1 to 3 and the fraction is cut before the range is checked: 3.7 becomes 3
    // and is accepted.
    row("tutorial chapter as a fraction is cut toward zero", R"({"tutorial": {"chapter": 3.7}})", "tutorial.chapter",
        whole(3));
    // 4 is past the last chapter and gives 0, the value for no chapter; it is not held at 3.
    row("tutorial chapter past the last is none", R"({"tutorial": {"chapter": 4}})", "tutorial.chapter", whole(0));
    // 0.5 is cut to 0, which is below the first chapter.
    row("tutorial chapter below the first is none", R"({"tutorial": {"chapter": 0.5}})", "tutorial.chapter", whole(0));
    row("tutorial chapter as text is none", R"({"tutorial": {"chapter": "2"}})", "tutorial.chapter", whole(0));
    row("tutorial chapter null", R"({"tutorial": {"chapter": null}})", "tutorial.chapter", whole(0));
    row("tutorial of the wrong type has no chapter", R"({"tutorial": [2]})", "tutorial.chapter", whole(0));
    // Counts raw entries, so {}, 7 and null make 3, whereas battle_logs would list just one. A
    // position in the log therefore refers to the raw list.
    row("log size counts every entry", R"({"battle_logs": [{}, 7, null]})", "log_size", whole(3));
    row("log size of the wrong type", R"({"battle_logs": {"kind": "turn"}})", "log_size", whole(0));
    // Starting at position 1 leaves 7, b and c. The 7 is no record and is dropped, so two entries
    // remain.
    row("log from a position skips what is not a record",
        R"({"battle_logs": [{"kind": "a"}, 7, {"kind": "b"}, {"kind": "c"}]})", "battle_logs_from(1)", whole(2));
    // A negative position gives an empty list and is not treated as the start of the log, which
    // would have given one entry.
    row("log from a negative position", R"({"battle_logs": [{"kind": "a"}]})", "battle_logs_from(-1)", whole(0));
    row("structure on a cell, first in key order, lane as whole real",
        R"({"structures": {"b": {"lane": 8, "column": "B"}, "a": {"lane": 8.0, "column": "B"}}})",
        "structure_key_at(8, B)", text("a"));
    row("structure on the castle cell, null column", R"({"structures": {"c": {"lane": 10, "column": null}}})",
        "structure_key_at(10, )", text("c"));
    // A structure without a lane reads its lane as -1, the very lane asked for here. The lookup
    // must still find nothing, or the default would act as a real cell.
    row("structure without a lane stands on no cell", R"({"structures": {"x": {"column": "B"}}})",
        "structure_key_at(-1, B)", text(""));
    row("structure of the wrong type", R"({"structures": {"x": "tower"}})", "structure_key_at(8, B)", text(""));
  }
  void match_state() {
    // The slot runs once per row, and being static the table is built on the first run alone. A
    // label has to equal the accessor text of its rows; arguments inside a label are just part of
    // the text, and the lambda carries the real ones.
    static const Readers<MatchStateView> readers = {
        {"phase", [](const MatchStateView& v) { return of(v.phase()); }},
        {"state_version", [](const MatchStateView& v) { return of(v.state_version()); }},
        {"round_number", [](const MatchStateView& v) { return of(v.round_number()); }},
        {"current_turn", [](const MatchStateView& v) { return of(v.current_turn()); }},
        {"active_card_id", [](const MatchStateView& v) { return of(v.active_card_id()); }},
        {"winner", [](const MatchStateView& v) { return of(v.winner()); }},
        {"cards", [](const MatchStateView& v) { return count(v.cards()); }},
        {"card(7).team", [](const MatchStateView& v) { return of(v.card("7").team()); }},
        {"card().team", [](const MatchStateView& v) { return of(v.card("").team()); }},
        {"structures", [](const MatchStateView& v) { return QVariant(qlonglong(v.structures().size())); }},
        {"hand_is_face_up(blue)", [](const MatchStateView& v) { return of(v.hand_is_face_up("blue")); }},
        {"hand_is_face_up(red)", [](const MatchStateView& v) { return of(v.hand_is_face_up("red")); }},
        {"hand_count(blue, knight)", [](const MatchStateView& v) { return of(v.hand_count("blue", "knight")); }},
        {"hand_count(red, knight)", [](const MatchStateView& v) { return of(v.hand_count("red", "knight")); }},
        {"hand_size(red)", [](const MatchStateView& v) { return of(v.hand_size("red")); }},
        {"points(blue)", [](const MatchStateView& v) { return of(v.points("blue")); }},
        {"ready_teams", [](const MatchStateView& v) { return of(v.ready_teams()); }},
        {"passed_teams", [](const MatchStateView& v) { return of(v.passed_teams()); }},
        {"battle_logs", [](const MatchStateView& v) { return count(v.battle_logs()); }},
        {"has_timer", [](const MatchStateView& v) { return of(v.has_timer()); }},
        {"server_time", [](const MatchStateView& v) { return of(v.server_time()); }},
        {"has_players", [](const MatchStateView& v) { return of(v.has_players()); }},
        {"has_enemy_reach", [](const MatchStateView& v) { return of(v.has_enemy_reach()); }},
        {"legal_placements", [](const MatchStateView& v) { return count(v.legal_placements()); }},
        {"territory(2_B)", [](const MatchStateView& v) { return of(v.territory("2_B")); }},
        {"has_round_summary", [](const MatchStateView& v) { return of(v.has_round_summary()); }},
        {"summary_round", [](const MatchStateView& v) { return of(v.summary_round()); }},
        {"rounds_played", [](const MatchStateView& v) { return of(v.rounds_played()); }},
        {"card_counts(red)", [](const MatchStateView& v) { return QVariant(qlonglong(v.card_counts("red").size())); }},
        {"card_counts(red).mage.lost",
         [](const MatchStateView& v) { return of(v.card_counts("red").value("mage").lost()); }},
        {"card_counts(red).knight.lost",
         [](const MatchStateView& v) { return of(v.card_counts("red").value("knight").lost()); }},
        {"round_damage(red_tower_B)", [](const MatchStateView& v) { return of(v.round_damage("red_tower_B")); }},
        {"has_card_counts", [](const MatchStateView& v) { return of(v.has_card_counts()); }},
        {"variants", [](const MatchStateView& v) { return of(v.variants()); }},
        {"has_variant(overwatch)", [](const MatchStateView& v) { return of(v.has_variant("overwatch")); }},
        {"trash", [](const MatchStateView& v) { return count(v.trash()); }},
        {"has_tutorial", [](const MatchStateView& v) { return of(v.has_tutorial()); }},
        {"phase_text", [](const MatchStateView& v) { return of(v.phase_text()); }},
        {"round_number_value", [](const MatchStateView& v) { return v.round_number_value(); }},
        {"cards_at(4, B)", [](const MatchStateView& v) { return count(v.cards_at(4, "B")); }},
        {"cards_at(10, )", [](const MatchStateView& v) { return count(v.cards_at(10, "")); }},
        {"structure_key_at(4, B)", [](const MatchStateView& v) { return of(v.structure_key_at(4, "B")); }},
        {"structure_at(4, B).team", [](const MatchStateView& v) { return of(v.structure_at(4, "B").team()); }},
        {"tutorial.chapter", [](const MatchStateView& v) { return of(qint64(v.tutorial().chapter())); }},
        {"log_size", [](const MatchStateView& v) { return of(qint64(v.log_size())); }},
        {"battle_logs_from(1)", [](const MatchStateView& v) { return count(v.battle_logs_from(1)); }},
        {"battle_logs_from(-1)", [](const MatchStateView& v) { return count(v.battle_logs_from(-1)); }},
        {"structure_key_at(8, B)", [](const MatchStateView& v) { return of(v.structure_key_at(8, "B")); }},
        {"structure_key_at(10, )", [](const MatchStateView& v) { return of(v.structure_key_at(10, "")); }},
        {"structure_key_at(-1, B)", [](const MatchStateView& v) { return of(v.structure_key_at(-1, "B")); }},
    };
    // Handles the current row: the work of choosing a reader and comparing is shared by the view
    // tests through ViewTable.
    check(readers);
  }

  void card_data() {
    columns();
    row("id missing", "{}", "id", text(""));
    // Ids accept numbers and turn them into text, whereas card_type below reads a number as empty.
    row("id as a number", R"({"id": 7})", "id", text("7"));
    row("id null", R"({"id": null})", "id", text(""));
    // A null type is how a hidden card arrives; it reads as the empty text, the same as a missing
    // type.
    row("face-down type null", R"({"card_type": null})", "card_type", text(""));
    row("type of the wrong type", R"({"card_type": 3})", "card_type", text(""));
    row("type", R"({"card_type": "mage"})", "card_type", text("mage"));
    row("team of the wrong type", R"({"team": ["blue"]})", "team", text(""));
    // -1 stands for no lane, since 0 is a real one: the castle rows use it. Text is not parsed, so
    // "4" also gives -1.
    row("lane missing", "{}", "lane", whole(-1));
    row("lane as text", R"({"lane": "4"})", "lane", whole(-1));
    row("lane as whole real", R"({"lane": 4.0})", "lane", whole(4));
    row("lane as fraction takes the whole part", R"({"lane": 4.9})", "lane", whole(4));
    row("lane null", R"({"lane": null})", "lane", whole(-1));
    // The castle cells have no letter. Null and missing both become the empty text, which the cell
    // lookups take as the castle column.
    row("column null is the castle row", R"({"column": null})", "column", text(""));
    row("column missing", "{}", "column", text(""));
    row("column", R"({"column": "B"})", "column", text("B"));
    // has_stats and the values are asked separately: a list is not a stats record, and reading
    // attack from it still gives 0 without failing.
    row("stats of the wrong type", R"({"stats": [5]})", "has_stats", false);
    row("stats read as empty when not a record", R"({"stats": [5]})", "stats(attack)", whole(0));
    row("stats", R"({"stats": {"attack": 5.0}})", "stats(attack)", whole(5));
    // Health has no default because 0 would mean a defeated unit. Null, missing and text all give
    // no value, so a display can leave the field out.
    row("health null hides it", R"({"current_health": null})", "current_health", NONE);
    row("health missing hides it", "{}", "current_health", NONE);
    row("health as text hides it", R"({"current_health": "3"})", "current_health", NONE);
    row("health as whole real", R"({"current_health": 3.0})", "current_health", whole(3));
    // Health below zero is kept as it is and not raised to 0.
    row("health below zero", R"({"current_health": -2})", "current_health", whole(-2));
    row("full health null", R"({"max_health": null})", "max_health", NONE);
    row("full health as whole real", R"({"max_health": 5.0})", "max_health", whole(5));
    // The next rows treat can_act as having three answers. Missing means neither spent nor certain
    // to act, so the two questions are not opposites of each other.
    row("can_act missing is not spent", "{}", "is_spent", false);
    row("can_act missing is not certain", "{}", "can_surely_act", false);
    row("can_act false is spent", R"({"can_act": false})", "is_spent", true);
    // Only a literal false means spent. A 0 is a number and not a flag, so it is read as unknown.
    row("can_act zero is not spent", R"({"can_act": 0})", "is_spent", false);
    row("can_act null is not spent", R"({"can_act": null})", "is_spent", false);
    row("can_act true is not spent", R"({"can_act": true})", "is_spent", false);
    row("can_act true is certain", R"({"can_act": true})", "can_surely_act", true);
    // The same strictness on the other side: 1 does not count as true, so the unit is not certain
    // to act.
    row("can_act one is not certain", R"({"can_act": 1})", "can_surely_act", false);
    // Flags accept a JSON true and nothing looser; 1 reads as false.
    row("moved as a number", R"({"has_moved": 1})", "has_moved", false);
    row("moved", R"({"has_moved": true})", "has_moved", true);
    row("attacked null", R"({"has_attacked": null})", "has_attacked", false);
    row("defended", R"({"has_defended": true})", "has_defended", true);
    row("defending", R"({"defensive_stance": true})", "defensive_stance", true);
    row("watch armed", R"({"has_watched": true, "watching": true})", "watch_fired", false);
    // A watch has fired when the unit did set one and is no longer watching. With watching still
    // true, as in the row before, it is armed.
    row("watch fired", R"({"has_watched": true, "watching": false})", "watch_fired", true);
    // A missing watching flag reads as false, so has_watched alone is enough to count as fired.
    row("watch fired with watching missing", R"({"has_watched": true})", "watch_fired", true);
    row("watching as text", R"({"watching": "yes"})", "watching", false);
    row("engaged by null", R"({"engaged_by": null})", "engaged_by", text(""));
    row("engaged by", R"({"engaged_by": "red-3"})", "engaged_by", text("red-3"));
    // Engaged means a unit is named: the board's badge, the unit panel and the stack inspector agree.
    row("engaged", R"({"engaged_by": "red-3"})", "is_engaged", true);
    // The number 12 is read as the text "12", which is not empty, so the unit counts as engaged.
    row("engaged by a numbered unit", R"({"engaged_by": 12})", "is_engaged", true);
    row("engaged by nobody (missing)", "{}", "is_engaged", false);
    row("engaged by nobody (null)", R"({"engaged_by": null})", "is_engaged", false);
    row("engaged by the empty id", R"({"engaged_by": ""})", "is_engaged", false);
    // A record cannot be read as an id and gives the empty text, so no unit is named, even though
    // the record has an id inside.
    row("engaged by a record names no unit", R"({"engaged_by": {"id": "r"}})", "is_engaged", false);
    // One record among three entries is kept; a move without a column still counts as a move here.
    row("moves skip what is not a record", R"({"legal_moves": [{"lane": 5}, 5, null]})", "legal_moves", whole(1));
    row("moves of the wrong type", R"({"legal_moves": {"lane": 5}})", "legal_moves", whole(0));
    row("targets skip what is not a record", R"({"legal_targets": [{"target_id": "x"}, "y"]})", "legal_targets",
        whole(1));
    // can_act is missing, and that does not block the offer: a move is offered when the list has
    // one and the unit is not spent.
    row("move offered", R"({"legal_moves": [{"lane": 5}]})", "offers_move", true);
    // can_act is false, so the listed move is not offered. The list and the flag both have to
    // agree.
    row("no move for a spent unit", R"({"can_act": false, "legal_moves": [{"lane": 5}]})", "offers_move", false);
    row("no move for an empty list", R"({"legal_moves": []})", "offers_move", false);
    row("attack offered", R"({"can_act": true, "legal_targets": [{"target_id": "x"}]})", "offers_attack", true);
    row("revealed", R"({"is_revealed": true})", "is_revealed", true);
  }
  void card() {
    // The stats reader goes through the raw record and Rec::whole_part, while the typed stat
    // accessors have their own table in card_stats_data.
    static const Readers<CardView> readers = {
        {"id", [](const CardView& v) { return of(v.id()); }},
        {"card_type", [](const CardView& v) { return of(v.card_type()); }},
        {"team", [](const CardView& v) { return of(v.team()); }},
        {"lane", [](const CardView& v) { return of(v.lane()); }},
        {"column", [](const CardView& v) { return of(v.column()); }},
        {"has_stats", [](const CardView& v) { return of(v.has_stats()); }},
        {"stats(attack)", [](const CardView& v) { return of(Rec::whole_part(v.stats().value("attack"), 0)); }},
        {"current_health", [](const CardView& v) { return of(v.current_health()); }},
        {"max_health", [](const CardView& v) { return of(v.max_health()); }},
        {"is_spent", [](const CardView& v) { return of(v.is_spent()); }},
        {"can_surely_act", [](const CardView& v) { return of(v.can_surely_act()); }},
        {"has_moved", [](const CardView& v) { return of(v.has_moved()); }},
        {"has_attacked", [](const CardView& v) { return of(v.has_attacked()); }},
        {"has_defended", [](const CardView& v) { return of(v.has_defended()); }},
        {"defensive_stance", [](const CardView& v) { return of(v.defensive_stance()); }},
        {"watching", [](const CardView& v) { return of(v.watching()); }},
        {"watch_fired", [](const CardView& v) { return of(v.watch_fired()); }},
        {"engaged_by", [](const CardView& v) { return of(v.engaged_by()); }},
        {"is_engaged", [](const CardView& v) { return of(v.is_engaged()); }},
        {"legal_moves", [](const CardView& v) { return count(v.legal_moves()); }},
        {"legal_targets", [](const CardView& v) { return count(v.legal_targets()); }},
        {"offers_move", [](const CardView& v) { return of(v.offers_move()); }},
        {"offers_attack", [](const CardView& v) { return of(v.offers_attack()); }},
        {"is_revealed", [](const CardView& v) { return of(v.is_revealed()); }},
    };
    check(readers);
  }

  void move_data() {
    columns();
    // A move with no readable lane gives -1, the same as a card, so a broken move does not point
    // at lane 0.
    row("lane missing", "{}", "lane", whole(-1));
    row("lane as whole real", R"({"lane": 6.0})", "lane", whole(6));
    row("lane null", R"({"lane": null})", "lane", whole(-1));
    row("column null", R"({"column": null})", "column", text(""));
    // No shot and a shot that cannot be read both give 0 damage, so the caller has no separate
    // case for an absent value.
    row("shot missing", "{}", "overwatch_damage", whole(0));
    row("shot as text", R"({"overwatch_damage": "4"})", "overwatch_damage", whole(0));
    row("shot as whole real", R"({"overwatch_damage": 4.0})", "overwatch_damage", whole(4));
    row("shot null", R"({"overwatch_damage": null})", "overwatch_damage", whole(0));
    // Defeat needs a literal true; the number 1 is not enough.
    row("defeated as a number", R"({"defeated": 1})", "defeated", false);
    row("defeated", R"({"defeated": true})", "defeated", true);
  }
  void move() {
    static const Readers<MoveView> readers = {
        {"lane", [](const MoveView& v) { return of(v.lane()); }},
        {"column", [](const MoveView& v) { return of(v.column()); }},
        {"overwatch_damage", [](const MoveView& v) { return of(v.overwatch_damage()); }},
        {"defeated", [](const MoveView& v) { return of(v.defeated()); }},
    };
    check(readers);
  }

  void target_data() {
    columns();
    // A target without an id reads as the empty text and not as some placeholder name.
    row("id missing", "{}", "target_id", text(""));
    row("id null", R"({"target_id": null})", "target_id", text(""));
    row("structure id", R"({"target_id": "red_tower_B", "kind": "structure"})", "target_id", text("red_tower_B"));
    // The kind decides whether the target is a structure; this record has no id at all. A number
    // or the word "card" gives false.
    row("structure kind", R"({"kind": "structure"})", "is_structure", true);
    row("kind of the wrong type", R"({"kind": 2})", "is_structure", false);
    row("card kind", R"({"kind": "card"})", "is_structure", false);
    row("lane as whole real", R"({"lane": 7.0})", "lane", whole(7));
    row("castle column null", R"({"column": null})", "column", text(""));
    // Forecast damage falls back to 0 when it is missing, null or text. Health fields, in
    // contrast, give no value in those cases.
    row("damage missing", "{}", "damage", whole(0));
    row("damage as whole real", R"({"damage": 5.0})", "damage", whole(5));
    row("damage as text", R"({"damage": "5"})", "damage", whole(0));
    row("damage null", R"({"damage": null})", "damage", whole(0));
    row("counter", R"({"counter_damage": 3})", "counter_damage", whole(3));
    // The three answering blows have keys of their own: counter_damage, guard_counter_damage and
    // overwatch_damage. This row and its neighbours set one key apiece.
    row("guard counter as whole real", R"({"guard_counter_damage": 3.0})", "guard_counter_damage", whole(3));
    row("watch shot", R"({"overwatch_damage": 4})", "overwatch_damage", whole(4));
    row("attacker defeated null", R"({"attacker_defeated": null})", "attacker_defeated", false);
    row("defeats", R"({"defeats": true})", "defeats", true);
    // The text "true" is not the flag true, so the target is not shown as beaten.
    row("defeats as text", R"({"defeats": "true"})", "defeats", false);
  }
  void target() {
    static const Readers<TargetView> readers = {
        {"target_id", [](const TargetView& v) { return of(v.target_id()); }},
        {"is_structure", [](const TargetView& v) { return of(v.is_structure()); }},
        {"lane", [](const TargetView& v) { return of(v.lane()); }},
        {"column", [](const TargetView& v) { return of(v.column()); }},
        {"damage", [](const TargetView& v) { return of(v.damage()); }},
        {"counter_damage", [](const TargetView& v) { return of(v.counter_damage()); }},
        {"guard_counter_damage", [](const TargetView& v) { return of(v.guard_counter_damage()); }},
        {"overwatch_damage", [](const TargetView& v) { return of(v.overwatch_damage()); }},
        {"attacker_defeated", [](const TargetView& v) { return of(v.attacker_defeated()); }},
        {"defeats", [](const TargetView& v) { return of(v.defeats()); }},
    };
    check(readers);
  }

  void structure_data() {
    columns();
    row("lane missing", "{}", "lane", whole(-1));
    row("lane as whole real", R"({"lane": 7.0})", "lane", whole(7));
    row("lane as text", R"({"lane": "7"})", "lane", whole(-1));
    row("castle column null", R"({"column": null})", "column", text(""));
    row("tower column", R"({"column": "A"})", "column", text("A"));
    row("type", R"({"structure_type": "tower"})", "structure_type", text("tower"));
    row("type null", R"({"structure_type": null})", "structure_type", text(""));
    // Unknown health stays unknown, and the ruin check below relies on it: a default of 0 would
    // turn a structure with no health given into a ruin.
    row("health null", R"({"current_health": null})", "current_health", NONE);
    row("health missing", "{}", "current_health", NONE);
    row("health as whole real", R"({"current_health": 8.0})", "current_health", whole(8));
    row("full health as text", R"({"max_health": "10"})", "max_health", NONE);
    row("destroyed as a number", R"({"is_destroyed": 1})", "is_destroyed", false);
    // is_ruined is true for a set destroyed flag or for known health of 0 or less. This row has
    // the flag alone, with no health in the record.
    row("destroyed", R"({"is_destroyed": true})", "is_ruined", true);
    row("down to zero is ruined", R"({"is_destroyed": false, "current_health": 0.0})", "is_ruined", true);
    // With health unknown and no flag set, there is no ground for calling the structure ruined.
    row("unknown health is not ruined", R"({"current_health": null})", "is_ruined", false);
    row("standing", R"({"current_health": 4})", "is_ruined", false);
    row("no health, not destroyed", "{}", "is_ruined", false);
    // The flag outweighs the number: 5 health left does not save a structure marked destroyed.
    row("destroyed with health left", R"({"is_destroyed": true, "current_health": 5})", "is_ruined", true);
    row("below zero is ruined", R"({"current_health": -2})", "is_ruined", true);
    // The health is cut to a whole number before it is compared, so 0.6 becomes 0 and counts as
    // ruined.
    row("a real cut to zero is ruined", R"({"current_health": 0.6})", "is_ruined", true);
    // The text "0" is not parsed. Health is then unknown, which does not count as ruined.
    row("health as text is unknown", R"({"current_health": "0"})", "is_ruined", false);
    row("destroyed as text is not true", R"({"is_destroyed": "true", "current_health": 4})", "is_ruined", false);
    row("shield missing", "{}", "is_shielded", false);
    // A shield is a list of unit ids. A single id outside a list is the wrong type and gives no
    // shield, and an empty list gives none either.
    row("shield of the wrong type", R"({"shielded_by": "blue-7"})", "is_shielded", false);
    row("shield empty", R"({"shielded_by": []})", "is_shielded", false);
    row("shielded", R"({"shielded_by": ["blue-7"]})", "is_shielded", true);
    // The 8 becomes "8" and the null is dropped, leaving two ids. The log's card_ids further down
    // treats a null differently and keeps its place.
    row("shield ids as text", R"({"shielded_by": ["blue-7", 8, null]})", "shielded_by", texts({"blue-7", "8"}));
  }
  void structure() {
    static const Readers<StructureView> readers = {
        {"lane", [](const StructureView& v) { return of(v.lane()); }},
        {"column", [](const StructureView& v) { return of(v.column()); }},
        {"structure_type", [](const StructureView& v) { return of(v.structure_type()); }},
        {"current_health", [](const StructureView& v) { return of(v.current_health()); }},
        {"max_health", [](const StructureView& v) { return of(v.max_health()); }},
        {"is_destroyed", [](const StructureView& v) { return of(v.is_destroyed()); }},
        {"is_ruined", [](const StructureView& v) { return of(v.is_ruined()); }},
        {"is_shielded", [](const StructureView& v) { return of(v.is_shielded()); }},
        {"shielded_by", [](const StructureView& v) { return of(v.shielded_by()); }},
    };
    check(readers);
  }

  void log_entry_data() {
    columns();
    row("kind missing", "{}", "kind", text(""));
    row("kind of the wrong type", R"({"kind": 1})", "kind", text(""));
    row("text", R"({"text": "Blue Knight hits Red Archer for 5"})", "text", text("Blue Knight hits Red Archer for 5"));
    row("text null", R"({"text": null})", "text", text(""));
    row("team null is none", R"({"team": null})", "team", text(""));
    // Just the two playing sides are accepted; "neutral" reads as the empty text, like a null.
    row("team outside the two is none", R"({"team": "neutral"})", "team", text(""));
    row("team", R"({"team": "blue"})", "team", text("blue"));
    // A log line without a usable round gives no value. The fallback for the summary round needs
    // this: a default of 0 would look like a real round and replace an earlier one.
    row("round missing", "{}", "round", NONE);
    row("round null", R"({"round": null})", "round", NONE);
    row("round as text", R"({"round": "2"})", "round", NONE);
    row("round as whole real", R"({"round": 2.0})", "round", whole(2));
    // "4A" is text and not a record, so one cell is left. cell_slots below keeps such an entry in
    // its place.
    row("cells skip what is not a record", R"({"cells": [{"lane": 4, "column": "A"}, "4A"]})", "cells", whole(1));
    row("cells of the wrong type", R"({"cells": {"lane": 4}})", "cells", whole(0));
    row("first cell's lane", R"({"cells": [{"lane": 6.0, "column": "C"}, {"lane": 5, "column": "C"}]})",
        "cells[0].lane", whole(6));
    // The null stays in the list as an empty text, so the second position is still the second.
    // Dropping it would leave the ids out of step with the cells.
    row("null marks a structure", R"({"card_ids": ["blue-4", null]})", "card_ids", texts({"blue-4", ""}));
    row("card ids of the wrong type", R"({"card_ids": "blue-4"})", "card_ids", texts({}));
    row("amount missing", "{}", "amount", whole(0));
    row("amount as whole real", R"({"amount": 5.0})", "amount", whole(5));
    row("amount null", R"({"amount": null})", "amount", whole(0));
    // The marker needs both parts: the kind round_end and a text that begins "The round ends". The
    // two rows after this one lack one part each.
    row("round-end marker", R"({"kind": "round_end", "text": "The round ends: round 2 is over"})",
        "is_round_end_marker", true);
    row("other round-end line", R"({"kind": "round_end", "text": "1 wounded unit withdraws"})", "is_round_end_marker",
        false);
    row("marker words in another kind", R"({"kind": "phase", "text": "The round ends"})", "is_round_end_marker", false);
    // cells would give 1 for this list. The slots give 2, so that position n still belongs to the
    // nth entry of the log line.
    row("cell slots keep their positions", R"({"cells": ["4A", {"lane": 5.0, "column": "C"}]})", "cell_slots",
        whole(2));
    // The unreadable first slot is a blank cell, and its lane is the -1 that a missing lane gives;
    // the next row shows the real cell still second.
    row("a cell slot that is no record names no cell", R"({"cells": ["4A", {"lane": 5, "column": "C"}]})",
        "cell_slots[0].lane", whole(-1));
    row("the second cell slot", R"({"cells": ["4A", {"lane": 5.0, "column": "C"}]})", "cell_slots[1].lane", whole(5));
    // A null gives an empty optional, printed as "(none)", so it can be told from an id that is an
    // empty text. The number 7 becomes "7", and all three positions are kept.
    row("card id slots: null and missing name a structure, numbers as text", R"({"card_ids": [null, "blue-4", 7]})",
        "card_id_slots", texts({"(none)", "blue-4", "7"}));
    row("card id slots of the wrong type", R"({"card_ids": "blue-4"})", "card_id_slots", texts({}));
  }
  void log_entry() {
    // QList::value returns a default-made view when the index is past the end, so the indexed
    // readers stay valid for a record with too few cells.
    static const Readers<LogEntryView> readers = {
        {"kind", [](const LogEntryView& v) { return of(v.kind()); }},
        {"text", [](const LogEntryView& v) { return of(v.text()); }},
        {"team", [](const LogEntryView& v) { return of(v.team()); }},
        {"round", [](const LogEntryView& v) { return of(v.round()); }},
        {"cells", [](const LogEntryView& v) { return count(v.cells()); }},
        {"cells[0].lane", [](const LogEntryView& v) { return of(v.cells().value(0).lane()); }},
        {"card_ids", [](const LogEntryView& v) { return of(v.card_ids()); }},
        {"amount", [](const LogEntryView& v) { return of(v.amount()); }},
        {"is_round_end_marker", [](const LogEntryView& v) { return of(v.is_round_end_marker()); }},
        {"cell_slots", [](const LogEntryView& v) { return count(v.cell_slots()); }},
        {"cell_slots[0].lane", [](const LogEntryView& v) { return of(v.cell_slots().value(0).lane()); }},
        {"cell_slots[1].lane", [](const LogEntryView& v) { return of(v.cell_slots().value(1).lane()); }},
        {"card_id_slots", [](const LogEntryView& v) { return of(v.card_id_slots()); }},
    };
    check(readers);
  }

  void timer_data() {
    columns();
    row("kind", R"({"kind": "prep"})", "kind", text("prep"));
    row("kind null", R"({"kind": null})", "kind", text(""));
    row("team", R"({"team": "red"})", "team", text("red"));
    row("deadline missing", "{}", "deadline", text(""));
    // A deadline must be text. A number is not taken as a count of seconds and reads as empty,
    // which also means that no timer runs.
    row("deadline as a number", R"({"deadline": 1700000000})", "deadline", text(""));
    // Whether a timer runs depends on the deadline alone: here the kind is set and the answer is
    // still false.
    row("deadline null is no timer", R"({"kind": "turn", "deadline": null})", "is_running", false);
    row("empty deadline is no timer", R"({"kind": "turn", "deadline": ""})", "is_running", false);
    row("running", R"({"deadline": "2026-03-14T18:21:00.000Z"})", "is_running", true);
    row("warning time", R"({"warn_at": "2026-03-14T18:20:50.000Z"})", "warn_at", text("2026-03-14T18:20:50.000Z"));
    // With no default length, a caller can tell an unknown duration from one of 0 seconds.
    row("length missing", "{}", "seconds", NONE);
    row("length as text", R"({"seconds": "60"})", "seconds", NONE);
    row("length as whole real", R"({"seconds": 60.0})", "seconds", QVariant(60.0));
    // The whole number 90 comes back as the real 90.0, because the length is read as a double.
    row("length whole", R"({"seconds": 90})", "seconds", QVariant(90.0));
    row("length null", R"({"seconds": null})", "seconds", NONE);
  }
  void timer() {
    static const Readers<TimerView> readers = {
        {"kind", [](const TimerView& v) { return of(v.kind()); }},
        {"team", [](const TimerView& v) { return of(v.team()); }},
        {"deadline", [](const TimerView& v) { return of(v.deadline()); }},
        {"warn_at", [](const TimerView& v) { return of(v.warn_at()); }},
        {"is_running", [](const TimerView& v) { return of(v.is_running()); }},
        {"seconds", [](const TimerView& v) { return of(v.seconds()); }},
    };
    check(readers);
  }

  void round_summary_data() {
    columns();
    // No fallback on this view: it sees just the summary record. The search through the battle log
    // belongs to summary_round on the match state.
    row("round missing", "{}", "round", NONE);
    row("round null", R"({"round": null})", "round", NONE);
    row("round as text", R"({"round": "2"})", "round", NONE);
    row("round as whole real", R"({"round": 2.0})", "round", whole(2));
    row("starter", R"({"starting_team": "red"})", "starting_team", text("red"));
    // "both" is not one of the two teams, so no starter is named.
    row("starter outside the two is none", R"({"starting_team": "both"})", "starting_team", text(""));
    row("starter null", R"({"starting_team": null})", "starting_team", text(""));
    row("highlights skip what is not a record", R"({"highlights": [{"kind": "tower"}, "x", null]})", "highlights",
        whole(1));
    row("highlights of the wrong type", R"({"highlights": {"kind": "tower"}})", "highlights", whole(0));
    // Null and missing give no value, which hides the line, while the 0 two rows below is a real
    // score and is shown. A default of 0 would merge the two cases.
    row("points null hides the line", R"({"points": null})", "points", NONE);
    row("points missing hides the line", "{}", "points", NONE);
    row("points as whole real", R"({"points": 12.0})", "points", whole(12));
    row("points zero is shown", R"({"points": 0})", "points", whole(0));
    // Here the default is 0 and not "no value": nothing lost and nothing reported read alike.
    row("lost to cap missing", "{}", "lost_to_cap", whole(0));
    row("lost to cap as whole real", R"({"lost_to_cap": 3.0})", "lost_to_cap", whole(3));
    row("lost to cap null", R"({"lost_to_cap": null})", "lost_to_cap", whole(0));
  }
  void round_summary() {
    static const Readers<RoundSummaryView> readers = {
        {"round", [](const RoundSummaryView& v) { return of(v.round()); }},
        {"starting_team", [](const RoundSummaryView& v) { return of(v.starting_team()); }},
        {"highlights", [](const RoundSummaryView& v) { return count(v.highlights()); }},
        {"points", [](const RoundSummaryView& v) { return of(v.points()); }},
        {"lost_to_cap", [](const RoundSummaryView& v) { return of(v.lost_to_cap()); }},
    };
    check(readers);
  }

  void highlight_data() {
    columns();
    row("kind", R"({"kind": "castle"})", "kind", text("castle"));
    row("title null", R"({"title": null})", "title", text(""));
    row("detail", R"({"detail": "4/10 left"})", "detail", text("4/10 left"));
    row("detail missing", "{}", "detail", text(""));
    row("cells missing", "{}", "cells", whole(0));
    // The bare 3 is passed over and the one real cell is kept.
    row("cells skip what is not a record", R"({"cells": [{"lane": 3, "column": "B"}, 3]})", "cells", whole(1));
    // A highlight's amount has no default, so it can be left out of the text. The amount of a log
    // entry, by contrast, reads 0 when it is missing.
    row("amount missing", "{}", "amount", NONE);
    row("amount null", R"({"amount": null})", "amount", NONE);
    row("amount as text", R"({"amount": "6"})", "amount", NONE);
    row("amount as whole real", R"({"amount": 6.0})", "amount", whole(6));
  }
  void highlight() {
    static const Readers<HighlightView> readers = {
        {"kind", [](const HighlightView& v) { return of(v.kind()); }},
        {"title", [](const HighlightView& v) { return of(v.title()); }},
        {"detail", [](const HighlightView& v) { return of(v.detail()); }},
        {"cells", [](const HighlightView& v) { return count(v.cells()); }},
        {"amount", [](const HighlightView& v) { return of(v.amount()); }},
    };
    check(readers);
  }

  void cell_data() {
    columns();
    // A cell uses the same defaults as a card or a move, -1 and the empty letter, so positions
    // from different records can be compared directly.
    row("lane missing", "{}", "lane", whole(-1));
    row("lane as text", R"({"lane": "3"})", "lane", whole(-1));
    row("lane as whole real", R"({"lane": 3.0})", "lane", whole(3));
    row("lane null", R"({"lane": null})", "lane", whole(-1));
    row("column null is the castle row", R"({"column": null})", "column", text(""));
    row("column missing", "{}", "column", text(""));
    row("column", R"({"column": "C"})", "column", text("C"));
  }
  void cell() {
    static const Readers<CellView> readers = {
        {"lane", [](const CellView& v) { return of(v.lane()); }},
        {"column", [](const CellView& v) { return of(v.column()); }},
    };
    check(readers);
  }

  void card_count_data() {
    columns();
    // Each count falls back to 0 when missing, null or text. That is also what makes a blank count
    // harmless for a type whose entry is not a record.
    row("lost missing", "{}", "lost", whole(0));
    row("lost as text", R"({"lost": "2"})", "lost", whole(0));
    row("lost as whole real", R"({"lost": 2.0})", "lost", whole(2));
    row("lost null", R"({"lost": null})", "lost", whole(0));
    // Losses in this round and losses in the whole match are separate keys; neither is worked out
    // from the other in these rows.
    row("lost this round missing", "{}", "lost_round", whole(0));
    row("lost this round", R"({"lost_round": 1})", "lost_round", whole(1));
    row("left as whole real", R"({"remaining": 3.0})", "remaining", whole(3));
    row("left null", R"({"remaining": null})", "remaining", whole(0));
  }
  void card_count() {
    static const Readers<CardCountView> readers = {
        {"lost", [](const CardCountView& v) { return of(v.lost()); }},
        {"lost_round", [](const CardCountView& v) { return of(v.lost_round()); }},
        {"remaining", [](const CardCountView& v) { return of(v.remaining()); }},
    };
    check(readers);
  }

  // A seat is read from the state's `players` by team; the name every panel
  // shows falls back on the team word.
  void seat_data() {
    // Unlike most tables here, the records are whole match states, because a seat is reached by
    // team through the state.
    columns();
    row("user name", R"({"players": {"red": {"username": "Oskar"}}})", "username", text("Oskar"));
    row("user name missing", R"({"players": {"red": {}}})", "username", text(""));
    row("user name of the wrong type", R"({"players": {"red": {"username": 42}}})", "username", text(""));
    // A user name has to be text: 42.0 is not turned into "42". The avatar and frame rows below do
    // convert numbers.
    row("user name as whole real", R"({"players": {"red": {"username": 42.0}}})", "username", text(""));
    row("user name null", R"({"players": {"red": {"username": null}}})", "username", text(""));
    row("shown name", R"({"players": {"red": {"username": "Oskar"}}})", "display_name", text("Oskar"));
    // An empty user name counts as none, so the shown name is the team word with a capital, "Red".
    row("shown name for an empty user name", R"({"players": {"red": {"username": ""}}})", "display_name", text("Red"));
    row("shown name for a number", R"({"players": {"red": {"username": 42}}})", "display_name", text("Red"));
    row("shown name for null", R"({"players": {"red": {"username": null}}})", "display_name", text("Red"));
    // Just blue has a seat. Red's name falls back to its own team word and does not borrow blue's
    // "Wren".
    row("shown name without a seat", R"({"players": {"blue": {"username": "Wren"}}})", "display_name", text("Red"));
    row("shown name when players is not a record", R"({"players": ["Oskar"]})", "display_name", text("Red"));
    row("shown name when the seat is not a record", R"({"players": {"red": "Oskar"}})", "display_name", text("Red"));
    // With neither a name nor a team there is no word to fall back on, so the shown name is empty.
    row("shown name of no team", R"({"players": {"": {"username": ""}}})", "seat().display_name", text(""));
    // The team comes from the question asked and not from the record, so it is known even when
    // there is no players key; the fallback name depends on that.
    row("team of a missing seat", "{}", "team", text("red"));
    row("avatar", R"({"players": {"red": {"avatar": "archer"}}})", "avatar", text("archer"));
    row("avatar as a number", R"({"players": {"red": {"avatar": 3}}})", "avatar", text("3"));
    // 3.0 becomes "3" and not "3.0", so a whole real and a whole number name the same picture.
    row("avatar as whole real", R"({"players": {"red": {"avatar": 3.0}}})", "avatar", text("3"));
    row("avatar null", R"({"players": {"red": {"avatar": null}}})", "avatar", text(""));
    row("avatar missing", R"({"players": {"red": {}}})", "avatar", text(""));
    row("avatar of the wrong type", R"({"players": {"red": {"avatar": ["archer"]}}})", "avatar", text(""));
    row("frame", R"({"players": {"red": {"frame": "gold"}}})", "frame", text("gold"));
    row("frame as whole real", R"({"players": {"red": {"frame": 2.0}}})", "frame", text("2"));
    row("frame null", R"({"players": {"red": {"frame": null}}})", "frame", text(""));
    row("frame missing", R"({"players": {"red": {}}})", "frame", text(""));
  }
  void seat() {
    // The readers take the match state and ask for red's seat, so these rows cover the lookup by
    // team as well as the seat's own keys.
    static const Readers<MatchStateView> readers = {
        {"username", [](const MatchStateView& v) { return of(v.seat("red").username()); }},
        {"display_name", [](const MatchStateView& v) { return of(v.seat("red").display_name()); }},
        {"seat().display_name", [](const MatchStateView& v) { return of(v.seat("").display_name()); }},
        {"team", [](const MatchStateView& v) { return of(v.seat("red").team()); }},
        {"avatar", [](const MatchStateView& v) { return of(v.seat("red").avatar()); }},
        {"frame", [](const MatchStateView& v) { return of(v.seat("red").frame()); }},
    };
    check(readers);
  }

  // A card's stats, read number by number.
  void card_stats_data() {
    columns();
    // The rows hold a whole card with its stats inside, so the step from the card to its stats is
    // tested along with the number.
    row("attack", R"({"stats": {"attack": 4}})", "attack", whole(4));
    row("attack missing", R"({"stats": {}})", "attack", whole(0));
    row("attack as text", R"({"stats": {"attack": "4"}})", "attack", whole(0));
    row("attack as whole real", R"({"stats": {"attack": 4.0}})", "attack", whole(4));
    row("attack null", R"({"stats": {"attack": null}})", "attack", whole(0));
    // 1.5 is cut to 1 and not rounded up to 2.
    row("movement takes the whole part", R"({"stats": {"movement": 1.5}})", "movement", whole(1));
    row("range null", R"({"stats": {"range": null}})", "range", whole(0));
    row("range as whole real", R"({"stats": {"range": 2.0}})", "range", whole(2));
    row("defense", R"({"stats": {"defense": 5}})", "defense", whole(5));
    row("points as text", R"({"stats": {"points": "3"}})", "points", whole(0));
    row("points", R"({"stats": {"points": 3}})", "points", whole(3));
    // The text "strong" stands where the stats record belongs. Each stat then reads as 0, the same
    // as for null or missing stats.
    row("stats of the wrong type", R"({"stats": "strong"})", "attack", whole(0));
    row("stats null", R"({"stats": null})", "range", whole(0));
    row("stats missing", "{}", "movement", whole(0));
  }
  void card_stats() {
    static const Readers<CardView> readers = {
        {"attack", [](const CardView& v) { return of(v.stat_values().attack()); }},
        {"defense", [](const CardView& v) { return of(v.stat_values().defense()); }},
        {"movement", [](const CardView& v) { return of(v.stat_values().movement()); }},
        {"range", [](const CardView& v) { return of(v.stat_values().range()); }},
        {"points", [](const CardView& v) { return of(v.stat_values().points()); }},
    };
    check(readers);
  }

  // A view of something that is not a record reads every key as its default,
  // and hands back the very record it was given.
  void views_share_the_record() {
    // A QVariant holding a list, which is not a record. The view can be built from it and acts as
    // an empty record: lane gives -1 and health gives no value.
    const CardView empty{QVariant(QVariantList{1, 2})};
    QVERIFY(empty.is_empty());
    QCOMPARE(empty.lane(), qint64(-1));
    QVERIFY(!empty.current_health().has_value());
    const QVariantMap record = Rec::parse_object(R"({"id": "blue-4", "lane": 4})");
    const CardView card(record);
    QCOMPARE(card.record(), record);
    // The comparison above would also pass for an equal copy. Equal begin iterators mean that both
    // maps use the same data, since QVariantMap shares its content until one side is changed.
    QVERIFY(card.record().constBegin() == record.constBegin());  // shared, not copied
  }
};

QTEST_GUILESS_MAIN(TestMatchViews)
#include "test_match_views.moc"
