#pragma once

#include <QString>

class Main;

// Preview operations on the match screen's hover card and battle log, for
// galleries and inspection only: they pin the hover card as if the pointer
// rested on a cell or a hand card, and light a log row as if the pointer
// entered it. Nothing in the program calls them.
//
//   HoverPreviews::hover_cell(screen, 4, "A");
//   HoverPreviews::hover_log(screen, -1, true);   // the newest row, in the full log
class HoverPreviews {
public:
  HoverPreviews() = delete;

  static bool hover_cell(Main* screen, int lane, const QString& column);
  static bool hover_hand(Main* screen, const QString& card_type);
  static bool hover_log(Main* screen, int index, bool full);
};
