/*
 * Shows a cached, shader-greyed picture of the scene behind this item. show_over and place set the
 * rectangle and lead to regrab, which renders the scene through grab_behind and stores the result
 * for draw. The item has to be visible before a grab, because regrab does nothing while it is
 * hidden.
 */
#include "match/phase/BoardGrey.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

#include "engine/ShaderMaterial.h"
#include "foundation/uikit/UiTokens.h"

BoardGrey::BoardGrey(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("BoardGrey"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_visible(false);
}

void BoardGrey::show_over(const QRectF& area) {
  set_visible(true);
  _area = QRectF();  // forces a grab
  place(area);
}

void BoardGrey::place(const QRectF& area) {
  const QRectF clamped(area.topLeft(), QSizeF(std::max(0.0, area.width()), std::max(0.0, area.height())));
  // Besides the stored area, the item's real rectangle is compared, so a moved parent also causes
  // a new grab. A null picture is tried again on the next call.
  if (clamped == _area && !_picture.isNull() && global_rect() == clamped) return;
  _area = clamped;
  set_anchors(0, 0, 0, 0);
  QGraphicsItem* parent = parentItem();
  set_position(parent ? parent->mapFromScene(clamped.topLeft()) : clamped.topLeft());
  set_size(clamped.size());
  regrab();
}

void BoardGrey::hide_grey() {
  set_visible(false);
  _picture = QPixmap();
  _area = QRectF();
}

void BoardGrey::regrab() {
  if (!isVisible()) return;
  ShaderMaterial grey(SHADER);
  grey.set_shader_parameter(QStringLiteral("amount"), UiTokens::BOARD_GREY);
  _picture = grey.apply(grab_behind());
  ++_grabs;
  update();
}

QPixmap BoardGrey::grab_behind() const {
  QGraphicsScene* at = scene();
  // Rounds up so that a fractional edge is still covered: a width of 300.2 gives 301 pixels.
  const QSize px(int(std::ceil(_area.width())), int(std::ceil(_area.height())));
  if (!at || px.isEmpty()) return {};
  // Everything drawn from this layer up is faded out for the grab, so the
  // picture holds only what lies behind the grey.
  QList<QPair<QGraphicsItem*, qreal>> faded;
  // Climbs from this item to the root. childItems() is in stacking order, so the siblings from the
  // current item onward are the ones drawn over it.
  for (const QGraphicsItem* item = this; item; item = item->parentItem()) {
    const QList<QGraphicsItem*> siblings =
        item->parentItem() ? item->parentItem()->childItems() : QList<QGraphicsItem*>();
    bool above = false;
    for (QGraphicsItem* sibling : siblings) {
      if (sibling == item) above = true;
      if (!above || !sibling->isVisible()) continue;
      // An ancestor is not faded itself: its opacity would pass down to children that lie below
      // the grey and belong in the picture.
      if (sibling != item || item == this) faded.append({sibling, sibling->opacity()});
    }
  }
  for (auto& [item, opacity] : faded) item->setOpacity(0.0);
  QImage image(px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    at->render(&painter, QRectF(QPointF(0, 0), QSizeF(px)), QRectF(_area.topLeft(), QSizeF(px)));
  }
  // Puts back the saved opacities, so the fade lasts just for this render.
  for (auto& [item, opacity] : faded) item->setOpacity(opacity);
  return QPixmap::fromImage(image);
}

void BoardGrey::draw(QPainter* painter) {
  if (_picture.isNull()) return;
  painter->drawPixmap(rect(), _picture, QRectF(_picture.rect()));
}
