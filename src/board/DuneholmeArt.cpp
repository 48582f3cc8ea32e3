/*
 * Answers where and how a castle or tower is drawn, from constant tables keyed by team, type and
 * stage. Type and stage are first joined into one art key, which selects the picture and its foot
 * point; missing entries fall back to a plainer value instead of failing. Fire and blast points
 * pass through one mirroring step for red, which needs the width of red's standing picture. The
 * tables are built on first use and not changed afterwards, so the order of calls does not matter.
 */
#include "board/DuneholmeArt.h"

#include <cmath>

#include "core/Rec.h"
#include "state/CardCatalog.h"
#include "state/StructureView.h"
#include "state/Team.h"

namespace {

// These two names serve both as structure types and as the art keys of the standing stage, because
// art_key adds no suffix for it.
const QString CASTLE = QStringLiteral("castle");
const QString TOWER = QStringLiteral("tower");

}  // namespace

// The team name sits between type and suffix in each file name, as in "castle_", team,
// "_ruin.png". A castle has no broken picture here, so looking one up gives an empty path.
const QHash<QString, QHash<QString, QString>>& DuneholmeArt::STRUCTURES() {
  static const QHash<QString, QHash<QString, QString>> table = [] {
    QHash<QString, QHash<QString, QString>> t;
    for (const QString& tm : {Team::BLUE, Team::RED}) {
      auto path = [&](const char* type, const char* suffix) {
        return QStringLiteral(":/assets/duneholme/structures/%1_%2%3.png")
            .arg(QLatin1String(type), tm, QLatin1String(suffix));
      };
      t.insert(tm, {{CASTLE, path("castle", "")},
                    {QStringLiteral("castle_ruin"), path("castle", "_ruin")},
                    {TOWER, path("tower", "")},
                    {QStringLiteral("tower_ruin"), path("tower", "_ruin")},
                    {QStringLiteral("tower_broken"), path("tower", "_broken")}});
    }
    return t;
  }();
  return table;
}

// Feet differ by stage because the pictures do, and by team where the ruins differ: the castle
// ruin stands at y 117 for blue and 105 for red. A new picture for a stage needs its foot point
// measured again here.
const QHash<QString, QHash<QString, QPointF>>& DuneholmeArt::STRUCTURE_FOOT() {
  static const QHash<QString, QHash<QString, QPointF>> table = {
      {Team::BLUE,
       {{CASTLE, {112.5, 138.5}},
        {QStringLiteral("castle_ruin"), {90.0, 117.0}},
        {TOWER, {44.0, 129.0}},
        {QStringLiteral("tower_ruin"), {56.0, 136.0}},
        {QStringLiteral("tower_broken"), {56.0, 136.0}}}},
      {Team::RED,
       {{CASTLE, {112.5, 138.5}},
        {QStringLiteral("castle_ruin"), {90.0, 105.0}},
        {TOWER, {44.0, 129.0}},
        {QStringLiteral("tower_ruin"), {56.0, 136.0}},
        {QStringLiteral("tower_broken"), {56.0, 136.0}}}},
  };
  return table;
}

// A stage without its own entry takes the scale of its type, so just the castle's ruin needs a
// line of its own.
const QHash<QString, double>& DuneholmeArt::STRUCTURE_SCALE() {
  static const QHash<QString, double> table = {{CASTLE, 1.0}, {TOWER, 1.0}, {QStringLiteral("castle_ruin"), 1.25}};
  return table;
}

const QHash<QString, double>& DuneholmeArt::FIRE_SCALE() {
  static const QHash<QString, double> table = {{CASTLE, 1.25}, {TOWER, 1.0}};
  return table;
}

const QHash<QString, QHash<QString, QPointF>>& DuneholmeArt::FIRE_POINTS() {
  static const QHash<QString, QHash<QString, QPointF>> table = {
      {TOWER, {{TOP, {40.0, 48.0}}, {LOW, {20.0, 110.0}}}},
      {CASTLE, {{TOP, {78.0, 62.0}}, {LOW, {160.0, 128.0}}}},
  };
  return table;
}

const QHash<QString, QHash<QString, int>>& DuneholmeArt::FIRE_SIZES() {
  static const QHash<QString, QHash<QString, int>> table = {
      {TOWER, {{TOP, FIRE_MEDIUM}, {LOW, FIRE_MEDIUM}}},
      {CASTLE, {{TOP, FIRE_BIG}, {LOW, FIRE_MEDIUM}}},
  };
  return table;
}

// The order of the points is kept by chain_points, so rearranging a list changes the sequence
// callers receive.
const QHash<QString, QList<QPointF>>& DuneholmeArt::CHAIN_POINTS() {
  static const QHash<QString, QList<QPointF>> table = {
      {TOWER, {{40.0, 48.0}, {64.0, 22.0}, {20.0, 110.0}, {44.0, 67.5}}},
      {CASTLE, {{112.0, 44.0}, {38.0, 115.0}, {187.0, 78.0}, {112.5, 75.0}}},
  };
  return table;
}

// Points for the ruin pictures. They are listed per team and returned as they stand, so red's
// values must already fit red's own picture.
const QHash<QString, QHash<QString, QPointF>>& DuneholmeArt::RUIN_FIRE_POINTS() {
  static const QHash<QString, QHash<QString, QPointF>> table = {
      {Team::BLUE, {{TOWER, {74.0, 76.0}}, {CASTLE, {66.0, 52.0}}}},
      {Team::RED, {{TOWER, {74.0, 76.0}}, {CASTLE, {70.0, 48.0}}}},
  };
  return table;
}

// Joins "castle" and "ruin" into "castle_ruin", the form of key the tables use. The standing stage
// keeps the bare type.
QString DuneholmeArt::art_key(const QString& type, const QString& stage) {
  return stage == STANDING ? type : type + '_' + stage;
}

// An unknown team or type yields an empty path through the default values of the hash look-ups,
// and so a null texture instead of an attempt to load nothing.
AtlasTexture DuneholmeArt::structure_texture(const QString& team, const QString& type, bool ruined) {
  const QString path = STRUCTURES().value(team).value(art_key(type, ruined ? RUIN : STANDING));
  return path.isEmpty() ? AtlasTexture() : AtlasTexture::whole(path);
}

// Without a table entry the foot is the middle of the picture's bottom edge: a picture 100 wide
// and 80 high would give (50, 80). With no picture either, it is the origin.
QPointF DuneholmeArt::structure_foot(const QString& team, const QString& type, bool ruined) {
  const QString key = art_key(type, ruined ? RUIN : STANDING);
  const auto by_team = STRUCTURE_FOOT().constFind(team);
  if (by_team != STRUCTURE_FOOT().constEnd() && by_team->contains(key)) return by_team->value(key);
  const AtlasTexture art = structure_texture(team, type, ruined);
  if (art.is_null()) return {0, 0};
  return {art.width() / 2.0, double(art.height())};
}

// Tries the stage's own scale, then the type's, then 1.0. A ruined castle gets 1.25, while a
// ruined tower has no entry and gets the tower's 1.0.
double DuneholmeArt::structure_scale(const QString& type, const QString& stage) {
  if (stage != STANDING) {
    const auto it = STRUCTURE_SCALE().constFind(art_key(type, stage));
    if (it != STRUCTURE_SCALE().constEnd()) return *it;
  }
  return STRUCTURE_SCALE().value(type, 1.0);
}

AtlasTexture DuneholmeArt::stage_texture(const QString& team, const QString& type, const QString& stage) {
  if (stage == STANDING || stage == RUIN) return structure_texture(team, type, stage == RUIN);
  const QString path = STRUCTURES().value(team).value(art_key(type, stage));
  return path.isEmpty() ? AtlasTexture() : AtlasTexture::whole(path);
}

// A stage with no foot of its own borrows the standing one, so a broken castle would be placed at
// (112.5, 138.5).
QPointF DuneholmeArt::stage_foot(const QString& team, const QString& type, const QString& stage) {
  if (stage == STANDING || stage == RUIN) return structure_foot(team, type, stage == RUIN);
  const auto by_team = STRUCTURE_FOOT().constFind(team);
  const QString key = art_key(type, stage);
  if (by_team != STRUCTURE_FOOT().constEnd() && by_team->contains(key)) return by_team->value(key);
  return structure_foot(team, type, false);
}

AtlasTexture DuneholmeArt::structure_art(const StructureView& view) {
  const QString type = view.structure_type();
  const AtlasTexture drawn = structure_texture(view.team(), type, view.is_ruined());
  if (!drawn.is_null()) return drawn;
  const QString fallback = CardCatalog::STRUCTURE_ART().value(type);
  return fallback.isEmpty() ? AtlasTexture() : AtlasTexture::whole(fallback);
}

double DuneholmeArt::fire_scale(const QString& type) { return FIRE_SCALE().value(type, 1.0); }

// Fires appear as health drops strictly below two thirds, then one third. Multiplying instead of
// dividing keeps the limits exact: of 30 health, 20 shows none, 19 lights the top, 10 is still top
// alone, and 9 lights both.
QStringList DuneholmeArt::fire_slots(const StructureView& view) {
  const std::optional<qint64> health = view.current_health(), full = view.max_health();
  // Both health values must be known before they are read below. Ruins, types without fire points
  // and a maximum of zero or less have no slots.
  if (view.is_ruined() || !FIRE_POINTS().contains(view.structure_type()) || !health || !full || *full <= 0) return {};
  const qint64 current = *health, maximum = *full;
  QStringList wanted;
  if (3 * current < 2 * maximum) wanted << TOP;
  if (3 * current < maximum) wanted << LOW;
  return wanted;
}

int DuneholmeArt::fire_size(const QString& type, const QString& slot) {
  return FIRE_SIZES().value(type).value(slot, FIRE_MEDIUM);
}

// Flips a point across the standing picture: with a width of 200, x 78 becomes 122 and y stays. If
// red's picture is missing there is no width to flip across, so the point is returned unchanged.
QPointF DuneholmeArt::mirrored(const QString& team, const QString& type, const QPointF& point) {
  if (team != Team::RED) return point;
  const AtlasTexture standing = structure_texture(team, type, false);
  if (standing.is_null()) return point;
  return {standing.width() - point.x(), point.y()};
}

// The origin stands for an unknown type or slot. It is returned before mirroring, which would
// otherwise move it to the right edge for red.
QPointF DuneholmeArt::fire_point(const QString& team, const QString& type, const QString& slot) {
  const auto by_type = FIRE_POINTS().constFind(type);
  if (by_type == FIRE_POINTS().constEnd() || !by_type->contains(slot)) return {0, 0};
  return mirrored(team, type, by_type->value(slot));
}

QList<QPointF> DuneholmeArt::chain_points(const QString& team, const QString& type) {
  QList<QPointF> out;
  for (const QPointF& p : CHAIN_POINTS().value(type)) out << mirrored(team, type, p);
  return out;
}

QPointF DuneholmeArt::ruin_fire_point(const QString& team, const QString& type) {
  return RUIN_FIRE_POINTS().value(team).value(type, QPointF(0, 0));
}

// With SMOULDER_ROUNDS at 2, a structure that fell in round 5 smoulders in rounds 5, 6 and 7 and
// has stopped by 8. A negative fell_round gives false.
bool DuneholmeArt::smoulders(int fell_round, int round_number) {
  return fell_round >= 0 && round_number - fell_round <= SMOULDER_ROUNDS;
}
