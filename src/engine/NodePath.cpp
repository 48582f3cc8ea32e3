/*
 * Resolves object names over a tree that joins two Qt hierarchies, graphics items and plain
 * QObjects. parent_of and children_of define what one step up or down means, and the searches are
 * built on them. Nothing is stored, so an answer holds just for the tree as it is at the time of
 * the call.
 */
#include "engine/NodePath.h"

#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QObject>
#include <QStringList>

QObject* NodePath::parent_of(const QObject* node) {
  if (!node) return nullptr;
  if (auto* item = qobject_cast<const QGraphicsObject*>(node)) {
    for (QGraphicsItem* p = item->parentItem(); p; p = p->parentItem()) {
      if (QGraphicsObject* obj = p->toGraphicsObject()) return obj;
    }
    // A graphics object with no object item above it counts as a top, even if it has a QObject
    // parent.
    return nullptr;
  }
  return node->parent();
}

QList<QObject*> NodePath::children_of(const QObject* node) {
  QList<QObject*> out;
  if (!node) return out;
  if (auto* item = qobject_cast<const QGraphicsObject*>(node)) {
    for (QGraphicsItem* child : item->childItems()) {
      if (QGraphicsObject* obj = child->toGraphicsObject()) out.append(obj);
    }
  }
  for (QObject* child : node->children()) {
    // A control can be both a child item and a QObject child; it is listed once, in its item
    // position.
    if (!out.contains(child)) out.append(child);
  }
  return out;
}

QObject* NodePath::find(const QObject* from, const QString& path) {
  if (!from) return nullptr;
  QObject* at = const_cast<QObject*>(from);
  QString rest = path;
  if (rest.startsWith('/')) {
    while (QObject* p = parent_of(at)) at = p;
    const QStringList parts = rest.mid(1).split('/', Qt::SkipEmptyParts);
    // From anywhere below "root", "/root/Main" climbs to the top, matches "root" there and leaves
    // "Main" to walk; "/root" alone gives the top itself.
    if (parts.isEmpty() || parts.first() != at->objectName()) return nullptr;
    rest = parts.mid(1).join('/');
  }
  if (rest.isEmpty()) return at;
  const QStringList steps = rest.split('/');
  for (const QString& step : steps) {
    if (step.isEmpty() || step == ".") continue;
    if (step == "..") {
      at = parent_of(at);
    } else {
      QObject* next = nullptr;
      for (QObject* child : children_of(at)) {
        if (child->objectName() == step) {
          next = child;
          break;
        }
      }
      at = next;
    }
    if (!at) return nullptr;
  }
  return at;
}

QString NodePath::path_between(const QObject* ancestor, const QObject* node) {
  QStringList parts;
  for (const QObject* at = node; at; at = parent_of(at)) {
    if (at == ancestor) return parts.join('/');
    parts.prepend(at->objectName());
  }
  return {};
}

QObject* NodePath::find_descendant(const QObject* from, const QString& name) {
  for (QObject* child : children_of(from)) {
    if (child->objectName() == name) return child;
    // An earlier child's whole subtree is searched before the next sibling, so a deep match there
    // wins over a later direct child.
    if (QObject* deeper = find_descendant(child, name)) return deeper;
  }
  return nullptr;
}

QString NodePath::safe_name(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (QStringLiteral(".:@/\"%").contains(c)) c = QLatin1Char('_');
  return out;
}
