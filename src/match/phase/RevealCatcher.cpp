/*
 * Covers its parent with a pointer trap and a list of dimming rectangles. set_enabled_chrome()
 * switches the trap, place_dims() matches rectangles to dims by position and adds dims when the
 * list is too short, and gui_input() turns a left press into the signal.
 */
#include "match/phase/RevealCatcher.h"

#include <QGraphicsSceneMouseEvent>

#include "engine/ColorRect.h"
#include "foundation/uikit/UiTokens.h"

RevealCatcher::RevealCatcher(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("RevealCatcher"));
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_visible(false);
  // Position decides which area a dim covers, so the bar must stay first and the bottom second.
  // The next one made, at size 2, is named DimMobile0.
  _dims.append(make_dim(QStringLiteral("DimBar")));
  _dims.append(make_dim(QStringLiteral("DimBottom")));
}

ColorRect* RevealCatcher::make_dim(const QString& name) {
  QColor dim = UiTokens::SCRIM;
  dim.setAlphaF(UiTokens::REVEAL_DIM);
  auto* rect = new ColorRect(dim, this);
  rect->setObjectName(name);
  rect->set_visible(false);
  return rect;
}

void RevealCatcher::set_enabled_chrome(bool on) {
  _on = on;
  set_visible(on);
  set_mouse_filter(on ? MOUSE_FILTER_STOP : MOUSE_FILTER_IGNORE);
}

void RevealCatcher::place_dims(const QList<QRectF>& rects) {
  while (_dims.size() < rects.size()) _dims.append(make_dim(QStringLiteral("DimMobile%1").arg(_dims.size() - 2)));
  // Dims are children and need local coordinates: a global x of 120 with the catcher at 100
  // becomes 20.
  const QPointF origin = global_rect().topLeft();
  for (int i = 0; i < _dims.size(); ++i) {
    const bool shown = i < rects.size() && !rects.at(i).isEmpty();
    _dims[i]->set_visible(shown);
    if (shown) _dims[i]->set_rect(rects.at(i).translated(-origin));
  }
}

QList<QRectF> RevealCatcher::dim_rects() const {
  QList<QRectF> out;
  if (!isVisible()) return out;
  for (ColorRect* dim : _dims)
    if (dim->isVisible()) out.append(dim->global_rect());
  return out;
}

void RevealCatcher::gui_input(QEvent* event) {
  if (!_on) return;
  if (event->type() == QEvent::GraphicsSceneMousePress) {
    auto* press = static_cast<QGraphicsSceneMouseEvent*>(event);
    if (press->button() == Qt::LeftButton) {
      event->accept();
      emit skip();
    }
  }
}
