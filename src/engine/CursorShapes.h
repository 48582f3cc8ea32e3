#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPointF>

// The program's own pictures for the pointer shapes. Controls ask for a shape
// (`Control::set_cursor_shape(Qt::PointingHandCursor)`); when a picture was
// registered for it, that picture shows, else the system's cursor.
//
//   CursorShapes::set_custom(Qt::ArrowCursor, ResourceCache::texture("assets/ui/cursors/arrow.png"), {22, 17});
//
// Registering the arrow also changes the cursor of every viewport, since the
// arrow is what shows where no control asks for another shape.
class CursorShapes {
public:
  static void set_custom(Qt::CursorShape shape, const QPixmap& picture, const QPointF& hotspot);
  static bool has_custom(Qt::CursorShape shape);
  // The registered hotspot, or an infinite point when the shape has none.
  static QPointF hotspot(Qt::CursorShape shape);
  static QCursor cursor(Qt::CursorShape shape);
  static void clear();
};
