#include "state/GameStateFixture.h"

#include <QFile>

#include <cmath>

#include "core/Rec.h"
#include "core/log/Log.h"

namespace {

bool on_cell(const QVariantMap& record, qint64 lane, const QString& column) {
  return GameStateFixture::whole_part(record.value("lane"), -1) == lane &&
         GameStateFixture::column_text(record.value("column")) == column;
}

}  // namespace

QVariantMap GameStateFixture::load_file(const QString& path) {
  static const Log::Named log("game");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The file system's own words ("No such file or directory") tell more than Qt's error number.
    const QString open_error = file.errorString();
    log.error(QString("Could not open fixture: %1 (%2)").arg(path, open_error),
              {{"event", "fixture_open_failed"}, {"path", path}, {"open_error", open_error}});
    return {};
  }
  bool ok = false;
  QVariantMap state = Rec::parse_object(file.readAll(), &ok);
  if (!ok) {
    log.error(QString("Fixture is not a JSON object: %1").arg(path), {{"event", "fixture_not_object"}, {"path", path}});
    return {};
  }
  return state;
}

QVariantList GameStateFixture::cards_at(const QVariantMap& state, qint64 lane, const QString& column) {
  QVariantList found;
  for (const QVariant& entry : Rec::list(state, "cards")) {
    if (!Rec::is_map(entry)) continue;
    if (on_cell(entry.toMap(), lane, column)) found.append(entry);
  }
  return found;
}

QString GameStateFixture::structure_key_at(const QVariantMap& state, qint64 lane, const QString& column) {
  const QVariantMap structures = Rec::map(state, "structures");
  for (auto it = structures.cbegin(); it != structures.cend(); ++it) {
    if (!Rec::is_map(it.value())) continue;
    if (on_cell(it.value().toMap(), lane, column)) return it.key();
  }
  return {};
}

QVariantMap GameStateFixture::structure_at(const QVariantMap& state, qint64 lane, const QString& column) {
  const QString key = structure_key_at(state, lane, column);
  if (key.isEmpty()) return {};
  return Rec::map(Rec::map(state, "structures").value(key));
}

QString GameStateFixture::column_text(const QVariant& raw) {
  if (Rec::is_null(raw)) return {};
  if (Rec::is_text(raw)) return raw.toString();
  if (Rec::is_whole(raw)) return QString::number(Rec::whole(raw));
  if (Rec::is_number(raw)) return QString::number(raw.toDouble());
  if (Rec::is_truth(raw)) return raw.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

QVariantMap GameStateFixture::card_by_id(const QVariantMap& state, const QString& card_id) {
  if (card_id.isEmpty()) return {};
  for (const QVariant& entry : Rec::list(state, "cards")) {
    if (!Rec::is_map(entry)) continue;
    const QVariantMap card = entry.toMap();
    if (column_text(card.value("id")) == card_id) return card;
  }
  return {};
}

QString GameStateFixture::attack_target_id(const QVariantMap& state, qint64 lane, const QString& column,
                                           const QString& attacker_id) {
  const QString attacker_team = Rec::text(card_by_id(state, attacker_id), "team");
  const QVariantList here = cards_at(state, lane, column);
  // The last listed enemy is the one on top of the stack, so it is the one hit.
  for (auto it = here.crbegin(); it != here.crend(); ++it) {
    const QVariantMap card = it->toMap();
    const QString team = Rec::text(card, "team");
    if (column_text(card.value("id")) == attacker_id) continue;
    if (team.isEmpty() || team == attacker_team) continue;
    return column_text(card.value("id"));
  }
  const QString key = structure_key_at(state, lane, column);
  if (key.isEmpty()) return {};
  const QVariantMap structure = Rec::map(Rec::map(state, "structures").value(key));
  if (Rec::truth(structure, QStringLiteral("is_destroyed"))) return {};
  return Rec::text(structure, "team") != attacker_team ? key : QString();
}

qint64 GameStateFixture::whole_part(const QVariant& v, qint64 fallback) {
  if (Rec::is_whole(v)) return Rec::whole(v, fallback);
  if (!Rec::is_number(v)) return fallback;
  const double d = v.toDouble();
  // Beyond ±2^62 a real has no meaningful whole part for a tile or a count.
  if (!std::isfinite(d) || std::fabs(d) > 4.6e18) return fallback;
  return static_cast<qint64>(std::trunc(d));
}
