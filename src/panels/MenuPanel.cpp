/*
 * Builds a column of menu buttons and forwards each press as one of the panel's own signals. The
 * entries are made in the constructor and made anew when the tutorial form changes, while the
 * resign permission and the spacing are kept in fields so that they outlast a rebuild. Three
 * tables keyed by entry name hold the buttons, their faces and their order, and are filled and
 * cleared together.
 */
#include "panels/MenuPanel.h"

#include "core/LaunchArgs.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/ResignPanel.h"
#include "panels/SheetButtons.h"

namespace {

// The Resign entry's node name; its look follows whether resigning is allowed.
const QString RESIGN = QStringLiteral("Resign");

// Only the fill differs between the two forms; shape and edge stay the same, so hovering doesn't
// move anything.
StyleBox gold_style(bool hover) {
  StyleBox s = ResignPanel::keep_style(false);
  s.bg_color = hover ? UiTokens::GOLD_HOVER : UiTokens::GOLD;
  s.border_color = UiTokens::GOLD_EDGE;
  return s;
}

}  // namespace

MenuPanel::MenuPanel(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("MenuPanel"));
  build();
}

// A change replaces every button, so pointers obtained earlier from `button()` must be fetched
// again. Connections to the panel's own signals carry on working.
void MenuPanel::set_tutorial(bool on) {
  if (on == _tutorial) return;
  _tutorial = on;
  clear_entries();
  build();
}

void MenuPanel::set_compact(bool on) {
  _compact = on;
  set_separation(on ? GAP_COMPACT : GAP);
}

// May be called at any time: the values are stored first and `build` paints them again. The reason
// shows as a tooltip only while resigning is disabled.
void MenuPanel::set_resign_enabled(bool on, const QString& why) {
  _resign_enabled = on;
  _resign_reason = why;
  if (_built) paint_resign();
}

Button* MenuPanel::button(const QString& name) const { return _buttons.value(name, nullptr); }

QStringList MenuPanel::entry_names() const { return _order; }

void MenuPanel::clear_entries() {
  for (const QString& name : std::as_const(_order)) {
    Button* b = _buttons.value(name);
    if (!b) continue;
    // Taken out at once so the old entry doesn't share the column with its replacement, but
    // deleted later, since the rebuild may have been started from this button's own press.
    remove_child(b);
    b->deleteLater();
  }
  _buttons.clear();
  _faces.clear();
  _order.clear();
  _built = false;
}

// The order of the calls is the order on screen and in `entry_names`. It expects empty tables, so
// `clear_entries` must run before a second build.
void MenuPanel::build() {
  set_separation(_compact ? GAP_COMPACT : GAP);
  if (_tutorial)
    add_entry(QStringLiteral("Skip"), QStringLiteral("Skip tutorial"), Look::Gold, &MenuPanel::skip_pressed);
  add_entry(QStringLiteral("Resume"), QStringLiteral("Resume"), Look::Outlined, &MenuPanel::resume_pressed);
  add_entry(QStringLiteral("Settings"), QStringLiteral("Settings"), Look::Outlined, &MenuPanel::settings_pressed);
  add_entry(QStringLiteral("Suggest"), QStringLiteral("Send a suggestion"), Look::Outlined,
            &MenuPanel::suggest_pressed);
  if (!_tutorial) add_entry(RESIGN, QStringLiteral("Resign"), Look::Red, &MenuPanel::resign_pressed);
  if (!LaunchArgs::browser_owns())
    add_entry(QStringLiteral("Quit"), QStringLiteral("Quit"), Look::Outlined, &MenuPanel::quit_pressed);
  _built = true;
  // Brings a new Resign button to the stored permission; in the tutorial form there is none and
  // the call does nothing.
  paint_resign();
}

void MenuPanel::add_entry(const QString& name, const QString& text, Look look, void (MenuPanel::*signal)()) {
  PanelContainer* face = nullptr;
  switch (look) {
    case Look::Red: face = ResignPanel::red_face(text, BUTTON_FONT); break;
    case Look::Gold: {
      face = ResignPanel::keep_face(text, BUTTON_FONT);
      face->set_style(gold_style(false));
      face->find_as<Label>(QStringLiteral("Label"))->set_font_color(UiTokens::GOLD_INK);
      break;
    }
    case Look::Outlined: face = ResignPanel::keep_face(text, BUTTON_FONT); break;
  }
  // The minimum width of 0 leaves the width to the column, which the button fills.
  face->set_custom_minimum_size({0, BUTTON_HEIGHT});

  auto* b = new Button();
  b->setObjectName(name);
  SheetButtons::dress(b, face);
  SheetButtons::shift_on_hold(b, face, ResignPanel::PRESS_DY);
  b->set_h_size_flags(SIZE_FILL);

  // The hover form shows only while the entry can be pressed.
  auto paint = [b, face, look] {
    const bool hover = b->is_hovered() && !b->is_disabled();
    switch (look) {
      case Look::Outlined: face->set_style(ResignPanel::keep_style(hover)); break;
      case Look::Gold: face->set_style(gold_style(hover)); break;
      case Look::Red: SheetButtons::set_tint(face, hover ? ResignPanel::RESIGN_HOVER : 1.0); break;
    }
  };
  // The face is the connection's context object, so the paint callback is dropped once the face is
  // destroyed.
  connect(b, &Control::mouse_entered, face, paint);
  connect(b, &Control::mouse_exited, face, paint);
  // Signal to signal: a press is passed on directly as the panel's signal, with no slot between.
  connect(b, &Button::pressed, this, signal);

  add_child(b);
  _buttons.insert(name, b);
  _faces.insert(name, face);
  _order << name;
}

void MenuPanel::paint_resign() {
  Button* b = _buttons.value(RESIGN);
  if (!b) return;
  b->set_disabled(!_resign_enabled);
  b->set_cursor_shape(_resign_enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  b->set_tooltip_text(_resign_enabled ? QString() : _resign_reason);
  // Only the alpha is replaced, so any colour already in the modulation survives.
  QColor m = b->modulate();
  m.setAlphaF(float(_resign_enabled ? 1.0 : DISABLED_ALPHA));
  b->set_modulate(m);
  // A disabled entry always shows its normal form.
  const bool hover = _resign_enabled && b->is_hovered();
  // Painted here as well as on enter and exit, because the permission can change while the pointer
  // rests on the button and neither signal fires then.
  SheetButtons::set_tint(_faces.value(RESIGN), hover ? ResignPanel::RESIGN_HOVER : 1.0);
}
