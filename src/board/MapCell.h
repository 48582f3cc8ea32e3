#pragma once

#include <QList>
#include <QPointF>

#include "board/BoardCell.h"

// The cell of the terraced board: each shown card of the cell becomes a unit
// token standing on a fixed spot of the stack area, later ones lower and in
// front. Everything else (entries, counter, washes, marks, drops, presses,
// lock, selection, hiding) is BoardCell's.
//
// A stand spot is (x, y) as parts of the stack area: x the foot's offset from
// the area's middle as a share of its width (right positive), y the foot's
// height above the area's bottom as a share of its height.
class MapCell : public BoardCell {
  Q_OBJECT
public:
  // The columns of the crowd grid, used for four or more occupants (only the
  // reveal's anchors ask for so many; a cell shows three at most).
  static constexpr int CROWD_COLUMNS = 4;
  static inline const QList<QPointF> SPOTS_ONE = {{0.0, 0.02}};
  static inline const QList<QPointF> SPOTS_TWO = {{-0.25, 0.2}, {0.25, 0.0}};
  static inline const QList<QPointF> SPOTS_THREE = {{-0.29, 0.32}, {0.29, 0.17}, {0.0, 0.0}};

  explicit MapCell(QGraphicsItem* parent = nullptr);

  // The spots for that many occupants: the tables for 1 to 3, the crowd grid
  // for more, none for 0.
  static QList<QPointF> stand_spots(int count);

  // Where the middle of a standard token on the index-th of count spots
  // stands, on screen; the cell's screen centre while there is no room.
  QPointF reveal_anchor_global(int index, int count) const override;

protected:
  Control* _make_view(const Entry& entry) override;
  bool _rebind_view(Control* view, const Entry& before, const Entry& after) override;
  void _layout_stack() override;
};
