#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include "board/BoardView.h"
#include "board/HoverSubject.h"
#include "engine/Control.h"

// Stand-ins for the board pieces the hover card reads, so that its tests
// and its gallery drive it without the board view.

// A board cell as the hover card reads it: a tile number and a lane letter.
class FakeCell : public Control {
  Q_OBJECT
public:
  FakeCell(int lane_, const QString& column_) : lane(lane_), column(column_) {}
  int lane;
  QString column;
  // Reads a fake cell as the hover card reads a board cell.
  static bool probe(const QObject* node, int* lane_out, QString* column_out) {
    const auto* cell = dynamic_cast<const FakeCell*>(node);
    if (!cell) return false;
    *lane_out = cell->lane;
    *column_out = cell->column;
    return true;
  }
};

// A control on a cell that offers a raw subject, as unit tokens and hand cards do.
class FakePiece : public Control, public HoverSubject {
  Q_OBJECT
public:
  explicit FakePiece(const HoverTarget& subject) : _subject(subject) {}
  HoverTarget hover_subject() const override { return _subject; }

private:
  HoverTarget _subject;
};

// The board's structure look-up under a point.
class FakeBoard : public BoardView {
  Q_OBJECT
public:
  QString key;
  QString structure_key_at_point(const QPointF& point, int lane, const QString& column) const override {
    Q_UNUSED(point);
    Q_UNUSED(lane);
    Q_UNUSED(column);
    return key;
  }
};
