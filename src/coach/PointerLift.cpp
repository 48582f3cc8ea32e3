#include "coach/PointerLift.h"

#include <QGraphicsItem>
#include <QVariant>

#include "coach/CoachTargets.h"
#include "engine/Control.h"

namespace {

// The name of the coach's child the layer was drawn below before it was
// lifted (none: it was the last), to go back to that place.
constexpr const char* HOME_BEFORE = "lift_home_before";

// The sibling drawn right after `item` among its parent's children, or none.
QGraphicsItem* next_sibling(const QGraphicsItem* item) {
  const QGraphicsItem* parent = item->parentItem();
  if (!parent) return nullptr;
  const QList<QGraphicsItem*> siblings = parent->childItems();
  const qsizetype at = siblings.indexOf(const_cast<QGraphicsItem*>(item));
  return at >= 0 && at + 1 < siblings.size() ? siblings.at(at + 1) : nullptr;
}

void place_before(QGraphicsItem* item, QGraphicsItem* sibling) {
  if (sibling && sibling != item && sibling->zValue() == item->zValue()) item->stackBefore(sibling);
}

}  // namespace

bool PointerLift::is_lifted(const Control* layer, const Control* coach) {
  return layer && coach && layer->parentItem() != coach;
}

void PointerLift::apply(Control* layer, Control* coach, Control* host, int order) {
  if (!layer || !coach || !host) return;
  const bool lift = order == CoachTargets::POINTER_LIFTED;
  if (lift == is_lifted(layer, coach)) return;
  if (lift) {
    auto* inspector = host->find_as<Control>(INSPECTOR);
    if (!inspector || inspector->parentItem() != host) return;
    QGraphicsItem* home = next_sibling(layer);
    const QGraphicsObject* home_object = home ? home->toGraphicsObject() : nullptr;
    layer->setProperty(HOME_BEFORE, home_object ? home_object->objectName() : QString());
    // The coach keeps the layer as its child by name while the screen draws it.
    layer->QObject::setParent(coach);
    const QRectF frame(coach->mapToItem(host, QPointF(0, 0)), coach->size());
    layer->setParentItem(host);
    place_before(layer, next_sibling(inspector));
    layer->set_rect(frame);
    return;
  }
  layer->setParentItem(coach);
  const QString home = layer->property(HOME_BEFORE).toString();
  if (!home.isEmpty()) {
    for (QGraphicsItem* child : coach->childItems()) {
      const QGraphicsObject* object = child->toGraphicsObject();
      if (object && object != layer && object->objectName() == home) {
        place_before(layer, child);
        break;
      }
    }
  }
  layer->set_rect(QRectF(QPointF(0, 0), coach->size()));
}
