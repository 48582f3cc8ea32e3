// What there is to animate between two match states: each state reduced to a
// small picture, two pictures compared and turned into changes, and the new
// battle-log entries read as story beats. All pure functions of the records.
#include <QSet>

#include "board/BoardView.h"
#include "core/Rec.h"
#include "state/CardView.h"
#include "state/LogEntryView.h"
#include "state/MatchKeys.h"
#include "state/StructureView.h"

namespace {

const QString CARDS = QStringLiteral("cards");
const QString STRUCTURES = QStringLiteral("structures");
const QString TRASH = QStringLiteral("trash");
const QString LOG_SIZE = QStringLiteral("log_size");
// The ids of `cards` in the order of the state's list: the map sorts its keys,
// and the changes and the flights go card by card in the state's order.
const QString CARD_ORDER = QStringLiteral("card_order");
const QString HEALTH = QStringLiteral("health");
const QString MOVED = QStringLiteral("moved");
const QString HITS = QStringLiteral("hits");
const QString GONE = QStringLiteral("gone");
const QString DELTA = QStringLiteral("delta");
const QString KIND_CARD = QStringLiteral("card");
const QString KIND_STRUCTURE = QStringLiteral("structure");

QVariantMap hit(const QString& kind, const QString& id, int delta) {
  return {{MatchKeys::KIND, kind}, {MatchKeys::ID, id}, {DELTA, delta}};
}

// A picture's card ids in the state's order; a picture made without an order
// (by hand) gives its map's order.
QStringList card_order(const QVariantMap& picture) {
  const QVariant order = picture.value(CARD_ORDER);
  if (order.isValid()) return order.toStringList();
  return Rec::map(picture, CARDS).keys();
}

bool same_cell(const QVariantMap& a, const QVariantMap& b) {
  return Rec::whole(a, MatchKeys::LANE, -1) == Rec::whole(b, MatchKeys::LANE, -1) &&
         Rec::text(a, MatchKeys::COLUMN) == Rec::text(b, MatchKeys::COLUMN);
}

}  // namespace

QVariant BoardView::_health_of(const QVariantMap& record) {
  const std::optional<qint64> health = CardView(record).current_health();
  return health ? QVariant(int(*health)) : QVariant();
}

int BoardView::_health_delta(const QVariant& before, const QVariant& after) {
  if (!Rec::is_whole(before) || !Rec::is_whole(after)) return 0;
  return int(Rec::whole(after) - Rec::whole(before));
}

QVariantMap BoardView::_log_cell(const QVariant& raw) {
  const CellView cell(raw);
  return {{MatchKeys::LANE, int(cell.lane())}, {MatchKeys::COLUMN, cell.column()}};
}

QString BoardView::_structure_key_at(const QVariantMap& state, const QVariantMap& cell) {
  const QVariant structures = state.value(MatchKeys::STRUCTURES);
  if (!Rec::is_map(structures)) return {};
  const QVariantMap all = structures.toMap();
  const qint64 lane = Rec::whole(cell, MatchKeys::LANE, -1);
  const QString column = Rec::text(cell, MatchKeys::COLUMN);
  for (auto it = all.cbegin(); it != all.cend(); ++it) {
    if (!Rec::is_map(it.value())) continue;
    // A structure without a lane never stands on a cell.
    const QVariantMap record = it.value().toMap();
    if (Rec::whole_part(record.value(MatchKeys::LANE), -2) != lane) continue;
    if (StructureView(record).column() != column) continue;
    return it.key();
  }
  return {};
}

QVariantMap BoardView::motion_picture(const QVariantMap& state) {
  QVariantMap cards;
  QStringList order;
  for (const QVariant& entry : Rec::list(state, MatchKeys::CARDS)) {
    if (!Rec::is_map(entry)) continue;
    const CardView card(entry.toMap());
    if (card.id().isEmpty()) continue;
    // A repeated id takes the later record in the earlier one's place.
    if (!cards.contains(card.id())) order.append(card.id());
    cards.insert(card.id(), QVariantMap{{MatchKeys::LANE, int(card.lane())},
                                        {MatchKeys::COLUMN, card.column()},
                                        {HEALTH, _health_of(card.record())}});
  }
  QVariantMap structures;
  const QVariant raw_structures = state.value(MatchKeys::STRUCTURES);
  if (Rec::is_map(raw_structures)) {
    const QVariantMap all = raw_structures.toMap();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
      if (Rec::is_map(it.value())) structures.insert(it.key(), _health_of(it.value().toMap()));
  }
  QVariantMap trash;
  for (const QVariant& entry : Rec::list(state, MatchKeys::TRASH))
    if (Rec::is_map(entry)) {
      const QVariantMap record = entry.toMap();
      trash.insert(CardView(record).id(), _health_of(record));
    }
  const QVariant logs = state.value(MatchKeys::BATTLE_LOGS);
  return {{CARDS, cards},
          {CARD_ORDER, order},
          {STRUCTURES, structures},
          {TRASH, trash},
          {LOG_SIZE, Rec::is_list(logs) ? int(logs.toList().size()) : 0}};
}

bool BoardView::motion_same(const QVariantMap& a, const QVariantMap& b) {
  QVariantMap left = a, right = b;
  left.remove(LOG_SIZE);
  right.remove(LOG_SIZE);
  left.remove(CARD_ORDER);
  right.remove(CARD_ORDER);
  return left == right;
}

QVariantMap BoardView::motion_changes(const QVariantMap& before, const QVariantMap& after) {
  const QVariantMap old_cards = Rec::map(before, CARDS), new_cards = Rec::map(after, CARDS);
  const QVariantMap old_trash = Rec::map(before, TRASH), new_trash = Rec::map(after, TRASH);
  QVariantList moved, hits, gone;
  for (const QString& id : card_order(before)) {
    const QVariantMap was = Rec::map(old_cards.value(id));
    if (new_cards.contains(id)) {
      const QVariantMap now = Rec::map(new_cards.value(id));
      if (!same_cell(was, now)) moved.append(id);
      const int delta = _health_delta(was.value(HEALTH), now.value(HEALTH));
      if (delta != 0) hits.append(hit(KIND_CARD, id, delta));
    } else if (new_trash.contains(id) && !old_trash.contains(id)) {
      gone.append(id);
      QVariant left = new_trash.value(id);
      // Health below 0 in the trash is overkill; the dial never shows it.
      if (Rec::is_whole(left)) left = int(std::max<qint64>(0, Rec::whole(left)));
      const int loss = _health_delta(was.value(HEALTH), left);
      if (loss < 0) hits.append(hit(KIND_CARD, id, loss));
    }
  }
  const QVariantMap old_structures = Rec::map(before, STRUCTURES), new_structures = Rec::map(after, STRUCTURES);
  for (auto it = new_structures.cbegin(); it != new_structures.cend(); ++it) {
    if (!old_structures.contains(it.key())) continue;
    const int delta = _health_delta(old_structures.value(it.key()), it.value());
    if (delta != 0) hits.append(hit(KIND_STRUCTURE, it.key(), delta));
  }
  return {{MOVED, moved}, {HITS, hits}, {GONE, gone}};
}

bool BoardView::motion_is_empty(const QVariantMap& changes) {
  return Rec::list(changes, MOVED).isEmpty() && Rec::list(changes, HITS).isEmpty() &&
         Rec::list(changes, GONE).isEmpty();
}

QVariantList BoardView::story_beats(const QVariantMap& state, int since) {
  const QVariant raw = state.value(MatchKeys::BATTLE_LOGS);
  if (!Rec::is_list(raw) || since < 0) return {};
  const QVariantList logs = raw.toList();
  QVariantList beats;
  int current = -1;
  for (int i = since; i < logs.size(); ++i) {
    if (!Rec::is_map(logs[i])) continue;
    const LogEntryView entry(logs[i].toMap());
    const QVariantList cells = Rec::list(entry.record(), MatchKeys::CELLS);
    const QString kind = entry.kind();
    if (kind == LogEntryView::KIND_ATTACK || kind == LogEntryView::KIND_COUNTER) {
      const QVariantList ids = Rec::list(entry.record(), MatchKeys::CARD_IDS);
      if (ids.size() < 2 || cells.size() < 2) {
        current = -1;
        continue;
      }
      const QVariantMap actor_cell = _log_cell(cells[0]);
      const QVariantMap target_cell = _log_cell(cells[1]);
      const QString actor = Rec::is_null(ids[0]) ? QString() : Rec::text_form(ids[0]);
      const bool structure_target = Rec::is_null(ids[1]);
      const QString target = structure_target ? _structure_key_at(state, target_cell) : Rec::text_form(ids[1]);
      const QVariant amount = entry.record().value(MatchKeys::AMOUNT);
      beats.append(QVariantMap{
          {QStringLiteral("actor"), actor},
          {QStringLiteral("actor_key"), Rec::is_null(ids[0]) ? _structure_key_at(state, actor_cell) : QString()},
          {QStringLiteral("actor_cell"), actor_cell},
          {QStringLiteral("actor_team"), Rec::text(entry.record(), MatchKeys::TEAM)},
          {QStringLiteral("target"), target},
          {QStringLiteral("target_kind"), structure_target ? KIND_STRUCTURE : KIND_CARD},
          {QStringLiteral("target_cell"), target_cell},
          {QStringLiteral("amount"), Rec::is_number(amount) ? int(Rec::whole_part(amount, 0)) : 0},
          {QStringLiteral("destroyed"), false},
      });
      current = int(beats.size()) - 1;
    } else if (kind == LogEntryView::KIND_DESTROYED) {
      if (current < 0 || cells.isEmpty()) continue;
      QVariantMap beat = beats[current].toMap();
      if (_log_cell(cells[0]) != Rec::map(beat, QStringLiteral("target_cell"))) continue;
      beat.insert(QStringLiteral("destroyed"), true);
      beats[current] = beat;
    }
  }
  return beats;
}

QStringList BoardView::flight_cards(const QVariantMap& before, const QVariantMap& after, const QVariantMap& state,
                                    int since) {
  const QVariant raw = state.value(MatchKeys::BATTLE_LOGS);
  if (!Rec::is_list(raw) || since < 0) return {};
  const QVariantList logs = raw.toList();
  const QVariantMap old_cards = Rec::map(before, CARDS);
  const QVariantMap new_cards = Rec::map(after, CARDS), new_trash = Rec::map(after, TRASH);
  QStringList out;
  for (int i = since; i < logs.size(); ++i) {
    if (!Rec::is_map(logs[i])) continue;
    const QVariantMap entry = logs[i].toMap();
    if (Rec::text(entry, MatchKeys::KIND) != LogEntryView::KIND_ROUND_END) continue;
    for (const QVariant& raw_cell : Rec::list(entry, MatchKeys::CELLS)) {
      const QVariantMap cell = _log_cell(raw_cell);
      for (const QString& id : card_order(before)) {
        if (out.contains(id) || new_cards.contains(id) || new_trash.contains(id)) continue;
        if (same_cell(Rec::map(old_cards.value(id)), cell)) out.append(id);
      }
    }
  }
  return out;
}
