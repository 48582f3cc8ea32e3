/*
 * Dresses the island: foam along the shore, the shadow below the cliff, the fences on the north
 * bank of the river, and the scattered plants, stones, wrecks and ducks. Places come from fixed
 * tables and the island's geometry, looks from generators with fixed seeds, so the order of the
 * draws is part of the result. Fences and scenery both end in _add_decor(), which takes the point
 * where a picture's foot stands and turns it into a rectangle on whole pixels. Bobbing pieces are
 * handed on to a delayed, repeating movement.
 */
#include "board/island/IslandScenery.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>
#include <memory>

#include "board/AnimatedSprite.h"
#include "board/PartPicture.h"
#include "board/ScaledArt.h"
#include "board/TinySwordsPack.h"
#include "board/island/IslandGeometry.h"
#include "board/island/IslandTerrain.h"
#include "board/island/TerrainGrid.h"
#include "core/Timer.h"
#include "engine/ResourceCache.h"
#include "engine/TextureRect.h"
#include "engine/Tween.h"

namespace {

const QString DECOR = QStringLiteral(":/assets/duneholme/decor/");
const QString WATER = QStringLiteral(":/assets/duneholme/water/");

QStringList files(const QString& dir, std::initializer_list<const char*> names) {
  QStringList out;
  for (const char* n : names) out.append(dir + QLatin1String(n) + QStringLiteral(".png"));
  return out;
}

// The point is measured from the north-west corner of the tile's column in the anchor row and
// marks the middle of the picture's foot.
IslandScenery::Spot land(const char* kind, int lane, const char* row, QPointF at) {
  IslandScenery::Spot s;
  s.kind = QLatin1String(kind);
  s.lane = lane;
  s.row = QLatin1String(row);
  s.at = at;
  return s;
}

// The column counts terrain columns from the tile's first one, and a positive `dy` moves the foot
// further south. spot_base() does not read `row` or `at` for these spots.
IslandScenery::Spot river(const char* kind, int lane, int column, double dy = 0, bool bob = false) {
  IslandScenery::Spot s;
  s.kind = QLatin1String(kind);
  s.river = true;
  s.lane = lane;
  s.column = column;
  s.dy = dy;
  s.bob = bob;
  return s;
}

// The shore foam is cut once and shared by every foam sprite of every board.
std::shared_ptr<const SpriteFrames> foam_frames() {
  static std::shared_ptr<const SpriteFrames> frames =
      std::make_shared<const SpriteFrames>(TinySwordsPack::water_foam_frames());
  return frames;
}

}  // namespace

const QStringList& IslandScenery::FENCES() {
  // The order matters: _add_fence_posts() picks among the first two entries only, while the panels
  // use all four.
  static const QStringList fences =
      files(QStringLiteral(":/assets/duneholme/wall/"), {"fence_a", "fence_b", "fence_c", "fence_d"});
  return fences;
}

const QHash<QString, IslandScenery::Art>& IslandScenery::SCENERY_ART() {
  // Each entry holds the scale and the pictures to choose from. "plant" and "stone" from the spot
  // list have no entry here, because _scenery_kind() swaps them for a real kind first. Changing
  // the number or order of a kind's pictures changes which one its spots show.
  static const QHash<QString, Art> art = {
      {"tree", {1.0, files(DECOR, {"tree"})}},
      {"tree_pair", {0.7, files(DECOR, {"tree_pair_a", "tree_pair_b"})}},
      {"tree_tall", {0.7, files(DECOR, {"tree_tall"})}},
      {"bush", {1.0, files(DECOR, {"bush_a", "bush_b", "bush_c", "bush_round"})}},
      {"cactus", {1.0, files(DECOR, {"cactus_a", "cactus_b"})}},
      {"rock", {1.0, files(DECOR, {"rock", "rocks_small"})}},
      {"rock_pile", {0.75, files(DECOR, {"rock_pile"})}},
      {"mushrooms", {0.5, files(DECOR, {"mushrooms_a", "mushrooms_b", "mushrooms_c", "mushrooms_d"})}},
      {"column", {0.5, files(DECOR, {"column", "column_broken", "column_stump"})}},
      {"arch", {0.5, files(DECOR, {"arch_a", "arch_b"})}},
      {"bones", {0.5, files(DECOR, {"bones"})}},
      {"skull", {0.5, files(DECOR, {"skull"})}},
      {"wreck_small", {1.0, files(WATER, {"boat_wreck_a"})}},
      {"wreck_big", {1.0, files(WATER, {"boat_wreck_b"})}},
      {"rowing_boat", {1.0, files(WATER, {"rowing_boat"})}},
      {"boat_duck", {1.0, files(WATER, {"boat_duck"})}},
      {"crystals", {0.5, files(WATER, {"crystals"})}},
      {"duck", {1.0, files(WATER, {"duck_a", "duck_b"})}},
      {"duck_hat", {1.0, files(WATER, {"duck_hat_a", "duck_hat_b"})}},
      {"pond", {0.5, files(WATER, {"pond"})}},
  };
  return art;
}

const QList<IslandScenery::Spot>& IslandScenery::SCENERY() {
  // All spots share one generator when they are placed, so adding or removing one can change the
  // picture, the flip or the bob delay of those drawn after it. Spots with the same foot height
  // keep the order they have here.
  static const QList<Spot> spots = {
      land("tree", 0, "A", {40, 124}),
      land("tree_tall", 0, "A", {20, 72}),
      land("tree", 0, "A", {168, 58}),
      land("bush", 0, "A", {92, 122}),
      land("tree_pair", 0, "B", {108, 8}),
      land("mushrooms", 0, "C", {44, 4}),
      land("bones", 0, "C", {176, 72}),
      land("tree", 0, "C", {96, 22}),
      land("column", 1, "A", {16, 50}),
      land("mushrooms", 1, "A", {80, 32}),
      land("bush", 1, "B", {14, 34}),
      land("column", 1, "C", {14, 46}),
      land("tree", 1, "C", {108, 42}),
      land("tree_pair", 2, "A", {2, 58}),
      land("mushrooms", 2, "A", {78, 32}),
      land("arch", 2, "C", {104, 48}),
      land("tree", 3, "A", {0, 56}),
      land("tree", 4, "A", {4, 46}),
      land("stone", 4, "A", {74, 36}),
      land("tree_tall", 4, "A", {122, 60}),
      land("mushrooms", 4, "B", {22, 34}),
      land("tree_pair", 4, "B", {114, 48}),
      land("tree", 4, "C", {6, 42}),
      land("tree_tall", 4, "C", {114, 56}),
      land("stone", 5, "A", {24, 36}),
      land("stone", 5, "B", {112, 36}),
      land("pond", 5, "C", {96, 40}),
      land("plant", 6, "A", {14, 40}),
      land("skull", 6, "B", {20, 34}),
      land("bones", 6, "B", {112, 34}),
      land("stone", 6, "C", {18, 40}),
      land("stone", 7, "A", {4, 34}),
      land("plant", 7, "B", {114, 38}),
      land("plant", 8, "A", {4, 44}),
      land("stone", 8, "A", {118, 36}),
      land("stone", 8, "C", {12, 42}),
      land("bones", 8, "C", {62, 34}),
      land("plant", 9, "A", {16, 50}),
      land("plant", 9, "A", {114, 44}),
      land("plant", 9, "C", {0, 46}),
      land("stone", 9, "C", {110, 24}),
      land("tree", 10, "A", {36, 52}),
      land("tree_pair", 10, "A", {102, 56}),
      land("skull", 10, "cliff", {126, 52}),
      land("tree", 10, "B", {176, 20}),
      land("plant", 10, "river", {176, 120}),
      land("stone", 10, "C", {60, 4}),
      river("wreck_small", 1, 1, 26),
      river("duck_hat", 2, 1, 0, true),
      river("crystals", 4, 0),
      river("rowing_boat", 5, 1),
      river("duck", 6, 1, 0, true),
      river("boat_duck", 8, 0, 0, true),
      river("wreck_big", 9, 0, 42),
  };
  return spots;
}

QPointF IslandScenery::spot_base(const Spot& spot) {
  // For the tree at {108, 42} on tile 1 in row C this gives x 192 + 108 = 300 and y 448 + 42 =
  // 490.
  if (!spot.river) return IslandGeometry::anchor_point(spot.lane, spot.row, spot.at);
  const int tx = IslandTerrain::first_column(spot.lane) + spot.column;
  // The foot lies 12 px below the river foot of that column, plus the spot's own shift: the small
  // wreck with 26 ends up 38 px below it.
  return IslandTerrain::_river_foot(tx) + QPointF(0, 12 + spot.dy);
}

QString IslandScenery::_scenery_kind(const QString& kind, int lane) {
  // Tiles 7 and 8 mix dirt into the sand, but their plants and stones are the desert's.
  enum Ground { GRASS, COBBLE, DIRT, SAND };
  const Ground ground = lane <= 4 ? GRASS : lane == 5 ? COBBLE : lane == 6 ? DIRT : SAND;
  if (kind == QLatin1String("plant")) {
    // Indexed by Ground, so the entries must follow the enum's order: a plant becomes a rock on
    // tile 6 and a cactus on tile 8.
    static const char* plants[] = {"bush", "rock_pile", "rock", "cactus"};
    return QLatin1String(plants[ground]);
  }
  if (kind == QLatin1String("stone")) {
    static const char* stones[] = {"rock", "rock_pile", "rock_pile", "rock"};
    return QLatin1String(stones[ground]);
  }
  return kind;
}

bool IslandScenery::_touches_water(const TerrainGrid& grid, int tx, int ty) { return grid.touches_water(tx, ty); }

QList<QRectF> IslandScenery::foam_parts(const TerrainGrid& grid, int tx, int ty) {
  // The foam lies under the ground, whose land squares are opaque: only the
  // square itself (its rim may round off) and the water around it can show.
  // Runs of such squares along a row are drawn as one.
  const double t = IslandGeometry::TILE;
  // The rectangles are relative to the 3 × 3 block around the square, whose corner lies one square
  // to the north-west. With water only along the south, the result is the middle square (64, 64,
  // 64, 64) and the whole bottom row (0, 128, 192, 64).
  QList<QRectF> parts;
  for (int dy = -1; dy <= 1; ++dy) {
    QRectF run;
    for (int dx = -1; dx <= 1; ++dx) {
      const bool shows = (dx == 0 && dy == 0) || !grid.is_land(tx + dx, ty + dy);
      const QRectF square((dx + 1) * t, (dy + 1) * t, t, t);
      if (shows) {
        run = run.isNull() ? square : run.united(square);
      } else if (!run.isNull()) {
        // Land ends a run, so water at both corners of a row with land between them gives two
        // rectangles.
        parts.append(run);
        run = QRectF();
      }
    }
    // A run that reaches the east column has no land after it to close it.
    if (!run.isNull()) parts.append(run);
  }
  return parts;
}

AnimatedSprite* IslandScenery::_add_foam(Control* foam, int tx, int ty) {
  auto* sprite = new AnimatedSprite(foam);
  sprite->setObjectName(QStringLiteral("Foam"));
  sprite->set_sprite_frames(foam_frames());
  sprite->set_centered(true);
  sprite->set_nearest(true);
  const double t = IslandGeometry::TILE;
  // The sprite is centred, so its position is the middle of the square and its picture spreads
  // over the neighbours.
  sprite->set_position({(tx + 0.5) * t, (ty + 0.5) * t});
  // Neighbouring foam is out of step, so the shore ripples instead of pulsing.
  sprite->play(QStringLiteral("loop"), (3 * tx + 5 * ty) % FOAM_FRAMES);
  return sprite;
}

// Returns the number of foam sprites; the shadows are not counted.
int IslandScenery::_build_terrain_effects(const TerrainGrid& grid, Control* foam, Control* shadows) {
  int count = 0;
  for (int tx = 0; tx < grid.columns(); ++tx)
    for (int ty = 0; ty < grid.rows(); ++ty)
      if (_touches_water(grid, tx, ty)) {
        // Limits the drawing to the parts that can show, given in the same 3 × 3 coordinates that
        // foam_parts() uses.
        _add_foam(foam, tx, ty)->set_draw_parts(foam_parts(grid, tx, ty));
        ++count;
      }

  const QPixmap shadow = ResourceCache::region(TinySwordsPack::SHADOW, SHADOW_REGION);
  const auto [west, east] = IslandTerrain::_stair_columns();
  const double t = IslandGeometry::TILE;
  // Takes the columns strictly between the two stairs, leaving out the stair columns themselves.
  for (int tx = west + 1; tx < east; ++tx) {
    for (int ty : {IslandGeometry::A_ROW + 1, IslandGeometry::CLIFF_ROW}) {
      auto* dark = new PartPicture(shadow, shadows);
      dark->setObjectName(QStringLiteral("Shadow"));
      dark->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
      dark->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
      dark->set_stretch_mode(TextureRect::STRETCH_SCALE);
      dark->set_nearest(true);
      const QSizeF s = SHADOW_REGION.size();
      // Centres the shadow on its square, so a picture larger than a square reaches over the
      // squares around it.
      const QRectF at(QPointF((tx + 0.5) * t - s.width() / 2, (ty + 0.5) * t - s.height() / 2), s);
      dark->set_rect(at);
      // The plateau and the cliff are opaque over these columns: only what
      // reaches below the cliff row darkens anything.
      const double foot = (IslandGeometry::CLIFF_ROW + 1) * t;
      // The part is relative to the shadow's own corner, and the world line at 3 * 64 = 192 is
      // where it begins. A region 192 px high, for example, would span 64 to 256 on the cliff row
      // and show its lowest 64 px from y 128; on the row above it would end at 192 and show
      // nothing. The max() calls keep the offset and height from going negative.
      dark->set_shown_part(QRectF(0, std::max(0.0, foot - at.top()), s.width(), std::max(0.0, at.bottom() - foot)));
    }
  }
  return count;
}

TextureRect* IslandScenery::_add_decor(Control* decor, const QPixmap& texture, const QPointF& base, double scale) {
  // The picture is scaled to its final size here and then drawn at that size, so the nearest-pixel
  // setting has nothing left to stretch.
  const QSize size(int(std::floor(texture.width() * scale)), int(std::floor(texture.height() * scale)));
  auto* sprite = new TextureRect(ScaledArt::smooth(texture, size), decor);
  sprite->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  sprite->set_stretch_mode(TextureRect::STRETCH_SCALE);
  sprite->set_nearest(true);
  // The base is the middle of the bottom edge: a 100 × 80 picture at scale 0.5 becomes 50 × 40,
  // and a base of (300, 490) puts its corner at (275, 450). Rounding down keeps odd widths on
  // whole pixels.
  sprite->set_rect(
      QRectF(QPointF(std::floor(base.x() - size.width() / 2.0), std::floor(base.y() - size.height())), QSizeF(size)));
  return sprite;
}

void IslandScenery::_add_fence_run(Control* decor, StableRandom& rng, double from, double to, double base_y) {
  // The span is the distance between the left edges of the first and last panel, so the first
  // starts at `from` and the last ends at `to`.
  const double span = to - from - FENCE_PANEL_WIDTH;
  // Rounding up means the panels stand at most FENCE_PITCH apart and leave no wider gap. With 64
  // px panels and a pitch of 50, a 256 px run would have a span of 192, ceil(3.84) + 1 = 5 panels
  // and a spacing of 48.
  const int count = int(std::ceil(span / FENCE_PITCH)) + 1;
  // A run exactly one panel wide has a span of 0 and a count of 1; max() keeps that from dividing
  // by zero.
  const double spacing = span / std::max(count - 1, 1);
  for (int i = 0; i < count; ++i) {
    const QString path = FENCES()[int(rng.range(0, FENCES().size() - 1))];
    TextureRect* panel =
        _add_decor(decor, ResourceCache::texture(path), {from + spacing * i + FENCE_PANEL_WIDTH / 2.0, base_y}, 1.0);
    panel->setObjectName(QStringLiteral("Fence"));
  }
}

void IslandScenery::_add_fence_posts(Control* decor, StableRandom& rng, double x, double top, double bottom) {
  // `y` is the foot of a post, so starting one post height down puts the first post's top at
  // `top`. No foot goes past `bottom`, and the last may stop short of it because the pitch is not
  // adjusted.
  for (double y = top + FENCE_POST_REGION.height(); y <= bottom; y += FENCE_POST_PITCH) {
    const QString path = FENCES()[int(rng.range(0, 1))];
    TextureRect* post = _add_decor(decor, ResourceCache::region(path, FENCE_POST_REGION), {x, y}, 1.0);
    post->setObjectName(QStringLiteral("FencePost"));
  }
}

void IslandScenery::_build_fences(Control* decor) {
  // One generator serves all four calls below, so their order decides which pictures each fence
  // gets.
  StableRandom rng(IslandGeometry::DECOR_SEED + FENCE_SEED_OFFSET);
  const double t = IslandGeometry::TILE;
  const double bank = IslandGeometry::CHANNEL_ROW * t - FENCE_BANK_LIFT;
  const double top = IslandGeometry::B_ROW * t + 10;
  // The two runs reach from 192 to 448 and from 1088 to 1344. Both are 256 px wide and so get the
  // same number of panels; the posts stand at their inner ends, 4 px inside.
  _add_fence_run(decor, rng, IslandGeometry::lane_x(1), IslandGeometry::lane_x(3), bank);
  _add_fence_posts(decor, rng, IslandGeometry::lane_x(3) - 4, top, bank);
  _add_fence_run(decor, rng, IslandGeometry::lane_x(8), IslandGeometry::lane_x(10), bank);
  _add_fence_posts(decor, rng, IslandGeometry::lane_x(8) + 4, top, bank);
}

void IslandScenery::_scatter_decor(Control* decor) {
  StableRandom rng(IslandGeometry::DECOR_SEED);
  // Points into the static list returned by SCENERY(), which outlives this call.
  struct Placed {
    const Spot* spot;
    QPointF base;
  };
  QList<Placed> placed;
  for (const Spot& s : SCENERY()) placed.append({&s, spot_base(s)});
  // Spots further south are drawn over those behind them.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.base.y() < b.base.y(); });
  for (const Placed& p : placed) {
    // The ground is looked up from where the foot really stands, not from the spot's own tile
    // number, since an offset may carry it into another tile.
    const int lane = IslandTerrain::_lane_at_tile(int(std::floor(p.base.x() / IslandGeometry::TILE)));
    const QString kind = _scenery_kind(p.spot->kind, lane);
    const Art art = SCENERY_ART().value(kind);
    // A kind without pictures is skipped before anything is drawn, so it leaves the other spots'
    // picks as they are.
    if (art.textures.isEmpty()) continue;
    const QString path = art.textures[int(rng.range(0, art.textures.size() - 1))];
    TextureRect* sprite = _add_decor(decor, ResourceCache::texture(path), p.base, art.scale);
    sprite->setObjectName(QStringLiteral("Scenery_") + kind);
    // The picture is drawn first, then the flip, then the delay for bobbing spots; another order
    // would change the whole scene.
    sprite->set_flip_h(rng.range(0, 1) == 1);
    if (p.spot->bob) _bob(sprite, rng.real(0.0, DUCK_BOB_SECONDS));
  }
}

// The sprite must already be in its place, since its present position becomes the rest point of
// the movement. The random delay of up to one full bob puts the ducks out of step with each other.
void IslandScenery::_bob(TextureRect* sprite, double delay) {
  const QPointF rest = sprite->position();
  sprite->setProperty("bob_rest", rest);
  Timer::after(sprite, delay, [sprite, rest] { _bob_loop(sprite, rest); });
}

void IslandScenery::_bob_loop(TextureRect* sprite, const QPointF& rest) {
  // Ducks keep their own time: the animation-speed setting does not reach them.
  Tween* bob = Tween::create(sprite);
  bob->set_loops(0);
  const double half = DUCK_BOB_SECONDS / 2;
  // Half the time goes up and half back down. Each round starts and ends at the rest point, so
  // repeats join without a jump and the duck does not drift.
  bob->tween_property(sprite, "position", rest - QPointF(0, DUCK_BOB_PX), half)
      .from(rest)
      .ease(QEasingCurve::InOutSine);
  bob->tween_property(sprite, "position", rest, half).ease(QEasingCurve::InOutSine);
}
