/*
 * Turns a plain button into the carrier of a face control, and brightens or lays out parchment
 * content on request. The shift on hold relies on the full-rect anchors that `dress` sets, since
 * release puts all four offsets back to 0. The tint factor is kept as a property on the root and
 * reads as 1 when it was never set.
 */
#include "panels/SheetButtons.h"

#include <QPainter>
#include <QPointer>

#include "engine/Button.h"
#include "engine/NinePatch.h"
#include "engine/Tween.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"

void SheetButtons::dress(Button* button, Control* face) {
  button->set_text(QString());
  for (int s = 0; s < Button::STATE_COUNT; ++s) button->set_style(Button::State(s), StyleBox());
  button->set_focus_mode(Control::FOCUS_NONE);
  button->set_cursor_shape(Qt::PointingHandCursor);
  face->set_mouse_filter_recursive(Control::MOUSE_FILTER_IGNORE);
  button->add_child(face);
  face->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  QPointer<Button> b(button);
  QPointer<Control> f(face);
  auto follow = [b, f] {
    if (b && f) b->set_custom_minimum_size(f->combined_minimum_size());
  };
  QObject::connect(face, &Control::minimum_size_changed, button, follow);
  follow();
}

void SheetButtons::shift_on_hold(Button* button, Control* face, double dy) {
  QPointer<Control> f(face);
  QObject::connect(button, &Button::button_down, face, [f, dy] {
    if (f) f->set_offsets(0, dy, 0, dy);
  });
  QObject::connect(button, &Button::button_up, face, [f] {
    if (f) f->set_offsets(0, 0, 0, 0);
  });
}

namespace {

// For a factor of 1.25 `extra` is 0.25, so each control adds a quarter of its own colours over
// what it drew.
void hook_tree(Control* c, double extra) {
  if (extra <= 0) {
    c->set_draw_hook({});
  } else {
    c->set_draw_hook([c, extra](QPainter* p) {
      p->save();
      p->setCompositionMode(QPainter::CompositionMode_Plus);
      p->setOpacity(p->opacity() * extra);
      c->draw(p);
      p->restore();
    });
  }
  for (Control* child : c->child_controls()) hook_tree(child, extra);
}

}  // namespace

void SheetButtons::set_tint(Control* root, double factor) {
  if (!root) return;
  // Setting the same factor again does nothing, so children added in between get no hook until the
  // factor changes.
  if (tint(root) == factor) return;
  root->setProperty(TINT_META, factor);
  hook_tree(root, factor - 1.0);
}

double SheetButtons::tint(const Control* root) {
  if (!root) return 1.0;
  const QVariant v = root->property(TINT_META);
  return v.isValid() ? v.toDouble() : 1.0;
}

void SheetButtons::refit_sheet(Control* content) {
  for (Control* c = content ? content->parent_control() : nullptr; c; c = c->parent_control()) {
    if (auto* sheet = qobject_cast<Parchment*>(c)) {
      // The search ends at the nearest parchment, which is refitted only when `content` is its
      // direct content.
      if (sheet->content() == content) sheet->refit();
      return;
    }
  }
}
