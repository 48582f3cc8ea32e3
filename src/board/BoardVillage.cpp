/*
 * Keeps one fixed table of village pieces and answers questions about it without storing any match
 * state. A caller finds a piece by id or walks the table, then passes it to the placement and ruin
 * tests. The ruin test reads castle health and cell territory from the view on every call, so a
 * piece can stand again if those values change back. Ordering a collapse combines the look-up, the
 * placement and the gate position.
 */
#include "board/BoardVillage.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

#include "board/DuneholmeArt.h"
#include "board/island/IslandGeometry.h"
#include "core/Rec.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

namespace {

// Builds one table row. A null `ruin` reuses the intact picture's name, so both paths are then
// equal. `flags` is compared as a whole string, so a piece carries at most one of the three flags;
// two words joined together would match none of them.
BoardVillage::Piece make(const char* id, const QString& side, const char* intact, const char* ruin, int lane,
                         const char* row, QPointF at, int wave, const char* flags = "", const char* cell = "",
                         double scale = 1.0, double foot = 0.0) {
  BoardVillage::Piece p;
  p.id = QLatin1String(id);
  p.side = side;
  p.intact = BoardVillage::DIR + QLatin1String(intact) + QStringLiteral(".png");
  p.ruin = BoardVillage::DIR + QLatin1String(ruin ? ruin : intact) + QStringLiteral(".png");
  p.lane = lane;
  p.row = QLatin1String(row);
  p.at = at;
  p.castle_wave = wave;
  const QString f = QLatin1String(flags);
  p.starts_ruined = f == QLatin1String("starts ruined");
  p.lighthouse = f == QLatin1String("lighthouse");
  p.monastery = f == QLatin1String("monastery");
  p.cell = QLatin1String(cell);
  p.scale = scale;
  p.foot = foot;
  return p;
}

}  // namespace

// The table is built on the first call and is constant afterwards, so references and pointers into
// it stay valid between calls. A row with wave 0 is untouched by the wave thresholds and falls
// through its flag or its cell, if at all.
const QList<BoardVillage::Piece>& BoardVillage::PIECES() {
  static const QList<Piece> pieces = {
      make("blue_court_house", Team::BLUE, "house_blue_1", "house_blue_1_ruin", 0, "A", {122, 66}, 1),
      make("blue_court_monastery", Team::BLUE, "monastery_blue", nullptr, 0, "B", {60, 54}, 0, "monastery", "",
           MONASTERY_SCALE, 10),
      make("blue_court_lighthouse", Team::BLUE, "lighthouse_2", "lighthouse_2_ruin", 0, "C", {156, 36}, 0,
           "lighthouse"),
      make("blue_court_house3", Team::BLUE, "house3_blue", "house_ruin_a", 0, "C", {40, 72}, 2, "", "", HOUSE3_SCALE,
           20),
      make("blue_court_cottage", Team::BLUE, "house_brown_2", "house_brown_2_ruin", 0, "C", {120, 100}, 2,
           "starts ruined"),
      make("blue_village_1", Team::BLUE, "house_red_1", "house_red_1_ruin", 1, "B", {58, 46}, 1, "", "1_B"),
      make("blue_village_2", Team::BLUE, "forge", "forge_ruin", 1, "B", {106, 46}, 2, "", "1_B"),
      make("blue_village_3", Team::BLUE, "house_green_1", "house_green_1_ruin", 2, "B", {32, 44}, 2, "", "2_B"),
      make("blue_village_4", Team::BLUE, "market_b", "market_a_ruin", 2, "B", {84, 46}, 2, "", "2_B"),
      make("blue_ruin_1a", Team::BLUE, "house_ruin_a", nullptr, 1, "A", {44, 124}, 0, "starts ruined", "1_A"),
      make("blue_house_2a", Team::BLUE, "house_brown_1", "house_brown_1_ruin", 2, "A", {30, 124}, 2, "", "2_A"),
      make("blue_house_4a", Team::BLUE, "house_blue_2", "house_blue_2_ruin", 4, "A", {28, 124}, 0, "", "4_A"),
      make("blue_house_2c", Team::BLUE, "house_red_2", "house_red_2_ruin", 2, "C", {82, 120}, 2, "", "2_C"),
      make("blue_house_4c", Team::BLUE, "house_blue_1", "house_blue_1_ruin", 4, "C", {28, 120}, 0, "", "4_C"),
      make("red_court_monastery", Team::RED, "monastery_red", nullptr, 10, "cliff", {152, 16}, 0, "monastery", "",
           MONASTERY_SCALE, 10),
      make("red_court_house", Team::RED, "house_brown_2", "house_brown_2_ruin", 10, "B", {94, 52}, 1),
      make("red_court_house3", Team::RED, "house3_red", "house_ruin_b", 10, "C", {104, 36}, 2, "", "", HOUSE3_SCALE,
           20),
      make("red_court_cottage", Team::RED, "house_red_2", "house_red_2_ruin", 10, "C", {46, 104}, 2, "starts ruined"),
      make("red_court_lighthouse", Team::RED, "lighthouse_1", "lighthouse_1_ruin", 10, "C", {36, 36}, 0, "lighthouse"),
      make("red_village_1", Team::RED, "house_red_3", "house_red_3_ruin", 9, "B", {96, 48}, 1, "", "9_B"),
      make("red_village_2", Team::RED, "market_a", "market_a_ruin", 9, "B", {30, 44}, 2, "", "9_B"),
      make("red_village_3", Team::RED, "house_brown_1", "house_brown_1_ruin", 8, "B", {84, 48}, 2, "", "8_B"),
      make("red_village_4", Team::RED, "house_red_1", "house_red_1_ruin", 8, "B", {34, 44}, 2, "", "8_B"),
      make("red_ruin_9a", Team::RED, "house_ruin_b", nullptr, 9, "A", {40, 124}, 0, "starts ruined", "9_A"),
      make("red_house_8a", Team::RED, "house_green_1", "house_green_1_ruin", 8, "A", {34, 124}, 2, "", "8_A"),
      make("red_house_6a", Team::RED, "house_red_2", "house_red_2_ruin", 6, "A", {94, 62}, 0, "", "6_A"),
      make("red_house_8c", Team::RED, "house_blue_1", "house_blue_1_ruin", 8, "C", {36, 120}, 2, "", "8_C"),
      make("red_house_6c", Team::RED, "house_brown_2", "house_brown_2_ruin", 6, "C", {26, 120}, 0, "", "6_C"),
  };
  return pieces;
}

// Scans the table from the start, so the first match would win if an id were repeated. The pointer
// refers to the static table: callers may keep it and must not delete it.
const BoardVillage::Piece* BoardVillage::piece(const QString& id) {
  for (const Piece& p : PIECES())
    if (p.id == id) return &p;
  return nullptr;
}

QPointF BoardVillage::base(const Piece& piece) { return IslandGeometry::anchor_point(piece.lane, piece.row, piece.at); }

// The tests run from the most specific to the most general, and the first that applies decides.
// With castle health 12 a wave 1 piece is ruined and a wave 2 piece stands; at 9 both are ruined;
// at 5 the lighthouse and the monastery follow.
bool BoardVillage::is_ruined(const Piece& piece, const MatchStateView& view) {
  const int h = int(view.castle_health(piece.side));
  // A monastery is settled by health alone, so its cell and wave have no say. A negative health
  // leaves it standing.
  if (piece.monastery) return h >= 0 && h <= LIGHTHOUSE_AT;
  if (piece.starts_ruined) return true;
  // Negative health skips every threshold here; without this check it would count as below all of
  // them and ruin the waves at once.
  if (h >= 0) {
    if (piece.castle_wave == 1 && h < WAVE_ONE_BELOW) return true;
    if ((piece.castle_wave == 1 || piece.castle_wave == 2) && h < WAVE_TWO_BELOW) return true;
    if (piece.lighthouse && h <= LIGHTHOUSE_AT) return true;
  }
  if (piece.cell.isEmpty()) return false;
  bool ok = false;
  // The tile is the part of the cell key before the underscore: "2_B" gives 2, which is in
  // TOWER_LANES, so a contest there ruins the piece. "1_B" gives 1, which is not, so that piece
  // depends on castle health alone.
  const int tile = piece.cell.section(QLatin1Char('_'), 0, 0).toInt(&ok);
  if (!ok || !TOWER_LANES.contains(tile)) return false;
  return view.territory(piece.cell) == MatchStateView::CONTESTED;
}

// The gate is the middle of the castle lane: its left edge plus half its width in tiles. Any side
// other than red gets the first castle lane.
QPointF BoardVillage::gate(const QString& side) {
  const int lane = side == Team::RED ? IslandGeometry::CASTLE_LANES[1] : IslandGeometry::CASTLE_LANES[0];
  return {IslandGeometry::lane_x(lane) + IslandGeometry::lane_tiles(lane) * IslandGeometry::TILE / 2.0,
          IslandGeometry::CASTLE_GROUND_Y};
}

// Each piece is measured from its own side's gate, so a list mixing both sides is ordered by
// distance and not grouped by side.
QStringList BoardVillage::collapse_order(const QStringList& ids) {
  auto distance = [](const QString& id) {
    const Piece* p = piece(id);
    // An unknown id gets the largest distance, so it sorts to the end instead of being dropped.
    if (!p) return std::numeric_limits<double>::max();
    const QPointF d = base(*p) - gate(p->side);
    return std::hypot(d.x(), d.y());
  };
  QStringList out = ids;
  // The stable sort keeps the given order between equal distances, which makes the result
  // repeatable for the same input. Duplicates stay in the list.
  std::stable_sort(out.begin(), out.end(),
                   [&](const QString& a, const QString& b) { return distance(a) < distance(b); });
  return out;
}
