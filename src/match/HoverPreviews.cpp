/*
 * Finds the view under a named cell, hand card or log row and pins the hover card to it, or
 * signals a pointer entry on the row. Each method returns false when a part it needs is absent.
 */
#include "match/HoverPreviews.h"

#include "board/BoardCell.h"
#include "board/BoardTerracesView.h"
#include "board/BoardView.h"
#include "board/HoverSubject.h"
#include "match/Main.h"
#include "match/chrome/BattleLog.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "state/GameStateFixture.h"
#include "state/MatchKeys.h"

namespace {
QPointF centre_of(const Control* control) { return control->global_rect().center(); }

bool names_a_subject(Control* view) {
  // A view counts only while it is visible and its hover subject is not empty.
  if (!view || !view->isVisible()) return false;
  const auto* subject = dynamic_cast<const HoverSubject*>(view);
  return subject && !subject->hover_subject().is_empty();
}
}  // namespace

bool HoverPreviews::hover_cell(Main* screen, int lane, const QString& column) {
  HoverCard* hover = screen ? screen->hover() : nullptr;
  BoardView* board = screen ? screen->board() : nullptr;
  if (!hover || !board) return false;
  BoardCell* cell = board->cell_at(lane, column);
  if (!cell) return false;
  // The first occupant with a subject wins; the structure is tried after them, and the bare cell
  // last.
  for (Control* view : cell->occupant_views()) {
    if (!names_a_subject(view)) continue;
    hover->pin(view, centre_of(view));
    return true;
  }
  const QString key = screen->bound_state().structure_key_at(lane, column);
  if (auto* island = qobject_cast<BoardTerracesView*>(board); island && !key.isEmpty()) {
    const QRectF sprite = island->structure_global_rect(key);
    // On a terraces board the card is pinned at the centre of the structure's sprite, which may
    // differ from the cell's; a sprite without width falls through to the cell.
    if (sprite.width() > 0) {
      hover->pin(cell, sprite.center());
      return true;
    }
  }
  hover->pin(cell, centre_of(cell));
  return true;
}

bool HoverPreviews::hover_hand(Main* screen, const QString& card_type) {
  HoverCard* hover = screen ? screen->hover() : nullptr;
  HandPanel* hand = screen ? screen->hand() : nullptr;
  HandCard* card = hand ? hand->card_for(card_type) : nullptr;
  if (!hover || !card || !card->isVisible()) return false;
  hover->pin(card, centre_of(card));
  return true;
}

bool HoverPreviews::hover_log(Main* screen, int index, bool full) {
  BattleLog* log = screen ? screen->battle_log() : nullptr;
  if (!log) return false;
  // The full log is opened before the row is looked up, so the row comes from the log as it then
  // stands.
  if (full) log->open_full();
  Control* row = log->row_for(index);
  if (!row) return false;
  // Emitting the signal runs whatever is connected to the row's pointer entry, without moving the
  // pointer.
  emit row->mouse_entered();
  return true;
}
