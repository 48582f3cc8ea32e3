// The dressed island for the island tests: the board view itself on a shown
// viewport with the manual clock, over water, with its layers and painters at
// hand. bind() gives it a state the way the match screen does.
#pragma once

#include <QtTest>

#include "board/BoardTerracesView.h"
#include "board/island/IslandStructures.h"
#include "board/island/IslandVillage.h"
#include "board/island/TerrainLayer.h"
#include "engine/Control.h"
#include "foundation/uikit/UiTokens.h"
#include "state/GameStateFixture.h"
#include "support/TestViewport.h"

class IslandStage {
public:
  explicit IslandStage(const QSize& size = {1536, 576}) : ui(size) {
    ui->set_clear_color(UiTokens::WATER);
    board = new BoardTerracesView(ui.root());
    world = board->world();
    foam = board->foam_layer();
    ground = board->ground_tiles();
    shadows = board->shadows_layer();
    elevated = board->elevated_tiles();
    decor = board->decor_layer();
    village_layer = board->village_layer();
    structures_layer = board->structures_layer();
    fx = board->structure_fx_layer();
    village = board->island_village();
    structures = board->island_structures();
  }

  // The board's bind (cells, structures, village) and the backdrop's settle.
  void bind(const QVariantMap& state) { board->bind_state(MatchStateView(state)); }
  void settle_now() {
    board->settle_village(false);
    board->settle_structures(false);
  }
  static QVariantMap fixture(const QString& name) {
    return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/%1.json").arg(name));
  }

  TestViewport ui;
  BoardTerracesView* board = nullptr;
  Control* world = nullptr;
  Control* foam = nullptr;
  TerrainLayer* ground = nullptr;
  Control* shadows = nullptr;
  TerrainLayer* elevated = nullptr;
  Control* decor = nullptr;
  Control* village_layer = nullptr;
  Control* structures_layer = nullptr;
  Control* fx = nullptr;
  IslandVillage* village = nullptr;
  IslandStructures* structures = nullptr;
};
