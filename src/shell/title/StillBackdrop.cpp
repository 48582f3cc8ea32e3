#include "shell/title/StillBackdrop.h"

#include <QImage>
#include <QPainter>

#include "shell/title/TitleParts.h"

StillBackdrop::StillBackdrop(double saturation, QObject* parent)
    : QGraphicsEffect(parent), _saturation(qBound(0.0, saturation, 1.0)) {}

void StillBackdrop::retake() {
  _stale = true;
  update();
}

void StillBackdrop::draw(QPainter* painter) {
  const QTransform world = painter->worldTransform();
  if (_stale || _picture.isNull() || world != _world) {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    GreyEffect::grey(image, 1.0 - _saturation, 1.0);
    _picture = QPixmap::fromImage(image);
    _offset = offset;
    _world = world;
    _stale = false;
    ++_takes;
  }
  painter->save();
  painter->setWorldTransform(QTransform());
  painter->drawPixmap(_offset, _picture);
  painter->restore();
}
