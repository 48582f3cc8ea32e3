/*
 * Builds the tile's whole control tree once from an Item copy and afterwards changes only its look
 * and its response to the pointer. The setters store flags; paint_portrait() turns them into the
 * portrait's border and glow, apply_look() into opacity and mouse filter, apply_cursor() into the
 * cursor shape. Pointer events go through gui_input(), which tells a tap from a drag or long press
 * and lets select() carry the payload up the parent chain. drag_payload() and make_drag_preview()
 * serve a drag and share the _dragged and _pressing flags with the tap logic.
 */
#include "match/chrome/CrowdTile.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

#include "board/BoardHosts.h"
#include "board/LifeDial.h"
#include "board/StateBadge.h"
#include "core/Rec.h"
#include "engine/DragDrop.h"
#include "engine/Effects.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/GridContainer.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "match/chrome/StackInspector.h"
#include "state/Team.h"

namespace {

// The inspector's sizes.
constexpr double PORTRAIT = StackInspector::PORTRAIT;
constexpr double BADGE = StackInspector::BADGE;
constexpr double BASE_SHOWN = StackInspector::BASE_SHOWN;
constexpr int NAME_SIZE = StackInspector::NAME_SIZE;
constexpr int STAT_CAPTION_SIZE = StackInspector::STAT_CAPTION_SIZE;
constexpr int STAT_VALUE_SIZE = StackInspector::STAT_VALUE_SIZE;

// The label comes back without a parent; build() places it with add_child() in the column or a
// stat cell.
Label* caption(const QString& name, const QString& text, const QString& face, int base, const QColor& color) {
  return TextStyle{.face = UiTokens::body_font(face), .base = base, .ink = color}.label(text, name);
}

}  // namespace

CrowdTile::CrowdTile(const Item& item, QGraphicsItem* parent) : PanelContainer(parent), _item(item) { build(); }

QString CrowdTile::card_id() const {
  return _item.payload.kind == DragPayload::CARD ? _item.payload.card_id : QString();
}

// The structure's key for a structure, the card id for a card, and an empty string for any other
// payload kind, because card_id() filters by kind.
QString CrowdTile::occupant_id() const { return is_structure() ? _item.payload.target_id : card_id(); }

bool CrowdTile::is_structure() const { return _item.payload.kind == DragPayload::STRUCTURE; }

void CrowdTile::build() {
  set_style(StyleBox());
  set_mouse_filter(MOUSE_FILTER_STOP);
  auto* column = new VBoxContainer(this);
  column->setObjectName(QStringLiteral("Column"));
  column->set_separation(2);

  _portrait = new Panel();
  _portrait->setObjectName(QStringLiteral("Portrait"));
  _portrait->set_custom_minimum_size(QSizeF(PORTRAIT, PORTRAIT));
  // Clipping matters for the base image below, which is placed so that its lower part hangs out of
  // the square.
  _portrait->set_clip_contents(true);
  column->add_child(_portrait);

  // The art fills the square inside the border, covered and cropped.
  _art = new TextureRect(_portrait);
  _art->setObjectName(QStringLiteral("Art"));
  _art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  _art->set_nearest(true);
  _art->set_flip_h(_item.flip);
  QPixmap art = _item.art;
  // Both effects can apply to one tile: the grey tint goes on first and the spent material then
  // works on the tinted picture.
  if (_item.destroyed) art = Effects::tinted(art, QColor::fromRgbF(0.45, 0.45, 0.5));
  if (_item.spent) art = UiTokens::spent_material().apply(art);
  _art->set_texture(art);
  const double b = UiTokens::BORDER;
  _art->set_rect(QRectF(b, b, PORTRAIT - 2 * b, PORTRAIT - 2 * b));

  if (!_item.base.isNull()) {
    auto* base = new TextureRect(_item.base, _portrait);
    base->setObjectName(QStringLiteral("Base"));
    base->set_nearest(true);
    base->set_stretch_mode(TextureRect::STRETCH_KEEP);
    // Centred across the square, with the offset rounded to whole units, and starting BASE_SHOWN
    // above the bottom edge. Only that top strip of the base shows; the rest falls outside the
    // portrait and is clipped.
    base->set_rect(QRectF(std::round((PORTRAIT - _item.base.width()) / 2.0), PORTRAIT - BASE_SHOWN, _item.base.width(),
                          _item.base.height()));
  }
  if (_item.dial) {
    const Dial& d = *_item.dial;
    _dial = LifeDial::make(d.structure, _portrait);
    _dial->set_health(d.current, d.max, _item.team);
    const double half = std::round(_dial->dial_size() / 2.0);
    // Half the dial plus 2 from the left and bottom edges. A dial of size 25 has a half of 12.5,
    // rounded to 13, so it goes to x 15 and y PORTRAIT - 15.
    _dial->set_position(QPointF(half + 2, PORTRAIT - half - 2));
  }
  if (_item.engaged) {
    StateBadge* badge = StateBadge::make(QStringLiteral("engaged"), BADGE, _portrait);
    badge->setObjectName(QStringLiteral("Engaged"));
    badge->set_position(QPointF(3, 3));
  }
  if (!_item.watch.isEmpty()) {
    StateBadge* badge = StateBadge::make(_item.watch, BADGE, _portrait);
    badge->setObjectName(QStringLiteral("Watch"));
    // Mirrors the engaged badge: the same margin of 3, measured from the right edge, so both
    // badges can show at once.
    badge->set_position(QPointF(PORTRAIT - BADGE - 3, 3));
  }

  Label* name = caption(QStringLiteral("Name"), _item.name, UiTokens::FONT_BODY_BOLD, NAME_SIZE, UiTokens::TEXT);
  name->set_horizontal_alignment(Label::ALIGN_CENTER);
  name->set_custom_minimum_size(QSizeF(PORTRAIT, NAME_SIZE + 2));
  UiTokens::clip_ellipsis(name, true);
  column->add_child(name);

  // A tile shows either the health line or the stat grid. With stat rows present, _item.hp is not
  // displayed.
  if (_item.stats.isEmpty()) {
    Label* hp = caption(QStringLiteral("Hp"), _item.hp, UiTokens::FONT_BODY, NAME_SIZE, UiTokens::TEXT_DIM);
    hp->set_horizontal_alignment(Label::ALIGN_CENTER);
    hp->set_custom_minimum_size(QSizeF(PORTRAIT, NAME_SIZE + 2));
    UiTokens::clip_ellipsis(hp, true);
    column->add_child(hp);
  } else {
    // The grid may be wider than the portrait. Shrinking keeps the portrait at its minimum size,
    // which the art, base, dial and badge positions are computed from.
    _portrait->set_h_size_flags(SIZE_SHRINK_CENTER);
    auto* grid = new GridContainer();
    grid->setObjectName(QStringLiteral("Stats"));
    grid->set_columns(2);
    grid->set_h_separation(6);
    grid->set_v_separation(0);
    grid->set_h_size_flags(SIZE_SHRINK_CENTER);
    for (const QStringList& slot : _item.stats) {
      // value() gives an empty string for an index out of range, so a slot with no entries counts
      // as blank instead of failing.
      const QString cap = slot.value(0);
      if (cap.isEmpty()) {
        // A blank slot still takes a grid place, so later pairs keep their column. With ATK, an
        // empty slot and HP, the HP cell starts the second row instead of moving up beside ATK.
        auto* blank = new Control(grid);
        blank->set_mouse_filter(MOUSE_FILTER_IGNORE);
        continue;
      }
      auto* cell = new HBoxContainer(grid);
      cell->setObjectName(QStringLiteral("Stat_") + cap);
      cell->set_separation(3);
      Label* c =
          caption(QStringLiteral("Caption"), cap, UiTokens::FONT_BODY_BOLD, STAT_CAPTION_SIZE, UiTokens::TEXT_MUTE);
      c->set_v_size_flags(SIZE_SHRINK_CENTER);
      cell->add_child(c);
      Label* v =
          caption(QStringLiteral("Value"), slot.value(1), UiTokens::FONT_BODY_BOLD, STAT_VALUE_SIZE, UiTokens::TEXT);
      v->set_v_size_flags(SIZE_SHRINK_CENTER);
      cell->add_child(v);
    }
    column->add_child(grid);
  }
  // Needs _portrait, so it runs after the tree is built; it gives the portrait its first style
  // from the default flags.
  paint_portrait();
  apply_cursor();
}

QVariantMap CrowdTile::life_dial() const { return _dial ? _dial->state() : QVariantMap(); }

// Skips the same captionless slots that build() leaves blank: ATK 2, an empty slot and HP 3/5 give
// "ATK 2 · HP 3/5".
QString CrowdTile::stat_text() const {
  QStringList parts;
  for (const QStringList& slot : _item.stats)
    if (!slot.value(0).isEmpty()) parts << slot.value(0) + QLatin1Char(' ') + slot.value(1);
  return parts.join(QStringLiteral(" · "));
}

void CrowdTile::paint_portrait() {
  StyleBox box =
      StyleBox::flat(_item.team == Team::RED ? UiTokens::BG_ART_RED : UiTokens::BG_ART, UiTokens::RADIUS_CHIP);
  QColor edge = _item.team == Team::RED ? UiTokens::RED_DEEP : UiTokens::LINE_CARD;
  // Selection outranks the target mark: a tile that is both gets the gold edge and glow, while
  // apply_cursor() still shows the cross for it.
  if (_selected) {
    edge = UiTokens::GOLD;
    QColor glow = UiTokens::GOLD;
    glow.setAlphaF(0.45);
    box.shadow_color = glow;
    box.shadow_size = 6;
  } else if (_target) {
    edge = UiTokens::TARGET;
  }
  box.set_border(UiTokens::BORDER, edge);
  _portrait->set_style(box);
}

bool CrowdTile::acts() const {
  if (_locked_out) return false;
  if (is_structure()) return _place_armed;
  // A card stops acting only when the selection is locked, a viewer is known and the card belongs
  // to another team. With an empty viewer the lock has no effect here.
  return !(_selection_locked && !_viewer.isEmpty() && _item.team != _viewer);
}

void CrowdTile::apply_cursor() {
  if (_target)
    set_cursor_shape(Qt::CrossCursor);
  else if (_attack_mode || !acts())
    set_cursor_shape(Qt::ArrowCursor);
  else
    set_cursor_shape(Qt::PointingHandCursor);
}

void CrowdTile::apply_look() {
  QColor m = modulate();
  // The own dim wins when both flags are set, so such a tile is drawn at 0.4, not 0.35. The mouse
  // filter below follows the lockout alone.
  m.setAlphaF(_own_dim ? 0.4 : _locked_out ? 0.35 : 1.0);
  set_modulate(m);
  set_mouse_filter(_locked_out ? MOUSE_FILTER_IGNORE : MOUSE_FILTER_STOP);
}

void CrowdTile::set_selected(bool on) {
  if (on == _selected) return;
  _selected = on;
  paint_portrait();
}

void CrowdTile::set_attack_target(bool on) {
  if (on == _target) return;
  _target = on;
  paint_portrait();
  // Being a target changes the cursor as well as the border, unlike being selected.
  apply_cursor();
}

void CrowdTile::set_locked_out(bool on) {
  _locked_out = on;
  apply_look();
  apply_cursor();
}

void CrowdTile::set_own_dim(bool on) {
  _own_dim = on;
  apply_look();
}

void CrowdTile::set_click_context(bool attack_mode, bool place_armed, bool selection_locked,
                                  const QString& viewer_team) {
  _attack_mode = attack_mode;
  _place_armed = place_armed;
  _selection_locked = selection_locked;
  _viewer = viewer_team;
  apply_cursor();
}

void CrowdTile::gui_input(QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::GraphicsSceneMousePress && type != QEvent::GraphicsSceneMouseRelease) return;
  auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
  // Other buttons return before accept(), so the tile does not consume them.
  if (mouse->button() != Qt::LeftButton) return;
  if (type == QEvent::GraphicsSceneMousePress) {
    // A new press clears _dragged, so a drag that ended without a release on this tile cannot
    // spoil the next tap.
    _pressing = true;
    _dragged = false;
  } else {
    // The lift that ends a long press is not a tap.
    const bool tap = _pressing && !_dragged && !LongPress::claimed();
    _pressing = false;
    _dragged = false;
    event->accept();
    // Last: the pick may make the inspector rebuild its tiles.
    if (tap) select();
    return;
  }
  event->accept();
}

// Without this reset, a release arriving after the cancelled press could still count as a tap.
void CrowdTile::pointer_cancelled() {
  PanelContainer::pointer_cancelled();
  _pressing = false;
}

void CrowdTile::select() {
  const QString& kind = _item.payload.kind;
  if (kind != DragPayload::CARD && kind != DragPayload::STRUCTURE) return;
  // The nearest ancestor implementing SelectHost gets the payload and the walk stops there. With
  // no such ancestor the tap has no effect.
  for (Control* c = parent_control(); c; c = c->parent_control()) {
    if (auto* host = dynamic_cast<SelectHost*>(c)) {
      host->request_select(_item.payload);
      return;
    }
  }
}

QVariant CrowdTile::drag_payload(const QPointF& local) {
  Q_UNUSED(local);
  if (!_item.draggable || is_structure() || _locked_out) return {};
  // Set once the drag is granted, so that the release ending it fails the tap test in gui_input().
  _dragged = true;
  // Whatever way the drag ends, the press is over.
  connect(
      &DragDrop::instance(), &DragDrop::drag_ended, this, [this] { _pressing = false; }, Qt::SingleShotConnection);
  return _item.payload.to_variant();
}

// Builds a second, parentless tile from the same Item. Its constructor painted it with default
// flags, so the selected and target marks are copied over and the portrait is painted again.
Control* CrowdTile::make_drag_preview() {
  auto* copy = new CrowdTile(_item);
  copy->_selected = _selected;
  copy->_target = _target;
  copy->paint_portrait();
  copy->set_modulate(QColor(255, 255, 255, int(std::lround(0.85 * 255))));
  // Covers the children too, so that no part of the preview takes the pointer from what lies under
  // it.
  copy->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
  copy->set_size(combined_minimum_size());
  return copy;
}
