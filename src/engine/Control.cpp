#include "engine/Control.h"

#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneResizeEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextDocument>
#include <algorithm>

#include "core/FrameClock.h"
#include "engine/CursorShapes.h"
#include "engine/DragDrop.h"
#include "engine/Effects.h"
#include "engine/LayoutStats.h"
#include "engine/NodePath.h"

namespace {

StyleBox& default_focus_style_ref() {
  static StyleBox style;
  return style;
}
bool g_has_default_focus_style = false;

// Pointer travel before a press on a drag source becomes a drag.
constexpr qreal DRAG_START_DISTANCE = 6.0;

void collect_focus_order(QGraphicsItem* item, QList<Control*>& out) {
  if (!item->isVisible()) return;
  if (QGraphicsObject* obj = item->toGraphicsObject()) {
    if (auto* c = qobject_cast<Control*>(obj)) {
      if (c->focus_mode() == Control::FOCUS_ALL && c->can_take_focus()) out.append(c);
    }
  }
  for (QGraphicsItem* child : item->childItems()) collect_focus_order(child, out);
}

}  // namespace

Control::Control(QGraphicsItem* parent) : QGraphicsWidget(parent) {
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::AllButtons);
  setFlag(QGraphicsItem::ItemStopsClickFocusPropagation, true);
  setFocusPolicy(Qt::NoFocus);
  setFlag(QGraphicsItem::ItemIsFocusable, false);
  // Made under a hidden parent, the item is hidden already: Qt said so to the
  // base class alone.
  _seen_visible = isVisible();
  // Made straight into a container: take part in its layout from the start
  // (subclasses with a content size announce it again once built).
  if (parent) notify_parent_layout();
  // Made under a parent that is in a scene: the item joined it in the base
  // constructor above, where only the base's itemChange runs, so nobody has
  // heard of it. Tell the finished control once its constructors are done.
  if (scene()) FrameClock::instance().defer(this, [this] { tell_entered_scene(); });
}

void Control::tell_entered_scene() {
  if (_told_in_scene || !scene()) return;
  _told_in_scene = true;
  entered_scene();
}

// The items below are freed after this (by the graphics item's destructor),
// and as they go they report size, visibility and focus changes; by then the
// subclass that connected to them is gone, so cut those signals here.
Control::~Control() {
  set_motion_held(false);
  DragDrop::instance().forget(this);
  disconnect_descendants();
}

void Control::disconnect_descendants() {
  QList<QGraphicsItem*> items = childItems();
  while (!items.isEmpty()) {
    QGraphicsItem* item = items.takeLast();
    if (QGraphicsObject* object = item->toGraphicsObject()) disconnect(object, nullptr, this, nullptr);
    items += item->childItems();
  }
}

Control* Control::parent_control() const {
  QGraphicsItem* p = parentItem();
  if (!p) return nullptr;
  QGraphicsObject* obj = p->toGraphicsObject();
  return obj ? qobject_cast<Control*>(obj) : nullptr;
}

QList<Control*> Control::child_controls() const {
  QList<Control*> out;
  for (QGraphicsItem* item : childItems()) {
    if (QGraphicsObject* obj = item->toGraphicsObject()) {
      if (auto* c = qobject_cast<Control*>(obj)) out.append(c);
    }
  }
  return out;
}

void Control::add_child(Control* child) {
  if (!child || child == this) return;
  child->setParentItem(nullptr);
  child->setParentItem(this);
  child->notify_parent_layout();
}

void Control::remove_child(Control* child) {
  if (!child || child->parentItem() != this) return;
  child->setParentItem(nullptr);
  if (scene()) scene()->removeItem(child);
  if (lays_out_children()) child_layout_changed(nullptr);
}

void Control::move_child(Control* child, int index) {
  if (!child || child->parentItem() != this) return;
  // Stacking order among siblings is insertion order; re-insert the ones after.
  QList<Control*> kids = child_controls();
  kids.removeOne(child);
  index = std::clamp(index, 0, int(kids.size()));
  kids.insert(index, child);
  for (Control* c : kids) {
    c->setParentItem(nullptr);
    c->setParentItem(this);
  }
  if (lays_out_children()) child_layout_changed(child);
}

int Control::index_in_parent() const {
  Control* p = parent_control();
  return p ? int(p->child_controls().indexOf(const_cast<Control*>(this))) : 0;
}

// --- Placement -------------------------------------------------------------

bool Control::managed_by_container() const {
  Control* p = parent_control();
  return p && p->lays_out_children();
}

void Control::set_anchor(Side side, qreal value, bool keep_offset) {
  Control* p = parent_control();
  const qreal extent = p ? ((side == SIDE_LEFT || side == SIDE_RIGHT) ? p->size().width() : p->size().height()) : 0;
  if (!keep_offset) {
    const QRectF g = geometry();
    const qreal edge = side == SIDE_LEFT    ? g.left()
                       : side == SIDE_TOP   ? g.top()
                       : side == SIDE_RIGHT ? g.right()
                                            : g.bottom();
    _offset[side] = edge - value * extent;
  }
  _anchor[side] = value;
  apply_anchors();
}

void Control::set_offset(Side side, qreal value) {
  _offset[side] = value;
  apply_anchors();
}

void Control::set_anchors(qreal left, qreal top, qreal right, qreal bottom) {
  _anchor[0] = left;
  _anchor[1] = top;
  _anchor[2] = right;
  _anchor[3] = bottom;
  apply_anchors();
}

void Control::set_offsets(qreal left, qreal top, qreal right, qreal bottom) {
  _offset[0] = left;
  _offset[1] = top;
  _offset[2] = right;
  _offset[3] = bottom;
  apply_anchors();
}

namespace {
struct PresetAnchors {
  qreal l, t, r, b;
};
PresetAnchors preset_anchors(Control::LayoutPreset preset) {
  switch (preset) {
    case Control::PRESET_TOP_LEFT: return {0, 0, 0, 0};
    case Control::PRESET_TOP_RIGHT: return {1, 0, 1, 0};
    case Control::PRESET_BOTTOM_LEFT: return {0, 1, 0, 1};
    case Control::PRESET_BOTTOM_RIGHT: return {1, 1, 1, 1};
    case Control::PRESET_CENTER_LEFT: return {0, 0.5, 0, 0.5};
    case Control::PRESET_CENTER_TOP: return {0.5, 0, 0.5, 0};
    case Control::PRESET_CENTER_RIGHT: return {1, 0.5, 1, 0.5};
    case Control::PRESET_CENTER_BOTTOM: return {0.5, 1, 0.5, 1};
    case Control::PRESET_CENTER: return {0.5, 0.5, 0.5, 0.5};
    case Control::PRESET_LEFT_WIDE: return {0, 0, 0, 1};
    case Control::PRESET_TOP_WIDE: return {0, 0, 1, 0};
    case Control::PRESET_RIGHT_WIDE: return {1, 0, 1, 1};
    case Control::PRESET_BOTTOM_WIDE: return {0, 1, 1, 1};
    case Control::PRESET_VCENTER_WIDE: return {0, 0.5, 1, 0.5};
    case Control::PRESET_HCENTER_WIDE: return {0.5, 0, 0.5, 1};
    case Control::PRESET_FULL_RECT: return {0, 0, 1, 1};
  }
  return {0, 0, 0, 0};
}

// Offsets for one axis of a preset: a point anchor keeps the extent `len`,
// a stretched one keeps `margin` from both edges.
void preset_axis_offsets(qreal a_begin, qreal a_end, qreal len, qreal margin, qreal& o_begin, qreal& o_end) {
  if (a_begin != a_end) {
    o_begin = margin;
    o_end = -margin;
  } else if (a_begin <= 0) {
    o_begin = margin;
    o_end = margin + len;
  } else if (a_begin >= 1) {
    o_begin = -margin - len;
    o_end = -margin;
  } else {
    o_begin = -len / 2;
    o_end = len / 2;
  }
}
}  // namespace

void Control::set_anchors_preset(LayoutPreset preset) {
  const PresetAnchors a = preset_anchors(preset);
  set_anchor(SIDE_LEFT, a.l);
  set_anchor(SIDE_TOP, a.t);
  set_anchor(SIDE_RIGHT, a.r);
  set_anchor(SIDE_BOTTOM, a.b);
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, qreal margin) {
  const PresetAnchors a = preset_anchors(preset);
  const QSizeF min = combined_minimum_size();
  const qreal w = std::max(size().width(), min.width());
  const qreal h = std::max(size().height(), min.height());
  _anchor[0] = a.l;
  _anchor[1] = a.t;
  _anchor[2] = a.r;
  _anchor[3] = a.b;
  preset_axis_offsets(a.l, a.r, w, margin, _offset[0], _offset[2]);
  preset_axis_offsets(a.t, a.b, h, margin, _offset[1], _offset[3]);
  if (preset == PRESET_CENTER || preset == PRESET_CENTER_TOP || preset == PRESET_CENTER_BOTTOM) _grow_h = GROW_BOTH;
  if (preset == PRESET_CENTER || preset == PRESET_CENTER_LEFT || preset == PRESET_CENTER_RIGHT) _grow_v = GROW_BOTH;
  apply_anchors();
}

void Control::set_grow_direction(GrowDirection horizontal, GrowDirection vertical) {
  _grow_h = horizontal;
  _grow_v = vertical;
  apply_anchors();
}

QRectF Control::clamp_to_minimum(QRectF r) const {
  const QSizeF min = combined_minimum_size();
  auto grow = [](qreal& begin, qreal& end, qreal need, GrowDirection dir) {
    const qreal len = end - begin;
    if (len >= need) return;
    if (dir == GROW_END) {
      end = begin + need;
    } else if (dir == GROW_BEGIN) {
      begin = end - need;
    } else {
      const qreal mid = (begin + end) / 2;
      begin = mid - need / 2;
      end = begin + need;
    }
  };
  qreal l = r.left(), t = r.top(), rr = l + std::max<qreal>(0, r.width()), b = t + std::max<qreal>(0, r.height());
  grow(l, rr, min.width(), _grow_h);
  grow(t, b, min.height(), _grow_v);
  return QRectF(QPointF(l, t), QPointF(rr, b));
}

void Control::apply_anchors() {
  if (managed_by_container()) return;
  Control* p = parent_control();
  QRectF r;
  if (p) {
    const QSizeF ps = p->size();
    const qreal l = _anchor[0] * ps.width() + _offset[0];
    const qreal t = _anchor[1] * ps.height() + _offset[1];
    const qreal rr = _anchor[2] * ps.width() + _offset[2];
    const qreal b = _anchor[3] * ps.height() + _offset[3];
    r = QRectF(QPointF(l, t), QPointF(rr, b));
  } else {
    r = QRectF(_offset[0], _offset[1], _offset[2] - _offset[0], _offset[3] - _offset[1]);
  }
  r = clamp_to_minimum(r);
  _applying = true;
  setGeometry(r);
  _applying = false;
}

void Control::sync_offsets_from_geometry() {
  Control* p = parent_control();
  const QSizeF ps = p ? p->size() : QSizeF(0, 0);
  const QRectF g = geometry();
  _offset[0] = g.left() - _anchor[0] * ps.width();
  _offset[1] = g.top() - _anchor[1] * ps.height();
  _offset[2] = g.right() - _anchor[2] * ps.width();
  _offset[3] = g.bottom() - _anchor[3] * ps.height();
}

void Control::set_position(const QPointF& p) {
  // A move alone skips the size-hint work of setGeometry (animations move a lot).
  _applying = true;
  setPos(p);
  _applying = false;
  if (!managed_by_container()) sync_offsets_from_geometry();
}

void Control::set_size(const QSizeF& s) {
  const QRectF r = clamp_to_minimum(QRectF(pos(), s));
  _applying = true;
  setGeometry(QRectF(pos(), r.size()));
  _applying = false;
  if (!managed_by_container()) sync_offsets_from_geometry();
}

void Control::set_rect(const QRectF& r) {
  _applying = true;
  setGeometry(clamp_to_minimum(r));
  _applying = false;
  if (!managed_by_container()) sync_offsets_from_geometry();
}

QRectF Control::global_rect() const { return mapRectToScene(rect()); }

void Control::set_global_position(const QPointF& p) {
  QGraphicsItem* parent = parentItem();
  set_position(parent ? parent->mapFromScene(p) : p);
}

// --- Minimum size ------------------------------------------------------------

void Control::set_custom_minimum_size(const QSizeF& s) {
  if (s == _custom_min) return;
  _custom_min = s;
  update_minimum_size();
}

QSizeF Control::combined_minimum_size() const {
  if (_min_cached) return _min_cache;
  LayoutStats::count_measure();
  const QSizeF own = minimum_size();
  const QSizeF combined(std::max(own.width(), _custom_min.width()), std::max(own.height(), _custom_min.height()));
  // A container's minimum follows from its children's, each of which says when
  // it changes; a leaf measures its own content, which is cheap or kept by the
  // leaf itself, and not every leaf announces each change.
  if (lays_out_children()) {
    _min_cache = combined;
    _min_cached = true;
  }
  return combined;
}

void Control::drop_minimum_cache() {
  _min_cached = false;
  // Up through every container that kept a size counting on this one. A
  // plain control in between keeps nothing but may measure its children
  // itself, so the walk goes on through it.
  for (Control* p = parent_control(); p; p = p->parent_control()) {
    if (!p->lays_out_children()) continue;
    if (!p->_min_cached) break;
    p->_min_cached = false;
  }
}

void Control::queue_relayout() {
  if (_relayout_queued) return;
  _relayout_queued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        _relayout_queued = false;
        child_layout_changed(nullptr);
      },
      Qt::QueuedConnection);
}

void Control::update_minimum_size() {
  drop_minimum_cache();
  emit minimum_size_changed();
  if (managed_by_container()) {
    parent_control()->child_layout_changed(this);
  } else if (parent_control()) {
    apply_anchors();
  } else {
    const QRectF g = geometry();
    const QRectF c = clamp_to_minimum(g);
    if (c != g) {
      _applying = true;
      setGeometry(c);
      _applying = false;
    }
  }
}

void Control::notify_parent_layout() {
  Control* p = parent_control();
  if (!p) return;
  if (p->lays_out_children()) {
    p->child_layout_changed(this);
  } else {
    apply_anchors();
  }
}

void Control::set_h_size_flags(int flags) {
  if (flags == _h_flags) return;
  _h_flags = flags;
  notify_parent_layout();
}

void Control::set_v_size_flags(int flags) {
  if (flags == _v_flags) return;
  _v_flags = flags;
  notify_parent_layout();
}

void Control::set_stretch_ratio(qreal ratio) {
  if (ratio == _stretch) return;
  _stretch = ratio;
  notify_parent_layout();
}

// --- Input -------------------------------------------------------------------

void Control::set_mouse_filter(MouseFilter filter) {
  _mouse_filter = filter;
  const bool ignore = filter == MOUSE_FILTER_IGNORE;
  setAcceptedMouseButtons(ignore ? Qt::NoButton : Qt::AllButtons);
  setAcceptHoverEvents(!ignore);
  setFlag(QGraphicsItem::ItemStopsClickFocusPropagation, filter == MOUSE_FILTER_STOP);
  if (ignore && _hovered) {
    _hovered = false;
    emit mouse_exited();
  }
}

void Control::set_mouse_filter_recursive(MouseFilter filter) {
  set_mouse_filter(filter);
  for (Control* c : child_controls()) c->set_mouse_filter_recursive(filter);
}

bool Control::is_from_touch(const QGraphicsSceneMouseEvent* event) {
  return event && event->source() != Qt::MouseEventNotSynthesized;
}

void Control::gui_input(QEvent* event) { Q_UNUSED(event); }

void Control::deliver_pointer(QEvent* event) {
  event->setAccepted(false);
  emit gui_event(event);
  if (!event->isAccepted()) gui_input(event);
}

void Control::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  deliver_pointer(event);
  if (event->button() == Qt::LeftButton) {
    _press_pos = event->pos();
    _drag_armed = true;
  }
  if (!event->isAccepted() && _mouse_filter == MOUSE_FILTER_STOP) event->accept();
  // A pass-through control that consumed nothing lets the control below try.
  if (!event->isAccepted()) _drag_armed = false;
  if (focus_mode() != FOCUS_NONE && event->isAccepted() && !hasFocus()) setFocus(Qt::MouseFocusReason);
}

void Control::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  DragDrop& dd = DragDrop::instance();
  if (dd.is_dragging() && dd.source() == this) {
    dd.move_to(event->scenePos());
    event->accept();
    return;
  }
  deliver_pointer(event);
  if (_drag_armed && (event->buttons() & Qt::LeftButton) &&
      QLineF(event->pos(), _press_pos).length() >= DRAG_START_DISTANCE) {
    _drag_armed = false;
    const QVariant payload = drag_payload(_press_pos);
    if (payload.isValid()) {
      dd.begin(this, payload, make_drag_preview(), event->scenePos());
      event->accept();
      return;
    }
  }
  if (!event->isAccepted() && _mouse_filter == MOUSE_FILTER_STOP) event->accept();
}

void Control::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  _drag_armed = false;
  DragDrop& dd = DragDrop::instance();
  if (dd.is_dragging() && dd.source() == this && event->button() == Qt::LeftButton) { dd.drop_at(event->scenePos()); }
  deliver_pointer(event);
  if (!event->isAccepted() && _mouse_filter == MOUSE_FILTER_STOP) event->accept();
}

void Control::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) { mousePressEvent(event); }

void Control::wheelEvent(QGraphicsSceneWheelEvent* event) {
  if (_mouse_filter == MOUSE_FILTER_IGNORE) {
    event->ignore();
    return;
  }
  // A wheel turn nobody used goes on down, whatever the filter: a list of
  // buttons still scrolls.
  deliver_pointer(event);
}

void Control::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
  _hovered = true;
  // Pictures registered after the shape was set show from the next visit on.
  if (_cursor_shape != Qt::ArrowCursor && CursorShapes::has_custom(_cursor_shape))
    setCursor(CursorShapes::cursor(_cursor_shape));
  emit mouse_entered();
  deliver_pointer(event);
  update();
}

void Control::hoverMoveEvent(QGraphicsSceneHoverEvent* event) { deliver_pointer(event); }

void Control::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
  _hovered = false;
  emit mouse_exited();
  deliver_pointer(event);
  update();
}

void Control::keyPressEvent(QKeyEvent* event) {
  event->setAccepted(false);
  emit gui_event(event);
  if (!event->isAccepted()) gui_input(event);
  if (event->isAccepted()) return;
  // Arrow keys follow explicit neighbours only; the tree order is Tab's.
  int side = -1;
  switch (event->key()) {
    case Qt::Key_Left: side = SIDE_LEFT; break;
    case Qt::Key_Up: side = SIDE_TOP; break;
    case Qt::Key_Right: side = SIDE_RIGHT; break;
    case Qt::Key_Down: side = SIDE_BOTTOM; break;
    default: break;
  }
  if (side >= 0 && hasFocus() && !_focus_neighbor[side].isEmpty()) {
    if (auto* c = qobject_cast<Control*>(find(_focus_neighbor[side]))) {
      c->setFocus(Qt::TabFocusReason);
      event->accept();
    }
  }
}

void Control::keyReleaseEvent(QKeyEvent* event) {
  event->setAccepted(false);
  emit gui_event(event);
  if (!event->isAccepted()) gui_input(event);
}

bool Control::sceneEvent(QEvent* event) {
  // The pointer grab ends after every release, but also when the control is
  // hidden, disabled or loses the grab to another item while a button is
  // down; then no release follows, so the press is forgotten. After an
  // ordinary release there is nothing left to forget.
  if (event->type() == QEvent::UngrabMouse) pointer_cancelled();
  return QGraphicsWidget::sceneEvent(event);
}

// --- Look --------------------------------------------------------------------

void Control::set_modulate(const QColor& c) {
  if (c == _modulate) return;
  const bool rgb_changed = c.rgb() != _modulate.rgb();
  _modulate = c;
  setOpacity(c.alphaF());
  if (rgb_changed) propagate_tint();
}

void Control::set_self_modulate(const QColor& c) {
  if (c == _self_modulate) return;
  _self_modulate = c;
  tint_changed();
  update();
}

void Control::propagate_tint() {
  tint_changed();
  update();
  for (Control* c : child_controls()) c->propagate_tint();
}

QColor Control::draw_tint() const {
  // Common case first: nothing above is tinted.
  bool plain = true;
  for (const Control* c = this; c && plain; c = c->parent_control())
    plain = (c->_modulate.rgb() & 0xffffffu) == 0xffffffu;
  if (plain) return _self_modulate;
  qreal r = _self_modulate.redF(), g = _self_modulate.greenF(), b = _self_modulate.blueF();
  for (const Control* c = this; c; c = c->parent_control()) {
    r *= c->_modulate.redF();
    g *= c->_modulate.greenF();
    b *= c->_modulate.blueF();
  }
  return QColor::fromRgbF(r, g, b, _self_modulate.alphaF());
}

QColor Control::tinted(const QColor& c) const { return StyleBox::multiply(c, draw_tint()); }

void Control::set_scale_xy(const QPointF& s) {
  if (s == _scale) return;
  _scale = s;
  update_transform();
}

void Control::set_pivot(const QPointF& p) {
  if (p == _pivot) return;
  _pivot = p;
  update_transform();
}

void Control::set_rotation_deg(qreal degrees) {
  if (degrees == _rotation) return;
  _rotation = degrees;
  update_transform();
}

void Control::update_transform() {
  QTransform t;
  t.translate(_pivot.x(), _pivot.y());
  t.rotate(_rotation);
  t.scale(_scale.x(), _scale.y());
  t.translate(-_pivot.x(), -_pivot.y());
  setTransform(t);
}

void Control::set_clip_contents(bool on) {
  _clip = on;
  setFlag(QGraphicsItem::ItemClipsChildrenToShape, on);
}

void Control::set_visible(bool on) { setVisible(on); }

namespace {
// Controls holding their motion now: while there are none, a sprite or a
// tween asking on every frame need not look up its ancestors.
int g_motion_holds = 0;
}  // namespace

void Control::set_motion_held(bool on) {
  if (on == _motion_held) return;
  _motion_held = on;
  g_motion_holds += on ? 1 : -1;
}

bool Control::motion_held_in_tree() const {
  if (g_motion_holds == 0) return false;
  for (const QGraphicsItem* at = this; at; at = at->parentItem()) {
    const QGraphicsObject* object = at->toGraphicsObject();
    const auto* control = object ? qobject_cast<const Control*>(object) : nullptr;
    if (control && control->_motion_held) return true;
  }
  return false;
}

void Control::set_cursor_shape(Qt::CursorShape shape) {
  _cursor_shape = shape;
  if (shape == Qt::ArrowCursor)
    unsetCursor();
  else
    setCursor(CursorShapes::cursor(shape));
}

void Control::set_tooltip_text(const QString& text) {
  _tooltip = text;
  // Qt shows a tip that looks like HTML as HTML, pictures from disk included,
  // and tips carry names and texts from the server and the feed. Such a tip
  // goes to Qt as escaped text, so it reads exactly as written; the rest is
  // handed over as it is.
  setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text);
}

// --- Focus -------------------------------------------------------------------

void Control::set_focus_mode(FocusMode mode) {
  _focus_mode = mode;
  setFlag(QGraphicsItem::ItemIsFocusable, mode != FOCUS_NONE);
  setFocusPolicy(mode == FOCUS_ALL ? Qt::StrongFocus : mode == FOCUS_CLICK ? Qt::ClickFocus : Qt::NoFocus);
  if (mode == FOCUS_NONE && hasFocus()) clearFocus();
}

bool Control::can_take_focus() const {
  return isVisible() && isEnabled() && _focus_mode != FOCUS_NONE && (flags() & QGraphicsItem::ItemIsFocusable);
}

void Control::make_inert() {
  set_focus_mode(FOCUS_NONE);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  for (Control* child : child_controls()) child->make_inert();
}

void Control::grab_focus() {
  if (_focus_mode == FOCUS_NONE) return;
  setFocus(Qt::OtherFocusReason);
}

void Control::release_focus() {
  if (hasFocus()) clearFocus();
}

void Control::set_focus_style(const StyleBox& style) {
  prepareGeometryChange();
  _focus_style = style;
  _has_focus_style = true;
  update();
}

void Control::set_default_focus_style(const StyleBox& style) {
  default_focus_style_ref() = style;
  g_has_default_focus_style = true;
}

Control* Control::find_next_focus(bool next) const {
  // An explicit link to a stop that cannot take the focus right now (a button
  // disabled while a request runs, a hidden row) would leave the focus where
  // it is; follow that stop's own link instead, until one can.
  QSet<const Control*> seen{this};
  for (const Control* from = this;;) {
    const QString& explicit_path = next ? from->_focus_next : from->_focus_prev;
    if (explicit_path.isEmpty()) break;
    auto* c = qobject_cast<Control*>(from->find(explicit_path));
    if (!c || seen.contains(c)) break;
    if (c->can_take_focus()) return c;
    seen.insert(c);
    from = c;
  }
  if (!scene()) return nullptr;
  QList<Control*> order;
  const QList<QGraphicsItem*> items = scene()->items(Qt::AscendingOrder);
  for (QGraphicsItem* item : items) {
    if (!item->parentItem()) collect_focus_order(item, order);
  }
  if (order.isEmpty()) return nullptr;
  const int at = int(order.indexOf(const_cast<Control*>(this)));
  if (at < 0) return next ? order.first() : order.last();
  const int n = int(order.size());
  return order[(at + (next ? 1 : n - 1)) % n];
}

bool Control::move_focus(bool next) {
  if (!hasFocus()) return false;
  Control* target = find_next_focus(next);
  if (!target) return false;
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool Control::focusNextPrevChild(bool next) {
  // Qt also calls this on a focused control that is being hidden, to pass its
  // focus on. A hidden control is not in the order, so the walk would start
  // from the top of the scene and light up an unrelated control that the next
  // Space or Enter would press; let the focus go instead.
  if (!isVisible()) return false;
  return move_focus(next);
}

void Control::set_focus_visible(bool visible) {
  if (visible == _focus_visible) return;
  prepareGeometryChange();
  _focus_visible = visible;
  update();
}

void Control::focusInEvent(QFocusEvent* event) {
  QGraphicsWidget::focusInEvent(event);
  set_focus_visible(event->reason() != Qt::MouseFocusReason);
  emit focus_entered();
  update();
}

void Control::focusOutEvent(QFocusEvent* event) {
  QGraphicsWidget::focusOutEvent(event);
  set_focus_visible(false);
  emit focus_exited();
  update();
}

// --- Tree ----------------------------------------------------------------------

QObject* Control::find(const QString& path) const { return NodePath::find(this, path); }

// --- Painting --------------------------------------------------------------------

void Control::set_draw_hook(std::function<void(QPainter*)> hook) {
  _draw_hook = std::move(hook);
  update();
}

void Control::update_draw_bounds() {
  prepareGeometryChange();
  update();
}

void Control::draw_texture(QPainter* painter, const QRectF& target, const QPixmap& pixmap, const QRectF& source,
                           bool nearest) const {
  if (pixmap.isNull() || target.isEmpty()) return;
  const QColor tint = draw_tint();
  if (tint.alpha() == 0) return;
  const bool plain = (tint.rgb() & 0xffffffu) == 0xffffffu;
  const QPixmap& pm = plain ? pixmap : Effects::tinted(pixmap, QColor(tint.rgb()));
  // Hot path (hundreds of sprites a frame): set and restore by hand, no save().
  const qreal opacity = painter->opacity();
  const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
  if (tint.alpha() < 255) painter->setOpacity(opacity * tint.alphaF());
  if (smooth == nearest) painter->setRenderHint(QPainter::SmoothPixmapTransform, !nearest);
  painter->drawPixmap(target, pm, source.isEmpty() ? QRectF(pm.rect()) : source);
  if (smooth == nearest) painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  if (tint.alpha() < 255) painter->setOpacity(opacity);
}

QRectF Control::boundingRect() const {
  QMarginsF m = draw_margins();
  if (_focus_visible && hasFocus()) {
    const StyleBox& fs = _has_focus_style ? _focus_style : default_focus_style_ref();
    const QMarginsF f = fs.draw_margins();
    m = QMarginsF(std::max(m.left(), f.left()), std::max(m.top(), f.top()), std::max(m.right(), f.right()),
                  std::max(m.bottom(), f.bottom()));
  }
  return rect().marginsAdded(m);
}

QPainterPath Control::shape() const {
  QPainterPath path;
  path.addRect(rect());
  return path;
}

void Control::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
  Q_UNUSED(option);
  Q_UNUSED(widget);
  draw(painter);
  if (_draw_hook) _draw_hook(painter);
  if (_focus_visible && hasFocus() && (_has_focus_style || g_has_default_focus_style)) {
    const StyleBox& fs = _has_focus_style ? _focus_style : default_focus_style_ref();
    fs.paint(painter, rect(), draw_tint());
  }
}

void Control::resizeEvent(QGraphicsSceneResizeEvent* event) {
  QGraphicsWidget::resizeEvent(event);
  // What wraps needs a height that follows its width.
  drop_minimum_cache();
  if (!_applying && !managed_by_container()) sync_offsets_from_geometry();
  resized_event();
  for (Control* c : child_controls()) {
    if (!lays_out_children()) c->parent_resized();
  }
  emit resized();
}

QVariant Control::itemChange(GraphicsItemChange change, const QVariant& value) {
  switch (change) {
    case ItemVisibleHasChanged: {
      // A control hidden under the pointer hears no leave (the scene eats
      // events for hidden items): it is no longer hovered, so it does not
      // come back lit once the pointer has gone elsewhere.
      if (!isVisible() && _hovered) {
        _hovered = false;
        emit mouse_exited();
      }
      emit visibility_changed();
      // The scene also says "visible" once to every item it has just taken
      // in, unchanged; only a real change moves the layout above.
      const bool changed = isVisible() != _seen_visible;
      _seen_visible = isVisible();
      if (Control* p = parent_control(); p && p->lays_out_children()) {
        if (changed)
          p->child_layout_changed(this);
        else
          p->queue_relayout();  // once for all the items the scene just took in
      }
    } break;
    case ItemParentHasChanged:
      if (parent_control()) notify_parent_layout();
      break;
    case ItemSceneHasChanged:
      if (value.value<QGraphicsScene*>()) {
        _told_in_scene = false;  // a new stay: told again, whatever came before
        tell_entered_scene();
      } else if (_told_in_scene) {
        _told_in_scene = false;
        left_scene();
      }
      break;
    case ItemChildAddedChange: drop_minimum_cache(); break;
    case ItemChildRemovedChange:
      drop_minimum_cache();
      // Children freed one by one (a long list going) lay out again once.
      if (lays_out_children()) queue_relayout();
      break;
    default: break;
  }
  return QGraphicsWidget::itemChange(change, value);
}

QString Control::path_to(const Control* to) const {
  if (!to) return {};
  if (to == this) return QStringLiteral(".");
  const QGraphicsItem* common = commonAncestorItem(to);
  QString up;
  for (const QGraphicsItem* at = this; at && at != common; at = at->parentItem()) up += QStringLiteral("../");
  const QObject* anchor = common ? common->toGraphicsObject() : nullptr;
  return up + NodePath::path_between(anchor, to);
}
