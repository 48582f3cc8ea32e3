/*
 * Builds the layout switch, the key table and the reach switch, and runs rebinding as state held
 * in _listen_action, _listen_index, _pending_modifier and _conflict. A pressed cap starts
 * listening, listen_event() turns input into a slot, and offer_slot() refuses it, stores it or
 * opens a conflict that waits for Swap or Cancel. The caps hold no rebinding logic: the state
 * changes first, then a redraw lets refresh_binds() work out each cap's look from that state and
 * the store. The focus order and the arrow links depend on the same state, because an open banner
 * adds two buttons.
 */
#include "account/settings/ControlsSection.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include "account/SettingsPanel.h"
#include "account/settings/BindRow.h"
#include "account/settings/KeyCap.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/InputMap.h"
#include "engine/KeyNames.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

namespace {

const QString ACTION = QStringLiteral("action");
const QString INDEX = QStringLiteral("index");
const QString SLOT = QStringLiteral("slot");
const QString OTHER = QStringLiteral("other");
const QString OTHER_INDEX = QStringLiteral("other_index");

// Pads or cuts a binding to exactly two entries, so that callers may read and assign index 0 and 1
// without a check. A binding with the single slot K becomes [K, {}], where the empty map means
// unbound.
QVariantList two_slots(const QVariant& binding) {
  QVariantList bound = Rec::list(binding);
  while (bound.size() < 2) bound.append(QVariantMap());
  return bound.mid(0, 2);
}

// The one place that turns a key press into a slot while listening.
QVariantMap captured_slot(const QKeyEvent* event) { return Keybinds::slot_from_key(event); }

}  // namespace

// ---- Rows -------------------------------------------------------------------------------

void ControlsSection::build() {
  segments_row(SettingsPanel::LAYOUT_KEY, QStringLiteral("Layout"), layout_hint(), SettingsPanel::LAYOUT_VALUES(),
               SettingsPanel::LAYOUT_LABELS());
  add_spacer(10);
  build_bind_table();
  add_spacer(10);
  segments_row(QStringLiteral("reach_mode"), QStringLiteral("Show enemy reach"),
               QStringLiteral("Hold shows reach while the key is down. Toggle turns it on and off."),
               SettingsPanel::REACH_VALUES(), SettingsPanel::REACH_LABELS());
}

// Reads the "grid" layout, whichever layout is in force, and takes the first slot of each of the
// four actions. An action without a binding adds an empty string, so the others keep their order.
QString ControlsSection::layout_hint() const {
  const QVariantMap grid = store() ? store()->layout_bindings(QStringLiteral("grid")) : QVariantMap();
  QStringList keys;
  for (const char* action : {"ui_move", "ui_attack", "ui_defend", "ui_watch"}) {
    const QVariantList bound = Rec::list(grid.value(QString::fromLatin1(action)));
    keys << (bound.isEmpty() ? QString() : Keybinds::slot_text(Rec::map(bound.first())));
  }
  return SettingsPanel::LAYOUT_HINT.arg(keys.join(QLatin1Char(' ')));
}

void ControlsSection::build_bind_table() {
  auto* header = new PanelContainer();
  header->setObjectName(QStringLiteral("TableHeader"));
  header->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  StyleBox look;
  look.border_color = UiTokens::DIVIDER;
  look.border[3] = UiTokens::BORDER;
  // The last margin grows by the border's width, which keeps 8 free between the captions and the
  // line under them.
  look.set_content_margins(12, 6, 12, 8 + UiTokens::BORDER);
  header->set_style(look);
  auto* line = new HBoxContainer(header);
  line->setObjectName(QStringLiteral("Box"));
  line->set_separation(BindRow::GAP);
  auto caption = [](const QString& text) {
    Label* l = SettingsPanel::_text_label(text, UiTokens::FONT_BODY_BOLD, 15, UiTokens::TEXT_MUTE);
    QFont spaced = l->text_font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    l->set_text_font(spaced);
    l->setObjectName(text);
    return l;
  };
  Label* action = caption(QStringLiteral("ACTION"));
  action->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  line->add_child(action);
  for (const QString& text : {QStringLiteral("KEY"), QStringLiteral("ALTERNATE")}) {
    Label* l = caption(text);
    // Width and separation come from BindRow's own constants, so the headings follow when those
    // change.
    l->set_custom_minimum_size(QSizeF(BindRow::CAP_COLUMN, 0));
    line->add_child(l);
  }
  rows()->add_child(header);
  add_spacer(2);

  // The order of ACTIONS becomes the order of _bind_rows, which link_focus() uses to find the row
  // above and below. The lambda copies name and i because both are gone by the time a cap is
  // pressed.
  for (const QString& name : Keybinds::ACTIONS) {
    auto* b = new BindRow(name, Keybinds::label(name));
    rows()->add_child(b);
    _bind_rows.append(b);
    for (int i = 0; i < 2; ++i)
      connect(b->caps[i], &Button::pressed, this, [this, name, i] { on_cap_pressed(name, i); });
    connect(b->cancel_button, &Button::pressed, this, &ControlsSection::cancel_conflict);
    connect(b->swap_button, &Button::pressed, this, &ControlsSection::swap_conflict);
  }
}

// Returns null for an action that has no row, so callers test the result before use.
BindRow* ControlsSection::bind_row(const QString& action) const {
  for (BindRow* b : _bind_rows) {
    if (b->action == action) return b;
  }
  return nullptr;
}

KeyCap* ControlsSection::cap(const QString& action, int index) const {
  BindRow* b = bind_row(action);
  // The index is checked because _listen_index is -1 while idle, which would read in front of the
  // two-element array.
  return b && (index == 0 || index == 1) ? b->caps[index] : nullptr;
}

// ---- The layout ---------------------------------------------------------------------------

QVariant ControlsSection::value(const QString& key) const {
  // The layout in force is asked from key_layout() and not looked up as a plain setting; other
  // keys, or a missing store, go to the base class.
  if (store() && key == SettingsPanel::LAYOUT_KEY) return store()->key_layout();
  return Section::value(key);
}

void ControlsSection::write(const QString& key, const QVariant& value) {
  if (key != SettingsPanel::LAYOUT_KEY) return Section::write(key, value);
  // This has to come before the new layout: an open conflict remembers a holder and its index from
  // the old bindings, and a later swap would write to those outdated places.
  drop_rebinding();
  // A layout the store refuses (no custom set yet) shows the one in force again.
  if (!store()->apply_layout(value.toString())) refresh_panel();
}

// ---- Listening ---------------------------------------------------------------------------

QVariantList ControlsSection::listening() const {
  // Idle gives an empty list, otherwise the pair of action and cap index.
  if (_listen_action.isEmpty()) return {};
  return {_listen_action, _listen_index};
}

QString ControlsSection::conflict_text() const {
  if (_conflict.isEmpty()) return {};
  return SettingsPanel::CONFLICT_TEXT.arg(Keybinds::slot_text(Rec::map(_conflict.value(SLOT))),
                                          Keybinds::label(Rec::text(_conflict.value(OTHER))));
}

void ControlsSection::on_cap_pressed(const QString& action, int index) {
  // Pressing the cap that already listens changes nothing, so a modifier held at that moment is
  // kept.
  if (_listen_action == action && _listen_index == index) return;
  start_listening(action, index);
}

void ControlsSection::start_listening(const QString& action, int index) {
  // The arguments are checked before any state changes, so a bad call leaves a running capture or
  // conflict as it was. Past this point an open conflict is dropped without loss, since its slot
  // was never stored.
  if (!bind_row(action) || (index != 0 && index != 1)) return;
  _conflict.clear();
  _listen_action = action;
  _listen_index = index;
  _pending_modifier.clear();
  refresh_panel();
}

// Leaves _conflict alone, unlike drop_rebinding(). The index goes to -1, which matches neither cap
// in refresh_binds().
void ControlsSection::stop_listening() {
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();
  refresh_panel();
}

void ControlsSection::drop_rebinding() {
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();
  _conflict.clear();
}

// Does not test whether listening is on, and would use up every key event even when idle, so call
// it only while listening_now() is true.
bool ControlsSection::listen_event(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Repeats are used up first, so a key still held from before listening began cannot bind
      // itself.
      if (key->isAutoRepeat()) return true;
      const int code = Keybinds::event_keycode(key);
      // The pending slot is passed on as a copy because offer_slot() takes a reference and clears
      // _pending_modifier before it stores the slot. Other releases are used up without effect.
      if (event->type() == QEvent::KeyRelease) {
        // A modifier counts once it is let go: alone, or as a chord of the
        // modifiers held together.
        if (Keybinds::is_modifier(code) && !_pending_modifier.isEmpty()) offer_slot(QVariantMap(_pending_modifier));
        return true;
      }
      // Escape is tested ahead of any capture, so it cannot be bound here. The target is copied
      // because stop_listening() resets the members that focus_cap() needs.
      if (key->key() == Qt::Key_Escape) {
        const QString action = _listen_action;
        const int index = _listen_index;
        stop_listening();
        focus_cap(action, index);
        return true;
      }
      // These two keys unbind the slot, so they cannot be captured either, even with a modifier
      // held.
      if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
        clear_listening_slot();
        return true;
      }
      // Whatever else is bound to ui_cancel also ends listening. The test has to stand before the
      // capture below, or that key would be offered as a new binding.
      if (InputMap::instance().has_action(QStringLiteral("ui_cancel")) &&
          InputMap::instance().is_action_press(event, QStringLiteral("ui_cancel"))) {
        stop_listening();
        return true;
      }
      if (Keybinds::is_modifier(code)) {
        // A modifier only waits here, since another key may follow. With Ctrl then K, Ctrl is
        // kept, and the press of K offers its own slot, which clears the pending one. With Ctrl
        // let go alone, the release branch offers the kept slot.
        _pending_modifier = captured_slot(key);
        return true;
      }
      offer_slot(captured_slot(key));
      return true;
    }
    case QEvent::GraphicsSceneMousePress:
    // Qt sends the second press of a quick pair as a double click instead of a press, so both are
    // handled alike.
    case QEvent::GraphicsSceneMouseDoubleClick: {
      auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        // The scene position is mapped into the cap's own coordinates, because rect() is local to
        // the cap.
        KeyCap* listening_cap = cap(_listen_action, _listen_index);
        if (listening_cap && listening_cap->rect().contains(listening_cap->mapFromScene(mouse->scenePos())))
          return true;
        // A click elsewhere ends listening and goes on to what it hit. The
        // caps are redrawn once the click is over: the listening cap's caption
        // goes away with its state, and the rows under it would move up
        // between the press and the release, away from the pointer.
        _listen_action.clear();
        _listen_index = -1;
        _pending_modifier.clear();
        refresh_after_click();
        return false;
      }
      const QVariantMap slot = Keybinds::slot_from_mouse(KeyNames::mouse_number(mouse->button()));
      // A button that gives no slot passes through, and listening goes on.
      if (slot.isEmpty()) return false;
      offer_slot(slot);
      return true;
    }
    case QEvent::GraphicsSceneMouseRelease: {
      auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
      // The release is judged by the same mapping as the press: used up for a button that gives a
      // slot, passed on for one that does not.
      return !Keybinds::slot_from_mouse(KeyNames::mouse_number(mouse->button())).isEmpty();
    }
    default: return false;
  }
}

// ---- Offering, clearing, conflicts --------------------------------------------------------

void ControlsSection::offer_slot(const QVariantMap& slot) {
  // An empty slot must stop here, because set_slot() with an empty map is how a binding is
  // cleared.
  if (_listen_action.isEmpty() || slot.isEmpty() || !store()) return;
  if (Keybinds::is_reserved(slot)) {
    // Listening goes on; a modifier still held from the refused chord does
    // not bind itself when it is let go.
    _pending_modifier.clear();
    // The refusal holds without a notifier too; only the toast is left out.
    if (Notifications* notes = panel()->notifications)
      notes->push_toast(SettingsPanel::RESERVED_TOAST.arg(Keybinds::slot_text(slot)));
    return;
  }
  // From here on listening is over, whether the slot turns out unchanged, taken or free. The
  // target is copied before the members are reset.
  const QString action = _listen_action;
  const int index = _listen_index;
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();

  // Offering a cap the slot it already has ends quietly. This must be settled before holder_of(),
  // which is given only the slot and so cannot leave this cap out of its search.
  const QVariantMap current = Rec::map(two_slots(store()->get_value(action)).value(index));
  if (Keybinds::same_slot(current, slot)) {
    refresh_panel();
    focus_cap(action, index);
    return;
  }
  // The holder is a pair of action and index, and may be the other cap of the same action. Nothing
  // is stored while the conflict is open.
  const QVariantList holder = store()->holder_of(slot);
  if (!holder.isEmpty()) {
    open_conflict(action, index, slot, holder);
    refresh_panel();
    // The redraw comes first because refresh_binds() is what puts the row into its conflict state.
    // Focus lands on Cancel, so confirming at once keeps the old bindings.
    if (BindRow* b = bind_row(action)) SettingsPanel::give_focus(b->cancel_button, false);
    return;
  }
  store()->set_slot(action, index, slot);
  refresh_panel();
  focus_cap(action, index);
}

void ControlsSection::open_conflict(const QString& action, int index, const QVariantMap& slot,
                                    const QVariantList& holder) {
  _conflict = {{ACTION, action},
               {INDEX, index},
               {SLOT, QVariantMap(slot)},
               {OTHER, holder.value(0)},
               {OTHER_INDEX, holder.value(1)}};
}

void ControlsSection::clear_listening_slot() {
  if (_listen_action.isEmpty() || !store()) return;
  const QString action = _listen_action;
  const int index = _listen_index;
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();
  // An empty slot needs no search for a holder, so it goes straight to the store.
  store()->set_slot(action, index, {});
  refresh_panel();
  focus_cap(action, index);
}

void ControlsSection::swap_conflict() {
  if (_conflict.isEmpty() || !store()) return;
  const QString action = Rec::text(_conflict.value(ACTION));
  const int index = int(Rec::whole(_conflict.value(INDEX)));
  const QString other = Rec::text(_conflict.value(OTHER));
  const int other_index = int(Rec::whole(_conflict.value(OTHER_INDEX)));
  // The two slots trade places. If action has [W, Up], other has [F, {}] and F is offered to index
  // 0, mine becomes [F, Up] and theirs [W, {}].
  QVariantList mine = two_slots(store()->get_value(action));
  const QVariant old = mine.value(index);
  mine[index] = QVariantMap(Rec::map(_conflict.value(SLOT)));
  QVariantMap write;
  // Within one action both changes must go into the same list, as two lists under one key would
  // overwrite each other. With [W, Up] and Up offered to index 0, mine is [Up, Up] for a moment
  // and then [Up, W].
  if (other == action) {
    mine[other_index] = old;
    write.insert(action, mine);
  } else {
    QVariantList theirs = two_slots(store()->get_value(other));
    theirs[other_index] = old;
    write.insert(action, mine);
    write.insert(other, theirs);
  }
  // The conflict ends whatever the store answers, and the redraw then shows what the store holds.
  _conflict.clear();
  // All or nothing: both actions change together, or neither does.
  store()->set_bindings(write);
  refresh_panel();
  focus_cap(action, index);
}

// There is no binding to undo, since the offered slot lived only in _conflict. The target is read
// before the clear so that focus can return to its cap.
void ControlsSection::cancel_conflict() {
  if (_conflict.isEmpty()) return;
  const QString action = Rec::text(_conflict.value(ACTION));
  const int index = int(Rec::whole(_conflict.value(INDEX)));
  _conflict.clear();
  refresh_panel();
  focus_cap(action, index);
}

void ControlsSection::focus_cap(const QString& action, int index) {
  KeyCap* c = cap(action, index);
  QGraphicsScene* scene = panel()->scene();
  // A cap that already has focus is left as it is, ring included.
  if (!c || !scene || c->has_focus()) return;
  QGraphicsItem* item = scene->focusItem();
  if (!item) {
    SettingsPanel::give_focus(c, false);
    return;
  }
  auto* holder = qobject_cast<Button*>(item->toGraphicsObject());
  // Focus moves only from a button inside this panel, for example Cancel in a closing banner, and
  // the ring stays shown or hidden as it was. If something outside the panel, or an item that is
  // no Button, has focus, it keeps it.
  if (holder && panel()->isAncestorOf(holder)) SettingsPanel::give_focus(c, SettingsPanel::ring_shown(holder));
}

// ---- Redrawing ----------------------------------------------------------------------------

void ControlsSection::refresh() {
  Section::refresh();
  refresh_layout();
  refresh_binds();
}

void ControlsSection::refresh_layout() {
  Row* layout = row(SettingsPanel::LAYOUT_KEY);
  auto* segments = layout ? qobject_cast<Segments*>(layout->control) : nullptr;
  if (!segments) return;
  const bool has_custom = store()->has_custom_layout();
  segments->set_option_disabled(QStringLiteral("custom"), !has_custom);
  // Read by position: the third option must be the custom layout, in step with LAYOUT_VALUES. With
  // fewer buttons value() gives null and the tooltip is skipped.
  if (Button* option = segments->buttons.value(2))
    option->set_tooltip_text(has_custom ? QString() : SettingsPanel::LAYOUT_CUSTOM_OFF);
}

void ControlsSection::refresh_binds() {
  const QString conflict_action = Rec::text(_conflict.value(ACTION));
  // Without a conflict the indexes are set to -1 outright, so a missing number can never pass for
  // cap 0.
  const int conflict_index = _conflict.isEmpty() ? -1 : int(Rec::whole(_conflict.value(INDEX)));
  const QString holder_action = Rec::text(_conflict.value(OTHER));
  const int holder_index = _conflict.isEmpty() ? -1 : int(Rec::whole(_conflict.value(OTHER_INDEX)));
  for (BindRow* b : _bind_rows) {
    const QVariantList bound = two_slots(store() ? store()->get_value(b->action) : QVariant());
    for (int i = 0; i < 2; ++i) {
      // Listening wins over conflict, and conflict over the stored slot. The contested cap shows
      // the offered slot before it is stored, while the holder's cap keeps its own text and is
      // only marked.
      const bool listening_here = _listen_action == b->action && _listen_index == i;
      const bool holds = holder_action == b->action && holder_index == i;
      const QVariantMap slot = Rec::map(bound.value(i));
      if (listening_here)
        b->caps[i]->show_state(KeyCap::LISTENING, SettingsPanel::LISTEN_TEXT, false);
      else if (conflict_action == b->action && conflict_index == i)
        b->caps[i]->show_state(KeyCap::CONFLICT, Keybinds::slot_text(Rec::map(_conflict.value(SLOT))), false);
      else if (slot.isEmpty())
        b->caps[i]->show_state(KeyCap::EMPTY, SettingsPanel::EMPTY_CAP, holds);
      else
        b->caps[i]->show_state(KeyCap::KEY, Keybinds::slot_text(slot), holds);
      b->subs[i]->set_visible(listening_here);
    }
    b->set_conflict(conflict_action == b->action ? conflict_text() : QString());
  }
}

// ---- Focus --------------------------------------------------------------------------------

QList<Control*> ControlsSection::focus_controls() const {
  // The layout comes first, then the key table, then the rows after it.
  QList<Control*> chain;
  Row* layout = row(SettingsPanel::LAYOUT_KEY);
  if (layout && !layout->disabled && layout->focus_mode() != Control::FOCUS_NONE) chain << layout;
  for (BindRow* b : _bind_rows) {
    // Caps, then Cancel and Swap, must stay next to each other in this order, because link_focus()
    // steps through the chain by position.
    chain << b->caps[0] << b->caps[1];
    if (b->in_conflict()) chain << b->cancel_button << b->swap_button;
  }
  for (Control* c : Section::focus_controls()) {
    // The layout row is skipped even when it was left out above, so it appears once at most.
    if (c != layout) chain << c;
  }
  return chain;
}

// Expects a chain that holds the controls from focus_controls(), since positions are looked up in
// it.
void ControlsSection::link_focus(const QList<Control*>& chain) {
  // The path of a control to itself: Left on Cancel and Right on Swap stay put.
  const QString stay = QStringLiteral(".");
  // Key caps move by column, Cancel and Swap along their banner.
  for (int r = 0; r < _bind_rows.size(); ++r) {
    BindRow* b = _bind_rows[r];
    // Below the last row, or with the banner open, Down leaves the row's caps.
    const int after_caps = int(chain.indexOf(b->caps[1])) + 1;
    for (int k = 0; k < 2; ++k) {
      KeyCap* c = b->caps[k];
      Control* up = r > 0 ? static_cast<Control*>(_bind_rows[r - 1]->caps[k]) : row(SettingsPanel::LAYOUT_KEY);
      // With the banner open, the chain entry after the alternate cap is Cancel, so Down goes
      // there. Going up from the row below leads straight to this row's caps, past the banner.
      Control* down =
          r + 1 < _bind_rows.size() && !b->in_conflict() ? _bind_rows[r + 1]->caps[k] : wrap(chain, after_caps);
      set_sides(c, up, down, path(c, b->caps[0]), path(c, b->caps[1]));
    }
    if (b->in_conflict()) {
      const int ci = int(chain.indexOf(b->cancel_button));
      // Up from Cancel reaches the alternate cap and Down reaches Swap, its neighbours in the
      // chain.
      set_sides(b->cancel_button, wrap(chain, ci - 1), wrap(chain, ci + 1), stay,
                path(b->cancel_button, b->swap_button));
      const int si = int(chain.indexOf(b->swap_button));
      set_sides(b->swap_button, wrap(chain, si - 1), wrap(chain, si + 1), path(b->swap_button, b->cancel_button), stay);
    }
  }
}

}  // namespace SettingsUi
