#pragma once

#include "board/HoverTarget.h"

// A control the hover card can describe: a piece on the board, a card in the
// hand, a row of the discard pile, a tile of the stack inspector. The hover
// card sits above the board and below the match chrome, so it knows the
// controls it describes only through this: walking up from the control under
// the pointer, the first one that implements it names what is shown.
class HoverSubject {
public:
  virtual ~HoverSubject() = default;
  // What the hover card shows for this control; empty when there is nothing to show.
  virtual HoverTarget hover_subject() const = 0;
};
