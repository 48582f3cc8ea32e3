/*
 * Paints a cosmetic strip by blending a picture over a two-colour gradient on the CPU. Setters
 * store their value and go through repaint_banner, which copies the whole state into the material;
 * the child fill reads that material when it is drawn and hands it to paint_strip. The finished
 * image comes from a cache keyed by the parameters, so repeated paints with the same values skip
 * the pixel loop. With no banner the fill is hidden, and the control itself draws at most a dashed
 * outline.
 */
#include "foundation/uikit/ProfileBanner.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/Rec.h"
#include "engine/ResourceCache.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// "Fill": covers the banner and paints the strip from the banner's material.
class BannerFill : public Control {
public:
  explicit BannerFill(ProfileBanner* banner) : Control(banner), _banner(banner) {}
  // Reads the material at paint time, so a changed parameter shows only after this item is asked
  // to update.
  void draw(QPainter* painter) override { ProfileBanner::paint_strip(painter, rect(), _banner->material()); }

private:
  ProfileBanner* _banner;
};

double lum(double r, double g, double b) { return 0.3 * r + 0.59 * g + 0.11 * b; }

// The colour `c` given the luminosity `l`, keeping its hue and saturation
// (the usual luminosity blend, with the out-of-range parts pulled back).
void set_lum(double& r, double& g, double& b, double l) {
  const double d = l - lum(r, g, b);
  r += d;
  g += d;
  b += d;
  const double L = lum(r, g, b);
  const double n = std::min({r, g, b});
  const double x = std::max({r, g, b});
  // Channels in 0..1 lie at most 1 apart and the shift keeps that distance, so a colour cannot
  // overflow at both ends. That is why `x` may be taken before this correction.
  if (n < 0) {
    r = L + (r - L) * L / (L - n);
    g = L + (g - L) * L / (L - n);
    b = L + (b - L) * L / (L - n);
  }
  if (x > 1) {
    r = L + (r - L) * (1 - L) / (x - L);
    g = L + (g - L) * (1 - L) / (x - L);
    b = L + (b - L) * (1 - L) / (x - L);
  }
}

// The outline of the strip, clockwise from the top edge; the top corners are rounded whatever
// `round_bottom` says. The radius is held to half the shorter side so that neighbouring arcs
// cannot overlap: on 240 x 105 a radius of 80 becomes 52.5.
QPainterPath corners(const QRectF& r, double radius, bool round_bottom) {
  QPainterPath path;
  const double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2.0);
  if (rad <= 0) {
    path.addRect(r);
    return path;
  }
  const double b = round_bottom ? rad : 0.0;
  path.moveTo(r.left() + rad, r.top());
  path.lineTo(r.right() - rad, r.top());
  path.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -90);
  path.lineTo(r.right(), r.bottom() - b);
  if (b > 0) path.arcTo(QRectF(r.right() - 2 * b, r.bottom() - 2 * b, 2 * b, 2 * b), 0, -90);
  path.lineTo(r.left() + b, r.bottom());
  if (b > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * b, 2 * b, 2 * b), 270, -90);
  path.lineTo(r.left(), r.top() + rad);
  path.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 180, -90);
  path.closeSubpath();
  return path;
}

// The strip for one set of parameters, drawn once and kept.
QImage strip_image(const ShaderMaterial& m, const QSize& size) {
  const QColor top = m.shader_parameter(ProfileBanner::PARAM_TOP).value<QColor>();
  const QColor bottom = m.shader_parameter(ProfileBanner::PARAM_BOTTOM).value<QColor>();
  const double alpha = Rec::real(m.shader_parameter(ProfileBanner::PARAM_ART_ALPHA), 0.0);
  const bool luminosity = Rec::truth(m.shader_parameter(ProfileBanner::PARAM_LUMINOSITY), false);
  const QPointF pos = m.shader_parameter(ProfileBanner::PARAM_ART_POS).toPointF();
  const double radius = Rec::real(m.shader_parameter(ProfileBanner::PARAM_RADIUS), 0.0);
  const bool round_bottom = Rec::truth(m.shader_parameter(ProfileBanner::PARAM_ROUND_BOTTOM), true);
  const QString art_path = m.shader_parameter(ProfileBanner::PARAM_ART).toString();

  // Must name each parameter that affects the pixels. One left out would make two different strips
  // share an entry, and the first one drawn would show for both.
  const QString key = QStringLiteral("%1x%2|%3|%4|%5|%6|%7,%8|%9|%10|%11")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(top.name(QColor::HexArgb), bottom.name(QColor::HexArgb))
                          .arg(alpha)
                          .arg(luminosity)
                          .arg(pos.x())
                          .arg(pos.y())
                          .arg(radius)
                          .arg(round_bottom)
                          .arg(art_path);
  static QHash<QString, QImage> cache;
  if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  // Each size met while resizing makes its own entry, so the cache is emptied once it holds 65
  // images rather than growing without end.
  if (cache.size() > 64) cache.clear();

  QImage base(size, QImage::Format_ARGB32_Premultiplied);
  base.fill(Qt::transparent);
  {
    QPainter p(&base);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(base.rect(), g);
  }
  // The picture covers the strip, the point `pos` of it as near the middle as
  // covering allows.
  QImage art(size, QImage::Format_ARGB32_Premultiplied);
  art.fill(Qt::transparent);
  const QImage picture = ResourceCache::image(art_path);
  // Without a picture, or at zero strength, `art` stays transparent and the plain gradient comes
  // through the blend untouched.
  if (!picture.isNull() && alpha > 0) {
    // The larger ratio covers both directions. For a strip of 240 x 105 and a picture of 400 x 300
    // the ratios are 0.6 and 0.35, so the picture is shown at 240 x 180.
    const double s = std::max(double(size.width()) / picture.width(), double(size.height()) / picture.height());
    const QSizeF shown(picture.width() * s, picture.height() * s);
    const double x = std::clamp(size.width() / 2.0 - pos.x() * shown.width(), size.width() - shown.width(), 0.0);
    // The lower bound keeps the picture's bottom on the strip's, the upper bound its top. With 105
    // shown of 180, a `pos` of 0.4 gives 52.5 - 72 = -19.5, within -75..0; a `pos` of 0.1 would
    // give 34.5 and is held at 0.
    const double y = std::clamp(size.height() / 2.0 - pos.y() * shown.height(), size.height() - shown.height(), 0.0);
    QPainter p(&art);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(QPointF(x, y), shown), picture);
  }
  // Straight alpha for the arithmetic below: premultiplied channels are already scaled by their
  // alpha, which would darken half-transparent pixels.
  QImage out = base.convertToFormat(QImage::Format_ARGB32);
  const QImage a = art.convertToFormat(QImage::Format_ARGB32);
  for (int yy = 0; yy < out.height(); ++yy) {
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(yy));
    const auto* s = reinterpret_cast<const QRgb*>(a.constScanLine(yy));
    for (int xx = 0; xx < out.width(); ++xx) {
      // The picture's own alpha scales the strength: at 0.22 an opaque pixel counts 0.22, one with
      // alpha 128 about 0.11.
      const double k = alpha * qAlpha(s[xx]) / 255.0;
      if (k <= 0) continue;
      double r = qRed(o[xx]) / 255.0, g = qGreen(o[xx]) / 255.0, b = qBlue(o[xx]) / 255.0;
      double nr = qRed(s[xx]) / 255.0, ng = qGreen(s[xx]) / 255.0, nb = qBlue(s[xx]) / 255.0;
      if (luminosity) {
        double lr = r, lg = g, lb = b;
        // The gradient's colour with the picture's brightness: the picture adds light and shade
        // but no hue of its own.
        set_lum(lr, lg, lb, lum(nr, ng, nb));
        nr = lr;
        ng = lg;
        nb = lb;
      }
      r += (nr - r) * k;
      g += (ng - g) * k;
      b += (nb - b) * k;
      // The gradient's alpha is kept; the picture changes colour only.
      o[xx] = qRgba(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)), qAlpha(o[xx]));
    }
  }
  // Corners last, so the clip is anti-aliased on the finished strip.
  QImage clipped(size, QImage::Format_ARGB32_Premultiplied);
  clipped.fill(Qt::transparent);
  {
    QPainter p(&clipped);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // An image brush starts at the painter's origin, as the path does, so pixels land one to one
    // and only the corners are cut.
    p.setBrush(QBrush(out));
    p.drawPath(corners(QRectF(QPointF(0, 0), QSizeF(size)), radius, round_bottom));
  }
  cache.insert(key, clipped);
  return clipped;
}

}  // namespace

const QMap<QString, ProfileBanner::Banner>& ProfileBanner::BANNERS() {
  // Equal top and bottom colours give a flat strip. "battlefield" blends at full strength in
  // normal mode, so its colours show only where the picture is not opaque.
  static const QMap<QString, Banner> table = {
      {QStringLiteral("night"),
       {QStringLiteral("Night"),
        UiTokens::BANNER_NIGHT,
        UiTokens::BANNER_NIGHT,
        UiTokens::BANNER_ART_ALPHA,
        QStringLiteral("luminosity"),
        {0.5, 0.5}}},
      {QStringLiteral("battlefield"),
       {QStringLiteral("Battlefield"),
        UiTokens::BANNER_BATTLEFIELD,
        UiTokens::BANNER_BATTLEFIELD,
        1.0,
        QStringLiteral("normal"),
        {0.3, 0.4}}},
      {QStringLiteral("gilded"),
       {QStringLiteral("Gilded"),
        UiTokens::BANNER_GILDED_TOP,
        UiTokens::BANNER_GILDED_BOTTOM,
        UiTokens::BANNER_ART_ALPHA,
        QStringLiteral("luminosity"),
        {0.5, 0.5}}},
      {QStringLiteral("twilight"),
       {QStringLiteral("Twilight"),
        UiTokens::BANNER_TWILIGHT_TOP,
        UiTokens::BANNER_TWILIGHT_BOTTOM,
        UiTokens::BANNER_ART_ALPHA,
        QStringLiteral("luminosity"),
        {0.5, 0.5}}},
      {QStringLiteral("grove"),
       {QStringLiteral("Grove"),
        UiTokens::BANNER_GROVE_TOP,
        UiTokens::BANNER_GROVE_BOTTOM,
        UiTokens::BANNER_ART_ALPHA,
        QStringLiteral("luminosity"),
        {0.5, 0.5}}},
  };
  return table;
}

QString ProfileBanner::resolve_banner(const QVariant& banner_id) {
  const QString id = Rec::text_form(banner_id);
  // NONE has no row in the table, so asking for no banner and giving an unknown id end in the same
  // result.
  return BANNERS().contains(id) ? id : NONE;
}

QString ProfileBanner::banner_name(const QVariant& banner_id) {
  const QString id = resolve_banner(banner_id);
  return id == NONE ? NONE_NAME : BANNERS().value(id).name;
}

ProfileBanner::ProfileBanner(QGraphicsItem* parent) : Control(parent) {
  set_clip_contents(true);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_custom_minimum_size(DEFAULT_SIZE);
  set_size(DEFAULT_SIZE);
  _fill = new BannerFill(this);
  _fill->setObjectName(QStringLiteral("Fill"));
  _fill->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _fill->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // Set once: the picture and its size.
  _material.set_shader_parameter(PARAM_ART, ART);
  _material.set_shader_parameter(PARAM_ART_SIZE, QSizeF(ResourceCache::image(ART).size()));
  repaint_banner();
}

void ProfileBanner::show_banner(const QVariant& banner_id) {
  // Holds either NONE or a key of the table, which lets repaint_banner look the row up without
  // checking.
  _banner = resolve_banner(banner_id);
  repaint_banner();
}

void ProfileBanner::set_radius(double radius, bool round_bottom) {
  _radius = radius;
  _round_bottom = round_bottom;
  repaint_banner();
}

// The outline is drawn by this control and not through the material, so a plain update is enough.
void ProfileBanner::set_dashed_none(bool on) {
  _dashed_none = on;
  update();
}

void ProfileBanner::resized_event() { repaint_banner(); }

void ProfileBanner::repaint_banner() {
  // Still null while the constructor sets the size; the constructor calls this again once the fill
  // exists.
  if (!_fill) return;
  _fill->set_visible(!is_none());
  update();
  // The material keeps its former values while the fill is hidden; the next real banner writes
  // them afresh.
  if (is_none()) return;
  const Banner b = BANNERS().value(_banner);
  const QSizeF rect_size = size().width() > 0 ? size() : DEFAULT_SIZE;
  _material.set_shader_parameter(PARAM_RECT_SIZE, rect_size);
  _material.set_shader_parameter(PARAM_TOP, b.top);
  _material.set_shader_parameter(PARAM_BOTTOM, b.bottom);
  _material.set_shader_parameter(PARAM_ART_ALPHA, b.art);
  _material.set_shader_parameter(PARAM_LUMINOSITY, b.blend == QLatin1String("luminosity"));
  _material.set_shader_parameter(PARAM_ART_POS, b.pos);
  _material.set_shader_parameter(PARAM_RADIUS, _radius);
  _material.set_shader_parameter(PARAM_ROUND_BOTTOM, _round_bottom);
  _fill->update();
}

void ProfileBanner::paint_strip(QPainter* painter, const QRectF& rect, const ShaderMaterial& material) {
  const QSizeF wanted = material.shader_parameter(PARAM_RECT_SIZE).toSizeF();
  // An image needs whole pixels, so a size of 183.4 x 85 is painted as 183 x 85. The item's own
  // rectangle serves when the material has no usable size.
  const QSize size = (wanted.isEmpty() ? rect.size() : wanted).toSize();
  if (size.isEmpty()) return;
  painter->drawImage(QRectF(rect.topLeft(), QSizeF(size)), strip_image(material, size));
}

void ProfileBanner::draw(QPainter* painter) {
  if (!is_none() || !_dashed_none) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPen pen(tinted(UiTokens::LINE_PANEL), 2);
  // Dashes in pixels: a pen's dash pattern counts in line widths.
  pen.setDashPattern({double(DASH) / 2.0, double(DASH) / 2.0});
  // A square cap would lengthen each dash by half the pen at both ends, narrowing the gaps from 6
  // to 4.
  pen.setCapStyle(Qt::FlatCap);
  painter->setPen(pen);
  // Half the pen's width of 2, so that the stroke stays inside the clipped contents.
  const QRectF r = rect().adjusted(1, 1, -1, -1);
  // Clockwise from the top-left corner: top, right, bottom, left.
  painter->drawLine(r.topLeft(), r.topRight());
  painter->drawLine(r.topRight(), r.bottomRight());
  painter->drawLine(r.bottomRight(), r.bottomLeft());
  painter->drawLine(r.bottomLeft(), r.topLeft());
  painter->restore();
}
