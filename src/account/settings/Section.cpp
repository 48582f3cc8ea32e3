/*
 * Binds rows to the settings store in both directions. Clicks and keys both end in pick, which
 * drops picks that change nothing and passes the rest to write; the controls are not marked there,
 * but when refresh reads the store back into them. The base class handles toggle and segment rows,
 * and the virtual methods are where a section adds other kinds. Rows live in a map for lookup by
 * key and in a list that fixes the order for redrawing and focus.
 */
#include "account/settings/Section.h"

#include <QKeyEvent>

#include "account/SettingsPanel.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "account/settings/Toggle.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/settings/SettingsStore.h"

namespace SettingsUi {

Section::Section(SettingsPanel* panel, VBoxContainer* rows) : _panel(panel), _rows(rows) {}

Section::~Section() = default;

SettingsStore* Section::store() const { return _panel->_store; }

// ---- Rows ---------------------------------------------------------------------------------

Row* Section::add_row(const QString& key, const QString& label, const QString& hint, const QString& kind,
                      Control* control) {
  auto* r = new Row(key, label, hint, kind, control);
  _rows->add_child(r);
  // Keys have to be unique within a section: a second row with the same key would replace the
  // first in the map, while the order would list the key twice.
  _row_map.insert(key, r);
  _row_order.append(key);
  connect(r, &Control::gui_event, this, [this, r](QEvent* event) {
    // Only a key the row used is accepted; others are left for whoever handles them next.
    if (event->type() == QEvent::KeyPress && row_key(r, static_cast<QKeyEvent*>(event))) event->accept();
  });
  return r;
}

Row* Section::toggle_row(const QString& key, const QString& label, const QString& hint) {
  auto* toggle = new Toggle();
  Row* r = add_row(key, label, hint, KIND_TOGGLE, toggle);
  // The new value is the opposite of what value reports at the time of the press, not of what the
  // toggle shows.
  connect(toggle, &Button::pressed, this, [this, key] { pick(key, !Rec::truth(value(key))); });
  return r;
}

Row* Section::segments_row(const QString& key, const QString& label, const QString& hint, const QVariantList& values,
                           const QStringList& labels) {
  auto* segments = new Segments(values, labels);
  Row* r = add_row(key, label, hint, KIND_SEGMENTS, segments);
  connect(segments, &Segments::picked, this, [this, key](const QVariant& v) { pick(key, v); });
  return r;
}

void Section::add_spacer(double height) {
  auto* gap = new Control();
  gap->setObjectName(QStringLiteral("Gap"));
  gap->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  gap->set_custom_minimum_size(QSizeF(0, height));
  _rows->add_child(gap);
}

// ---- Values and keys -------------------------------------------------------------------------

QVariant Section::value(const QString& key) const {
  SettingsStore* s = store();
  return s ? s->get_value(key) : QVariant();
}

void Section::pick(const QString& key, const QVariant& value) {
  // An invalid value means "no pick", as when Segments::step runs past an end. The member is
  // called through this because the parameter hides its name; being virtual, it compares against
  // whatever the section shows for the key.
  if (!store() || !value.isValid() || this->value(key) == value) return;
  write(key, value);
}

void Section::write(const QString& key, const QVariant& value) { store()->set_value(key, value); }

bool Section::row_key(Row* r, QKeyEvent* event) {
  if (!r || r->disabled) return false;
  const int key = event->key();
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  if (!arrow && !enter) return false;
  // A held Enter or Space is swallowed after its first press; otherwise a toggle would flip back
  // and forth with each repeat. Arrows may repeat.
  if (enter && event->isAutoRepeat()) return true;
  // For Enter and Space the direction is 1 but carries no meaning, since arrow is false.
  row_input(r, arrow, key == Qt::Key_Left ? -1 : 1);
  return true;
}

// Toggles answer only Enter and Space, segments only arrows. Other kinds do nothing here, yet
// row_key still reports the key as used.
void Section::row_input(Row* r, bool arrow, int direction) {
  if (r->kind == KIND_TOGGLE) {
    if (!arrow) pick(r->key, !Rec::truth(value(r->key)));
  } else if (r->kind == KIND_SEGMENTS) {
    if (arrow) {
      if (auto* segments = qobject_cast<Segments*>(r->control)) pick(r->key, segments->step(direction));
    }
  }
}

// ---- Refresh ------------------------------------------------------------------------------

void Section::refresh() {
  for (const QString& key : _row_order) {
    if (Row* r = _row_map.value(key)) refresh_row(r);
  }
}

// Kinds other than these two are left untouched, so a section that has them must override this.
void Section::refresh_row(Row* r) {
  if (r->kind == KIND_TOGGLE) {
    if (auto* toggle = qobject_cast<Toggle*>(r->control)) toggle->set_on(Rec::truth(value(r->key)));
  } else if (r->kind == KIND_SEGMENTS) {
    if (auto* segments = qobject_cast<Segments*>(r->control)) segments->set_value(value(r->key));
  }
}

void Section::refresh_panel() { _panel->_refresh(); }

void Section::after_window_change(Control* return_to) { _panel->_after_window_change(return_to); }

void Section::refresh_after_click() { _panel->_refresh_after_click = true; }

// ---- Focus --------------------------------------------------------------------------------

QList<Control*> Section::focus_controls() const {
  QList<Control*> chain;
  for (const QString& key : _row_order) {
    Row* r = _row_map.value(key);
    // Disabled rows are left out, so the chain has to be collected again after a row is enabled or
    // disabled.
    if (r && !r->disabled && r->focus_mode() != Control::FOCUS_NONE) chain << r;
  }
  return chain;
}

void Section::link_focus(const QList<Control*>&) {}

QString Section::path(const Control* from, const Control* to) { return from ? from->path_to(to) : QString(); }

Control* Section::wrap(const QList<Control*>& chain, int i) {
  const int n = int(chain.size());
  // C++ keeps the sign of the left operand in %, hence the extra + n: for five controls, -1 gives
  // -1, then 4, and 5 gives 0. The chain must not be empty, as n is the divisor.
  return chain[((i % n) + n) % n];
}

void Section::set_sides(Control* c, Control* up, Control* down, const QString& left, const QString& right) {
  // A null neighbour sets an empty path. Left and right arrive as ready-made paths, unlike up and
  // down.
  c->set_focus_neighbor(Control::SIDE_TOP, up ? path(c, up) : QString());
  c->set_focus_neighbor(Control::SIDE_BOTTOM, down ? path(c, down) : QString());
  c->set_focus_neighbor(Control::SIDE_LEFT, left);
  c->set_focus_neighbor(Control::SIDE_RIGHT, right);
}

}  // namespace SettingsUi
