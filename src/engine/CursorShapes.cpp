/*
 * Keeps a process-wide table of cursors keyed by Qt shape and answers lookups from it.
 * Registration writes the table, and the lookups fall back to Qt's cursor or an infinite hotspot.
 */
#include "engine/CursorShapes.h"

#include <QApplication>
#include <QHash>
#include <cmath>
#include <limits>

#include "engine/Viewport.h"

namespace {
struct Custom {
  QCursor cursor;
  QPointF hotspot;
};
QHash<int, Custom>& table() {
  static QHash<int, Custom> t;
  return t;
}
}  // namespace

void CursorShapes::set_custom(Qt::CursorShape shape, const QPixmap& picture, const QPointF& hotspot) {
  // A null picture changes nothing, so an earlier entry for the shape stays.
  if (picture.isNull()) return;
  // QCursor takes whole pixels, so 21.6 becomes 22; the table keeps the unrounded point.
  const QCursor c(picture, int(std::lround(hotspot.x())), int(std::lround(hotspot.y())));
  table().insert(shape, {c, hotspot});
  if (shape == Qt::ArrowCursor) {
    // Reaches just the viewports that exist at this moment.
    for (QWidget* w : QApplication::allWidgets()) {
      if (auto* v = qobject_cast<Viewport*>(w)) v->viewport()->setCursor(c);
    }
  }
}

bool CursorShapes::has_custom(Qt::CursorShape shape) { return table().contains(shape); }

QPointF CursorShapes::hotspot(Qt::CursorShape shape) {
  const auto it = table().constFind(shape);
  if (it == table().constEnd()) {
    const qreal inf = std::numeric_limits<qreal>::infinity();
    return {inf, inf};
  }
  return it->hotspot;
}

QCursor CursorShapes::cursor(Qt::CursorShape shape) {
  const auto it = table().constFind(shape);
  return it == table().constEnd() ? QCursor(shape) : it->cursor;
}

void CursorShapes::clear() { table().clear(); }
