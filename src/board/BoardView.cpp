/*
 * Hands each match state to the cells below the board and works out from it which of them to
 * light. A highlight operation collects the cells if needed, stores its input and runs a painter,
 * which turns the stored snapshot into a set of cell keys and tells every cell whether it is in
 * it. Since input and snapshot are both kept, a bind can run the painters again without the caller
 * repeating its choices. A bind also records where the old tokens stood before the cells replace
 * them. Drags and frames arrive as signals from shared instances, and cell input leaves as the
 * board's own signals.
 */
#include "board/BoardView.h"

#include <algorithm>
#include <utility>

#include "board/BoardCell.h"
#include "board/UnitToken.h"
#include "board/motion/BoardMotionState.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/DragDrop.h"
#include "state/GameStateFixture.h"
#include "state/MatchKeys.h"

namespace {

qint64 lane_of(const QVariantMap& entry) { return Rec::whole_part(entry.value(MatchKeys::LANE), -1); }

// The cell key of a placement or move entry: its column's text as it is
// ("" when missing), so a null column names no cell at all.
bool placement_key(const QVariantMap& entry, QString* key) {
  const QVariant column = entry.value(MatchKeys::COLUMN);
  // A missing key and a null value both come back from value() as null, so contains() is what
  // tells them apart: missing goes on with an empty column, present but null drops the entry.
  if (entry.contains(MatchKeys::COLUMN) && Rec::is_null(column)) return false;
  *key = BoardCell::cell_key(lane_of(entry), Rec::text_form(column));
  return true;
}

// The cell key of a target, log or reach entry: a null or missing column is
// the castle cell of the tile.
QString castle_aware_key(const QVariantMap& entry) {
  return BoardCell::cell_key(lane_of(entry), GameStateFixture::column_text(entry.value(MatchKeys::COLUMN)));
}

// The type test comes first because toBool() alone would also turn non-zero numbers and ordinary
// text into true.
bool exactly_true(const QVariant& v) { return Rec::is_truth(v) && v.toBool(); }

}  // namespace

BoardView::BoardView(QGraphicsItem* parent) : Control(parent) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  connect(&DragDrop::instance(), &DragDrop::drag_started, this, &BoardView::on_drag_started);
  connect(&DragDrop::instance(), &DragDrop::drag_ended, this, &BoardView::on_drag_ended);
  // The motion steps first, then the reveal, on every frame of the shared clock.
  connect(&FrameClock::instance(), &FrameClock::frame, this, &BoardView::on_frame);
}

// Freeing the cells below may end a drag; by then the board no longer listens.
BoardView::~BoardView() {
  // Qt drops these links by itself only in QObject's destructor, when this class's members are
  // already gone; a drag ending in between would still reach on_drag_ended.
  disconnect(&DragDrop::instance(), nullptr, this, nullptr);
  // A flight layer hosted elsewhere lies outside this board's tree.
  if (_motion && _motion->flight_fx && _motion->flight_host &&
      _motion->flight_fx->parent_control() == _motion->flight_host)
    delete _motion->flight_fx.data();
}

void BoardView::on_frame() {
  _step_motion();
  _step_reveal();
}

// --- Cells -----------------------------------------------------------------------

void BoardView::collect_cells() {
  // The list also guards the connects below: once filled, a second run would link each signal
  // twice. While it is still empty, the next call searches again.
  if (!_cells.isEmpty()) return;
  // Depth first, a control before its children.
  QList<Control*> todo = child_controls();
  // takeLast() pops from the end, so siblings go in reversed. With children A and B, and A1 under
  // A, the list runs [B, A], then [B, A1], then [B], and the visit order is A, A1, B.
  std::reverse(todo.begin(), todo.end());
  while (!todo.isEmpty()) {
    Control* c = todo.takeLast();
    if (auto* cell = qobject_cast<BoardCell*>(c)) _cells.append(cell);
    QList<Control*> children = c->child_controls();
    for (auto it = children.crbegin(); it != children.crend(); ++it) todo.append(*it);
  }
  for (BoardCell* cell : std::as_const(_cells)) {
    connect(cell, &BoardCell::card_dropped, this, &BoardView::card_dropped);
    connect(cell, &BoardCell::stack_activated, this, &BoardView::stack_activated);
    connect(cell, &BoardCell::card_selected, this, &BoardView::card_selected);
    connect(cell, &BoardCell::cell_pressed, this, &BoardView::cell_pressed);
  }
}

QList<BoardCell*> BoardView::cells() {
  collect_cells();
  return _cells;
}

BoardCell* BoardView::cell_at(int lane, const QString& column) {
  collect_cells();
  for (BoardCell* cell : std::as_const(_cells))
    if (cell->lane() == lane && cell->column() == column) return cell;
  return nullptr;
}

BoardCell* BoardView::cell_at_point(const QPointF& screen_point) {
  collect_cells();
  for (BoardCell* cell : std::as_const(_cells))
    if (cell->is_visible_in_tree() && cell->global_rect().contains(screen_point)) return cell;
  return nullptr;
}

// The plain board paints no structures; a board that does answers for them.
std::optional<FlashSource> BoardView::structure_flash_source(const QString&) const { return std::nullopt; }

LifeDial* BoardView::structure_dial(const QString&) const { return nullptr; }

QString BoardView::structure_key_at_point(const QPointF&, int, const QString&) const { return {}; }

QRectF BoardView::cell_global_rect(int lane, const QString& column) {
  BoardCell* cell = cell_at(lane, column);
  return cell ? cell->global_rect() : QRectF();
}

// --- Binding ---------------------------------------------------------------------

void BoardView::bind_state(const MatchStateView& state) {
  collect_cells();
  // Must come before the cells are bound, while the old tokens are still in place and
  // _previous_cards still holds the state they showed.
  take_motion_marks();
  // The painters below read _snapshot, not the argument, so it has to be replaced before they run.
  _snapshot = state;
  for (BoardCell* cell : std::as_const(_cells)) {
    cell->selected_card_id = _selected_card_id;
    cell->bind_state(state);
  }
  paint_placements();
  paint_moves();
  paint_targets();
  paint_lock();
  paint_reach();
  if (_reveal_active)
    for (BoardCell* cell : std::as_const(_cells)) cell->set_reveal_hidden(_concealed);
  // Replaces the remembered cards only after the marks have used them; they become the "before" of
  // the next bind.
  remember_cards();
  if (!_motion_hidden.isEmpty())
    for (BoardCell* cell : std::as_const(_cells)) cell->set_motion_hidden(_motion_hidden);
}

void BoardView::take_motion_marks() {
  _motion_marks.clear();
  for (BoardCell* cell : std::as_const(_cells))
    for (Control* view : cell->occupant_views()) {
      auto* token = qobject_cast<UnitToken*>(view);
      if (!token) continue;
      const QString id = token->card_id();
      if (id.isEmpty()) continue;
      // A token whose card was not in the last bound state still gets a mark, with a record that
      // holds nothing but its id.
      const CardView before = _previous_cards.value(id, CardView(QVariantMap{{MatchKeys::ID, id}}));
      _motion_marks.append({id, token->global_rect(), before});
    }
}

void BoardView::remember_cards() {
  // The records are shared copies of a state nobody changes, which is as good
  // as a deep copy here and costs nothing.
  _previous_cards.clear();
  for (const CardView& card : _snapshot.cards()) _previous_cards.insert(card.id(), card);
}

// --- Highlights ------------------------------------------------------------------

void BoardView::set_selected_card_id(const QString& card_id) {
  collect_cells();
  _selected_card_id = card_id;
  for (BoardCell* cell : std::as_const(_cells)) cell->apply_selection(card_id);
}

void BoardView::set_placement_highlight(bool on) {
  collect_cells();
  _placement = on;
  paint_placements();
}

void BoardView::set_move_card(const QString& card_id) {
  collect_cells();
  _move_card_id = card_id;
  paint_moves();
}

void BoardView::set_attack_card(const QString& card_id) {
  collect_cells();
  _attack_card_id = card_id;
  paint_targets();
}

void BoardView::set_active_card(const QString& card_id, const QString& viewer_team) {
  collect_cells();
  _active_card_id = card_id;
  _viewer_team = viewer_team;
  paint_lock();
}

void BoardView::set_crowd_cell(int lane, const QString& column) {
  collect_cells();
  // Any negative tile becomes -1, and the >= 0 tests then match no cell, whatever the column.
  _crowd_lane = lane < 0 ? -1 : lane;
  _crowd_column = column;
  for (BoardCell* cell : std::as_const(_cells))
    cell->set_crowd_highlight(_crowd_lane >= 0 && cell->lane() == _crowd_lane && cell->column() == _crowd_column);
  // The crowd cell is left out of the target highlight, so moving it changes which targets are
  // lit.
  paint_targets();
}

void BoardView::set_log_cells(const QList<CellView>& cells) {
  collect_cells();
  // Each call replaces the whole set, so an empty list puts out every log highlight.
  _log_keys.clear();
  // A null or missing column is the tile's castle cell.
  for (const CellView& cell : cells) _log_keys.insert(BoardCell::cell_key(cell.lane(), cell.column()));
  for (BoardCell* cell : std::as_const(_cells)) cell->set_log_highlight(_log_keys.contains(cell->key()));
}

void BoardView::set_enemy_reach(bool on) {
  collect_cells();
  _enemy_reach = on;
  paint_reach();
}

// Damage decides first: at 0 or less there is no warning, even on an entry marked defeated. Above
// that, defeat outranks the number, so 3 damage reads "Watched −3" only if the unit survives.
QString BoardView::move_warning(const MoveView& entry) {
  const qint64 damage = entry.overwatch_damage();
  if (damage <= 0) return {};
  if (entry.defeated()) return WATCHED_DIES;
  return WATCHED_DAMAGE.arg(damage);
}

void BoardView::paint_placements() {
  QSet<QString> allowed;
  if (_placement)
    for (const QVariant& entry : Rec::list(_snapshot.record(), MatchKeys::LEGAL_PLACEMENTS)) {
      QString key;
      if (Rec::is_map(entry) && placement_key(entry.toMap(), &key)) allowed.insert(key);
    }
  // Every cell is told on or off, so cells lit earlier go dark without a separate clearing step;
  // with the highlight off the set is simply empty.
  for (BoardCell* cell : std::as_const(_cells)) cell->set_placement_lit(allowed.contains(cell->key()));
}

void BoardView::paint_moves() {
  QHash<QString, MoveView> allowed;
  // A unit being dragged takes precedence over the chosen move card, whose highlight returns when
  // the drag ends.
  const QString mover = _drag_move_card_id.isEmpty() ? _move_card_id : _drag_move_card_id;
  if (!mover.isEmpty()) {
    for (const MoveView& move : _snapshot.card(mover).legal_moves()) {
      QString key;
      if (placement_key(move.record(), &key)) allowed.insert(key, move);
    }
  }
  for (BoardCell* cell : std::as_const(_cells)) {
    const auto it = allowed.constFind(cell->key());
    const bool on = it != allowed.cend();
    cell->set_move_lit(on, on ? move_warning(it.value()) : QString());
  }
}

void BoardView::paint_targets() {
  QSet<QString> allowed;
  if (!_attack_card_id.isEmpty()) {
    for (const TargetView& target : _snapshot.card(_attack_card_id).legal_targets())
      allowed.insert(BoardCell::cell_key(target.lane(), target.column()));
  }
  for (BoardCell* cell : std::as_const(_cells)) {
    const bool crowd = _crowd_lane >= 0 && cell->lane() == _crowd_lane && cell->column() == _crowd_column;
    cell->set_target_lit(allowed.contains(cell->key()) && !crowd);
  }
}

void BoardView::paint_lock() {
  for (BoardCell* cell : std::as_const(_cells)) cell->apply_lock(_active_card_id, _viewer_team);
}

void BoardView::paint_reach() {
  struct Reach {
    bool move = false;
    bool attack = false;
  };
  QHash<QString, Reach> reach;
  const QVariant raw = _snapshot.record().value(MatchKeys::ENEMY_REACH);
  if (_enemy_reach && Rec::is_list(raw))
    for (const QVariant& entry : raw.toList()) {
      if (!Rec::is_map(entry)) continue;
      const QVariantMap e = entry.toMap();
      // Several entries may name the same cell, and their flags add up: one with only move and one
      // with only attack leave the cell showing both.
      Reach& r = reach[castle_aware_key(e)];
      r.move = r.move || exactly_true(e.value(MatchKeys::MOVE));
      r.attack = r.attack || exactly_true(e.value(MatchKeys::ATTACK));
    }
  for (BoardCell* cell : std::as_const(_cells)) {
    // value() gives a Reach with both flags false for a cell without an entry, which clears its
    // earlier marks.
    const Reach r = reach.value(cell->key());
    cell->set_reach(r.move, r.attack);
  }
}

// --- Drags of a unit ---------------------------------------------------------------

void BoardView::on_drag_started(const QVariant& carried) {
  const DragPayload payload = DragPayload::of(carried);
  // Other kinds of payload leave the move highlight as it is.
  if (payload.kind != DragPayload::CARD) return;
  _drag_move_card_id = payload.card_id;
  collect_cells();
  paint_moves();
}

void BoardView::on_drag_ended() {
  // Empty here means no card drag was noted at the start, so there is nothing to repaint.
  if (_drag_move_card_id.isEmpty()) return;
  _drag_move_card_id.clear();
  paint_moves();
}
