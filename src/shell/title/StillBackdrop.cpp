/*
 * Paints a layer from a kept, partly greyed picture and holds the layer's motion while that
 * picture serves. Both draw and retake release the hold before a new picture is taken.
 */
#include "shell/title/StillBackdrop.h"

#include <QImage>
#include <QPainter>

#include "board/AnimatedSprite.h"
#include "engine/Tween.h"
#include "shell/title/TitleParts.h"

namespace {

void catch_up(Control* control) {
  if (auto* sprite = qobject_cast<AnimatedSprite*>(control)) sprite->catch_up();
  // Direct children only: the recursion below reaches deeper controls, whose tweens a full search
  // would step again at each level.
  for (Tween* tween : control->findChildren<Tween*>(Qt::FindDirectChildrenOnly)) tween->catch_up();
  for (Control* child : control->child_controls()) catch_up(child);
}

}  // namespace

StillBackdrop::StillBackdrop(double saturation, QObject* parent)
    : QGraphicsEffect(parent), _saturation(qBound(0.0, saturation, 1.0)) {}

StillBackdrop::~StillBackdrop() { hold(false); }

void StillBackdrop::retake() {
  hold(false);
  _stale = true;
  update();
}

void StillBackdrop::hold(bool on) {
  auto* layer = qobject_cast<Control*>(parent());
  if (!layer || layer->motion_held() == on) return;
  layer->set_motion_held(on);
  if (!on) catch_up(layer);
}

void StillBackdrop::draw(QPainter* painter) {
  const QTransform world = painter->worldTransform();
  if (_stale || _picture.isNull() || world != _world) {
    hold(false);
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A saturation of 0.25 moves colours 0.75 of the way to grey; brightness 1.0 leaves them
    // undimmed.
    GreyEffect::grey(image, 1.0 - _saturation, 1.0);
    _picture = QPixmap::fromImage(image);
    _offset = offset;
    _world = world;
    _stale = false;
    ++_takes;
    hold(true);
  }
  painter->save();
  // The picture and its offset are in device coordinates.
  painter->setWorldTransform(QTransform());
  painter->drawPixmap(_offset, _picture);
  painter->restore();
}
