/*
 * Paints a framed portrait and a two-colour banner from ids that arrive as loosely typed values.
 * An id is first resolved against a fixed set, so the widgets store only known names, and the
 * colours are looked up again from that name at each paint. The portrait comes from one look-up
 * function shared by the whole process and is fetched when an avatar is shown, not while it is
 * painted. The setters store state and queue a redraw; the draw methods only read that state.
 */
#include "online/CosmeticStandIns.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "foundation/uikit/UiTokens.h"

namespace {

// A function-local static, so the look-up exists from its first use whatever the initialisation
// order.
OnlineAvatar::PortraitSource& portrait_source() {
  static OnlineAvatar::PortraitSource source;
  return source;
}

struct FrameLook {
  QColor fill;
  QColor edge;
  bool glows;
};

// A name outside the three coloured ones falls to steel, the one look that does not glow;
// `card_edge` tests that flag.
FrameLook frame_look(const QString& frame) {
  if (frame == QLatin1String("gold")) return {UiTokens::FRAME_GOLD, UiTokens::FRAME_GOLD_EDGE, true};
  if (frame == QLatin1String("amethyst")) return {UiTokens::FRAME_AMETHYST, UiTokens::FRAME_AMETHYST_EDGE, true};
  if (frame == QLatin1String("emerald")) return {UiTokens::FRAME_EMERALD, UiTokens::FRAME_EMERALD_EDGE, true};
  return {UiTokens::FRAME_STEEL, UiTokens::FRAME_STEEL_EDGE, false};
}

// Top and bottom colour of each banner.
bool banner_colors(const QString& id, QColor* top, QColor* bottom) {
  if (id == QLatin1String("night")) {
    *top = UiTokens::BANNER_NIGHT;
    *bottom = UiTokens::BANNER_NIGHT.darker(160);
  } else if (id == QLatin1String("battlefield")) {
    *top = UiTokens::BANNER_BATTLEFIELD.lighter(220);
    *bottom = UiTokens::BANNER_BATTLEFIELD;
  } else if (id == QLatin1String("gilded")) {
    *top = UiTokens::BANNER_GILDED_TOP;
    *bottom = UiTokens::BANNER_GILDED_BOTTOM;
  } else if (id == QLatin1String("twilight")) {
    *top = UiTokens::BANNER_TWILIGHT_TOP;
    *bottom = UiTokens::BANNER_TWILIGHT_BOTTOM;
  } else if (id == QLatin1String("grove")) {
    *top = UiTokens::BANNER_GROVE_TOP;
    *bottom = UiTokens::BANNER_GROVE_BOTTOM;
  } else {
    // The outputs stay untouched here, so a caller must check the result before using the colours.
    return false;
  }
  return true;
}

}  // namespace

// Affects later look-ups only: an avatar already shown keeps its pixmap until `show_avatar` runs
// again.
void OnlineAvatar::set_portrait_source(PortraitSource source) { portrait_source() = std::move(source); }

QPixmap OnlineAvatar::portrait(const QString& team, const QString& avatar) {
  return portrait_source() ? portrait_source()(team, avatar) : QPixmap();
}

QString OnlineAvatar::resolve_frame(const QVariant& frame_id) {
  // Only a real QString counts: a number or an invalid QVariant is not converted to text and ends
  // up as steel.
  const QString id = frame_id.typeId() == QMetaType::QString ? frame_id.toString() : QString();
  if (id == QLatin1String("gold") || id == QLatin1String("amethyst") || id == QLatin1String("emerald")) return id;
  return STEEL;
}

QColor OnlineAvatar::card_edge(const QVariant& frame_id) {
  const FrameLook look = frame_look(resolve_frame(frame_id));
  if (!look.glows) return UiTokens::GAME_CARD_EDGE;
  QColor c = look.fill;
  c.setAlphaF(UiTokens::FRAME_CARD_EDGE_ALPHA);
  return c;
}

OnlineAvatar::OnlineAvatar(QGraphicsItem* parent) : Control(parent) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_side(_side);
}

void OnlineAvatar::set_side(int side) {
  _side = side;
  set_custom_minimum_size(QSizeF(side, side));
  set_size(QSizeF(side, side));
  queue_redraw();
}

void OnlineAvatar::show_avatar(const QString& avatar, const QVariant& frame_id, const QString& team, bool flip) {
  _avatar = avatar.isEmpty() ? FALLBACK_AVATAR : avatar;
  _frame = resolve_frame(frame_id);
  _team = team;
  _flip = flip;
  // Blue stands in for a missing team in this look-up only; `_team` keeps what was passed.
  _portrait =
      portrait_source() ? portrait_source()(team.isEmpty() ? QStringLiteral("blue") : team, _avatar) : QPixmap();
  queue_redraw();
}

void OnlineAvatar::draw(QPainter* painter) {
  const FrameLook look = frame_look(_frame);
  const QRectF r = rect();
  const double s = std::min(r.width(), r.height());
  // The border follows the shorter side but has a floor of 3 pixels: a side of 150 gives 9, while
  // a side of 40 would give 2.4 and gets 3.
  const double border = std::max(3.0, s * 0.06);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(tinted(look.edge));
  painter->drawRoundedRect(r, s * 0.16, s * 0.16);
  painter->setBrush(tinted(look.fill));
  painter->drawRoundedRect(r.adjusted(2, 2, -2, -2), s * 0.15, s * 0.15);
  const QRectF well = r.adjusted(border, border, -border, -border);
  QPainterPath clip;
  clip.addRoundedRect(well, s * 0.11, s * 0.11);
  painter->fillPath(clip, tinted(UiTokens::AVATAR_WELL));
  painter->save();
  painter->setClipPath(clip);
  if (!_portrait.isNull()) {
    QTransform flip;
    if (_flip) {
      // Mirrors about the well's vertical centre line: with the centre at x = 75, a point at 20
      // lands on 130.
      flip.translate(well.center().x(), 0).scale(-1, 1).translate(-well.center().x(), 0);
      painter->setTransform(flip, true);
    }
    draw_texture(painter, well, _portrait, {}, true);
  } else {
    QFont f = UiTokens::display_font(400);
    f.setPixelSize(int(s * 0.42));
    painter->setFont(f);
    painter->setPen(tinted(UiTokens::TEXT_SOFT));
    painter->drawText(well, Qt::AlignCenter, _avatar.left(1).toUpper());
  }
  painter->restore();
}

QString OnlineBanner::resolve_banner(const QVariant& banner_id) {
  const QString id = banner_id.typeId() == QMetaType::QString ? banner_id.toString() : QString();
  QColor a, b;
  // The colours are thrown away; asking `banner_colors` keeps one list of valid ids.
  return banner_colors(id, &a, &b) ? id : NONE;
}

OnlineBanner::OnlineBanner(QGraphicsItem* parent) : Control(parent) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

void OnlineBanner::show_banner(const QVariant& banner_id) {
  _banner = resolve_banner(banner_id);
  queue_redraw();
}

void OnlineBanner::set_radius(double radius, bool round_bottom) {
  _radius = radius;
  _round_bottom = round_bottom;
  queue_redraw();
}

void OnlineBanner::draw(QPainter* painter) {
  QColor top, bottom;
  if (!banner_colors(_banner, &top, &bottom)) return;
  const QRectF r = rect();
  QPainterPath path;
  path.addRoundedRect(r, _radius, _radius);
  // For a square bottom, a plain rectangle over the lower half fills the two bottom corners while
  // the top ones stay round.
  if (!_round_bottom)
    path = path.united([&] {
      QPainterPath square;
      square.addRect(r.adjusted(0, r.height() / 2, 0, 0));
      return square;
    }());
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, tinted(top));
  g.setColorAt(1, tinted(bottom));
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillPath(path, g);
}
