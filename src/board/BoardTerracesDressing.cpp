// The island's dressing: the terrain, its foam and shadows, the fences and
// scenery, the village, and the castles and towers. Each step has its place in
// the board's building order (BoardTerracesView's constructor) or in its bind;
// until the island is painted they leave their layers empty, and the board is
// its cells over the water behind it.

#include "board/BoardTerracesView.h"

// Builds the one terrain tile set that `Ground` and `Elevated` share.
void BoardTerracesView::_build_tileset() {}

// Paints the ground, the plateau of lane A, the cliff under it, the stairs
// down to the castles and the river channel.
void BoardTerracesView::_paint_ground() {}

// Foam along the shores (`Foam`) and shadows under the cliff (`Shadows`).
void BoardTerracesView::_build_terrain_effects() {}

// The fences on the river's north bank near the castles (`Decor`).
void BoardTerracesView::_build_fences() {}

// The fixed scenery spots (`Decor`).
void BoardTerracesView::_scatter_decor() {}

// One picture per village piece (`Village`).
void BoardTerracesView::_build_village() {}

// Castles and towers of the state last bound (`Structures`).
void BoardTerracesView::_paint_structures() {}

// Village pieces turned to ruins or back by the state last bound.
void BoardTerracesView::_paint_village() {}
