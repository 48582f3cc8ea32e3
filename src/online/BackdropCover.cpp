#include "online/BackdropCover.h"

#include <QRectF>

#include "core/FrameClock.h"
#include "engine/Control.h"

namespace {

const char* const COVER_NAME = "BackdropCover";

// The board's world as it is drawn, in the backdrop's own (unzoomed) pixels.
QRectF shown_world(Control* backdrop) {
  for (Control* board : backdrop->child_controls()) {
    auto* world = board->find_as<Control>(QStringLiteral("World"));
    if (!world || !world->isVisible()) continue;
    if (world->scale_xy().x() <= 0 || world->scale_xy().y() <= 0) continue;
    // The backdrop's own zoom is not part of its local pixels.
    return world->mapRectToItem(backdrop, QRectF(QPointF(0, 0), world->size()));
  }
  return {};
}

}  // namespace

BackdropCover::BackdropCover(Control* backdrop) : QObject(backdrop), _backdrop(backdrop) {
  setObjectName(QString::fromLatin1(COVER_NAME));
  connect(backdrop, &Control::resized, this, &BackdropCover::_refit);
}

BackdropCover* BackdropCover::keep(Control* backdrop) {
  if (!backdrop) return nullptr;
  if (auto* cover = backdrop->findChild<BackdropCover*>(QString::fromLatin1(COVER_NAME), Qt::FindDirectChildrenOnly))
    return cover;
  return new BackdropCover(backdrop);
}

void BackdropCover::refit(Control* backdrop) {
  if (BackdropCover* cover = keep(backdrop)) cover->_refit();
}

double BackdropCover::zoom_to_cover(const QRectF& area, const QRectF& shown) {
  if (area.isEmpty() || shown.isEmpty()) return 1.0;
  const QPointF c = area.center();
  // Each side of the picture, pushed out from the centre, must pass the area's side.
  double zoom = 1.0;
  // Half a pixel more than the room, so that no row of bare page shows at an
  // edge through rounding.
  auto need = [&zoom](double reach, double room) {
    if (room <= 0 || reach <= 0) return;
    zoom = qMax(zoom, (room + 0.5) / reach);
  };
  need(c.x() - shown.left(), c.x() - area.left());
  need(shown.right() - c.x(), area.right() - c.x());
  need(c.y() - shown.top(), c.y() - area.top());
  need(shown.bottom() - c.y(), area.bottom() - c.y());
  return zoom;
}

void BackdropCover::_follow_boards() {
  // A board refits its world when it is resized or enters the window; zoom after it.
  for (Control* board : _backdrop->child_controls()) {
    if (_followed.contains(board)) continue;
    _followed << board;
    connect(board, &Control::resized, this, &BackdropCover::_refit);
  }
}

void BackdropCover::_refit() {
  _follow_boards();
  _zoom();
  FrameClock::instance().defer_once(this, "zoom", [this] { _zoom(); });
}

void BackdropCover::_zoom() {
  const QRectF area(QPointF(0, 0), _backdrop->size());
  const QRectF shown = shown_world(_backdrop);
  if (area.isEmpty() || shown.isEmpty()) return;
  _backdrop->set_pivot(area.center());
  _backdrop->set_uniform_scale(zoom_to_cover(area, shown));
}
