// The keep-or-revert flow after a change of window mode, size or monitor.
// The store applies such a change at once but keeps the display it loaded or
// last kept; the panel then counts down CONFIRM_SECONDS on a dialog and, when
// nobody keeps the change in time, asks the store for the kept display back.
// So a player who can no longer see the window gets it back by waiting.

#include <QGraphicsScene>

#include "account/DisplayConfirm.h"
#include "account/SettingsPanel.h"
#include "account/settings/Row.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"

QVariant SettingsPanel::_stored(const QString& key) const { return _store ? _store->get_value(key) : QVariant(); }

QString SettingsPanel::summary_text() const {
  const QString mode = Rec::text(_stored(SettingsView::WINDOW_MODE));
  const qsizetype at = WINDOW_MODE_VALUES().indexOf(mode);
  QString name = at >= 0 ? WINDOW_MODE_LABELS().value(at) : mode;
  if (mode == QLatin1String("windowed"))
    name += QStringLiteral(" · ") + size_label(Rec::text(_stored(SettingsView::WINDOW_SIZE)));
  return name;
}

void SettingsPanel::_after_window_change(Control* return_to) {
  if (_store && _store->display_pending()) {
    _open_confirm(return_to);
  } else if (confirm_open()) {
    // The player picked the kept display again: nothing is left to keep or revert.
    _close_confirm();
  }
}

void SettingsPanel::_open_confirm(Control* return_to) {
  if (confirm_open()) {
    // A second change replaces the dialog; focus still goes back to where it
    // was before the first one.
    if (_notes) _notes->dismiss(_confirm_id);
    _confirm_id = -1;
  } else if (return_to) {
    _confirm_return = return_to;
  } else {
    QGraphicsItem* item = scene() ? scene()->focusItem() : nullptr;
    _confirm_return = item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
  }
  _confirm_left = CONFIRM_SECONDS;
  _confirm_paused = false;

  auto* dialog = new DisplayConfirm(summary_text());
  dialog->set_left(CONFIRM_SECONDS, CONFIRM_SECONDS);
  dialog->focus_on_enter = true;
  connect(dialog, &DisplayConfirm::revert_pressed, this, &SettingsPanel::revert_display);
  connect(dialog, &DisplayConfirm::keep_pressed, this, &SettingsPanel::keep_display);
  _confirm = dialog;

  if (!_notes) {
    // No layer to show it on (the panel never entered a tree): nothing can
    // answer the dialog, so it is not opened.
    delete dialog;
    _confirm = nullptr;
    return;
  }
  // The dialog must be what the layer shows next, ahead of any toast or ribbon.
  const QString kind = _notes->current_kind();
  if (kind == QLatin1String("toast") || kind == QLatin1String("ribbon")) _notes->dismiss(_notes->current_id());
  _confirm_id = _notes->push_panel(dialog, DisplayConfirm::WIDTH,
                                   {.scrim_alpha = UiTokens::SCRIM_ROUND, .padding = DisplayConfirm::PADDING});

  if (!_confirm_ticking)
    _confirm_ticking = connect(&FrameClock::instance(), &FrameClock::frame, this, &SettingsPanel::_confirm_tick);
}

void SettingsPanel::_confirm_tick(double delta_s) {
  if (!confirm_open()) {
    disconnect(_confirm_ticking);
    _confirm_ticking = {};
    return;
  }
  if (!_confirm_paused) _confirm_left -= delta_s;
  if (_confirm_left <= 0) {
    revert_display();
    return;
  }
  if (_confirm) _confirm->set_left(_confirm_left, CONFIRM_SECONDS);
}

void SettingsPanel::revert_display() {
  if (_store) _store->revert_display();
  _close_confirm();
}

void SettingsPanel::keep_display() {
  if (_store) _store->keep_display();
  _close_confirm();
}

void SettingsPanel::demo_confirm(double left) {
  _open_confirm(nullptr);
  if (!confirm_open()) return;
  _confirm_paused = true;
  _confirm_left = left;
  if (_confirm) _confirm->set_left(left, CONFIRM_SECONDS);
}

void SettingsPanel::set_confirm_left(double left) { _confirm_left = left; }

void SettingsPanel::_close_confirm() {
  if (!confirm_open()) return;
  if (_notes) _notes->dismiss(_confirm_id);
  _confirm_id = -1;
  _confirm = nullptr;
  disconnect(_confirm_ticking);
  _confirm_ticking = {};
  QPointer<Control> target = _confirm_return;
  _confirm_return = nullptr;

  auto* row_target = qobject_cast<Row*>(target.data());
  const bool usable = target && target->scene() && target->isVisible() && target->focus_mode() != FOCUS_NONE &&
                      !(row_target && row_target->disabled);
  if (usable)
    give_focus(target, false);
  else if (scene())
    focus_first(false);
}

void SettingsPanel::_drop_confirm_on_leave() {
  if (!confirm_open()) return;
  if (_store) _store->revert_display();
  if (_notes) _notes->dismiss(_confirm_id);
  _confirm_id = -1;
  _confirm = nullptr;
  _confirm_return = nullptr;
  disconnect(_confirm_ticking);
  _confirm_ticking = {};
}
