#pragma once

#include "engine/layout/Container.h"

// Lines its children up vertically or horizontally, `separation` pixels apart.
// Each child gets at least its minimum size along the line; the spare room
// goes to the children whose size flags say EXPAND, in proportion to their
// stretch ratios (a child that would get less than its minimum keeps its
// minimum and leaves the rest to the others). With no expanding child the
// group sits at the begin, centre or end (`alignment`). Across the line every
// child gets the box's full extent, used by its own size flags.
//
//   auto* row = new HBoxContainer(parent);
//   row->set_separation(8);
//   label->set_h_size_flags(Control::SIZE_EXPAND_FILL);
//   row->add_child(label);
//   row->add_child(button);
class BoxContainer : public Container {
  Q_OBJECT
public:
  enum Alignment { ALIGNMENT_BEGIN, ALIGNMENT_CENTER, ALIGNMENT_END };

  BoxContainer(bool vertical, QGraphicsItem* parent = nullptr);

  void set_separation(qreal px);
  qreal separation() const { return _separation; }
  void set_alignment(Alignment a);
  Alignment alignment() const { return _alignment; }

  QSizeF minimum_size() const override;

protected:
  void sort_children() override;

private:
  bool _vertical;
  qreal _separation = 4;
  Alignment _alignment = ALIGNMENT_BEGIN;
};

class VBoxContainer : public BoxContainer {
  Q_OBJECT
public:
  explicit VBoxContainer(QGraphicsItem* parent = nullptr) : BoxContainer(true, parent) {}
};

class HBoxContainer : public BoxContainer {
  Q_OBJECT
public:
  explicit HBoxContainer(QGraphicsItem* parent = nullptr) : BoxContainer(false, parent) {}
};
