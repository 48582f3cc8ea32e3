#pragma once

#include <QList>
#include <QString>

class QObject;

// Look-up of nodes by slash-separated object names, the way tests and other
// screens find controls ("Layout/Frame", "../Panel", "/root/Main").
//
//   QObject* slot = NodePath::find(screen, "Grid/Slots/Slot_3");
//
// A node's children are its child graphics items (controls) first, then its
// plain QObject children (timers, detectors). Each step matches one child by
// its object name; "." stays, ".." goes to the parent; a path that starts with
// "/" begins at the top of the tree, whose own name is its first step. A
// missing step answers nullptr.
class NodePath {
public:
  static QObject* find(const QObject* from, const QString& path);
  static QObject* parent_of(const QObject* node);
  static QList<QObject*> children_of(const QObject* node);
  // The path from `ancestor` down to `node` ("" when node is not below it).
  static QString path_between(const QObject* ancestor, const QObject* node);
  // Depth-first search below `from` for the first node named `name`.
  static QObject* find_descendant(const QObject* from, const QString& name);
  // `text` made fit to be one step of a path: each character a node name
  // may not hold (. : @ / " %) becomes "_". Rows and tiles named after an id
  // ("Unit_" + id) go through this, so the id's row is found by the same name.
  static QString safe_name(const QString& text);
};
