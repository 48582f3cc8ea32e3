#include "engine/NinePatch.h"

#include <QPainter>
#include <cmath>

#include "engine/Effects.h"

NinePatch::NinePatch(QGraphicsItem* parent) : NinePatch(QPixmap(), parent) {}

NinePatch::NinePatch(const QPixmap& texture, QGraphicsItem* parent) : Control(parent), _texture(texture) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  update_minimum_size();
}

void NinePatch::set_texture(const QPixmap& texture) {
  _texture = texture;
  update();
}

void NinePatch::set_region(const QRectF& region) {
  _region = region;
  update();
}

void NinePatch::set_patch_margins(int left, int top, int right, int bottom) {
  _margins = QMargins(left, top, right, bottom);
  update_minimum_size();
  update();
}

void NinePatch::set_axis_stretch(AxisStretch horizontal, AxisStretch vertical) {
  _h = horizontal;
  _v = vertical;
  update();
}

void NinePatch::set_nearest(bool on) {
  _nearest = on;
  update();
}

QSizeF NinePatch::minimum_size() const {
  return {qreal(_margins.left() + _margins.right()), qreal(_margins.top() + _margins.bottom())};
}

namespace {

// One slice along an axis: where it lands and which source pixels it shows.
struct Segment {
  qreal at, len, src, src_len;
  bool middle;
};

// The slices of one axis: begin margin, middle, end margin. The middle
// stretches, repeats at native size (the last piece cut), or repeats a whole
// number of times stretched to fit. Pieces share their edges exactly, so no
// seam opens between them at any scale.
QList<Segment> axis_segments(qreal length, int src_length, int m_begin, int m_end, int t_begin, int t_end,
                             NinePatch::AxisStretch mode) {
  QList<Segment> out;
  if (t_begin > 0 && m_begin > 0) out.append({0, qreal(t_begin), 0, qreal(m_begin), false});
  const qreal mid_at = t_begin, mid_len = length - t_begin - t_end;
  const int src_mid = src_length - m_begin - m_end;
  if (mid_len > 0 && src_mid > 0) {
    if (mode == NinePatch::AXIS_STRETCH) {
      out.append({mid_at, mid_len, qreal(m_begin), qreal(src_mid), true});
    } else if (mode == NinePatch::AXIS_TILE) {
      for (qreal x = 0; x < mid_len; x += src_mid) {
        const qreal piece = std::min<qreal>(src_mid, mid_len - x);
        out.append({mid_at + x, piece, qreal(m_begin), piece, true});
      }
    } else {
      const int n = std::max(1, int(std::lround(mid_len / src_mid)));
      const qreal step = mid_len / n;
      for (int i = 0; i < n; ++i) {
        const qreal a = mid_at + step * i;
        const qreal b = i == n - 1 ? mid_at + mid_len : mid_at + step * (i + 1);
        out.append({a, b - a, qreal(m_begin), qreal(src_mid), true});
      }
    }
  }
  if (t_end > 0 && m_end > 0)
    out.append({length - t_end, qreal(t_end), qreal(src_length - m_end), qreal(m_end), false});
  return out;
}

}  // namespace

void NinePatch::draw(QPainter* painter) {
  if (_texture.isNull()) return;
  const QColor tint = draw_tint();
  if (tint.alpha() == 0) return;
  QPixmap pm = _region.isEmpty() ? _texture : _texture.copy(_region.toRect());
  if ((tint.rgb() & 0xffffffu) != 0xffffffu) pm = Effects::tinted(pm, QColor(tint.rgb()));
  const QSizeF s = size();
  // Corners never grow: on a control smaller than the margins they shrink
  // together instead of overlapping.
  auto fit = [](int a, int b, qreal room, int& ta, int& tb) {
    ta = a;
    tb = b;
    if (a + b > room && a + b > 0) {
      ta = int(std::lround(a * room / (a + b)));
      tb = int(std::floor(room)) - ta;
    }
  };
  int tl, tr, tt, tb;
  fit(_margins.left(), _margins.right(), s.width(), tl, tr);
  fit(_margins.top(), _margins.bottom(), s.height(), tt, tb);
  QList<Segment> xs = axis_segments(s.width(), pm.width(), _margins.left(), _margins.right(), tl, tr, _h);
  QList<Segment> ys = axis_segments(s.height(), pm.height(), _margins.top(), _margins.bottom(), tt, tb, _v);
  // Put every slice edge on a whole device pixel (under any scale and offset
  // without rotation), so neighbouring slices meet with no gap and no overlap.
  const QTransform t = painter->deviceTransform();
  if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
    auto snap = [](QList<Segment>& segs, qreal scale, qreal offset) {
      for (Segment& g : segs) {
        const qreal a = (std::round(g.at * scale + offset) - offset) / scale;
        const qreal b = (std::round((g.at + g.len) * scale + offset) - offset) / scale;
        g.at = a;
        g.len = b - a;
      }
    };
    snap(xs, t.m11(), t.dx());
    snap(ys, t.m22(), t.dy());
  }
  const qreal opacity = painter->opacity();
  const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
  painter->setOpacity(opacity * tint.alphaF());
  painter->setRenderHint(QPainter::SmoothPixmapTransform, !_nearest);
  for (const Segment& y : ys) {
    for (const Segment& x : xs) {
      const bool centre = x.middle && y.middle;
      if ((centre && !_draw_center) || x.len <= 0 || y.len <= 0) continue;
      painter->drawPixmap(QRectF(x.at, y.at, x.len, y.len), pm, QRectF(x.src, y.src, x.src_len, y.src_len));
    }
  }
  painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  painter->setOpacity(opacity);
}
