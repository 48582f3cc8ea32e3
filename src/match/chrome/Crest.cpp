#include "match/chrome/Crest.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

#include "engine/Effects.h"
#include "engine/ResourceCache.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/UiTokens.h"

namespace {

TextureRect* image_child(Control* parent, const QString& name) {
  auto* rect = new TextureRect(parent);
  rect->setObjectName(name);
  rect->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  rect->set_stretch_mode(TextureRect::STRETCH_SCALE);
  return rect;
}

}  // namespace

Crest::Crest(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Crest"));
  // The scene's three copies, back to front.
  _soft = image_child(this, QStringLiteral("Soft"));
  _hard = image_child(this, QStringLiteral("Hard"));
  _art = image_child(this, QStringLiteral("Art"));
  set_custom_minimum_size(CREST_SIZE);
  set_size(CREST_SIZE);
  connect(this, &Control::mouse_entered, this, [this] { set_hover(true); });
  connect(this, &Control::mouse_exited, this, [this] { set_hover(false); });
  if (scene()) enter_tree();
}

void Crest::entered_scene() { enter_tree(); }

TextureRect* Crest::paint_silhouette(TextureRect* rect, const QColor& tint, double blur_uv) {
  const QPixmap picture = ResourceCache::texture(IMAGE);
  // The silhouette effect: the picture's shape in one colour, softened by a
  // blur given in texture units.
  const int blur = int(std::lround(blur_uv * picture.width()));
  rect->set_texture(Effects::silhouette(picture, tint, blur));
  rect->setProperty("blur_px", blur);
  rect->set_mouse_filter(MOUSE_FILTER_IGNORE);
  return rect;
}

void Crest::enter_tree() {
  if (_entered) return;
  _entered = true;
  set_mouse_filter(MOUSE_FILTER_STOP);
  set_cursor_shape(Qt::PointingHandCursor);
  set_tooltip_text(QStringLiteral("Menu"));

  // An uncompressed copy for the hit test; the shown copies filter smoothly.
  _mask = ResourceCache::image(IMAGE).convertToFormat(QImage::Format_ARGB32);
  paint_silhouette(_soft, SOFT, BLUR_UV);
  paint_silhouette(_hard, UiTokens::CREST_SHADOW, 0.0);
  _soft_blur = _soft->property("blur_px").toInt();
  _art->set_texture(ResourceCache::texture(IMAGE));
  _art->set_nearest(false);

  _glow = image_child(this, QStringLiteral("Glow"));
  paint_silhouette(_glow, GLOW, GLOW_UV);
  _glow_blur = _glow->property("blur_px").toInt();
  _glow->set_visible(false);
  // Directly below "Art", above the two shadows.
  move_child(_glow, _art->index_in_parent());
  place_layers();
}

void Crest::resized_event() {
  if (_entered) place_layers();
}

void Crest::place_layers() {
  const QRectF art(QPointF(0, 0), size());
  _art_rest = art.topLeft();
  // The opaque runs of each row of the mask, scaled to the art at rest.
  prepareGeometryChange();
  _shape = QPainterPath();
  if (!_mask.isNull()) {
    const double kx = art.width() / _mask.width(), ky = art.height() / _mask.height();
    for (int y = 0; y < _mask.height(); ++y) {
      int from = -1;
      for (int x = 0; x <= _mask.width(); ++x) {
        const bool opaque = x < _mask.width() && qAlpha(_mask.pixel(x, y)) >= HIT_ALPHA * 255.0;
        if (opaque && from < 0) from = x;
        if (!opaque && from >= 0) {
          _shape.addRect(QRectF(art.left() + from * kx, art.top() + y * ky, (x - from) * kx, ky));
          from = -1;
        }
      }
    }
  }
  _art->set_rect(art.translated(0, _hovered ? -LIFT_PX : 0));
  const double texture_w = std::max(1, ResourceCache::image(IMAGE).width());
  const double k = art.width() / texture_w;  // shown pixels per picture pixel
  // A silhouette is larger than the picture by its blur on every side.
  auto grown = [k](const QRectF& r, int blur) { return r.adjusted(-blur * k, -blur * k, blur * k, blur * k); };
  _hard->set_rect(art.translated(0, HARD_DROP));
  _soft->set_rect(grown(art.translated(0, SOFT_DROP), _soft_blur));
  const QRectF glow = art.adjusted(-GLOW_GROW, -GLOW_GROW, GLOW_GROW, GLOW_GROW);
  _glow->set_rect(grown(glow.translated(0, _hovered ? -LIFT_PX : 0), _glow_blur));
}

void Crest::set_hover(bool on) {
  _hovered = on;
  if (!_entered) return;
  _art->set_position(_art_rest + QPointF(0, on ? -LIFT_PX : 0));
  _glow->set_visible(on);
  place_layers();
}

bool Crest::is_logo_point(const QPointF& point) const {
  if (_mask.isNull() || !_art) return false;
  // The art's place at rest: the lift on hover does not move the hit area.
  const QRectF r(_art_rest, _art->size());
  if (r.width() <= 0 || r.height() <= 0) return false;
  if (point.x() < r.left() || point.x() > r.right() || point.y() < r.top() || point.y() > r.bottom()) return false;
  const int x = std::min(_mask.width() - 1, int((point.x() - r.left()) / r.width() * _mask.width()));
  const int y = std::min(_mask.height() - 1, int((point.y() - r.top()) / r.height() * _mask.height()));
  return qAlpha(_mask.pixel(x, y)) >= HIT_ALPHA * 255.0;
}

bool Crest::contains(const QPointF& point) const { return is_logo_point(point); }

QPainterPath Crest::shape() const { return _shape; }

void Crest::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // The scene's look-up tests a pixel-sized square; the exact test is ours.
  if (!is_logo_point(event->pos())) {
    event->ignore();
    return;
  }
  Control::mousePressEvent(event);
}

void Crest::gui_input(QEvent* event) {
  if (event->type() != QEvent::GraphicsSceneMousePress) return;
  auto* press = static_cast<QGraphicsSceneMouseEvent*>(event);
  if (press->button() != Qt::LeftButton) return;
  press->accept();
  emit menu_requested();
}
