// Key rebinding in the settings panel's Controls section: the table of bind
// rows, listening for the next key or button, reserved inputs, conflicts with
// Swap and Cancel, and the caps' states. The store validates, applies and
// saves every binding; the panel only offers bound and redraws the caps.

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include "account/SettingsPanel.h"
#include "account/settings/BindRow.h"
#include "account/settings/KeyCap.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/BoxContainer.h"
#include "engine/Button.h"
#include "engine/InputMap.h"
#include "engine/KeyNames.h"
#include "engine/Label.h"
#include "engine/PanelContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// These five keys make up _conflict, the one record of a pending conflict. _open_conflict writes
// them all together, and an empty map means that no conflict is open.
const QString ACTION = QStringLiteral("action");
const QString INDEX = QStringLiteral("index");
const QString SLOT = QStringLiteral("slot");
const QString OTHER = QStringLiteral("other");
const QString OTHER_INDEX = QStringLiteral("other_index");

// Brings a stored binding to exactly two slots, so callers can index 0 and 1 without a size check.
// A list of one slot becomes [slot, {}], and a list of three loses its third. An empty map stands
// for an unbound slot.
QVariantList two_slots(const QVariant& binding) {
  QVariantList bound = Rec::list(binding);
  while (bound.size() < 2) bound.append(QVariantMap());
  return bound.mid(0, 2);
}

}  // namespace

// ---- The table ---------------------------------------------------------------------------

void SettingsPanel::_build_bind_table() {
  auto* header = new PanelContainer();
  header->setObjectName(QStringLiteral("TableHeader"));
  header->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox look;
  look.border_color = UiTokens::DIVIDER;
  look.border[3] = UiTokens::BORDER;
  // The bottom margin adds the border's width to the 8 px of padding, so the divider line does not
  // eat into the space under the captions.
  look.set_content_margins(12, 6, 12, 8 + UiTokens::BORDER);
  header->set_style(look);
  auto* line = new HBoxContainer(header);
  line->setObjectName(QStringLiteral("Box"));
  line->set_separation(BindRow::GAP);
  line->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto caption = [](const QString& text) {
    Label* l = _text_label(text, UiTokens::FONT_BODY_BOLD, 15, UiTokens::TEXT_MUTE);
    QFont spaced = l->text_font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    l->set_text_font(spaced);
    l->setObjectName(text);
    return l;
  };
  Label* action = caption(QStringLiteral("ACTION"));
  action->set_h_size_flags(SIZE_EXPAND_FILL);
  line->add_child(action);
  for (const QString& text : {QStringLiteral("KEY"), QStringLiteral("ALTERNATE")}) {
    Label* l = caption(text);
    // Gap and column width come from BindRow, the type of the rows below, so a change there
    // carries over to the headings too.
    l->set_custom_minimum_size(QSizeF(BindRow::CAP_COLUMN, 0));
    line->add_child(l);
  }
  _rows->add_child(header);
  _add_spacer(2);

  for (const QString& name : Keybinds::ACTIONS) {
    auto* b = new BindRow(name, Keybinds::label(name));
    _rows->add_child(b);
    _bind_rows.append(b);
    // name and i are captured by value because each connection outlives the loop that made it.
    for (int i = 0; i < 2; ++i)
      connect(b->caps[i], &Button::pressed, this, [this, name, i] { _on_cap_pressed(name, i); });
    connect(b->cancel_button, &Button::pressed, this, &SettingsPanel::cancel_conflict);
    connect(b->swap_button, &Button::pressed, this, &SettingsPanel::swap_conflict);
  }
}

// Returns nullptr for an action without a row. start_listening relies on that to turn away unknown
// actions.
SettingsPanel::BindRow* SettingsPanel::bind_row(const QString& action) const {
  for (BindRow* b : _bind_rows) {
    if (b->action == action) return b;
  }
  return nullptr;
}

// An index other than 0 or 1 gives nullptr. That covers the -1 which _listen_index holds while
// nothing listens.
SettingsPanel::KeyCap* SettingsPanel::cap(const QString& action, int index) const {
  BindRow* b = bind_row(action);
  return b && (index == 0 || index == 1) ? b->caps[index] : nullptr;
}

QVariantList SettingsPanel::listening() const {
  if (_listen_action.isEmpty()) return {};
  return {_listen_action, _listen_index};
}

QString SettingsPanel::conflict_text() const {
  if (_conflict.isEmpty()) return {};
  return CONFLICT_TEXT.arg(Keybinds::slot_text(Rec::map(_conflict.value(SLOT))),
                           Keybinds::label(Rec::text(_conflict.value(OTHER))));
}

// ---- Listening ---------------------------------------------------------------------------

void SettingsPanel::_on_cap_pressed(const QString& action, int index) {
  // A second press on the cap that already listens changes nothing, so a modifier remembered so
  // far is not lost to a restart.
  if (_listen_action == action && _listen_index == index) return;
  start_listening(action, index);
}

// Moves listening to this cap from wherever it was. An open conflict is dropped first, so a cap
// never listens while a conflict waits for its answer. An unknown action or a bad index leaves
// everything as it was.
void SettingsPanel::start_listening(const QString& action, int index) {
  if (!bind_row(action) || (index != 0 && index != 1)) return;
  _conflict.clear();
  _listen_action = action;
  _listen_index = index;
  _pending_modifier.clear();
  _refresh();
}

void SettingsPanel::stop_listening() {
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();
  _refresh();
}

// Resets listening and conflict together but draws nothing, so the caps keep their old look until
// something calls _refresh.
void SettingsPanel::_drop_rebinding() {
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();
  _conflict.clear();
}

QVariantMap SettingsPanel::_captured_slot(const QKeyEvent* event) const { return Keybinds::slot_from_key(event); }

// Returns true when the event is used up and false when it should go on to its usual target. A
// cap's binding is offered on the press of an ordinary key or mouse button, but on the release of
// a modifier.
bool SettingsPanel::_listen_event(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Repeats are swallowed. Otherwise a key still held down from before listening began would
      // bind itself through its own repeats.
      if (key->isAutoRepeat()) return true;
      const int code = Keybinds::event_keycode(key);
      if (event->type() == QEvent::KeyRelease) {
        // A modifier counts once it is let go: alone, or as a chord of the
        // modifiers held together.
        if (Keybinds::is_modifier(code) && !_pending_modifier.isEmpty()) offer_slot(QVariantMap(_pending_modifier));
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        // stop_listening wipes the action and index, so both are copied first for returning the
        // focus to the cap.
        const QString action = _listen_action;
        const int index = _listen_index;
        stop_listening();
        _focus_cap(action, index);
        return true;
      }
      // These two keys empty the slot, and so they cannot be bound by pressing them here.
      if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
        clear_listening_slot();
        return true;
      }
      // Reached by cancel inputs other than Escape. They end listening without moving the focus
      // and are not offered as bindings.
      if (InputMap::instance().has_action(QStringLiteral("ui_cancel")) &&
          InputMap::instance().is_action_press(event, QStringLiteral("ui_cancel"))) {
        stop_listening();
        return true;
      }
      // A modifier is only remembered on its press, since it may be the start of a chord. With
      // Ctrl and then K, K is offered at once and offer_slot forgets the pending Ctrl, so letting
      // go of Ctrl binds nothing more.
      if (Keybinds::is_modifier(code)) {
        _pending_modifier = _captured_slot(key);
        return true;
      }
      offer_slot(_captured_slot(key));
      return true;
    }
    case QEvent::GraphicsSceneMousePress:
    // Qt reports the second press of a quick pair as a double click, so it has to be handled as a
    // press as well.
    case QEvent::GraphicsSceneMouseDoubleClick: {
      auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        // A left click on the listening cap itself is swallowed, and listening goes on.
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
        _refresh_after_click = true;
        return false;
      }
      const QVariantMap slot = Keybinds::slot_from_mouse(KeyNames::mouse_number(mouse->button()));
      // A button that yields no slot passes through, and listening continues.
      if (slot.isEmpty()) return false;
      offer_slot(slot);
      return true;
    }
    case QEvent::GraphicsSceneMouseRelease: {
      auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
      // The release is used up for the same buttons whose press can be offered, so that no item
      // below sees a release without its press.
      return !Keybinds::slot_from_mouse(KeyNames::mouse_number(mouse->button())).isEmpty();
    }
    default: return false;
  }
}

// ---- Offering, clearing, conflicts --------------------------------------------------------

void SettingsPanel::offer_slot(const QVariantMap& slot) {
  // Takes one candidate for the listening slot. A reserved one is refused and listening goes on;
  // otherwise listening ends, and the slot is left alone, put up as a conflict, or stored.
  if (_listen_action.isEmpty() || slot.isEmpty() || !_store) return;
  if (Keybinds::is_reserved(slot)) {
    // Listening goes on; a modifier still held from the refused chord does
    // not bind itself when it is let go.
    _pending_modifier.clear();
    if (notifications) notifications->push_toast(RESERVED_TOAST.arg(Keybinds::slot_text(slot)));
    return;
  }
  const QString action = _listen_action;
  const int index = _listen_index;
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();

  // Compared before holder_of is asked, because that call is not told which cap is listening.
  // Offering a cap its own key again must not read as a conflict with itself.
  const QVariantMap current = Rec::map(two_slots(_store->get_value(action)).value(index));
  if (Keybinds::same_slot(current, slot)) {
    _refresh();
    _focus_cap(action, index);
    return;
  }
  const QVariantList holder = _store->holder_of(slot);
  // holder carries the other action and its slot index. Nothing is stored yet; the offered slot
  // waits in _conflict until Swap or Cancel, and the focus goes to Cancel.
  if (!holder.isEmpty()) {
    _open_conflict(action, index, slot, holder);
    _refresh();
    if (BindRow* b = bind_row(action)) give_focus(b->cancel_button, false);
    return;
  }
  _store->set_slot(action, index, slot);
  _refresh();
  _focus_cap(action, index);
}

void SettingsPanel::_open_conflict(const QString& action, int index, const QVariantMap& slot,
                                   const QVariantList& holder) {
  _conflict = {{ACTION, action},
               {INDEX, index},
               {SLOT, QVariantMap(slot)},
               {OTHER, holder.value(0)},
               {OTHER_INDEX, holder.value(1)}};
}

void SettingsPanel::clear_listening_slot() {
  if (_listen_action.isEmpty() || !_store) return;
  const QString action = _listen_action;
  const int index = _listen_index;
  _listen_action.clear();
  _listen_index = -1;
  _pending_modifier.clear();
  // An empty map is the unbound slot, so this removes the binding.
  _store->set_slot(action, index, {});
  _refresh();
  _focus_cap(action, index);
}

void SettingsPanel::swap_conflict() {
  if (_conflict.isEmpty() || !_store) return;
  const QString action = Rec::text(_conflict.value(ACTION));
  const int index = int(Rec::whole(_conflict.value(INDEX)));
  const QString other = Rec::text(_conflict.value(OTHER));
  const int other_index = int(Rec::whole(_conflict.value(OTHER_INDEX)));
  // Example: A holds [E, F], B holds [Q, G], and G was offered to A's slot 0. A becomes [G, F] and
  // B becomes [Q, E], so the key that A gives up lands where G was.
  QVariantList mine = two_slots(_store->get_value(action));
  const QVariant old = mine.value(index);
  mine[index] = QVariantMap(Rec::map(_conflict.value(SLOT)));
  QVariantMap write;
  // When both slots belong to one action, both changes must go into the same list. Two separate
  // copies would each lack the other's change. Offering Q to slot 0 of [E, Q] gives [Q, E].
  if (other == action) {
    mine[other_index] = old;
    write.insert(action, mine);
  } else {
    QVariantList theirs = two_slots(_store->get_value(other));
    theirs[other_index] = old;
    write.insert(action, mine);
    write.insert(other, theirs);
  }
  _conflict.clear();
  // All or nothing: both actions change together, or neither does.
  _store->set_bindings(write);
  _refresh();
  _focus_cap(action, index);
}

// The store was not touched when the conflict opened, so dropping the record is enough to keep the
// old bindings.
void SettingsPanel::cancel_conflict() {
  if (_conflict.isEmpty()) return;
  const QString action = Rec::text(_conflict.value(ACTION));
  const int index = int(Rec::whole(_conflict.value(INDEX)));
  _conflict.clear();
  _refresh();
  _focus_cap(action, index);
}

// Moves the focus to the cap only if nothing has it or a button inside this panel does. Focus held
// by anything else is left there. The focus ring stays shown or hidden as it was on the previous
// button.
void SettingsPanel::_focus_cap(const QString& action, int index) {
  KeyCap* c = cap(action, index);
  if (!c || !scene() || c->has_focus()) return;
  QGraphicsItem* item = scene()->focusItem();
  if (!item) {
    give_focus(c, false);
    return;
  }
  auto* holder = qobject_cast<Button*>(item->toGraphicsObject());
  if (holder && isAncestorOf(holder)) give_focus(c, ring_shown(holder));
}

// ---- Caps ---------------------------------------------------------------------------------

void SettingsPanel::_refresh_binds() {
  const QString conflict_action = Rec::text(_conflict.value(ACTION));
  // Without a conflict the index is -1, which equals neither 0 nor 1, so no cap is marked.
  const int conflict_index = _conflict.isEmpty() ? -1 : int(Rec::whole(_conflict.value(INDEX)));
  const QString holder_action = Rec::text(_conflict.value(OTHER));
  const int holder_index = _conflict.isEmpty() ? -1 : int(Rec::whole(_conflict.value(OTHER_INDEX)));
  for (BindRow* b : _bind_rows) {
    const QVariantList bound = two_slots(_store ? _store->get_value(b->action) : QVariant());
    for (int i = 0; i < 2; ++i) {
      const bool listening_here = _listen_action == b->action && _listen_index == i;
      // Marks the cap that now holds the wanted key. It keeps showing its own binding, with the
      // flag set.
      const bool holds = holder_action == b->action && holder_index == i;
      const QVariantMap slot = Rec::map(bound.value(i));
      // The order decides what a cap shows: listening first, then the offered slot of a conflict,
      // which is not stored yet, and only then what the store holds.
      if (listening_here)
        b->caps[i]->show_state(KeyCap::LISTENING, LISTEN_TEXT, false);
      else if (conflict_action == b->action && conflict_index == i)
        b->caps[i]->show_state(KeyCap::CONFLICT, Keybinds::slot_text(Rec::map(_conflict.value(SLOT))), false);
      else if (slot.isEmpty())
        b->caps[i]->show_state(KeyCap::EMPTY, EMPTY_CAP, holds);
      else
        b->caps[i]->show_state(KeyCap::KEY, Keybinds::slot_text(slot), holds);
      b->subs[i]->set_visible(listening_here);
    }
    b->set_conflict(conflict_action == b->action ? conflict_text() : QString());
  }
}
