/*
 * Draws and lays out the parts of the title screen: the grey-out effect, the shade, the floating
 * logo, the VS and Play cards and the profile chip's banner. Each card paints its own background,
 * places child controls over it and lays see-through PartButtons on top to take the input. Setters
 * store a value and then either ask for a redraw or run the card's placing method, which works out
 * its geometry again from the present size and state. The painting lambdas read their owner's
 * fields at paint time, so a changed field shows only after a redraw.
 */
#include "shell/title/TitleParts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/Tween.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/Spinner.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/TitleScreen.h"

namespace {

constexpr double PHONE_K = 585.0 / 430.0;

// The desktop figure is used as it is, less any fraction, while the mock figure is scaled by
// PHONE_K (about 1.36) and rounded. The pair (118, 76) gives 118 on desktop and 103 on a phone;
// (16, 16) gives 16 and 22.
int pair(bool phone, double desktop, double mock) { return phone ? qRound(mock * PHONE_K) : int(desktop); }

QPainterPath round_rect(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& p : points) {
    // The first point has to open the subpath: a lineTo on an empty path would start from the
    // origin and add a stray corner.
    if (first)
      path.moveTo(p);
    else
      path.lineTo(p);
    first = false;
  }
  path.closeSubpath();
  return path;
}

// Blends all four channels, alpha included: t = 0 gives a and t = 1 gives b. t is not clamped, so
// callers keep it between 0 and 1.
QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(
      float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
      float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// A control that draws what its owner hands it.
class Drawn : public Control {
public:
  explicit Drawn(std::function<void(QPainter*, const QRectF&)> fn, QGraphicsItem* parent = nullptr)
      : Control(parent), _fn(std::move(fn)) {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
  }
  void draw(QPainter* painter) override {
    // The callbacks set clips, pens and brushes without undoing them; this save and its restore
    // keep those changes from leaking into whatever is painted next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    _fn(painter, rect());
    painter->restore();
  }

private:
  // Runs at every paint and usually captures the owner's this, so a Drawn must not outlive its
  // owner. Making it a descendant of the owner takes care of that.
  std::function<void(QPainter*, const QRectF&)> _fn;
};

}  // namespace

// ---- GreyEffect --------------------------------------------------------------------------

void GreyEffect::set_parameters(double amount, double brightness) {
  // qFuzzyCompare is of no use when one side is 0, and amount is often 0, so both sides are moved
  // up by 1. Unchanged values return early and cause no repaint.
  if (qFuzzyCompare(amount + 1.0, _amount + 1.0) && qFuzzyCompare(brightness + 1.0, _brightness + 1.0)) return;
  _amount = amount;
  _brightness = brightness;
  update();
}

// Works in place on 32-bit premultiplied pixels, so callers convert the image first. Each channel
// moves toward the pixel's luminance by amount and is then scaled. An opaque (200, 100, 50) has
// luminance 117.65: amount 0.5 at brightness 1 gives (159, 109, 84), and amount 1 at brightness
// 0.5 gives 59 in all three channels.
void GreyEffect::grey(QImage& image, double amount, double brightness) {
  // Dimming grows along with the greying: amount 0 gives a factor of 1 whatever the brightness,
  // and amount 0.5 with brightness 0.6 gives 0.8.
  const double factor = 1.0 + (brightness - 1.0) * amount;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = line[x];
      const int a = qAlpha(c);
      if (a == 0) continue;
      const double r = qRed(c), g = qGreen(c), b = qBlue(c);
      const double lum = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      // In premultiplied form no channel may exceed alpha, so alpha is the upper bound here, not
      // 255. Adding 0.5 before the cut to int rounds to the nearest value.
      auto out = [&](double v) { return qBound(0, int((v + (lum - v) * amount) * factor + 0.5), a); };
      line[x] = qRgba(out(r), out(g), out(b), a);
    }
  }
}

void GreyEffect::draw(QPainter* painter) {
  // With nothing to grey the source is painted straight through, without a pixmap copy or a pass
  // over its pixels.
  if (_amount <= 0.0) {
    drawSource(painter);
    return;
  }
  QPoint offset;
  const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
  if (source.isNull()) return;
  // The source is redrawn only when what it covers changed; the crest floating
  // above it asks for a repaint every frame, so the grey copy is kept.
  if (source.cacheKey() != _source_key || _cached_amount != _amount || _cached_brightness != _brightness) {
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    grey(image, _amount, _brightness);
    _grey = QPixmap::fromImage(image);
    // The key names the pixmap's content, so together with the two cached parameters it tells
    // whether _grey still matches. All three are stored along with the new copy; leaving one out
    // would show an old picture or redo the work every frame.
    _source_key = source.cacheKey();
    _cached_amount = _amount;
    _cached_brightness = _brightness;
  }
  painter->save();
  // The source was fetched in device coordinates, so the painter's transform has to be cleared or
  // it would be applied twice. The offset comes from the present call even when _grey is reused,
  // so a kept copy still lands in the right place.
  painter->setWorldTransform(QTransform());
  painter->drawPixmap(offset, _grey);
  painter->restore();
}

// ---- TitleShade -------------------------------------------------------------------------

TitleShade::TitleShade(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Shade"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// Maps parameter names to fields. mid_at is clamped because a gradient accepts stops only from 0
// to 1. An unknown name changes no field, though a redraw is still queued.
void TitleShade::set_shader_parameter(const QString& name, const QVariant& value) {
  if (name == QStringLiteral("saturation"))
    saturation = value.toDouble();
  else if (name == QStringLiteral("left"))
    left = value.value<QColor>();
  else if (name == QStringLiteral("mid"))
    mid = value.value<QColor>();
  else if (name == QStringLiteral("right"))
    right = value.value<QColor>();
  else if (name == QStringLiteral("mid_at"))
    mid_at = qBound(0.0, value.toDouble(), 1.0);
  queue_redraw();
}

void TitleShade::draw(QPainter* painter) {
  QLinearGradient wash(0, 0, size().width(), 0);
  wash.setColorAt(0.0, left);
  // A stop set at a position already taken replaces the earlier one. With mid_at at 0 the wash
  // therefore starts from mid instead of left, and with mid_at at 1 right replaces mid.
  wash.setColorAt(mid_at, mid);
  wash.setColorAt(1.0, right);
  painter->fillRect(rect(), wash);
}

// ---- TitleLogo ---------------------------------------------------------------------------

TitleLogo::TitleLogo(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Logo"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The bobbing moves this inner control only. The logo's own rect stays where the layout put it,
  // so the animation does not disturb its neighbours.
  _float = new Control(this);
  _float->setObjectName(QStringLiteral("Float"));
  _float->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _image = new TextureRect(UiTokens::texture(ART), _float);
  _image->setObjectName(QStringLiteral("Image"));
  _image->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _image->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  _image->set_nearest(true);
  _image->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  connect(&FrameClock::instance(), &FrameClock::frame, this, &TitleLogo::advance);
}

// Gives the height that keeps the art's proportions: art of 200 by 100 at width 300 gives 150.
// Widths below 1 count as 1, and without usable art the result is a square, which also avoids
// dividing by zero.
double TitleLogo::height_for(double width) {
  const QPixmap art = UiTokens::texture(ART);
  const double w = qMax(1.0, width);
  if (art.isNull() || art.width() <= 0) return w;
  return w * art.height() / art.width();
}

// Maps time to a position from 0 to 1 and back over FLOAT_SECONDS, easing at both ends. An eighth
// of the way through the cycle gives 0.15625, a quarter gives 0.5 and half gives 1, after which
// the path runs in reverse.
double TitleLogo::swing(double seconds) {
  auto smooth = [](double t) {
    t = qBound(0.0, t, 1.0);
    return t * t * (3.0 - 2.0 * t);
  };
  double phase = std::fmod(seconds, FLOAT_SECONDS) / FLOAT_SECONDS;
  // fmod keeps the sign of its first argument, so a negative time is brought back into the 0 to 1
  // range.
  if (phase < 0) phase += 1.0;
  return phase < 0.5 ? smooth(phase / 0.5) : 1.0 - smooth((phase - 0.5) / 0.5);
}

// Negative y points up, so the logo rises from its resting place by at most FLOAT_PX and never
// sinks below it.
double TitleLogo::float_offset() const { return -FLOAT_PX * swing(_clock); }

void TitleLogo::advance(double seconds) {
  // The argument is the time since the last frame, not a running total, so it is added up here.
  _clock += seconds;
  _float->set_rect(QRectF(QPointF(0, float_offset()), size()));
}

// Uses the present float offset again, so a resize in the middle of a swing does not make the logo
// jump.
void TitleLogo::resized_event() { _float->set_rect(QRectF(QPointF(0, float_offset()), size())); }

// ---- PartButton --------------------------------------------------------------------------

PartButton::PartButton(QGraphicsItem* parent) : Button(parent) {
  set_focus_mode(FOCUS_ALL);
  set_cursor_shape(Qt::PointingHandCursor);
  _apply();
}

void PartButton::set_wash(bool on) {
  _wash = on;
  _apply();
}

void PartButton::set_shape(double radius, bool round_left, bool round_right) {
  _radius = radius;
  _round_left = round_left;
  _round_right = round_right;
  _apply();
}

// Rebuilds every style from _wash, _radius and the two rounding flags. The constructor and both
// setters end here, so the setters can be called in any order. The normal and disabled styles are
// empty, which lets the card beneath show through.
void PartButton::_apply() {
  const StyleBox empty;
  set_style(STATE_NORMAL, empty);
  set_style(STATE_DISABLED, empty);
  StyleBox wash = StyleBox::flat(UiTokens::TV_WASH);
  const double l = _round_left ? _radius : 0, r = _round_right ? _radius : 0;
  // Radius entries 0 and 3 are the left corners, 1 and 2 the right. A radius of 16 rounded on the
  // left only gives 16, 0, 0, 16, so the edge shared with the neighbouring button stays straight.
  wash.radius[0] = l;
  wash.radius[3] = l;
  wash.radius[1] = r;
  wash.radius[2] = r;
  for (State s : {STATE_HOVER, STATE_PRESSED, STATE_HOVER_PRESSED}) set_style(s, _wash ? wash : empty);
  StyleBox ring = UiTokens::focus_ring_style(0);
  const double reach = UiTokens::FOCUS_RING_GAP + UiTokens::FOCUS_RING_WIDTH;
  // The ring lies outside the button by reach, so its radius grows by the same amount to run
  // parallel to the rounded corners. A square side still gets reach as its radius.
  const double rl = _round_left ? _radius + reach : reach, rr = _round_right ? _radius + reach : reach;
  ring.radius[0] = rl;
  ring.radius[3] = rl;
  ring.radius[1] = rr;
  ring.radius[2] = rr;
  set_focus_style(ring);
}

// ---- VsPortrait ------------------------------------------------------------------------------

VsPortrait::VsPortrait(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

void VsPortrait::set_art(const QPixmap& art) {
  _art = art;
  queue_redraw();
}

// Paints from back to front: shadow, well, picture, red ring, dark frame. Without art the picture
// step is skipped and the well shows inside the same frame.
void VsPortrait::draw(QPainter* painter) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRectF r = rect();
  const double radius = 12;
  painter->fillPath(round_rect(r.translated(-5, 6), radius), tinted(UiTokens::TV_PORTRAIT_SHADOW));
  painter->fillPath(round_rect(r, radius), tinted(UiTokens::TV_WELL_RED));
  if (!_art.isNull()) {
    const QRectF inner = r.adjusted(frame_width, frame_width, -frame_width, -frame_width);
    painter->save();
    painter->setClipPath(round_rect(inner, qMax(0.0, radius - frame_width)));
    // Cover the well, keeping the picture's aspect, mirrored to face the player.
    const QSizeF src = _art.size();
    // The larger of the two scales fills the well and lets the other direction overflow into the
    // clip. Art of 50 by 25 in a 100 by 100 well scales by 4 to 200 by 100, losing 50 on each
    // side.
    const double scale = qMax(inner.width() / src.width(), inner.height() / src.height());
    const QSizeF shown = src * scale;
    QRectF target(inner.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    // Together the two calls send x to 2c − x, where c is the well's centre: with c = 59, x = 10
    // lands at 108. As the target is centred on c, the mirrored picture covers the same area.
    // Swapping the calls would throw it out of the well.
    painter->translate(inner.center().x() * 2, 0);
    painter->scale(-1, 1);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(target, _art, QRectF(QPointF(0, 0), src));
    painter->restore();
  }
  QPen ring(tinted(UiTokens::RED_TEXT), 3);
  painter->setPen(ring);
  painter->setBrush(Qt::NoBrush);
  // The ring's pen is 3 wide and centred on its path, so 1.5 beyond the frame puts it right
  // against the frame's inner edge. A frame of 5 gives an inset of 6.5 and a ring from 5 to 8.
  const double inset = frame_width + 1.5;
  painter->drawPath(round_rect(r.adjusted(inset, inset, -inset, -inset), qMax(0.0, radius - inset)));
  QPen frame(tinted(UiTokens::TV_INK), frame_width);
  painter->setPen(frame);
  const double half = frame_width / 2;
  painter->drawPath(round_rect(r.adjusted(half, half, -half, -half), radius - half));
  painter->restore();
}

// ---- VsCard ----------------------------------------------------------------------------------

VsCard::~VsCard() { disconnect_descendants(); }

// Siblings stack in the order they are made, so the order here matters: the art and the Lobby end
// lie at the bottom, the outline goes over both, and the two buttons come last to receive the
// mouse.
VsCard::VsCard(bool phone, double width, QGraphicsItem* parent) : Control(parent), _phone(phone), _width(width) {
  setObjectName(QStringLiteral("VSSplit"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_custom_minimum_size(QSizeF(width, card_height()));

  // The art area: the halves and seam, drawn through the grey-out effect.
  art = new Drawn(
      [this](QPainter* p, const QRectF& r) {
        const double w = r.width(), h = r.height();
        // The clip spans the whole card, not just the art, so the rounding falls on the card's
        // corners and the edge toward the Lobby end stays straight.
        p->setClipPath(round_rect(QRectF(0, 0, size().width(), h), m(16, 16)));
        // The halves meet on a slanted line from 0.58 w at the top to 0.42 w at the bottom, and
        // the seam covers 0.02 w on either side of it. At w = 500 the line runs from 290 to 210,
        // with the seam from 280 to 300 at the top.
        p->fillPath(polygon({{0, 0}, {0.58 * w, 0}, {0.42 * w, h}, {0, h}}), tinted(UiTokens::TV_BLUE));
        p->fillPath(polygon({{0.58 * w, 0}, {w, 0}, {w, h}, {0.42 * w, h}}), tinted(UiTokens::TV_RED));
        p->fillPath(polygon({{0.56 * w, 0}, {0.6 * w, 0}, {0.44 * w, h}, {0.4 * w, h}}), tinted(UiTokens::GOLD));
        p->fillRect(QRectF(0, 0, w, m(10, 6)), tinted(UiTokens::TV_HIGHLIGHT));
      },
      this);
  art->setObjectName(QStringLiteral("Art"));
  grey = new GreyEffect(art);
  // An effect covers the item's children too, so the banner, portraits, word and pill grey
  // together with the art. The Lobby end is a child of the card itself and keeps its colours.
  art->setGraphicsEffect(grey);

  banner_art = new ProfileBanner(art);
  banner_art->setObjectName(QStringLiteral("Banner"));
  banner_art->set_mouse_filter(MOUSE_FILTER_IGNORE);
  banner_art->set_custom_minimum_size(QSizeF(0, 0));
  banner_art->set_visible(false);
  // The second layer repeats the red half, the seam and the light band over
  // the banner, so the banner shows in the blue half only.
  over = new Drawn(
      [this](QPainter* p, const QRectF& r) {
        const double w = r.width(), h = r.height();
        p->setClipPath(round_rect(QRectF(0, 0, size().width(), h), m(16, 16)));
        p->fillPath(polygon({{0.58 * w, 0}, {w, 0}, {w, h}, {0.42 * w, h}}), tinted(UiTokens::TV_RED));
        p->fillPath(polygon({{0.56 * w, 0}, {0.6 * w, 0}, {0.44 * w, h}, {0.4 * w, h}}), tinted(UiTokens::GOLD));
        p->fillRect(QRectF(0, 0, w, m(10, 6)), tinted(UiTokens::TV_HIGHLIGHT));
      },
      art);
  over->setObjectName(QStringLiteral("Over"));
  over->set_visible(false);

  const int side = m(118, 76);
  left = new FramedAvatar(art);
  left->setObjectName(QStringLiteral("You"));
  left->set_side(side);
  left->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
  // Turning about the centre tilts the portrait on the spot; place can then position it as if it
  // were upright.
  left->set_pivot(QPointF(side / 2.0, side / 2.0));
  left->set_rotation_deg(-6);

  right = new VsPortrait(art);
  right->setObjectName(QStringLiteral("Them"));
  right->frame_width = m(5, 4);
  right->set_size(QSizeF(side, side));
  right->set_pivot(QPointF(side / 2.0, side / 2.0));
  right->set_rotation_deg(6);
  question = TitleScreen::_label(QStringLiteral("?"), UiTokens::display_font(700), m(72, 48), UiTokens::TV_CREAM);
  question->setObjectName(QStringLiteral("Unknown"));
  question->set_outline(4, UiTokens::TV_INK);
  question->set_horizontal_alignment(Label::ALIGN_CENTER);
  question->set_vertical_alignment(Label::ALIGN_MIDDLE);
  // As a child of the portrait the question mark shares its position and tilt, so place has no
  // need to handle it.
  right->add_child(question);
  question->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  word = TitleScreen::_label(TitleScreen::VS_WORD, UiTokens::display_font(700), m(96, 62), UiTokens::TV_CREAM);
  word->setObjectName(QStringLiteral("Word"));
  word->set_outline(4, UiTokens::TV_INK);
  word->set_shadow(UiTokens::TV_INK, QPointF(5, 5));
  word->set_horizontal_alignment(Label::ALIGN_CENTER);
  word->set_vertical_alignment(Label::ALIGN_MIDDLE);
  word->set_rotation_deg(-8);
  art->add_child(word);
  // Remembers the size last given to the word, so set_word and fit_resume_word touch the font only
  // when it changes.
  _word_px = m(96, 62);

  pill = new PanelContainer(art);
  pill->setObjectName(QStringLiteral("Caption"));
  pill->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox pill_look = StyleBox::flat(UiTokens::TV_INK, 999);
  pill_look.set_content_margins(m(12, 12), m(3, 3), m(12, 12), m(3, 3));
  pill->set_style(pill_look);
  auto* pill_row = new HBoxContainer(pill);
  pill_row->set_separation(6);
  const int caption_px = m(15, 12);
  lock = TitleScreen::_icon(QStringLiteral("lock"), UiTokens::font_px(caption_px), UiTokens::TV_CREAM);
  lock->setObjectName(QStringLiteral("Lock"));
  lock->set_v_size_flags(SIZE_SHRINK_CENTER);
  pill_row->add_child(lock);
  spinner = new Spinner(pill_row);
  spinner->arc_color = UiTokens::TV_CREAM;
  spinner->track_color = QColor(UiTokens::TV_CREAM.red(), UiTokens::TV_CREAM.green(), UiTokens::TV_CREAM.blue(), 64);
  spinner->thickness = 2.5;
  // Takes the same pixel figure as the lock, so one can stand in for the other without the pill
  // changing size.
  spinner->set_custom_minimum_size(QSizeF(UiTokens::font_px(caption_px), UiTokens::font_px(caption_px)));
  spinner->set_v_size_flags(SIZE_SHRINK_CENTER);
  spinner->set_visible(false);
  caption =
      TitleScreen::_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), caption_px, UiTokens::TV_CREAM);
  caption->setObjectName(QStringLiteral("Text"));
  caption->set_v_size_flags(SIZE_SHRINK_CENTER);
  pill_row->add_child(caption);

  // The Lobby end.
  auto* end = new VBoxContainer(this);
  _end = end;
  end->setObjectName(QStringLiteral("LobbyEnd"));
  end->set_separation(6);
  end->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  lobby_icon = TitleScreen::_icon(QStringLiteral("lobby"), m(24, 24), UiTokens::TEXT_SOFT);
  lobby_icon->set_h_size_flags(SIZE_SHRINK_CENTER);
  end->add_child(lobby_icon);
  lobby_label = TitleScreen::_label(TitleScreen::LOBBY_TEXT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), m(15, 12),
                                    UiTokens::TEXT_SOFT);
  lobby_label->set_horizontal_alignment(Label::ALIGN_CENTER);
  end->add_child(lobby_label);

  auto* outline = new Drawn(
      [this](QPainter* p, const QRectF& r) {
        const double w = m(3, 3);
        QPen pen(tinted(UiTokens::TV_INK), w);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves in by half the width to keep the stroke
        // inside the card. On desktop, width 3 and radius 16 give an inset of 1.5 and a path
        // radius of 14.5.
        p->drawPath(round_rect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), m(16, 16) - w / 2));
      },
      this);
  outline->setObjectName(QStringLiteral("Outline"));
  outline->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  vs = new PartButton(this);
  vs->setObjectName(QStringLiteral("VS"));
  vs->set_shape(m(16, 16), true, false);
  lobby = new PartButton(this);
  lobby->setObjectName(QStringLiteral("Lobby"));
  lobby->set_shape(m(16, 16), false, true);
  // The Lobby end shows hover through the colour of its icon and label, set in _refresh_lobby_ink,
  // instead of a wash.
  lobby->set_wash(false);
  connect(vs, &Control::mouse_entered, this, [this] {
    // Only entering depends on the button being enabled. Leaving always runs back to 0, so a
    // button disabled under the pointer does not keep its hover pose.
    if (!vs->is_disabled()) _hover_to(1.0);
  });
  connect(vs, &Control::mouse_exited, this, [this] { _hover_to(0.0); });
  connect(lobby, &Control::mouse_entered, this, [this] { _refresh_lobby_ink(); });
  connect(lobby, &Control::mouse_exited, this, [this] { _refresh_lobby_ink(); });
  // The pill is centred by its own minimum size, so a new caption or a swapped icon calls for
  // placing it again.
  connect(pill, &Control::minimum_size_changed, this, [this] { place(); });
}

int VsCard::m(double desktop, double mock) const { return pair(_phone, desktop, mock); }

QSizeF VsCard::minimum_size() const { return {_width, card_height()}; }

// draw paints a band shifted below the card's rect by this amount; the margin declares that strip
// as part of the painted area.
QMarginsF VsCard::draw_margins() const { return {0, 0, 0, double(m(6, 4))}; }

void VsCard::draw(QPainter* painter) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const double radius = m(16, 16);
  painter->fillPath(round_rect(rect().translated(0, m(6, 4)), radius), tinted(UiTokens::TV_BAND));
  painter->fillPath(round_rect(rect(), radius), tinted(UiTokens::TV_INK));
  painter->restore();
}

void VsCard::set_locked(bool on) {
  _locked = on;
  // Amount 0 sends GreyEffect down its direct path, so the brightness passed along has no effect
  // while unlocked.
  grey->set_parameters(on ? 1.0 : 0.0, TitleScreen::LOCKED_BRIGHTNESS);
  QColor alpha = Qt::white;
  alpha.setAlphaF(on ? TitleScreen::LOCKED_ALPHA : 1.0);
  set_modulate(alpha);
  if (on) _hover_to(0.0);
  _refresh_lobby_ink();
}

void VsCard::set_resume(bool resume) {
  if (_resume == resume) return;
  _resume = resume;
  place();
}

void VsCard::set_word(const QString& text) {
  word->set_text(text);
  // Resume may have left the word in a smaller font, and place never enlarges it for other words.
  // The full size is therefore restored here, before place measures the text.
  if (text != TitleScreen::RESUME_NAME && _word_px != m(96, 62)) {
    _word_px = m(96, 62);
    UiTokens::set_font(word, _word_px);
  }
  place();
}

void VsCard::set_banner(const QString& banner_id) {
  _banner_id = banner_id;
  const bool show = !banner_id.isEmpty();
  if (show) banner_art->show_banner(banner_id);
  banner_art->set_visible(show);
  // The second layer appears only with a banner; without one, art has already painted the same red
  // half and seam.
  over->set_visible(show);
}

void VsCard::set_hover(double value) {
  _hover = value;
  place();
}

void VsCard::_hover_to(double target) {
  // The running tween is stopped first so that two of them never drive _hover at once. The new one
  // starts from the present value, so a pointer leaving halfway reverses smoothly from there.
  if (_tween) _tween->kill();
  if (qFuzzyCompare(_hover + 1.0, target + 1.0)) return;
  _tween = Tween::create(this);
  _tween->tween_method([this](const QVariant& v) { set_hover(v.toDouble()); }, _hover, target, 0.2);
}

void VsCard::_refresh_lobby_ink() {
  const QColor ink = lobby->is_hovered() && !lobby->is_disabled() ? UiTokens::TEXT_BRIGHT : UiTokens::TEXT_SOFT;
  lobby_icon->set_self_modulate(ink);
  lobby_label->set_font_color(ink);
}

// Starts at the largest Resume size and goes down a pixel at a time until the word fits between
// the portraits. On desktop an art width of 560 leaves 560 − 20 − 236 = 304, less the two gaps.
// The search stops at 15, even if the word is still too wide.
void VsCard::fit_resume_word() {
  const int side = m(118, 76);
  const double inset = m(10, 8);
  const double room = art_width() - 2 * inset - 2 * side - 2 * TitleScreen::RESUME_WORD_GAP;
  int px = m(52, 36);
  while (px > 15 && UiTokens::text_width(word->text(), word->text_font(), UiTokens::font_px(px)) > room) --px;
  if (px != _word_px) {
    _word_px = px;
    UiTokens::set_font(word, px);
  }
}

void VsCard::place() {
  const double w = art_width(), h = size().height();
  // The buttons are the last parts the constructor makes, so testing them also covers every part
  // used below.
  if (w <= 0 || h <= 0 || !vs || !lobby) return;
  art->set_rect(QRectF(0, 0, w, h));
  banner_art->set_rect(QRectF(0, 0, 0.58 * w, h));
  banner_art->set_radius(m(16, 16), true);
  over->set_rect(QRectF(0, 0, w, h));
  _end->set_rect(QRectF(w, 0, end_width(), h));
  vs->set_rect(QRectF(0, 0, w, h));
  lobby->set_rect(QRectF(w, 0, end_width(), h));

  // Has to come before the measuring below, since it can change the font size the word's box is
  // built from.
  if (_resume) fit_resume_word();
  const int side = m(118, 76);
  // Hover slides both portraits inward: on desktop the inset goes from 24 to 50, with 37 halfway.
  // On a phone both ends come to 22, so nothing moves. Resume uses a fixed inset, which
  // fit_resume_word repeats in its room calculation; the two have to agree.
  const double inset = _resume ? m(10, 8) : m(24, 16) + (m(50, 16) - m(24, 16)) * _hover;
  const double top = m(30, 18);
  left->set_position(QPointF(inset, top));
  right->set_rect(QRectF(w - inset - side, top, side, side));

  const QFontMetricsF metrics([this] {
    QFont f = word->text_font();
    // Qt rejects pixel sizes of zero or less, hence the lower bound of 1.
    f.setPixelSize(qMax(1, word->font_size()));
    return f;
  }());
  const QSizeF box(std::ceil(metrics.horizontalAdvance(word->text()) + 4), std::ceil(metrics.height()));
  // Starting 0.56 of its height above the middle puts the box's centre slightly above the card's:
  // in a card 200 high, a box of 100 runs from 44 to 144.
  word->set_rect(QRectF((w - box.width()) / 2, h / 2 - 0.56 * box.height(), box.width(), box.height()));
  // The box follows the text, so the pivot is set again each time; the tilt and the hover scaling
  // both turn about it.
  word->set_pivot(QPointF(box.width() / 2, box.height() / 2));
  const double scale = _resume ? 1.0 : 1.0 + 0.12 * _hover;
  word->set_uniform_scale(scale);

  const QSizeF pill_size = pill->combined_minimum_size();
  const double row_bottom = h - m(10, 6);
  // Centres the pill in a row 40 high that ends m(10, 6) above the card's bottom. On desktop, with
  // h = 200 and a pill of 30, it runs from 155 to 185. A pill taller than 40 spills over evenly
  // above and below.
  pill->set_rect(QRectF((w - pill_size.width()) / 2, row_bottom - 40 + (40 - pill_size.height()) / 2, pill_size.width(),
                        pill_size.height()));
}

void VsCard::resized_event() { place(); }

void VsCard::_on_text_size_changed() { place(); }

// ---- PlayCard ----------------------------------------------------------------------------------

PlayCard::Look PlayCard::gold_look() {
  return {UiTokens::GOLD,     UiTokens::GOLD_EDGE,   UiTokens::GOLD_EDGE,
          UiTokens::GOLD_INK, UiTokens::TV_GOLD_SUB, UiTokens::TV_GOLD_SPLIT};
}

PlayCard::Look PlayCard::plain_look() {
  return {UiTokens::TV_PLAY_BG, UiTokens::TV_PLAY_EDGE, UiTokens::TV_PLAY_BAND,
          UiTokens::TEXT,       UiTokens::TEXT_DIM,     UiTokens::TV_EDGE};
}

PlayCard::PlayCard(bool phone, double width, QGraphicsItem* parent) : Control(parent), _phone(phone), _width(width) {
  setObjectName(QStringLiteral("PlaySplit"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  _look = plain_look();

  // Everything that fades when the card is disabled sits in here. The buttons are children of the
  // card instead, so their focus ring keeps its full strength.
  content = new Control(this);
  content->setObjectName(QStringLiteral("Content"));
  content->set_mouse_filter(MOUSE_FILTER_IGNORE);

  _main = new HBoxContainer(content);
  _main->setObjectName(QStringLiteral("Main"));
  _main->set_separation(m(16, 10));
  const int side = m(72, 52);
  well = new Panel(_main);
  well->setObjectName(QStringLiteral("Portrait"));
  well->set_custom_minimum_size(QSizeF(side, side));
  well->set_v_size_flags(SIZE_SHRINK_CENTER);
  well->set_clip_contents(true);
  portrait = new TextureRect(well);
  portrait->setObjectName(QStringLiteral("Art"));
  portrait->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  portrait->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  portrait->set_nearest(true);
  const int inset = m(4, 3);
  portrait->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // Comes after the preset, which sets the offsets as well and would otherwise wipe out this
  // inset.
  portrait->set_offsets(inset, inset, -inset, -inset);
  // The ring over the portrait.
  auto* ring = new Drawn(
      [this](QPainter* p, const QRectF& r) {
        const double w = m(4, 3);
        p->setPen(QPen(tinted(_ring), w));
        p->setBrush(Qt::NoBrush);
        p->drawPath(round_rect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), m(10, 8) - w / 2));
      },
      well);
  ring->setObjectName(QStringLiteral("Ring"));
  ring->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _words = new VBoxContainer(_main);
  _words->setObjectName(QStringLiteral("Words"));
  _words->set_separation(0);
  _words->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _words->set_h_size_flags(SIZE_EXPAND_FILL);
  name = TitleScreen::_label(TitleScreen::PLAY_NAME, UiTokens::display_font(700), m(46, 34), UiTokens::TEXT);
  name->setObjectName(QStringLiteral("Name"));
  _words->add_child(name);
  _caption_row = new HBoxContainer(_words);
  _caption_row->setObjectName(QStringLiteral("CaptionRow"));
  _caption_row->set_separation(6);
  const int caption_px = m(16, 14);
  spinner = new Spinner(_caption_row);
  spinner->thickness = 2.5;
  spinner->set_custom_minimum_size(QSizeF(UiTokens::font_px(caption_px) + 2, UiTokens::font_px(caption_px) + 2));
  spinner->set_v_size_flags(SIZE_SHRINK_CENTER);
  spinner->set_visible(false);
  caption =
      TitleScreen::_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), caption_px, UiTokens::TEXT_DIM);
  caption->setObjectName(QStringLiteral("Caption"));
  caption->set_h_size_flags(SIZE_EXPAND_FILL);
  caption->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  caption->set_clip_text(true);
  _caption_row->add_child(caption);

  _divider = new Drawn([this](QPainter* p, const QRectF& r) { p->fillRect(r, tinted(_look.divider)); }, content);
  _divider->setObjectName(QStringLiteral("Divider"));

  _end = new VBoxContainer(content);
  _end->setObjectName(QStringLiteral("ModesEnd"));
  _end->set_separation(m(6, 4));
  _end->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  modes_icon = TitleScreen::_icon(QStringLiteral("modes"), m(24, 20), UiTokens::TEXT_DIM);
  modes_icon->set_h_size_flags(SIZE_SHRINK_CENTER);
  _end->add_child(modes_icon);
  modes_label = TitleScreen::_label(TitleScreen::MODES_TEXT, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), m(15, 12),
                                    UiTokens::TEXT_DIM);
  modes_label->set_horizontal_alignment(Label::ALIGN_CENTER);
  _end->add_child(modes_label);

  play = new PartButton(this);
  play->setObjectName(QStringLiteral("Play"));
  play->set_shape(m(16, 14), true, false);
  modes = new PartButton(this);
  modes->setObjectName(QStringLiteral("Modes"));
  modes->set_shape(m(16, 14), false, true);
  // The words and the end follow the text size, and the card grows with them.
  for (Control* part : {static_cast<Control*>(_words), static_cast<Control*>(_end)})
    connect(part, &Control::minimum_size_changed, this, [this] {
      // A part can grow without changing the card's height, and then no resize event follows. So
      // the parts are placed directly as well as the new minimum being announced.
      update_minimum_size();
      _place();
    });
}

int PlayCard::m(double desktop, double mock) const { return pair(_phone, desktop, mock); }

double PlayCard::card_height() const {
  // On desktop this comes to 32 + 72 = 104 plus the two outlines, on a phone to 28 + 71 = 99 plus
  // the same.
  double height = 2 * outline() + 2 * m(16, 10) + m(72, 52);
  // At a large text size the name over the caption outgrows the portrait and
  // the margins around it: the card grows, keeping a gap inside its outline.
  if (_words) height = qMax(height, 2 * outline() + 2 * words_gap() + _words->combined_minimum_size().height());
  if (_end) height = qMax(height, 2 * outline() + _end->combined_minimum_size().height());
  return std::ceil(height);
}

QSizeF PlayCard::minimum_size() const { return {_width, card_height()}; }

QMarginsF PlayCard::draw_margins() const { return {0, 0, 0, double(m(6, 4))}; }

void PlayCard::set_look(const Look& look, bool disabled) {
  _look = look;
  // A look counts as gold by its fill alone. The test uses the look passed in, so dimming a
  // disabled card does not affect it.
  _gold = look.fill == UiTokens::GOLD;
  if (disabled) {
    _look.fill = mix(look.fill, UiTokens::BG_PAGE, TitleScreen::DISABLED_DIM);
    // mix blends alpha too, so the look's own alpha is put back, raised to at least 0.96: 0.8
    // becomes 0.96 and 1.0 stays.
    _look.fill.setAlphaF(qMax(0.96f, float(look.fill.alphaF())));
    _look.edge = mix(look.edge, UiTokens::BG_PAGE, TitleScreen::DISABLED_DIM);
  }
  QColor alpha = Qt::white;
  alpha.setAlphaF(disabled ? TitleScreen::DISABLED_CONTENT_ALPHA : 1.0);
  content->set_modulate(alpha);
  name->set_font_color(look.ink);
  caption->set_font_color(look.sub);
  modes_icon->set_self_modulate(look.sub);
  modes_label->set_font_color(look.sub);
  spinner->arc_color = look.ink;
  QColor track = look.ink;
  track.setAlphaF(0.25);
  spinner->track_color = track;
  queue_redraw();
  // The divider is a separate control painting from _look, so it needs a redraw of its own.
  _divider->queue_redraw();
}

void PlayCard::set_portrait(const QPixmap& art, bool flip, const QColor& ring) {
  portrait->set_texture(art);
  portrait->set_flip_h(flip);
  _ring = ring;
  StyleBox look = StyleBox::flat(UiTokens::TV_WELL, m(10, 8));
  well->set_style(look);
  well->queue_redraw();
  // The ring is one of these children and paints from _ring, so it would keep its old colour
  // without this.
  for (Control* c : well->child_controls()) c->queue_redraw();
}

void PlayCard::draw(QPainter* painter) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const double radius = m(16, 14);
  painter->fillPath(round_rect(rect().translated(0, m(6, 4)), radius), tinted(_look.band));
  painter->fillPath(round_rect(rect(), radius), tinted(_look.edge));
  const double o = outline();
  // The radius shrinks by the outline's width along with the rect, which keeps the visible edge
  // equally thick around the corners.
  painter->fillPath(round_rect(rect().adjusted(o, o, -o, -o), radius - o), tinted(_look.fill));
  painter->restore();
}

void PlayCard::_place() {
  const double w = size().width(), h = size().height();
  if (w <= 0 || h <= 0 || !play || !modes) return;
  content->set_rect(QRectF(0, 0, w, h));
  const double o = outline();
  const double left = w - end_width();
  // The words may reach into the vertical margins (card_height), centred.
  const double main_h = qMax(h - 2 * o - 2 * m(16, 10), _words->combined_minimum_size().height());
  // The row keeps m(18, 12) clear on both sides, from the outline on the left and from the
  // divider's column on the right.
  _main->set_rect(QRectF(o + m(18, 12), std::round((h - main_h) / 2), left - o - 2 * m(18, 12), main_h));
  _divider->set_rect(QRectF(left - 1, o, 2, h - 2 * o));
  // Stops short of the right outline, so the icon and label are centred in the visible fill. The
  // button below spans the full column.
  _end->set_rect(QRectF(left, 0, end_width() - o, h));
  play->set_rect(QRectF(0, 0, left, h));
  modes->set_rect(QRectF(left, 0, end_width(), h));
}

void PlayCard::resized_event() { _place(); }

// ---- ChipBanner -----------------------------------------------------------------------------------

ChipBanner::ChipBanner(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Mask"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  banner = new ProfileBanner(this);
  banner->setObjectName(QStringLiteral("Banner"));
  banner->set_mouse_filter(MOUSE_FILTER_IGNORE);
  banner->set_custom_minimum_size(QSizeF(0, 0));
  // Made after the banner so that it lies over it and tones it down behind the text.
  scrim = new Drawn(
      [this](QPainter* p, const QRectF& r) {
        // The scrim goes from fade at the left edge to solid where the avatar ends, then stays
        // solid: an avatar_end of 60 in a width of 240 puts the stop at 0.25. A zero width would
        // divide by zero, so it takes 1.0.
        const double stop = r.width() > 0 ? qBound(0.0, avatar_end / r.width(), 1.0) : 1.0;
        QLinearGradient g(0, 0, r.width(), 0);
        QColor fade = UiTokens::TILE_BG, solid = UiTokens::TILE_BG;
        fade.setAlphaF(TitleScreen::CHIP_SCRIM_FADE);
        solid.setAlphaF(TitleScreen::CHIP_SCRIM_ALPHA);
        g.setColorAt(0.0, fade);
        g.setColorAt(stop, solid);
        g.setColorAt(1.0, solid);
        p->fillPath(round_rect(r, radius), g);
      },
      this);
  scrim->setObjectName(QStringLiteral("Scrim"));
}

void ChipBanner::resized_event() {
  banner->set_rect(rect());
  // radius and avatar_end are plain fields that trigger nothing when set, so an owner sets them
  // before resizing. This handler then passes the radius on and has the scrim repaint with both.
  banner->set_radius(radius, true);
  scrim->set_rect(rect());
  scrim->queue_redraw();
}
