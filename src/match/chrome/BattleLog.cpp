/*
 * Builds the battle log's widgets and keeps its rows, scroll position and lit cells in step with
 * the bound state. bind_state stores the entries, moves the pin to its entry's new index and calls
 * rebuild, which refills the newest line and, while the drawer is open, the full list. Rows know
 * their entry by its index in _entries, and hover, pin, painting and look-up share that index, so
 * entries and rows must change together. A press reaches on_any_press through the pointer
 * prefilter and then on_row_press; a changed pin or hover ends in update_lights, which repaints
 * the rows and emits cells_lit when the cells differ.
 */
#include "match/chrome/BattleLog.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Named.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/PointerPrefilter.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/MatchWords.h"
#include "panels/StatusPanel.h"
#include "state/LogEntryView.h"
#include "state/MatchKeys.h"
#include "state/Team.h"

namespace {

// Leaves the button unstyled: colours and font come from style_link once the log enters a scene.
Button* link(const QString& name, const QString& text, Control* parent) {
  auto* b = named(new Button(text), name, parent);
  b->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return b;
}

}  // namespace

BattleLog::BattleLog(QGraphicsItem* parent) : Panel(parent) {
  set_mouse_filter(MOUSE_FILTER_STOP);
  setObjectName(QStringLiteral("BattleLog"));

  auto* margin = named(new MarginContainer(), QStringLiteral("Margin"), this);
  margin->set_margins(18, 14, 18, 14);
  margin->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _vbox = named(new VBoxContainer(), QStringLiteral("VBox"), margin);
  _vbox->set_separation(10);
  // The log owns its status panel from the start: every bind refreshes it,
  // so castle and tower health never wait for someone to hand one in.
  _status = named(new StatusPanel(), QStringLiteral("Status"), _vbox);

  auto* latest = named(new HBoxContainer(), QStringLiteral("Latest"), _vbox);
  latest->set_separation(14);
  _clip = named(new MarginContainer(), QStringLiteral("Clip"), latest);
  _clip->set_clip_contents(true);
  _clip->set_h_size_flags(SIZE_EXPAND_FILL);
  _latest_list = named(new VBoxContainer(), QStringLiteral("List"), _clip);
  _empty = named(new Label(EMPTY_TEXT), QStringLiteral("Empty"), latest);
  _empty->set_h_size_flags(SIZE_EXPAND_FILL);
  _empty->set_v_size_flags(SIZE_SHRINK_CENTER);
  _discard = link(QStringLiteral("Discard"), DISCARD_LINK, latest);
  _toggle = link(QStringLiteral("Toggle"), LOG_LINK, latest);

  _drawer = new Panel(this);
  _drawer->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  _drawer->setObjectName(QStringLiteral("Drawer"));
  _drawer->set_anchors(0, 0, 1, 0);
  // Anchored to the panel's top edge, the drawer runs from -10 - 440 = -450 to -10: 440 high,
  // ending 10 above the panel.
  _drawer->set_offsets(0, -DRAWER_GAP - DRAWER_HEIGHT, 0, -DRAWER_GAP);
  _drawer->set_z_index(10);
  auto* drawer_margin = named(new MarginContainer(), QStringLiteral("Margin"), _drawer);
  drawer_margin->set_margins(18, 14, 12, 14);
  drawer_margin->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  auto* drawer_box = named(new VBoxContainer(), QStringLiteral("VBox"), drawer_margin);
  drawer_box->set_separation(10);
  auto* header = named(new HBoxContainer(), QStringLiteral("Header"), drawer_box);
  _title = named(new Label(DRAWER_TITLE), QStringLiteral("Title"), header);
  _title->set_h_size_flags(SIZE_EXPAND_FILL);
  _title->set_v_size_flags(SIZE_SHRINK_CENTER);
  _less = link(QStringLiteral("Toggle"), LESS_LINK, header);
  _scroll = named(new ScrollContainer(), QStringLiteral("Scroll"), drawer_box);
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  _scroll->set_bar_colors(UiTokens::BG_WELL, UiTokens::LINE_CARD);
  _full_list = named(new VBoxContainer(), QStringLiteral("List"), _scroll);
  _full_list->set_separation(8);
  _drawer->set_visible(false);

  connect(_toggle, &Button::pressed, this, &BattleLog::open_full);
  connect(_less, &Button::pressed, this, &BattleLog::close_full);
  connect(_discard, &Button::pressed, this, &BattleLog::discard_pressed);
  // The list can change height after a fill has returned, when its layout settles; the scroll
  // position is then applied again.
  connect(_full_list, &Control::resized, this, &BattleLog::on_range_changed);
  connect(_scroll, &ScrollContainer::scrolled, this, &BattleLog::on_scrolled);

  // Any press anywhere drops the pin before a row can take the same press.
  PointerPrefilter::instance().watch(PointerPrefilter::BATTLE_LOG, this, [this](const PointerPrefilter::Event& e) {
    // The prefilter is shared, so events from other scenes, or with none, are dropped before they
    // touch the pin or the pointer position.
    if (!e.scene || e.scene != scene()) return;
    // Kept for rebuild, which has no event of its own and needs the position to find the row under
    // a resting pointer.
    _pointer = e.scene_pos;
    if (e.is_press()) on_any_press(e.scene_pos, e.button);
  });
  // A virtual call made during the base constructor cannot reach this class's entered_scene, so a
  // log created under a parent already in a scene enters here. enter_tree ignores a second call.
  if (scene()) enter_tree();
}

void BattleLog::entered_scene() { enter_tree(); }

void BattleLog::style_link(Button* b) {
  b->set_cursor_shape(Qt::PointingHandCursor);
  // An empty box for every state removes the button's frame and background, leaving plain text
  // that only changes colour.
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_style(Button::State(s), StyleBox());
  UiTokens::set_font(b, 15);
  b->set_font_color(Button::STATE_NORMAL, UiTokens::BLUE_TEXT);
  b->set_font_color(Button::STATE_HOVER, UiTokens::TEXT_SOFT);
  b->set_font_color(Button::STATE_PRESSED, UiTokens::TEXT);
  b->set_font_color(Button::STATE_HOVER_PRESSED, UiTokens::TEXT);
  b->set_font_color(Button::STATE_DISABLED, UiTokens::TEXT_MUTE);
}

void BattleLog::enter_tree() {
  if (_entered) return;
  _entered = true;
  set_style(UiTokens::panel_style());
  _drawer->set_style(UiTokens::panel_style());
  _title->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(_title, 19);
  _title->set_font_color(UiTokens::TEXT_SOFT);
  for (Button* b : {_toggle, _discard, _less}) style_link(b);
  _discard->set_focus_mode(FOCUS_NONE);
  _empty->set_font_color(UiTokens::TEXT_MUTE);
  UiTokens::set_font(_empty, 15);
  UiTokens::adopt_fonts(this);
  // Rows may have been built by a bind before this point, so they are built afresh rather than
  // kept.
  rebuild(true);
}

// ---- Rows -------------------------------------------------------------------------------

QString BattleLog::round_tag(const LogEntryView& view) {
  // Legacy entries and entries without a round get an empty tag; round 7 gives "R7".
  if (view.kind() == LogEntryView::KIND_LEGACY) return {};
  const std::optional<qint64> round = view.round();
  return round ? QStringLiteral("R%1").arg(*round) : QString();
}

QString BattleLog::sentence_of(const LogEntryView& entry) { return MatchWords::sentence_of(entry); }

QColor BattleLog::team_color_of(const LogEntryView& entry) { return MatchWords::team_color_of(entry); }

// Returns a row without a parent, which the caller must add to a list. fill_latest looks up
// "Round" and "Text" by name, so these names must stay.
HBoxContainer* BattleLog::row_view(const LogEntryView& entry) {
  auto* row = new HBoxContainer();
  row->set_separation(ROW_GAP);
  Label* round = TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
                           .base = UiTokens::FONT_SIZE,
                           .ink = UiTokens::TEXT_ROUND}
                     .label(round_tag(entry), QStringLiteral("Round"), row);
  round->set_custom_minimum_size(QSizeF(30, 0));
  round->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* bar = named(new ColorRect(team_color_of(entry)), QStringLiteral("Bar"), row);
  bar->set_custom_minimum_size(QSizeF(BAR_WIDTH, 0));
  // Filling the height lets the bar run beside all lines of a wrapped sentence.
  bar->set_v_size_flags(SIZE_FILL);
  Label* text = TextStyle{.base = UiTokens::FONT_SIZE, .ink = UiTokens::TEXT_LOG, .wrap = Label::AUTOWRAP_WORD}.label(
      sentence_of(entry), QStringLiteral("Text"), row);
  text->set_h_size_flags(SIZE_EXPAND_FILL);
  text->set_v_size_flags(SIZE_SHRINK_CENTER);
  return row;
}

int BattleLog::latest_index(const QList<LogEntryView>& logs) { return MatchWords::latest_index(logs); }

QString BattleLog::latest_sentence(const QList<LogEntryView>& logs) { return MatchWords::latest_sentence(logs); }

// The handlers capture the index, not the entry, so a row may outlive a bind only if the entry at
// its index is unchanged. fill_latest and fill_full check this before they keep a row.
Control* BattleLog::own_row(int index) {
  HBoxContainer* row = row_view(_entries.value(index));
  row->setProperty(ENTRY_INDEX, index);
  row->setProperty(ENTRY_RECORD, _entries.value(index).record());
  row->set_mouse_filter(MOUSE_FILTER_PASS);
  connect(row, &Control::mouse_entered, this, [this, index] {
    _hovered_index = index;
    update_lights();
  });
  connect(row, &Control::mouse_exited, this, [this, index] {
    // When the pointer moves from row 4 to row 5, the exit of 4 may come after the entry into 5;
    // it must not clear the newer hover.
    if (_hovered_index != index) return;
    _hovered_index = -1;
    update_lights();
  });
  connect(row, &Control::gui_event, this, [this, index](QEvent* event) {
    if (event->type() != QEvent::GraphicsSceneMousePress) return;
    if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() == Qt::LeftButton) on_row_press(index);
  });
  row->set_draw_hook([this, row](QPainter* painter) {
    // Decided at paint time, so moving the light needs no change to the rows, just the repaint
    // that update_lights requests.
    if (row->property(ENTRY_INDEX).toInt() != lit_index()) return;
    StyleBox::flat(UiTokens::ROW_HOVER, 4).paint(painter, row->rect(), row->draw_tint());
  });
  return row;
}

void BattleLog::empty_list(VBoxContainer* list) {
  // At once, so that no look-up by entry index finds a row of an older state.
  for (Control* row : list->child_controls()) delete row;
  // The hovered row may be among those deleted. rebuild finds the row under the pointer again
  // afterwards.
  _hovered_index = -1;
}

// ---- Binding and filling ----------------------------------------------------------------

void BattleLog::set_status_panel(StatusPanel* panel) {
  if (!panel || panel == _status) return;
  // The place is read before the old panel is deleted, so the new one takes the same position
  // instead of the end of the box.
  const int at = _status ? _status->index_in_parent() : 0;
  delete _status.data();
  panel->setObjectName(QStringLiteral("Status"));
  _vbox->add_child(panel);
  _vbox->move_child(panel, at);
  _status = panel;
  // A panel swapped in after a bind gets the current state now instead of staying blank until the
  // next refresh.
  if (!_state.is_empty()) panel->bind_state(_state, _viewer);
}

void BattleLog::bind_state(const MatchStateView& state, const QString& viewer) {
  _state = state;
  _viewer = viewer;
  if (auto* status = qobject_cast<StatusPanel*>(_status.data())) status->bind_state(state, viewer);
  // The rows show nothing but their entries, so a bind of the very log the
  // rows were built from (most refreshes only move the timer and the board)
  // leaves everything as it is. A log read anew is not compared as a whole:
  // the newest line's row and the full list's rows each check their own entry.
  // The decoder hands back an entry that repeats the last state's as the very
  // record held (JsonReaderMemo), and Qt compares shared records by pointer,
  // so those checks cost nothing for the lines that were there before.
  const QVariantList logs = Rec::list(state.record(), MatchKeys::BATTLE_LOGS);
  // _bound_logs shares the old list's buffer and so keeps it alive: an equal pointer means the
  // same list, not a new one at a reused address. _bound covers the first bind, where an empty log
  // could otherwise match the empty default and skip the fill.
  const bool same = _bound && logs.size() == _bound_logs.size() && logs.constData() == _bound_logs.constData();
  _bound = true;
  _bound_logs = logs;
  if (same) return;
  _entries = state.battle_logs();
  // Must follow the new _entries and precede rebuild, whose update_lights reads the pinned index
  // against them.
  repin();
  rebuild();
}

// The entries are unchanged, so a plain rebuild would keep the rows with their old font sizes.
void BattleLog::_on_text_size_changed() { rebuild(true); }

void BattleLog::rebuild(bool fresh) {
  // Read first, because filling a list can reset _hovered_index.
  const bool hovering = _hovered_index >= 0;
  fill_latest(fresh);
  if (is_full_open()) {
    // Position and end are taken before the refill changes the range. With the end at 600, a
    // reader at 599.5 keeps following new lines, while one at 500 stays at 500.
    _held_scroll = _scroll->scroll().y();
    _follow_end = _held_scroll >= scroll_end() - SCROLL_SLOP;
    fill_full(fresh);
  }
  // The rows are new, but the pointer has not left: the line under it stays
  // hovered, so a refresh of the same state does not blink the board's lights.
  if (hovering) _hovered_index = row_index_at(_pointer);
  update_lights();
}

int BattleLog::row_index_at(const QPointF& scene_pos) const {
  for (const VBoxContainer* list : {_latest_list, _full_list}) {
    // The closed drawer's rows keep their geometry and must not be hit.
    if (!list->isVisible()) continue;
    for (Control* row : list->child_controls())
      if (row->global_rect().contains(scene_pos)) return row->property(ENTRY_INDEX).toInt();
  }
  return -1;
}

void BattleLog::fill_latest(bool fresh) {
  const int newest = latest_index(_entries);
  // The newest line's row stays while it shows the same entry.
  const QList<Control*> shown = _latest_list->child_controls();
  if (!fresh && newest >= 0 && shown.size() == 1 && shown.first()->property(ENTRY_INDEX).toInt() == newest &&
      shown.first()->property(ENTRY_RECORD).toMap() == _entries[newest].record())
    return;
  empty_list(_latest_list);
  _empty->set_visible(newest < 0);
  _clip->set_visible(newest >= 0);
  if (newest < 0) return;
  Control* row = own_row(newest);
  // The single-line form drops the round tag and wrapping; the tooltip repeats the sentence that
  // the ellipsis may cut.
  row->find_as<Control>(QStringLiteral("Round"))->set_visible(false);
  auto* text = row->find_as<Label>(QStringLiteral("Text"));
  text->set_autowrap(Label::AUTOWRAP_OFF);
  UiTokens::clip_ellipsis(text, true);
  UiTokens::set_font(text, 15);
  text->set_tooltip_text(text->text());
  // So the tooltip can show; the row above still sees the pointer.
  text->set_mouse_filter(MOUSE_FILTER_PASS);
  _latest_list->add_child(row);
}

void BattleLog::fill_full(bool fresh) {
  // Rows are kept up to the first entry that differs from the one they were
  // built from; a log that only grew adds its new lines and rebuilds nothing.
  int same = 0;
  // With 5 known entries and 7 new ones whose first 5 match, same becomes 5: rows below index 5
  // stay, and entries 5 and 6 are added. A fresh fill leaves same at 0, so every row is replaced.
  if (!fresh) {
    const int known = int(std::min(_entries.size(), _full_entries.size()));
    while (same < known && _entries[same].record() == _full_entries[same].record()) ++same;
  }
  _full_entries = _entries;
  const QList<Control*> rows = _full_list->child_controls();
  // Entries with an empty sentence have no row, so a row's position can differ from its entry
  // index; the property is compared instead. Rows stand in ascending index order, so the first one
  // too high ends the kept part.
  qsizetype keep = 0;
  while (keep < rows.size() && rows[keep]->property(ENTRY_INDEX).toInt() < same) ++keep;
  bool any_new = keep < rows.size();
  for (int i = same; i < _entries.size() && !any_new; ++i) any_new = !sentence_of(_entries[i]).isEmpty();
  // Nothing to remove or add, but the scroll still has to be applied: open_full may just have
  // asked for the end.
  if (!any_new) {
    on_range_changed();
    return;
  }
  // Deleting and adding rows can move the scroll bar; on_scrolled must not take that for the
  // reader's own scrolling.
  _refilling = true;
  // A long match has hundreds of lines: the list is measured and laid out
  // once for all of them, not once per line added.
  _full_list->hold_layout();
  // At once, so that no look-up by entry index finds a row of an older state.
  for (qsizetype r = keep; r < rows.size(); ++r) delete rows[r];
  if (keep < rows.size()) _hovered_index = -1;
  for (int i = same; i < _entries.size(); ++i)
    if (!sentence_of(_entries[i]).isEmpty()) _full_list->add_child(own_row(i));
  // Released before the final on_range_changed, so that the scroll end is worked out from the new
  // rows.
  _full_list->release_layout();
  _refilling = false;
  on_range_changed();
}

void BattleLog::open_full() {
  // Opening an open drawer must not throw a reader who has scrolled up back to the end.
  if (is_full_open()) return;
  _follow_end = true;
  // Shown before it is filled, since on_range_changed does nothing while the drawer is closed.
  _drawer->set_visible(true);
  fill_full();
  update_lights();
}

// The rows stay in the hidden drawer; the next open_full compares them with the entries of that
// moment and replaces just those that differ.
void BattleLog::close_full() { _drawer->set_visible(false); }

bool BattleLog::is_full_open() const { return _drawer->isVisible(); }

void BattleLog::move_full_to(Control* host) {
  if (!host || _drawer->parent_control() == host) return;
  host->add_child(_drawer);
  // In a host the drawer fills the whole area, replacing the strip above the panel that the
  // constructor set.
  _drawer->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

void BattleLog::set_less_touch(double side) { _less->set_custom_minimum_size(QSizeF(side, side)); }

// ---- Scroll following ----------------------------------------------------------------------

double BattleLog::scroll_end() const { return std::max(0.0, _scroll->max_scroll().y()); }

void BattleLog::on_range_changed() {
  if (!is_full_open()) return;
  const double target = _follow_end ? scroll_end() : _held_scroll;
  // qFuzzyCompare is unreliable when a value is 0, a usual scroll position, so both sides are
  // shifted by 1.
  if (qFuzzyCompare(_scroll->scroll().y() + 1.0, target + 1.0)) return;
  // Keeps on_scrolled from storing this programmatic move as the position the reader chose.
  _applying = true;
  _scroll->set_scroll(QPointF(0, target));
  _applying = false;
}

void BattleLog::on_scrolled() {
  if (_refilling || _applying) return;
  _held_scroll = _scroll->scroll().y();
  // Scrolling up stops the following and returning to the end resumes it: with the end at 600, 599
  // follows and 598 does not.
  _follow_end = _held_scroll >= scroll_end() - SCROLL_SLOP;
}

// ---- Lights ---------------------------------------------------------------------------------

void BattleLog::on_any_press(const QPointF& scene_pos, Qt::MouseButton button) {
  Q_UNUSED(scene_pos);
  Q_UNUSED(button);
  // Passed on to on_row_press for the same press. It is set even when nothing was pinned, so -1
  // replaces a value left by an earlier press.
  _just_unpinned = _pinned_index;
  if (_pinned_index < 0) return;
  _pinned_index = -1;
  _pinned_entry = LogEntryView();
  update_lights();
}

// Relies on on_any_press having run first. With row 7 pinned, a click on it sets _just_unpinned to
// 7 and returns here, leaving it unpinned; a click on row 3 pins 3 instead. An entry without cells
// is never pinned.
void BattleLog::on_row_press(int index) {
  const int unpinned = _just_unpinned;
  _just_unpinned = -1;
  if (index == unpinned || _entries.value(index).cells().isEmpty()) return;
  _pinned_index = index;
  _pinned_entry = _entries.value(index);
  update_lights();
}

// A pin wins over hover, and hovering an entry without cells lights nothing.
int BattleLog::lit_index() const {
  if (_pinned_index >= 0) return _pinned_index;
  if (_hovered_index >= 0 && !_entries.value(_hovered_index).cells().isEmpty()) return _hovered_index;
  return -1;
}

void BattleLog::repin() {
  if (_pinned_index < 0) return;
  // The entry may sit at another index in the new log, so it is found by its record. Among
  // identical entries the newest wins; if none is left, the pin is dropped.
  for (int i = int(_entries.size()) - 1; i >= 0; --i) {
    if (_entries[i].record() == _pinned_entry.record()) {
      _pinned_index = i;
      return;
    }
  }
  _pinned_index = -1;
  _pinned_entry = LogEntryView();
}

void BattleLog::update_lights() {
  const int lit = lit_index();
  const QList<CellView> cells = lit >= 0 && lit < _entries.size() ? _entries[lit].cells() : QList<CellView>();
  for (VBoxContainer* list : {_latest_list, _full_list})
    for (Control* row : list->child_controls()) row->update();
  // Rows were repainted above regardless, because two lines can concern the same cells while the
  // highlight moves between them. The board hears only of a change in cells.
  if (CellView::records_of(cells) == CellView::records_of(_lit_cells)) return;
  _lit_cells = cells;
  // Emits a copy, so a listener that causes another update still reads the list it was given when
  // _lit_cells is replaced.
  emit cells_lit(QList<CellView>(_lit_cells));
}

Control* BattleLog::row_for(int index) const {
  // Negative indexes count from the end: with 20 entries, -1 means 19. The result is null when the
  // entry has no row in the list now in use, such as an older line while the drawer is closed.
  if (index < 0) index += int(_entries.size());
  const VBoxContainer* list = is_full_open() ? _full_list : _latest_list;
  for (Control* row : list->child_controls())
    if (row->property(ENTRY_INDEX).toInt() == index) return row;
  return nullptr;
}
