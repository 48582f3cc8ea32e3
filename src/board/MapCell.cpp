/*
 * Turns a cell's card entries into unit tokens and stands each on a spot given as shares of the
 * stack area. stand_spots feeds both the layout of the real views and the reveal's screen anchors,
 * so the two agree on where the index-th of count occupants stands.
 */
#include "board/MapCell.h"

#include <algorithm>
#include <cmath>

#include "board/UnitToken.h"
#include "core/Rec.h"

MapCell::MapCell(QGraphicsItem* parent) : BoardCell(parent) {}

QList<QPointF> MapCell::stand_spots(int count) {
  switch (count) {
    case 0: return {};
    case 1: return SPOTS_ONE;
    case 2: return SPOTS_TWO;
    case 3: return SPOTS_THREE;
    default: break;
  }
  if (count < 0) return {};
  const int rows = (count + CROWD_COLUMNS - 1) / CROWD_COLUMNS;
  QList<QPointF> spots;
  spots.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int row = i / CROWD_COLUMNS, col = i % CROWD_COLUMNS;
    // Columns centre on the middle and rows step down from 0.4. With count 5 there are 2 rows:
    // index 0 gets (-0.3375, 0.4), index 4 gets (-0.3375, 0.2).
    spots.append({(col - 1.5) / CROWD_COLUMNS * 0.9, 0.4 - double(row) / rows * 0.4});
  }
  return spots;
}

Control* MapCell::_make_view(const Entry& entry) {
  if (entry.kind != KIND_CARD) return nullptr;
  auto* token = new UnitToken();
  token->bind_card(entry.card);
  return token;
}

bool MapCell::_rebind_view(Control* view, const Entry& before, const Entry& after) {
  auto* token = qobject_cast<UnitToken*>(view);
  if (!token || after.kind != KIND_CARD || before.kind != KIND_CARD) return false;
  // The same record draws the same token; a changed one is bound anew.
  if (before.card.record() != after.card.record()) token->bind_card(after.card);
  return true;
}

void MapCell::_layout_stack() {
  const QList<Control*> views = occupant_views();
  const QSizeF area = stack_root()->size_value();
  if (views.isEmpty() || area.width() <= 0) return;
  const QList<QPointF> spots = stand_spots(int(views.size()));
  for (int i = 0; i < views.size(); ++i) {
    Control* view = views[i];
    QSizeF size = view->size_value();
    if (auto* token = qobject_cast<UnitToken*>(view)) {
      size = token->token_size();
      token->set_size(size);
    }
    const QPointF spot = spots[i];
    const QPointF foot(area.width() * (0.5 + spot.x()), area.height() - area.height() * spot.y());
    // A spot marks the foot, the view's bottom middle, so the token is sized first. In a 100 × 80
    // area, spot (-0.25, 0.2) puts the foot at (25, 64).
    view->set_position({foot.x() - size.width() / 2, foot.y() - size.height()});
  }
}

QPointF MapCell::reveal_anchor_global(int index, int count) const {
  const Control* area = stack_root();
  const QPointF centre = global_rect().center();
  if (!area || count < 1) return centre;
  const QSizeF own = area->size_value();
  const QRectF screen = area->global_rect();
  if (own.width() <= 1 || own.height() <= 1 || screen.width() <= 1) return centre;
  const QList<QPointF> spots = stand_spots(count);
  // The count check above keeps this list filled, so the clamp has a valid range and an index
  // outside it takes the nearest end.
  const QPointF spot = spots[std::clamp(index, 0, int(spots.size()) - 1)];
  const double k = screen.height() / own.height();
  const QPointF foot = screen.topLeft() + QPointF(screen.width() * (0.5 + spot.x()), screen.height() * (1 - spot.y()));
  // STAND_IN_SIZE is in the area's own pixels; k brings half its height to screen scale.
  return foot - QPointF(0, UnitToken::STAND_IN_SIZE.height() / 2 * k);
}
