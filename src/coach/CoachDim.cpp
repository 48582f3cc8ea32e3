/*
 * Paints the dim as rectangles around the holes. `set_holes` stores the new state and asks for a
 * repaint as small as it can, then `draw` cuts the layer's area with `fill_except` and keeps the
 * result for `painted`. The cutting is static and works on plain rectangles, so it needs no layer.
 */
#include "coach/CoachDim.h"

#include <QPainter>

#include <algorithm>

#include "foundation/uikit/UiTokens.h"

namespace {

bool has_area(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

// Left and top edges inside, right and bottom edges outside.
bool holds(const QRectF& hole, const QPointF& p) {
  return p.x() >= hole.left() && p.x() < hole.right() && p.y() >= hole.top() && p.y() < hole.bottom();
}

}  // namespace

CoachDim::CoachDim(QGraphicsItem* parent) : Control(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

QColor CoachDim::color() {
  QColor c = UiTokens::SCRIM;
  c.setAlphaF(ALPHA);
  return c;
}

void CoachDim::set_holes(const QList<QRectF>& holes, bool painting) {
  if (holes == _holes && painting == _painting) return;
  // Turning the paint on or off changes the whole layer, so patches around the holes would not do.
  if (painting != _painting) {
    queue_redraw();
  } else {
    // Outside the old and the new holes the dim is the same: only they are repainted.
    for (const QList<QRectF>* list : {&std::as_const(_holes), &holes})
      for (const QRectF& hole : *list) update(hole.adjusted(-1, -1, 1, 1));
  }
  // Stored after the loop above, which still needs the old holes to repaint where they were.
  _holes = holes;
  _painting = painting;
}

// For an area of 100 by 100 and a hole from (20, 30) to (60, 50), the bands are 0-30, 30-50 and
// 50-100. The outer two give one full-width rectangle each, the middle one gives 0-20 and 60-100:
// four in all.
QList<QRectF> CoachDim::fill_except(const QRectF& area, const QList<QRectF>& holes) {
  QList<qreal> xs{area.left(), area.right()};
  QList<qreal> ys{area.top(), area.bottom()};
  QList<QRectF> cut;
  for (const QRectF& hole : holes) {
    if (!has_area(hole)) continue;
    cut << hole;
    // A hole wholly outside the area collapses to repeated edges, and the zero-size cells these
    // make are skipped below.
    xs << std::clamp(hole.left(), area.left(), area.right()) << std::clamp(hole.right(), area.left(), area.right());
    ys << std::clamp(hole.top(), area.top(), area.bottom()) << std::clamp(hole.bottom(), area.top(), area.bottom());
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  QList<QRectF> out;
  for (qsizetype j = 0; j + 1 < ys.size(); ++j) {
    const qreal y0 = ys[j];
    const qreal y1 = ys[j + 1];
    if (y1 <= y0) continue;
    bool open = false;
    qreal start = 0;
    for (qsizetype i = 0; i + 1 < xs.size(); ++i) {
      const qreal x0 = xs[i];
      const qreal x1 = xs[i + 1];
      if (x1 <= x0) continue;
      // No hole's edge runs through the inside of a cell, so its centre answers for the whole
      // cell.
      const QPointF centre((x0 + x1) / 2, (y0 + y1) / 2);
      const bool covered = std::any_of(cut.begin(), cut.end(), [&](const QRectF& h) { return holds(h, centre); });
      if (!covered && !open) {
        open = true;
        start = x0;
      } else if (covered && open) {
        out << QRectF(QPointF(start, y0), QPointF(x0, y1));
        open = false;
      }
    }
    // A run still open after the last cell reaches the area's right edge.
    if (open) out << QRectF(QPointF(start, y0), QPointF(area.right(), y1));
  }
  return out;
}

void CoachDim::fill_except(QPainter* painter, const QRectF& area, const QList<QRectF>& holes, const QColor& color) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  for (const QRectF& r : fill_except(area, holes)) painter->fillRect(r, color);
  painter->restore();
}

void CoachDim::draw(QPainter* painter) {
  // Cleared first, so `painted` is empty after a draw that paints nothing.
  _painted.clear();
  if (!_painting) return;
  _painted = fill_except(rect(), _holes);
  const QColor c = tinted(color());
  // Neighbouring rectangles share their edges: without smoothing both round
  // an edge alike, so no seam shows between them and no pixel is dimmed twice.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  for (const QRectF& r : std::as_const(_painted)) painter->fillRect(r, c);
  painter->restore();
}
