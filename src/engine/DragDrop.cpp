/*
 * Runs one drag at a time through a shared object. A drag starts in begin, follows the pointer
 * through move_to, and ends in finish, which both drop_at and cancel reach. Hovering and dropping
 * use the same search, target_at, so they judge a scene point by the same rules.
 */
#include "engine/DragDrop.h"

#include <QGraphicsScene>

#include "engine/Control.h"

namespace {
// Above everything else the scene draws.
constexpr qreal PREVIEW_Z = 1.0e6;
}  // namespace

DragDrop& DragDrop::instance() {
  // The object is not deleted at exit, so controls destroyed late can still call forget.
  static DragDrop* dd = new DragDrop();
  return *dd;
}

bool DragDrop::begin(Control* source, const QVariant& payload, Control* preview, const QPointF& scene_pos) {
  if (_dragging || !source || !payload.isValid() || !source->scene()) {
    // The preview belongs to the drag from the call on, so a refused start deletes it too.
    delete preview;
    return false;
  }
  _dragging = true;
  _payload = payload;
  _source = source;
  _scene = source->scene();
  _preview = preview;
  if (preview) {
    preview->setParentItem(nullptr);
    if (preview->scene() != _scene) _scene->addItem(preview);
    preview->set_mouse_filter_recursive(Control::MOUSE_FILTER_IGNORE);
    preview->setZValue(PREVIEW_Z);
    place_preview(scene_pos);
  }
  emit drag_started(_payload);
  move_to(scene_pos);
  return true;
}

void DragDrop::place_preview(const QPointF& scene_pos) {
  // The QPointer turns null if the preview is destroyed mid-drag.
  if (!_preview) return;
  // Without a stored offset the preview is centred: 40 by 20 at (100, 100) goes to (80, 90).
  const QPointF offset =
      _has_offset ? _preview_offset : QPointF(-_preview->size().width() / 2, -_preview->size().height() / 2);
  _preview->setPos(scene_pos + offset);
}

void DragDrop::move_to(const QPointF& scene_pos) {
  if (!_dragging) return;
  place_preview(scene_pos);
  _hover_target = target_at(_scene, scene_pos, _payload);
}

Control* DragDrop::target_at(QGraphicsScene* scene, const QPointF& scene_pos, const QVariant& payload) {
  if (!scene) return nullptr;
  const QList<QGraphicsItem*> items = scene->items(scene_pos, Qt::IntersectsItemShape, Qt::DescendingOrder);
  for (QGraphicsItem* item : items) {
    if (!item->isVisible()) continue;
    QGraphicsObject* obj = item->toGraphicsObject();
    auto* c = obj ? qobject_cast<Control*>(obj) : nullptr;
    // Items that are not controls are passed over and do not block the search.
    if (!c || c == DragDrop::instance().preview()) continue;
    if (c->mouse_filter() == Control::MOUSE_FILTER_IGNORE) continue;
    // Skip anything inside the preview.
    bool in_preview = false;
    for (Control* p = c; p; p = p->parent_control()) {
      if (p == DragDrop::instance().preview()) in_preview = true;
    }
    if (in_preview) continue;
    if (c->accepts_payload(payload)) return c;
    if (c->mouse_filter() == Control::MOUSE_FILTER_STOP) return nullptr;
  }
  return nullptr;
}

bool DragDrop::drop_at(const QPointF& scene_pos) {
  if (!_dragging) return false;
  // Searches afresh, since the scene may have changed after the last move.
  Control* target = target_at(_scene, scene_pos, _payload);
  // A local copy keeps the value alive if the receiver ends the drag, which clears the member.
  const QVariant payload = _payload;
  if (target) target->receive_payload(payload);
  finish(target != nullptr);
  return target != nullptr;
}

void DragDrop::cancel() {
  if (_dragging) finish(false);
}

void DragDrop::finish(bool dropped) {
  _dragging = false;
  if (_preview) _preview->deleteLater();
  _preview = nullptr;
  _source = nullptr;
  _hover_target = nullptr;
  _scene = nullptr;
  _has_offset = false;
  // Listeners already see the drag as over but can still read the payload, which is cleared
  // afterwards.
  emit drag_ended(dropped);
  _payload.clear();
}

void DragDrop::forget(Control* control) {
  if (!_dragging) return;
  // Cleared first so that finish does not schedule a second deletion of a control already being
  // destroyed.
  if (control == _preview.data()) _preview = nullptr;
  if (control == _source.data()) {
    _source = nullptr;
    cancel();
  }
}
