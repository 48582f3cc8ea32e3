/*
 * Turns a card record into a board figure, and turns mouse input on it into a selection, a drag or
 * an inspect request. The constructor makes just the image children; ensure_children adds the rest
 * later, and a non-null _dial marks that it has run. bind_card copies the card's state,
 * show_figure picks the art and sizes the token, and paint_selection ends in layout, which places
 * the children from the current size and art. Drops, selection and inspection go up to the nearest
 * ancestor with the matching host interface.
 */
#include "board/UnitToken.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

#include "board/BoardHosts.h"
#include "board/LifeDial.h"
#include "board/ShieldBadge.h"
#include "board/StateBadge.h"
#include "board/TinySwordsPack.h"
#include "core/Rec.h"
#include "engine/DragDrop.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "state/CardView.h"
#include "state/Team.h"

namespace {

const QString CARD = QStringLiteral("card");

QPointF rounded(const QPointF& p) { return {std::round(p.x()), std::round(p.y())}; }

TextureRect* image_child(const QString& name, QGraphicsItem* parent) {
  auto* image = new TextureRect(parent);
  image->setObjectName(name);
  image->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  image->set_stretch_mode(TextureRect::STRETCH_SCALE);
  image->set_nearest(true);
  return image;
}

}  // namespace

UnitToken::UnitToken(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("UnitToken"));
  // Presses the token does not take (right presses without a host to open a
  // stack) go on to the cell beneath.
  set_mouse_filter(MOUSE_FILTER_PASS);
  // Siblings paint in the order they were added, so the sprite stands over the base and the base
  // over the shadow.
  _shadow = image_child(QStringLiteral("Shadow"), this);
  _base = image_child(QStringLiteral("Base"), this);
  _sprite = image_child(QStringLiteral("Sprite"), this);
  _shadow->set_visible(false);
  _base->set_visible(false);
  set_custom_minimum_size(STAND_IN_SIZE);
  set_size(STAND_IN_SIZE);
  // The release after a drag never selects, wherever the drag ended.
  connect(&DragDrop::instance(), &DragDrop::drag_ended, this, [this] { _pressing = false; });
}

// Freeing a dragged token ends its drag (in Control's part, after this one);
// the token must not hear of that end any more.
UnitToken::~UnitToken() { disconnect(&DragDrop::instance(), nullptr, this, nullptr); }

void UnitToken::ensure_children() {
  // Once _dial is set, layout and paint_selection use the ring, pip and badges without null
  // checks, so all of them must be made in this one pass.
  if (_dial) return;
  _ring = new Panel(this);
  _ring->setObjectName(QStringLiteral("Ring"));
  _ring->set_visible(false);
  move_child(_ring, 0);  // under everything

  _pip = new Label(PIP, this);
  _pip->setObjectName(QStringLiteral("Pip"));
  _pip->set_horizontal_alignment(Label::ALIGN_CENTER);
  _pip->set_font_color(SELECTED);
  _pip->set_shadow(QColor::fromRgbF(0, 0, 0, 0.85f), {1, 1});
  UiTokens::set_font(_pip, PIP_FONT);
  _pip->set_visible(false);

  _dial = LifeDial::make(false, this);
  _dial->set_visible(false);

  _shield = ShieldBadge::make(QString(), BADGE_EDGE, this);
  _shield->setObjectName(QStringLiteral("Shield"));
  _shield->set_visible(false);
  _engaged_badge = StateBadge::make(QStringLiteral("engaged"), BADGE_EDGE, this);
  _engaged_badge->setObjectName(QStringLiteral("Engaged"));
  _engaged_badge->set_visible(false);
  _watch_badge = StateBadge::make(QStringLiteral("watching"), BADGE_EDGE, this);
  _watch_badge->setObjectName(QStringLiteral("Watch"));
  _watch_badge->set_visible(false);
  // Whatever carries a font size of its own rescales with the text-size setting.
  UiTokens::adopt_fonts(this);
}

void UnitToken::bind_card(const CardView& card) {
  ensure_children();
  _card = card;
  _team = card.team();
  _type = card.card_type();
  const QString id = card.id();
  // The team and payload must be set before show_figure, which reads the team and the payload's
  // card id to choose the art and the foot point.
  _payload = DragPayload::card(id, _team);

  _spent = card.is_spent();
  _defending = card.defensive_stance();
  _shield->set_team(_team);
  _shield->set_visible(_defending);
  _engaged = !card.engaged_by().isEmpty();
  _engaged_badge->set_visible(_engaged);
  // A card that is watching and has also watched before shows as watching; "fired" needs the watch
  // to be over.
  _watch = card.watching() ? QStringLiteral("watching") : card.has_watched() ? QStringLiteral("fired") : QString();
  _watch_badge->set_kind(_watch.isEmpty() ? QStringLiteral("watching") : _watch);
  _watch_badge->set_visible(!_watch.isEmpty());

  // A face-down card, a type without a figure and missing art all show a
  // shade without a dial.
  const AtlasTexture figure = _type.isEmpty() ? AtlasTexture() : TinySwordsPack::unit_texture(_team, _type);
  if (figure.is_null()) {
    // The literal type "shade" selects scale, foot point and base here, while _type keeps what the
    // card reported.
    show_figure(TinySwordsPack::shade_texture(id), QStringLiteral("shade"));
    _dial->clear_shown();
    _dial->set_visible(false);
  } else {
    show_figure(figure, _type);
    // A health that is not a number reads 0.
    const int maximum = int(card.max_health().value_or(0));
    _dial->clear_shown();
    _dial->set_health(int(card.current_health().value_or(0)), maximum, _team);
    // A missing maximum becomes 0 and hides the dial; a maximum of 5 with no current health is
    // passed on as 0 of 5.
    _dial->set_visible(maximum > 0);
  }
  apply_spent_look();
  // This also runs layout, which is needed when the new art has the old size but another base or
  // foot point.
  paint_selection();
}

// Stores everything layout needs about the art. The size is set last because it can reach layout
// through resized_event, which must find the new foot, flip and base.
void UnitToken::show_figure(const AtlasTexture& art, const QString& type) {
  _foot_scale = TinySwordsPack::sprite_scale(type);
  _sprite_size = QSizeF(art.size()) * _foot_scale;
  const QString id = _payload.card_id;
  // The foot point is kept in unscaled art pixels; layout multiplies it by _foot_scale.
  _foot = TinySwordsPack::foot_point(_team, type, id, QPointF(art.width(), art.height()));
  _art = art.pixmap();
  // Red units face left, toward the blue castle.
  _sprite->set_flip_h(_team == Team::RED);
  // show_bases is read at bind time, so a token already on the board follows a change only when it
  // is bound again.
  _base_art = show_bases ? TinySwordsPack::base_texture(_team, type) : AtlasTexture();
  _base->set_texture(_base_art.pixmap());
  _base->set_visible(!_base_art.is_null());
  _shadow->set_texture(TinySwordsPack::shadow_texture().pixmap());
  // Exactly one of base and shadow is visible, so a figure without base art still has something
  // under its feet.
  _shadow->set_visible(_base_art.is_null());
  set_custom_minimum_size(_sprite_size);
  set_size(_sprite_size);
}

// The shared spent material, so a spent unit looks the same on the board, in the panels and in the inspector.
QPixmap UnitToken::spent_look(const QPixmap& art) { return UiTokens::spent_material().apply(art); }

// Starting from _art each time keeps the grey from being applied twice and gives a refreshed unit
// its full colours back.
void UnitToken::apply_spent_look() { _sprite->set_texture(_spent ? spent_look(_art) : _art); }

QColor UnitToken::shadow_color(const QString& team, bool selected) {
  // Selection wins over the team, an empty team gets the neutral tint, and any other team that is
  // not blue counts as red.
  QColor c = selected ? SELECTED : team.isEmpty() ? HIDDEN : team == Team::BLUE ? BLUE : RED;
  c.setAlphaF(selected ? 0.8f : float(SHADOW_ALPHA));
  return c;
}

void UnitToken::set_selected(bool on) {
  if (on == _selected) return;
  _selected = on;
  // Before the children exist only the flag is stored; the next bind_card paints it.
  if (_dial) paint_selection();
}

void UnitToken::paint_selection() {
  _ring->set_visible(_selected);
  _pip->set_visible(_selected);
  if (_selected) {
    StyleBox ring;
    QColor fill = SELECTED;
    fill.setAlphaF(0.4f);
    ring.bg_color = fill;
    ring.set_border(2, SELECTED);
    ring.set_radius(999);
    _ring->set_style(ring);
  }
  // isVisibleTo ignores whether the token itself is hidden, so a token selected while off screen
  // still gets the right tint.
  if (_shadow->isVisibleTo(this)) _shadow->set_self_modulate(shadow_color(_team, _selected));
  layout();
}

void UnitToken::set_locked_out(bool on) {
  _locked_out = on;
  set_modulate(on ? QColor::fromRgbF(1, 1, 1, 0.35f) : QColor(Qt::white));
}

void UnitToken::set_drag_enabled(bool on) { _drag_enabled = on; }

QString UnitToken::card_id() const { return _payload.kind == DragPayload::CARD ? _payload.card_id : QString(); }

HoverTarget UnitToken::hover_subject() const {
  if (_payload.is_empty()) return {};
  return HoverTarget::card(_payload.card_id, _payload.team);
}

bool UnitToken::has_base() const { return !_base_art.is_null(); }

// In the token's own coordinates, as the last layout placed it; empty for a unit on a shadow.
QRectF UnitToken::base_rect() const {
  if (!has_base()) return {};
  return {_base->position(), _base->size_value()};
}

// The flip flag is set for red even when there is no picture, hence the extra test for art.
bool UnitToken::is_facing_left() const { return _sprite->isVisibleTo(this) && !_art.isNull() && _sprite->flip_h(); }

QVariantMap UnitToken::life_dial() const {
  if (!_dial || !_dial->isVisibleTo(this)) return {};
  return _dial->state();
}

LifeDial* UnitToken::life_dial_node() {
  ensure_children();
  return _dial;
}

FlashSource UnitToken::flash_source() {
  ensure_children();
  // Gives _art rather than the sprite's texture, so a spent unit's flash is built from the picture
  // without the grey.
  return {_art, _sprite->flip_h(), _sprite->global_rect()};
}

void UnitToken::resized_event() {
  if (_dial) layout();
}

// Works outward from one point, stand, where the unit's feet touch the ground: the sprite, shadow
// and pip hang on it, and the badges follow the sprite.
void UnitToken::layout() {
  if (!_dial) return;
  const QSizeF s = size();
  const QPointF anchor(s.width() / 2, s.height());
  const double sw = _sprite_size.width(), sh = _sprite_size.height();

  QPointF stand = anchor;
  if (has_base()) {
    const QSizeF bs = _base_art.size();
    // The base is centred with its lower edge 11 below the token's. On a 48 by 64 token a 64 by 40
    // base goes to (-8, 35) and ends at 75.
    _base->set_position(rounded(anchor + QPointF(-bs.width() / 2, BASE_DROP - bs.height())));
    _base->set_size(bs);
    stand = _base->position() + TinySwordsPack::base_top(_base_art);
  }
  QPointF foot = _foot * _foot_scale;
  // Mirroring moves the foot too: in a sprite 48 wide, a foot at x 20 is drawn at x 28.
  if (_sprite->flip_h()) foot.setX(sw - foot.x());
  _sprite->set_position(rounded(stand - foot));
  _sprite->set_size(_sprite_size);
  const QPointF top_left = _sprite->position();

  const QSizeF shadow(sw * 0.52, sw * 0.22);
  _shadow->set_position(stand - QPointF(shadow.width() * 0.5, shadow.height() * 0.85));
  _shadow->set_size(shadow);

  if (has_base())
    _dial->set_position(rounded(_base->position() + QPointF(_base->size_value().width() * LifeDial::unit_anchor.x(),
                                                            _base->size_value().height() * LifeDial::unit_anchor.y())));
  else
    _dial->set_position(rounded(stand + QPointF(-14, 3)));

  if (has_base()) {
    _ring->set_position(_base->position() - QPointF(RING_PAD.width(), RING_PAD.height()));
    _ring->set_size(_base->size_value() + 2 * RING_PAD);
  } else {
    // Sprites narrower than 40 get the minimum ring height of 16, since 0.4 of their width would
    // be less.
    const QSizeF ring(sw * 1.22, std::max(sw * 0.4, 16.0));
    _ring->set_position(stand - QPointF(ring.width() * 0.5, ring.height() * 0.58));
    _ring->set_size(ring);
  }

  _pip->set_position({stand.x() - sw / 2, top_left.y()});
  _pip->set_size({sw, 16});

  // The shield sits on the side the unit faces and the watch badge behind it, mirrored for red.
  // With a sprite 100 wide and badges 14 wide, blue's shield spans 78 to 92 and red's 8 to 22.
  const bool red = _team == Team::RED;
  const double shield_w = _shield->size_value().width();
  _shield->set_position(top_left + QPointF(red ? sw * 0.22 - shield_w : sw * 0.78, sh * 0.3));
  const double engaged_w = _engaged_badge->size_value().width();
  _engaged_badge->set_position(top_left + QPointF((sw - engaged_w) / 2, sh * 0.02));
  const double watch_w = _watch_badge->size_value().width();
  _watch_badge->set_position(top_left + QPointF(red ? sw * 0.78 : sw * 0.22 - watch_w, sh * 0.3));
}

// Finds the nearest ancestor that is both a DropHost and a Control; a DropHost of another kind is
// passed over and the search goes on upward.
Control* UnitToken::drop_host() const {
  for (QGraphicsItem* item = parentItem(); item; item = item->parentItem()) {
    if (!dynamic_cast<DropHost*>(item)) continue;
    if (auto* c = qobject_cast<Control*>(item->toGraphicsObject())) return c;
  }
  return nullptr;
}

QVariant UnitToken::drag_payload(const QPointF& local) {
  Q_UNUSED(local);
  if (!_drag_enabled || _locked_out || _payload.is_empty()) return {};
  // Marks the press as a drag, so that its release in gui_input does not select.
  _dragged = true;
  return _payload.to_variant();
}

Control* UnitToken::make_drag_preview() {
  auto* copy = new UnitToken();
  copy->bind_card(_card);
  copy->set_selected(_selected);
  copy->set_drag_enabled(false);
  // Must follow bind_card, which resets the size to the sprite's.
  copy->set_size(size());
  // Also after bind_card, so that the dial and badges made there are covered; otherwise the
  // preview under the pointer could take events meant for the drop target.
  copy->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
  copy->set_modulate(QColor::fromRgbF(1, 1, 1, 0.85f));
  return copy;
}

// The token covers its cell, so it answers for the host and refuses everything when there is none.
bool UnitToken::accepts_payload(const QVariant& payload) {
  Control* host = drop_host();
  return host && host->accepts_payload(payload);
}

void UnitToken::receive_payload(const QVariant& payload) {
  if (Control* host = drop_host()) host->receive_payload(payload);
}

// Asks only the nearest SelectHost, which, unlike a drop host, need not be a Control.
void UnitToken::select() {
  if (_payload.kind != DragPayload::CARD) return;
  for (QGraphicsItem* item = parentItem(); item; item = item->parentItem())
    if (auto* host = dynamic_cast<SelectHost*>(item)) {
      host->request_select(_payload);
      return;
    }
}

void UnitToken::gui_input(QEvent* event) {
  const QEvent::Type type = event->type();
  // Qt sends a double click in place of the second press, so without it the second of two quick
  // taps would have a release but no press.
  const bool press = type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick;
  const bool release = type == QEvent::GraphicsSceneMouseRelease;
  if (!press && !release) return;
  auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
  if (_locked_out) {
    // A locked-out token swallows presses and releases of every button, so they do not reach the
    // cell beneath.
    event->accept();
    return;
  }
  if (press && mouse->button() == Qt::RightButton) {
    // The event is accepted only if the host opens something. The cast cannot give null, because
    // drop_host returns only items that passed the same cast.
    if (Control* host = drop_host())
      if (dynamic_cast<DropHost*>(host)->request_inspect()) event->accept();
    return;
  }
  if (mouse->button() != Qt::LeftButton) return;
  if (press) {
    _pressing = true;
    _dragged = false;
  } else {
    // The lift that ends a long press is no tap: it neither selects nor,
    // in attack mode, picks the target.
    if (_pressing && !_dragged && !LongPress::claimed()) select();
    _pressing = false;
    _dragged = false;
  }
  event->accept();
}
