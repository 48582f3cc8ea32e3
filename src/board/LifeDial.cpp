/*
 * Draws a round life dial: a brass rim, a ring filled clockwise by the share of health left, and
 * the number in the middle. Painting turns the current transform into a size in whole device
 * pixels, fetches or builds a picture of exactly that size, and places it with scaling switched
 * off so its pixels stay sharp. Pictures are kept in a cache shared by all dials, as are the
 * adjustable sizes and style. Setters ask for a repaint just when the displayed result changes.
 */
#include "board/LifeDial.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"

// Adjustable copies of the constants, shared by every dial. Painting reads them afresh, so a
// change takes effect at the next paint; reset_tunables puts the constants back.
double LifeDial::unit_size = LifeDial::UNIT_SIZE;
double LifeDial::structure_size = LifeDial::STRUCTURE_SIZE;
double LifeDial::shadow_drop = LifeDial::SHADOW_DROP;
QPointF LifeDial::unit_anchor = LifeDial::UNIT_ANCHOR;
QPointF LifeDial::structure_offset = LifeDial::STRUCTURE_OFFSET;
QString LifeDial::structure_style = LifeDial::STRUCTURE_STYLE;
double LifeDial::mobile_scale = LifeDial::MOBILE_SCALE;

namespace {

// Shared by all dials, so equal dials at one size use one picture. Entries stay until
// reset_tunables clears them.
QHash<QString, QImage>& image_cache() {
  static QHash<QString, QImage> cache;
  return cache;
}

// Nearest whole number, halves away from zero.
int round_half_away(double v) { return int(std::lround(v)); }

// The nearest whole pixel, a half going away from zero even when arithmetic
// noise left it a hair short: the same dial lands on the same pixel however
// its transform was multiplied out (drawn directly or into a layer's kept
// picture).
double whole_pixel(double v) { return std::round(std::round(v * 256.0) / 256.0); }

// Mixes linearly, from `a` at t 0 to `b` at t 1. Alpha is not carried over: the result is opaque.
QColor blend(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QFont number_font_at(int px) {
  QFont f = UiTokens::number_font_native();
  f.setPixelSize(px);
  return f;
}

}  // namespace

LifeDial* LifeDial::make(bool structure, QGraphicsItem* parent) {
  auto* dial = new LifeDial(parent);
  dial->_structure = structure;
  return dial;
}

// The size is zero because the dial is drawn centred on its origin; draw_margins tells how far the
// drawing reaches around that point.
LifeDial::LifeDial(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("LifeDial"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_size({0, 0});
}

// Negative input counts as zero. A value set by show_value is left in place, so it has to be
// cleared separately.
void LifeDial::set_health(int current, int maximum, const QString& team) {
  const int value = std::max(current, 0), most = std::max(maximum, 0);
  // Every bind sets every dial; one that shows the same need not be drawn
  // again (nor the picture of the layer it is in be retaken).
  if (value == _value && most == _max && team == _team) return;
  _value = value;
  _max = most;
  _team = team;
  update();
}

// The old displayed value is compared before `_shown` is overwritten; afterwards there would be
// nothing to tell a change by. Clamping at zero also keeps a shown value apart from -1, which
// means none is shown.
void LifeDial::show_value(int value) {
  const int v = std::max(value, 0);
  const bool same = v == this->value();
  _shown = v;
  if (!same) update();
}

void LifeDial::clear_shown() {
  if (_shown < 0) return;
  _shown = -1;
  update();
}

// Describes the dial from the value it displays, with the same helpers the picture relies on, so a
// temporarily shown value is reflected here too.
QVariantMap LifeDial::state() const {
  const int v = value();
  return {{QStringLiteral("value"), v},
          {QStringLiteral("max"), _max},
          {QStringLiteral("segments"), segment_count(v, _max, _structure)},
          {QStringLiteral("low"), is_low(v, _max)},
          {QStringLiteral("tone"), tone(v, _max)}};
}

// A unit has one segment per point. A structure has one per five points, rounded up: 23 gives 5,
// the last one shorter. Health above the maximum raises the total, so 12 of 10 counts as 12.
int LifeDial::segment_count(int current, int maximum, bool structure) {
  const int total = std::max(maximum, current);
  if (total <= 0) return 0;
  if (!structure) return total;
  if (structure_style == QLatin1String("arc")) return 1;
  return (total + 4) / 5;
}

// Strictly below 30 per cent, in whole numbers to avoid rounding: of 20, 5 is low (50 < 60) and 6
// is not. A maximum of zero is not low.
bool LifeDial::is_low(int current, int maximum) { return maximum > 0 && current * 10 < maximum * 3; }

// Low is tested first, then strictly above 60 per cent. Of 20, 13 is healthy, while 12 down to 6
// are wounded.
QString LifeDial::tone(int current, int maximum) {
  if (is_low(current, maximum)) return QStringLiteral("critical");
  if (current * 10 > maximum * 6) return QStringLiteral("healthy");
  return QStringLiteral("wounded");
}

QColor LifeDial::fill_color(const QString& tone) {
  if (tone == QLatin1String("healthy")) return UiTokens::LIFE_HEALTHY;
  if (tone == QLatin1String("wounded")) return UiTokens::LIFE_WOUNDED;
  return UiTokens::LIFE_CRITICAL;
}

double LifeDial::dial_size() const {
  const double base = _structure ? structure_size : unit_size;
  return UiTokens::is_mobile_game() ? base * mobile_scale : base;
}

// Grows the number in whole multiples of its base size until the text's width or the figure's
// height would leave less than two pixels spare in the disc. Step 1 is returned even if it does
// not fit. A `max_step` of zero or less means no cap.
int LifeDial::number_step(const QString& text, int cream, int max_step) {
  int step = 1;
  while (max_step <= 0 || step < max_step) {
    const int next = step + 1;
    const QFontMetricsF fm(number_font_at(UiTokens::NUMBER_PX * next));
    if (fm.horizontalAdvance(text) > cream - 2 || NUMBER_FIGURE * next > cream - 2) break;
    step = next;
  }
  return step;
}

LifeDial::Bands LifeDial::bands(int across) {
  Bands b{};
  b.outline = std::max(round_half_away(across * 3.0 / 58.0), 1);
  b.line = std::max(round_half_away(across * 2.0 / 58.0), 1);
  b.brass = std::max(round_half_away(across * BRASS_FRACTION), BAND_MIN);
  b.ring = std::max(int(std::floor(across * RING_FRACTION)), BAND_MIN);
  b.radius = across / 2.0;
  const double line_out = b.radius - b.brass;
  b.ring_out = line_out - b.line;
  const double centre_out = b.ring_out - b.ring;
  // The lower bound keeps a small disc when the fixed minimums of the outer bands use up nearly
  // all the radius.
  b.cream_radius = std::max(centre_out - b.line, 2.0);
  b.cream = std::max(int(std::floor(2 * b.cream_radius)), 1);
  return b;
}

QImage LifeDial::picture(int across, int drop, int current, int maximum, bool structure) {
  const int total = std::max(maximum, current);
  // Points per segment. The "arc" style makes one segment hold the total, which turns the notches
  // off below.
  const int notch = !structure ? 1 : structure_style == QLatin1String("arc") ? total : 5;
  const QColor fill = fill_color(tone(current, maximum));
  // The key must cover whatever varies the pixels; a new input left out of it would bring back a
  // picture made for another value. The style enters through `notch` and the tone through the fill
  // colour.
  const QString key = QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                          .arg(across)
                          .arg(drop)
                          .arg(current)
                          .arg(total)
                          .arg(notch)
                          .arg(fill.rgba())
                          .arg(structure ? 1 : 0);
  auto hit = image_cache().constFind(key);
  if (hit != image_cache().constEnd()) return *hit;

  const Bands b = bands(across);
  // The outline lies outside `across` on both sides, so 58 across gives 64 wide. The extra height
  // makes room for the shadow below.
  const int w = across + 2 * b.outline, h = w + drop;
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const double middle = w / 2.0;
  const double share = double(current) / std::max(total, 1);
  const bool segmented = notch < total;
  // Degrees per segment: a structure with 20 points has four of 90 degrees.
  const double segment = segmented ? 360.0 * notch / total : 360.0;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // Distances are taken from pixel centres, hence the half, so the circle comes out symmetric.
      const double dx = x + 0.5 - middle, dy = y + 0.5 - middle;
      const double r = std::hypot(dx, dy);
      QColor c;
      if (r <= b.radius) {
        if (r > b.ring_out + b.line) {
          c = blend(UiTokens::LIFE_BRASS_TOP, UiTokens::LIFE_BRASS_FOOT,
                    std::clamp((dy + b.radius) / (2 * b.radius), 0.0, 1.0));
        } else if (r > b.ring_out) {
          c = UiTokens::LIFE_OUTLINE;
        } else if (r > b.cream_radius + b.line) {
          // Angle from straight up, clockwise on screen.
          double a = qRadiansToDegrees(std::atan2(dx, -dy));
          // atan2 returns negative angles for the left half; adding a full turn makes the angle
          // run from 0 to 360 clockwise.
          if (a < 0) a += 360.0;
          // The small slack makes a pixel lying exactly on the boundary count as empty despite
          // rounding noise.
          c = a / 360.0 < share - 0.0001 ? fill : UiTokens::LIFE_EMPTY;
          if (segmented) {
            const double past = std::fmod(a, segment);
            // Darkens the start of a segment by angle or by distance in pixels, whichever reaches
            // further. At radius 20, 3 degrees spans about one pixel, so on small dials an angle
            // alone could leave the gap too thin to see.
            if (past < NOTCH_DEGREES || r * std::abs(std::sin(qDegreesToRadians(past))) < GAP_HALF)
              c = UiTokens::LIFE_OUTLINE;
          }
        } else if (r > b.cream_radius) {
          c = UiTokens::LIFE_OUTLINE;
        } else {
          c = UiTokens::LIFE_DISC;
        }
      } else if (r <= b.radius + b.outline) {
        c = UiTokens::LIFE_OUTLINE;
      } else if (std::hypot(dx, y + 0.5 - (middle + drop)) <= b.radius + b.outline) {
        // The same disc moved down by `drop`. It is tested last, so it shows just where the dial
        // itself does not cover it.
        c = UiTokens::LIFE_SHADOW;
      }
      // A pixel outside every band still has an invalid colour and stays transparent.
      if (c.isValid()) row[x] = c.rgba();
    }
  }
  image_cache().insert(key, img);
  return img;
}

int LifeDial::cache_size() { return int(image_cache().size()); }

// Clearing the cache releases the pictures made with the adjusted values. Dials on screen pick up
// the restored values when they next paint.
void LifeDial::reset_tunables() {
  unit_size = UNIT_SIZE;
  structure_size = STRUCTURE_SIZE;
  shadow_drop = SHADOW_DROP;
  unit_anchor = UNIT_ANCHOR;
  structure_offset = STRUCTURE_OFFSET;
  structure_style = STRUCTURE_STYLE;
  mobile_scale = MOBILE_SCALE;
  image_cache().clear();
}

// Sizes in device pixels, with lower bounds: a dial of 40 units at scale 0.1 would be 4 pixels and
// is kept at 8.
void LifeDial::screen_size(double scale, int* across, int* drop) const {
  *across = std::max(round_half_away(dial_size() * scale), 8);
  *drop = std::max(round_half_away(shadow_drop * scale), 1);
}

// The length of the transformed x axis, which gives the zoom whatever the rotation. Zero means the
// dial is in no viewport.
double LifeDial::screen_scale() const {
  const Viewport* view = Viewport::of(this);
  if (!view) return 0.0;
  const QTransform t = deviceTransform(view->viewportTransform());
  return std::hypot(t.m11(), t.m12());
}

// Repeats the measurements of draw without painting, so sizing steps changed in one must be
// changed in the other. Empty when the dial would not be drawn.
QVariantMap LifeDial::screen_metrics() const {
  const double scale = screen_scale();
  if (_max <= 0 || scale < 0.001) return {};
  int across = 0, drop = 0;
  screen_size(scale, &across, &drop);
  const Bands b = bands(across);
  const int step = number_step(QString::number(value()), b.cream, UiTokens::is_mobile_game() ? MOBILE_MAX_STEP : 0);
  return {{QStringLiteral("across"), across},
          {QStringLiteral("cream"), b.cream},
          {QStringLiteral("number_px"), UiTokens::NUMBER_PX * step}};
}

QMarginsF LifeDial::draw_margins() const {
  const double m = std::max(_margin, dial_size());
  return {m, m, m, m};
}

void LifeDial::draw(QPainter* painter) {
  if (_max <= 0 || !Viewport::of(this)) return;
  // The scale comes from the painter, not from screen_scale, so the picture also has the right
  // pixel size when painted into a layer's kept picture.
  const QTransform t = painter->worldTransform();
  const double scale = std::hypot(t.m11(), t.m12());
  if (scale < 0.001) return;
  int across = 0, drop = 0;
  screen_size(scale, &across, &drop);
  const int shown = value();
  const QImage img = picture(across, drop, shown, _max, _structure);
  // A drawing that reaches past the bounds (a dial kept at 8 px while the board
  // is zoomed far out) widens them for the next paint.
  const double needed = (img.width() / 2.0 + drop + 1) / scale;
  // At scale 0.05 an 8 pixel dial with a 1 pixel drop needs (5 + 1 + 1) / 0.05 = 140 units. The
  // margin is stored before the repaint, so the next paint at that scale passes this test and
  // requests no further one.
  if (needed > draw_margins().left()) {
    _margin = needed;
    update_draw_bounds();
    update();
  }

  const QPointF centre = t.map(QPointF(0, 0));
  const double angle = qRadiansToDegrees(std::atan2(t.m12(), t.m11()));
  const bool rotated = std::abs(angle) > 0.01;
  painter->save();
  // With the transform reset, one picture pixel covers one device pixel. The centre and angle had
  // to be taken from `t` beforehand.
  painter->setWorldTransform(QTransform());
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Width is used for both axes: the dial's middle lies half a width below the top, and the
  // shadow's extra height must not shift it.
  const QPointF half(img.width() / 2.0, img.width() / 2.0);
  if (rotated) {
    painter->translate(centre);
    painter->rotate(angle);
    painter->translate(-half);
  } else {
    // An upright dial is snapped to whole pixels, since a fractional position would misplace its
    // pixel columns and rows.
    painter->translate(QPointF(whole_pixel(centre.x() - half.x()), whole_pixel(centre.y() - half.y())));
  }
  painter->drawImage(QPointF(0, 0), img);

  // The number in the pixel face, the largest multiple of its size that fits.
  const Bands b = bands(across);
  const QString text = QString::number(shown);
  const int step = number_step(text, b.cream, UiTokens::is_mobile_game() ? MOBILE_MAX_STEP : 0);
  const QFont font = number_font_at(UiTokens::NUMBER_PX * step);
  const QFontMetricsF fm(font);
  // Measured within the picture, whose translation and rotation are still active, so the number
  // turns with the dial.
  const double middle = b.outline + across / 2.0;
  const int figure = NUMBER_FIGURE * step;
  const double x = std::round(middle - fm.horizontalAdvance(text) / 2.0);
  // Centres the figure's height and then steps down to its foot: with middle 32 and figure 14, the
  // top is 25 and the baseline 39. Whole positions keep the pixel face sharp.
  const double baseline = std::floor(middle - figure / 2.0) + figure;
  painter->setFont(font);
  painter->setPen(UiTokens::LIFE_INK);
  painter->drawText(QPointF(x, baseline), text);
  painter->restore();
}
