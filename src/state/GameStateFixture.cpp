/*
 * Loads a match state record from a JSON file and answers questions about such a record: what
 * stands on a cell, and what an attack there would hit. The look-ups into a state wrap it in a
 * MatchStateView for the call and hand back plain maps, lists or keys. A failed load and a look-up
 * without a match both give an empty result, so only the log tells an unreadable file from an
 * empty JSON object.
 */
#include "state/GameStateFixture.h"

#include <QFile>

#include "core/JsonReader.h"
#include "core/JsonReaderMemo.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "state/MatchStateView.h"

QVariantMap GameStateFixture::load_file(const QString& path) {
  // This memo ends with the call, so a later load through this overload starts with a fresh one.
  JsonReaderMemo once;
  return load_file(path, once);
}

QVariantMap GameStateFixture::load_file(const QString& path, JsonReaderMemo& memo) {
  static const Log::Named log("game");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The file system's own words ("No such file or directory") tell more than Qt's error number.
    const QString open_error = file.errorString();
    log.error(QString("Could not open fixture: %1 (%2)").arg(path, open_error),
              {{"event", "fixture_open_failed"}, {"path", path}, {"open_error", open_error}});
    return {};
  }
  const QVariant value = JsonReader::parse_utf8(file.readAll(), memo);
  if (!Rec::is_map(value)) {
    log.error(QString("Fixture is not a JSON object: %1").arg(path), {{"event", "fixture_not_object"}, {"path", path}});
    return {};
  }
  return value.toMap();
}

QVariantList GameStateFixture::cards_at(const QVariantMap& state, qint64 lane, const QString& column) {
  QVariantList found;
  for (const CardView& card : MatchStateView(state).cards_at(lane, column)) found.append(card.record());
  return found;
}

QString GameStateFixture::structure_key_at(const QVariantMap& state, qint64 lane, const QString& column) {
  return MatchStateView(state).structure_key_at(lane, column);
}

QVariantMap GameStateFixture::structure_at(const QVariantMap& state, qint64 lane, const QString& column) {
  const QString key = structure_key_at(state, lane, column);
  if (key.isEmpty()) return {};
  return MatchStateView(state).structure(key).record();
}

QString GameStateFixture::column_text(const QVariant& raw) { return Rec::text_form(raw); }

QVariantMap GameStateFixture::card_by_id(const QVariantMap& state, const QString& card_id) {
  return MatchStateView(state).card(card_id).record();
}

// Cards come before structures. With own a1, then enemies e1 and e2 listed on a tower's cell, the
// backward walk returns e2; the tower is considered only when no enemy card is found. An
// attacker_id that matches no card leaves attacker_team empty, and then every card with a team
// counts as an enemy.
QString GameStateFixture::attack_target_id(const QVariantMap& state, qint64 lane, const QString& column,
                                           const QString& attacker_id) {
  const MatchStateView view(state);
  const QString attacker_team = view.card(attacker_id).team();
  const QVariantList here = cards_at(state, lane, column);
  // The last listed enemy is the one on top of the stack, so it is the one hit.
  for (auto it = here.crbegin(); it != here.crend(); ++it) {
    const CardView card(it->toMap());
    if (card.id() == attacker_id) continue;
    // A card without a team cannot be told friend from foe, so it is passed over.
    if (card.team().isEmpty() || card.team() == attacker_team) continue;
    return card.id();
  }
  const QString key = structure_key_at(state, lane, column);
  if (key.isEmpty()) return {};
  const StructureView structure = view.structure(key);
  if (structure.is_destroyed()) return {};
  return structure.team() != attacker_team ? key : QString();
}

qint64 GameStateFixture::whole_part(const QVariant& v, qint64 fallback) { return Rec::whole_part(v, fallback); }
