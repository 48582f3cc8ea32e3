#pragma once

#include <QVariantMap>

// A control the hover card can describe: a piece on the board, a card in the
// hand, a row of the discard pile, a tile of the stack inspector. The hover
// card sits above the board and below the match chrome, so it knows the
// controls it describes only through this: walking up from the control under
// the pointer, the first one that implements it names what is shown.
class HoverSubject {
public:
  virtual ~HoverSubject() = default;
  // A small record the hover card turns into what it shows ({"kind": "card",
  // "card_id", "team"} and the like); empty when there is nothing to show.
  virtual QVariantMap hover_subject() const = 0;
};
