// The dressed island for the island tests: a `World` control with the board's
// named layers, terrain painted, foam, shadows, fences, scenery, village and
// structures built in the board's order, on a shown viewport with the manual
// clock. bind() gives it a state the way the board does.
#pragma once

#include <QtTest>

#include "board/IslandGeometry.h"
#include "board/IslandGround.h"
#include "board/IslandScenery.h"
#include "board/IslandStructures.h"
#include "board/IslandVillage.h"
#include "board/TerrainGrid.h"
#include "board/TerrainLayer.h"
#include "board/TerrainPainter.h"
#include "engine/Control.h"
#include "state/GameStateFixture.h"
#include "support/TestViewport.h"

class IslandStage {
public:
  static inline const QColor WATER = QColor(0x47, 0x9c, 0xb4);

  explicit IslandStage(const QSize& size = {1536, 576}) : ui(size) {
    ui->set_clear_color(WATER);
    world = layer(ui.root(), "World");
    foam = layer(world, "Foam");
    ground = new TerrainLayer(world);
    ground->setObjectName("Ground");
    shadows = layer(world, "Shadows");
    elevated = new TerrainLayer(world);
    elevated->setObjectName("Elevated");
    decor = layer(world, "Decor");
    village_layer = layer(world, "Village");
    structures_layer = layer(world, "Structures");
    layer(world, "Cells");
    layer(world, "Labels");

    const auto tiles = TerrainPainter::build_tileset();
    ground->set_tile_set(tiles);
    elevated->set_tile_set(tiles);
    painter.paint(TerrainGrid::island(), ground, elevated);
    foam_count = IslandScenery::_build_terrain_effects(TerrainGrid::island(), foam, shadows);
    IslandScenery::_build_fences(decor);
    IslandScenery::_scatter_decor(decor);
    village = new IslandVillage(village_layer, world);
    village->_build_village();
    fx = IslandStructures::_build_fx_layer(structures_layer);
    structures = new IslandStructures(structures_layer, fx, world);
    fit();
  }

  void fit() {
    const QSizeF board = ui.root()->size_value();
    const double scale = IslandGeometry::fit_scale(board);
    world->set_uniform_scale(scale);
    world->set_position(IslandGeometry::fit_position(board, scale));
  }

  // The board's bind and the backdrop's settle without animation.
  void bind(const QVariantMap& state) {
    structures->bind_state(state);
    village->_paint_village(state);
  }
  void settle_now() {
    village->settle_village(false);
    structures->settle_structures(false);
  }
  static QVariantMap fixture(const QString& name) {
    return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/%1.json").arg(name));
  }

  TestViewport ui;
  Control* world = nullptr;
  Control* foam = nullptr;
  TerrainLayer* ground = nullptr;
  Control* shadows = nullptr;
  TerrainLayer* elevated = nullptr;
  Control* decor = nullptr;
  Control* village_layer = nullptr;
  Control* structures_layer = nullptr;
  Control* fx = nullptr;
  IslandGround painter;
  IslandVillage* village = nullptr;
  IslandStructures* structures = nullptr;
  int foam_count = 0;

private:
  static Control* layer(Control* parent, const char* name) {
    auto* c = new Control(parent);
    c->setObjectName(name);
    c->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    return c;
  }
};
