/*
 * Draws a square avatar as stacked panels whose sizes scale with the side length. A constructor
 * builds the panels once; after that, a change of side, avatar, frame or team only stores values
 * and runs paint_layers, which restyles them from metrics() and the frame table. Pictures come
 * through one process-wide pair of look-up functions, which must be set before an avatar paints
 * for its picture to appear. A frame's glow colour doubles as the mark of a paid frame, and both
 * the table queries and the painting branch on it.
 */
#include "foundation/uikit/FramedAvatar.h"

#include <QPainterPath>

#include <cmath>

#include "core/Rec.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// A function-local static is built on first use, so the source can be set or read at any point of
// start-up.
FramedAvatar::ArtSource& art_source() {
  static FramedAvatar::ArtSource source;
  return source;
}

// The whole number nearest to x, halves away from zero.
int nearest(double x) { return int(std::lround(x)); }

// The portrait well: a panel whose shape is its rounded box, so clipping its
// child to its shape rounds the picture's corners as well.
class WellPanel : public Panel {
public:
  using Panel::Panel;
  // The radius is capped at half the shorter side, so a small well turns into a pill or circle and
  // its corner arcs never overlap.
  QPainterPath shape() const override {
    QPainterPath path;
    const qreal r = std::min<qreal>(style().radius[0], std::min(size().width(), size().height()) / 2.0);
    path.addRoundedRect(rect(), r, r);
    return path;
  }
};

// Siblings stack in the order they are created, so the order of these calls in build() is the
// back-to-front order. A panel passed in must already have `parent` as its parent; only the
// default one is given it here.
Panel* layer(const QString& name, Control* parent, Panel* panel = nullptr) {
  if (!panel) panel = new Panel(parent);
  panel->setObjectName(name);
  panel->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  panel->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  return panel;
}

}  // namespace

// QMap iterates by sorted key (amethyst first), so pickers need ORDER for the display order. The
// empty last colour of steel is an invalid QColor, which is what makes it the free frame.
const QMap<QString, FramedAvatar::Frame>& FramedAvatar::FRAMES() {
  static const QMap<QString, Frame> table = {
      {QStringLiteral("steel"), {QStringLiteral("Steel"), UiTokens::FRAME_STEEL, UiTokens::FRAME_STEEL_EDGE, {}}},
      {QStringLiteral("gold"),
       {QStringLiteral("Gold"), UiTokens::FRAME_GOLD, UiTokens::FRAME_GOLD_EDGE, UiTokens::FRAME_GOLD}},
      {QStringLiteral("amethyst"),
       {QStringLiteral("Amethyst"), UiTokens::FRAME_AMETHYST, UiTokens::FRAME_AMETHYST_EDGE, UiTokens::FRAME_AMETHYST}},
      {QStringLiteral("emerald"),
       {QStringLiteral("Emerald"), UiTokens::FRAME_EMERALD, UiTokens::FRAME_EMERALD_EDGE, UiTokens::FRAME_EMERALD}},
  };
  return table;
}

// Avatars already painted keep their picture until their next paint_layers; setting the source
// repaints nothing.
void FramedAvatar::set_art_source(const ArtSource& source) { art_source() = source; }

bool FramedAvatar::has_art_source() { return bool(art_source().portrait) || bool(art_source().card_art); }

// An unknown id becomes steel, so a table look-up made with the result always finds an entry.
QString FramedAvatar::resolve_frame(const QVariant& frame_id) {
  const QString id = Rec::text_form(frame_id);
  return FRAMES().contains(id) ? id : STEEL;
}

bool FramedAvatar::is_paid(const QVariant& frame_id) { return FRAMES().value(resolve_frame(frame_id)).glow.isValid(); }

QColor FramedAvatar::card_edge(const QVariant& frame_id) {
  const Frame frame = FRAMES().value(resolve_frame(frame_id));
  if (!frame.glow.isValid()) return UiTokens::GAME_CARD_EDGE;
  QColor edge = frame.glow;
  edge.setAlphaF(UiTokens::FRAME_CARD_EDGE_ALPHA);
  return edge;
}

QString FramedAvatar::frame_name(const QVariant& frame_id) { return FRAMES().value(resolve_frame(frame_id)).name; }

// The blue default applies to the portrait look-up only, since card art has no team. The fallback
// picture is asked of card_art alone, and the result is a null pixmap if that has none either.
QPixmap FramedAvatar::avatar_texture(const QString& team, const QString& avatar) {
  const ArtSource& source = art_source();
  if (source.portrait) {
    const QPixmap portrait = source.portrait(team.isEmpty() ? UiTokens::TEAM_BLUE : team, avatar);
    if (!portrait.isNull()) return portrait;
  }
  if (!source.card_art) return {};
  const QPixmap art = source.card_art(avatar);
  return art.isNull() ? source.card_art(FALLBACK_AVATAR) : art;
}

FramedAvatar::FramedAvatar(QGraphicsItem* parent) : FramedAvatar(parent, QString(), DEFAULT_SIDE) {}

// build() has to come before set_side(), because paint_layers returns early while there are no
// panels.
FramedAvatar::FramedAvatar(QGraphicsItem* parent, const QString& team, int side) : Control(parent), _team(team) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  build();
  set_side(side);
}

void FramedAvatar::build() {
  _drop = layer(QStringLiteral("Drop"), this);
  _hard = layer(QStringLiteral("Hard"), this);
  _glow = layer(QStringLiteral("Glow"), this);
  _ring = layer(QStringLiteral("Ring"), this);
  _face = layer(QStringLiteral("Face"), this);
  _well = layer(QStringLiteral("Well"), this, new WellPanel(this));
  _well->set_clip_contents(true);
  _portrait = new TextureRect(_well);
  _portrait->setObjectName(QStringLiteral("Portrait"));
  _portrait->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _portrait->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  _portrait->set_nearest(true);
  _portrait->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

void FramedAvatar::set_side(int side) {
  _side = side;
  set_custom_minimum_size(QSizeF(side, side));
  set_size(QSizeF(side, side));
  paint_layers();
}

// The resolved key is stored, so frame_id() reports "steel" after an unknown id. Leaving out
// `team` clears the team of an earlier call.
void FramedAvatar::show_avatar(const QString& avatar, const QVariant& frame_id, const QString& team, bool flip) {
  _avatar = avatar.isEmpty() ? FALLBACK_AVATAR : avatar;
  _frame = resolve_frame(frame_id);
  _team = team;
  _flip = flip;
  paint_layers();
}

// One em is a tenth of the side. Side 150 gives em 15: border 3, padding 6, radius 15, portrait
// radius 9. The floor of 2 keeps the border and ring visible on small avatars: side 40 would
// otherwise round 0.8 to 1.
AvatarMetricsView FramedAvatar::metrics() const {
  const double em = _side / 10.0;
  using M = AvatarMetricsView;
  return M(QVariantMap{
      {M::BORDER, std::max(2, nearest(0.2 * em))},
      {M::PADDING, nearest(0.4 * em)},
      {M::RADIUS, nearest(em)},
      {M::PORTRAIT_RADIUS, nearest(0.6 * em)},
      {M::RING, std::max(2, nearest(0.2 * em))},
      {M::GLOW, nearest(1.2 * em)},
      {M::DROP_Y, 0.5 * em},
      {M::DROP_BLUR, nearest(em)},
      {M::HARD_Y, 0.25 * em},
  });
}

// A subclass's metrics() is not reached while the base constructor paints, so this second pass is
// the one that applies an override.
void FramedAvatar::entered_scene() { paint_layers(); }

void FramedAvatar::paint_layers() {
  if (!_face) return;
  const AvatarMetricsView m = metrics();
  const double border = m.border();
  const double padding = m.padding();
  const double radius = m.radius();
  const double ring = m.ring();
  const Frame frame = FRAMES().value(_frame);

  StyleBox face = StyleBox::flat(frame.fill, radius);
  face.set_border(border, frame.edge);
  _face->set_style(face);

  const double inset = border + padding;
  _well->set_offsets(inset, inset, -inset, -inset);
  _well->set_style(StyleBox::flat(_team.isEmpty() ? UiTokens::AVATAR_WELL : UiTokens::team_color(_team, "av_bg"),
                                  m.portrait_radius()));
  _portrait->set_texture(avatar_texture(_team, _avatar));
  _portrait->set_flip_h(_flip);

  const bool paid = frame.glow.isValid();
  _hard->set_visible(!paid);
  _drop->set_visible(paid);
  _ring->set_visible(paid);
  _glow->set_visible(paid);
  // Moving the top and bottom edges by the same amount shifts the shadow down without resizing it.
  // The paid layers keep their old styles here, which is harmless as they were just hidden.
  if (!paid) {
    const double hard_y = m.hard_y();
    _hard->set_offsets(0, hard_y, 0, hard_y);
    _hard->set_style(StyleBox::flat(UiTokens::FRAME_HARD, radius));
    update();
    return;
  }
  StyleBox drop;
  drop.shadow_color = UiTokens::FRAME_DROP;
  // The shadow takes half the blur: side 150 has a blur of 15, and 7.5 rounds to 8.
  drop.shadow_size = std::max(1, nearest(m.drop_blur() / 2.0));
  drop.shadow_offset = QPointF(0, m.drop_y());
  drop.set_radius(radius);
  _drop->set_style(drop);

  // The ring grows outwards by its width and its radius grows equally, 15 + 3 = 18 at side 150, so
  // its curve stays concentric with the face.
  StyleBox ring_box = StyleBox::flat(UiTokens::FRAME_RING, radius + ring);
  ring_box.set_expand(ring);
  _ring->set_style(ring_box);

  StyleBox glow;
  QColor glow_color = frame.glow;
  glow_color.setAlphaF(UiTokens::FRAME_GLOW_ALPHA);
  glow.shadow_color = glow_color;
  glow.shadow_size = std::max(1, nearest(m.glow() / 2.0));
  // Same expansion and radius as the ring, so the glow starts at the ring's outer edge.
  glow.set_expand(ring);
  glow.set_radius(radius + ring);
  _glow->set_style(glow);
  update();
}
