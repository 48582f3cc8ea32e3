#include "board/BoardTerracesView.h"

#include "board/MapCell.h"
#include "engine/Label.h"
#include "engine/LayerPicture.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// The board tile a tile number's label stands over.
const char* const LANE_META = "lane";

Control* layer(const QString& name, Control* world) {
  auto* c = new Control(world);
  c->setObjectName(name);
  c->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  const QPointF size = IslandGeometry::world_size();
  c->set_size({size.x(), size.y()});
  return c;
}

}  // namespace

BoardTerracesView::BoardTerracesView(QGraphicsItem* parent) : BoardView(parent) {
  setObjectName(NODE_NAME);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _build_layers();
  _build_tileset();
  _paint_ground();
  _build_terrain_effects();
  _build_cells();
  _build_lane_labels();
  _build_fences();
  _scatter_decor();
  _build_village();
  _build_fx_layer();
  _keep_still_pictures();
  _built = true;
  _follow_viewport();
  _fit();
}

// The fixed children: `World` and its layers in drawing order. `StructureFx`
// joins them later, right above `Structures`.
void BoardTerracesView::_build_layers() {
  _world = new Control(this);
  _world->setObjectName(QStringLiteral("World"));
  _world->set_mouse_filter(MOUSE_FILTER_IGNORE);
  const QPointF size = world_size();
  _world->set_size({size.x(), size.y()});
  _foam = layer(QStringLiteral("Foam"), _world);
  _ground = layer(QStringLiteral("Ground"), _world);
  _shadows = layer(QStringLiteral("Shadows"), _world);
  _elevated = layer(QStringLiteral("Elevated"), _world);
  _decor = layer(QStringLiteral("Decor"), _world);
  _village = layer(QStringLiteral("Village"), _world);
  _structures = layer(QStringLiteral("Structures"), _world);
  _cell_layer = layer(QStringLiteral("Cells"), _world);
  _labels = layer(QStringLiteral("Labels"), _world);
}

// The layers that look the same from one frame to the next keep a picture:
// the cells with their tokens, dials and washes and the structures change only
// on a bind, a highlight, a hover or a hit, and the shore foam steps 8 times a
// second. The others move on every frame (the ducks bob in `Decor`, the fires
// burn in `StructureFx`) or are one picture already (`Ground`, `Elevated`).
void BoardTerracesView::_keep_still_pictures() {
  for (Control* layer : {_foam, _structures, _cell_layer}) LayerPicture::keep(layer);
}

void BoardTerracesView::_build_fx_layer() {
  _structure_fx = layer(QStringLiteral("StructureFx"), _world);
  _world->move_child(_structure_fx, _structures->index_in_parent() + 1);
}

// --- Cells and tile numbers ----------------------------------------------------------

void BoardTerracesView::_build_cells() {
  for (int lane = 0; lane < LANES; ++lane) {
    if (lane_tiles(lane) == CASTLE_LANE_TILES) {
      _add_cell(lane, QString());
      continue;
    }
    for (const QString& column : ROWS) _add_cell(lane, column);
  }
}

MapCell* BoardTerracesView::_add_cell(int lane, const QString& column) {
  auto* cell = new MapCell(_cell_layer);
  cell->setObjectName(QStringLiteral("Cell_%1%2").arg(lane).arg(column));
  cell->set_cell(lane, column);
  cell->set_rect(_cell_rect(lane, column));
  return cell;
}

void BoardTerracesView::_build_lane_labels() {
  for (int lane = 0; lane < LANES; ++lane) {
    auto* label = new Label(QString::number(lane), _labels);
    label->setObjectName(QStringLiteral("Tile_%1").arg(lane));
    label->set_horizontal_alignment(Label::ALIGN_CENTER);
    label->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
    label->set_font_color(LABEL_COLOR);
    label->set_shadow(LABEL_SHADOW, {0, 1});
    label->setProperty(LANE_META, lane);
  }
  _size_lane_labels(1.0);
}

void BoardTerracesView::_size_lane_labels(double world_scale) {
  _lane_world_scale = world_scale;
  double screen_scale = world_scale;
  // The window may stretch the whole scene; the numbers follow that too.
  if (Viewport* view = Viewport::of(this)) screen_scale *= view->transform().m11();
  const int font = lane_label_font_size(screen_scale);
  for (Control* child : _labels->child_controls()) {
    auto* label = qobject_cast<Label*>(child);
    const QVariant lane = child->property(LANE_META);
    if (!label || !lane.isValid()) continue;
    label->set_font_size(font);
    label->set_rect(lane_label_rect(lane.toInt(), font));
  }
}

void BoardTerracesView::_on_text_size_changed() { _size_lane_labels(_lane_world_scale); }

// --- Fit ---------------------------------------------------------------------

void BoardTerracesView::_fit() {
  if (!_built) return;
  const QSizeF board = size();
  const double scale = fit_scale(board);
  _world->set_uniform_scale(scale);
  _world->set_position(fit_position(board, scale));
  _size_lane_labels(scale);
}

double BoardTerracesView::world_scale() const { return _world->scale_xy().x(); }

void BoardTerracesView::resized_event() {
  BoardView::resized_event();
  _fit();
}

QVariant BoardTerracesView::itemChange(GraphicsItemChange change, const QVariant& value) {
  const QVariant result = BoardView::itemChange(change, value);
  if (change == ItemSceneHasChanged && _built) {
    _follow_viewport();
    _fit();
  }
  return result;
}

void BoardTerracesView::_follow_viewport() {
  Viewport* view = Viewport::of(this);
  if (view == _viewport) return;
  disconnect(_viewport_link);
  _viewport = view;
  if (view) _viewport_link = connect(view, &Viewport::canvas_resized, this, [this] { _fit(); });
}

// --- Binding -------------------------------------------------------------------

void BoardTerracesView::bind_state(const MatchStateView& state) {
  _state = state;
  BoardView::bind_state(state);
  _paint_structures();
  _paint_village();
}
