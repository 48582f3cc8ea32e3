/*
 * Installs the pointer pictures once for the whole program and keeps each shape's hotspot in a
 * function-local table. hotspot() answers from that table, so it has nothing to report until
 * register_cursors() has run.
 */
#include "foundation/uikit/Cursors.h"

#include <limits>

#include "engine/CursorShapes.h"
#include "engine/ResourceCache.h"

namespace {
// Shape → installed hotspot; empty until the first installation.
QHash<int, QPointF>& installed() {
  static QHash<int, QPointF> record;
  return record;
}
bool g_registered = false;
}  // namespace

void Cursors::register_cursors() {
  if (g_registered) return;
  // Set before the loop, so each later call returns at once and neither the pictures nor the
  // record are written again.
  g_registered = true;
  const struct {
    Qt::CursorShape shape;
    const QString& picture;
    QPointF hotspot;
  } table[] = {
      {Qt::ArrowCursor, ARROW, ARROW_HOTSPOT},
      {Qt::PointingHandCursor, POINTER, POINTER_HOTSPOT},
      {Qt::ForbiddenCursor, FORBIDDEN, FORBIDDEN_HOTSPOT},
      {Qt::CrossCursor, TARGET, TARGET_HOTSPOT},
      {Qt::DragMoveCursor, POINTER, POINTER_HOTSPOT},
  };
  for (const auto& row : table) {
    CursorShapes::set_custom(row.shape, ResourceCache::texture(row.picture), row.hotspot);
    installed().insert(row.shape, row.hotspot);
  }
}

bool Cursors::registered() { return g_registered; }

QPointF Cursors::hotspot(int shape) {
  const auto it = installed().constFind(shape);
  if (it != installed().constEnd()) return *it;
  const qreal inf = std::numeric_limits<qreal>::infinity();
  // Infinity can't be mistaken for a real working point, whereas (0, 0) would be a valid one.
  return {inf, inf};
}
