#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QVariantMap>

#include "board/BoardView.h"
#include "board/fx/DustFx.h"
#include "board/fx/FireFx.h"
#include "board/island/IslandGeometry.h"
#include "board/island/IslandGround.h"

class IslandStructures;
class IslandVillage;
class Label;
class LifeDial;
class TerrainLayer;
class MapCell;
class Viewport;

// The board the match screen shows and the title, games and lobby screens put
// behind their content: the 29 cells laid over a terraced island of 64-px
// terrain squares, scaled as a whole into the control.
//
// Its one child `World` is scaled (0.25 to 1.0 in steps of 0.05) and centred
// by the fit; it holds the layers, bottom to top: `Foam`, `Ground`,
// `Shadows`, `Elevated`, `Decor`, `Village`, `Structures`, `StructureFx`,
// `Cells` (the cells `Cell_0`, `Cell_1A` … `Cell_9C`, `Cell_10`) and
// `Labels` (the tile numbers `Tile_0` … `Tile_10`). The coach and the tests
// find cells and labels by these names. `World` and its layers let the
// pointer through; only the cells and the tokens on them take it. `Foam`,
// `Structures` and `Cells` keep a picture of themselves (LayerPicture).
//
// The board builds itself when it is made and fills its parent:
//
//   auto* board = new BoardTerracesView(slot);
//   board->bind_state(state);
//
// The island's geometry (constants, cell rectangles, anchors, the fit) is
// IslandGeometry's, reachable through this class as well.
class BoardTerracesView : public BoardView, public IslandGeometry {
  Q_OBJECT
public:
  static inline const QString NODE_NAME = QStringLiteral("BoardTerraces");
  // Pale blue-white at 85 % for the tile numbers, with a dark shadow below.
  static inline const QColor LABEL_COLOR = QColor::fromRgbF(0.9f, 0.95f, 1.0f, 0.85f);
  static inline const QColor LABEL_SHADOW = QColor::fromRgbF(0.04f, 0.06f, 0.12f, 0.85f);

  explicit BoardTerracesView(QGraphicsItem* parent = nullptr);

  // Keeps the state, binds the cells and highlights, then repaints the
  // structures and the village.
  void bind_state(const MatchStateView& state) override;
  // Re-sizes the tile numbers for the new text size.
  void _on_text_size_changed() override;

  // The scaled root of every layer.
  Control* world() const { return _world; }
  double world_scale() const;
  // The state last bound (empty before the first).
  const MatchStateView& state() const { return _state; }

  // The layers of `World`.
  Control* foam_layer() const { return _foam; }
  Control* shadows_layer() const { return _shadows; }
  Control* decor_layer() const { return _decor; }
  Control* village_layer() const { return _village; }
  Control* structures_layer() const { return _structures; }
  Control* structure_fx_layer() const { return _structure_fx; }
  Control* cell_layer() const { return _cell_layer; }

  // --- The dressed island (BoardTerracesDressing.cpp) ---------------------------
  // The flame, explosion and dust sheets of the island's effects.
  using FireScript = FireFx;
  using DustScript = DustFx;

  // Shows the ruins of the structures that fell since the last settle, as
  // chains of blasts or at once; gives how long the match screen should wait.
  double settle_structures(bool animate, double after = -1.0);
  // Forgets the rounds in which ruins fell, so none smoulders any more.
  void forget_falls();
  QString structure_key_at_point(const QPointF& screen_point, int lane = -1,
                                 const QString& column = QString()) const override;
  bool structure_shielded(const QString& key) const;
  QRectF structure_global_rect(const QString& key) const;
  // {texture, flip_h, rect} of a structure's picture, for a hit's flash.
  std::optional<FlashSource> structure_flash_source(const QString& key) const override;
  LifeDial* structure_dial(const QString& key) const override;
  QVariantMap structure_life_dial(const QString& key) const;
  QVariantMap structure_shown() const;
  QStringList structure_falling_ids() const;
  int blasts_playing() const;
  QVariantList structure_draw_rects() const;
  QVariantMap structure_fx_states() const;
  QVariantList structure_fires() const;
  // Lets the newly ruined village pieces collapse, nearest their castle first,
  // or shows every ruin at once.
  void settle_village(bool animate, double after = -1.0);
  QVariantMap village_states() const;
  QVariantMap village_shown() const;
  double village_fall_start() const;
  QStringList village_puffed_ids() const;

  IslandStructures* island_structures() const;
  IslandVillage* island_village() const { return _village_painter; }
  // The painted squares of `Ground` and `Elevated`.
  TerrainLayer* ground_tiles() const { return _ground_tiles; }
  TerrainLayer* elevated_tiles() const { return _elevated_tiles; }

protected:
  void resized_event() override;
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
  // Building, in this order.
  void _build_layers();
  void _build_tileset();
  void _paint_ground();
  void _build_terrain_effects();
  void _build_cells();
  MapCell* _add_cell(int lane, const QString& column);
  void _build_lane_labels();
  void _build_fences();
  void _scatter_decor();
  void _build_village();
  void _build_fx_layer();
  void _keep_still_pictures();

  // Repainted on every bind, after the cells.
  void _paint_structures();
  void _paint_village();

  void _fit();
  void _size_lane_labels(double world_scale);
  void _follow_viewport();

  Control* _world = nullptr;
  Control* _foam = nullptr;
  Control* _ground = nullptr;
  Control* _shadows = nullptr;
  Control* _elevated = nullptr;
  Control* _decor = nullptr;
  Control* _village = nullptr;
  Control* _structures = nullptr;
  Control* _structure_fx = nullptr;
  Control* _cell_layer = nullptr;
  Control* _labels = nullptr;

  MatchStateView _state;
  double _lane_world_scale = 1.0;
  bool _built = false;
  QPointer<Viewport> _viewport;
  QMetaObject::Connection _viewport_link;

  // The dressing's painters and what they keep.
  IslandGround _terrain_painter;
  TerrainLayer* _ground_tiles = nullptr;
  TerrainLayer* _elevated_tiles = nullptr;
  IslandVillage* _village_painter = nullptr;
  mutable IslandStructures* _structure_painter = nullptr;
};
