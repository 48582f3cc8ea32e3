#pragma once

#include <QString>

#include "board/DragPayload.h"
#include "board/HoverSubject.h"

// What the pieces on the board ask of the controls above them. The board sits
// below the match screen and the popover, so it names these small interfaces
// and the controls that take the part implement them; a piece walks up its
// ancestors to the nearest one (a board cell, the stack popover).

// Takes a press-to-select of the piece's payload (a card, or a structure).
class SelectHost {
public:
  virtual ~SelectHost() = default;
  virtual void request_select(const DragPayload& payload) = 0;
};

// The control a piece's drops belong to (normally its cell). It takes drops
// through Control's accepts_payload and receive_payload (a DragPayload as the
// engine carries it: DragPayload::of reads it), and may answer a
// right press on a piece by opening its stack: `request_inspect` returns
// false when it has no such answer, and the press then goes on.
class DropHost {
public:
  virtual ~DropHost() = default;
  virtual bool request_inspect() { return false; }
};

// What a cell asks of the view it shows for one occupant (a unit token): which
// card it shows, and the looks the board paints on it. A cell leaves views
// that are not occupants alone. An occupant is also what the hover card
// describes over it.
class CellOccupant : public HoverSubject {
public:
  virtual ~CellOccupant() = default;
  // The card's id; "" for a view that shows no card.
  virtual QString card_id() const = 0;
  virtual void set_selected(bool on) = 0;
  virtual void set_locked_out(bool on) = 0;
  virtual void set_drag_enabled(bool on) = 0;
};
