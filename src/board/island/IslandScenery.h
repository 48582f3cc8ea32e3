#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "engine/StableRandom.h"

class Control;
class TerrainGrid;
class TextureRect;
class AnimatedSprite;

// What dresses the island once the terrain is painted: foam along every shore,
// the shadow at the foot of the cliff, two fences on the river's north bank
// near the castles, and 54 fixed scenery spots (trees, bushes, rocks, ruins,
// bones, a pond, boats, crystals and ducks) whose art may follow the ground
// under them. Everything is placed once, from fixed seeds, so the island looks
// the same on every run and client; afterwards only the foam plays and three
// ducks bob, each by itself.
class IslandScenery {
public:
  IslandScenery() = delete;

  static constexpr double DUCK_BOB_PX = 2.0;
  static constexpr double DUCK_BOB_SECONDS = 1.6;
  static const QStringList& FENCES();
  static constexpr double FENCE_PITCH = 52.0;
  static constexpr double FENCE_PANEL_WIDTH = 54.0;
  static constexpr QRect FENCE_POST_REGION{0, 0, 8, 40};
  static constexpr double FENCE_POST_PITCH = 14.0;
  static constexpr double FENCE_BANK_LIFT = 16.0;
  static constexpr QRect SHADOW_REGION{64, 0, 64, 192};
  static constexpr int FOAM_FRAMES = 16;
  // Seed offset of the fence picks from the island's decor seed.
  static constexpr int FENCE_SEED_OFFSET = 3;

  struct Art {
    double scale = 1.0;
    QStringList textures;
  };
  // kind → display scale and the pictures of which one is drawn.
  static const QHash<QString, Art>& SCENERY_ART();

  // A land spot stands on an anchor row of a board tile; a river spot floats
  // in one terrain column of a board tile, `dy` px below its river foot.
  struct Spot {
    QString kind;
    bool river = false;
    int lane = 0;    // board tile
    QString row;     // land: the anchor row
    QPointF at;      // land: offset from the anchor
    int column = 0;  // river: 0 or 1 within the tile
    double dy = 0;
    bool bob = false;
  };
  static const QList<Spot>& SCENERY();

  // Where a spot's picture stands (bottom centre).
  static QPointF spot_base(const Spot& spot);
  // `plant` and `stone` by the ground of the board tile; other kinds as they are.
  static QString _scenery_kind(const QString& kind, int lane);

  // Foam under every shore square and the cliff's shadow; gives the count of
  // foam sprites.
  static int _build_terrain_effects(const TerrainGrid& grid, Control* foam, Control* shadows);
  static bool _touches_water(const TerrainGrid& grid, int tx, int ty);
  static AnimatedSprite* _add_foam(Control* foam, int tx, int ty);
  // The parts of a shore square's foam frame that the ground can leave visible.
  static QList<QRectF> foam_parts(const TerrainGrid& grid, int tx, int ty);
  static void _build_fences(Control* decor);
  static void _add_fence_run(Control* decor, StableRandom& rng, double from, double to, double base_y);
  static void _add_fence_posts(Control* decor, StableRandom& rng, double x, double top, double bottom);
  static void _scatter_decor(Control* decor);
  // A picture that ignores the pointer, `scale` times its size (rounded
  // down), its bottom centre on `base`; added last under `decor`.
  static TextureRect* _add_decor(Control* decor, const QPixmap& texture, const QPointF& base, double scale);
  // Starts the endless bob of a floating sprite after `delay` seconds.
  static void _bob(TextureRect* sprite, double delay);
  static void _bob_loop(TextureRect* sprite, const QPointF& rest);
};
