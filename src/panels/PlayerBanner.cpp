#include "panels/PlayerBanner.h"

#include "core/Rec.h"

namespace {
const QString PLAYERS = QStringLiteral("players");
const QString USERNAME = QStringLiteral("username");
}  // namespace

QVariantMap PlayerBanner::seat_of(const QVariantMap& state, const QString& team) {
  return Rec::map(Rec::map(state, PLAYERS), team);
}

bool PlayerBanner::named(const QVariantMap& state) { return Rec::is_map(state.value(PLAYERS)); }

QString PlayerBanner::name_of(const QVariantMap& state, const QString& team) {
  const QString name = Rec::text(seat_of(state, team), USERNAME);
  if (!name.isEmpty()) return name;
  if (team.isEmpty()) return team;
  return team.left(1).toUpper() + team.mid(1);
}

QString PlayerBanner::person(const QVariantMap& state, const QString& team, const QString& viewer) {
  if (team == viewer && named(state)) return QStringLiteral("You");
  return name_of(state, team);
}
