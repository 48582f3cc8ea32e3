/*
 * Shows a right-aligned capsule with a title, a hint and a Cancel button, and supplies that button
 * to other views. The nodes are built once and stay hidden until `show_pill` turns them on and
 * fills in the words. The capsule is sized by hand: `place` measures the words and the button, and
 * runs again after a resize or a text size change. A press on Cancel travels through a stored
 * callback, which here emits `cancel_pressed`.
 */
#include "phone/MobileTargetPill.h"

#include <QPainter>
#include <algorithm>

#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"
#include "phone/PhoneKit.h"
#include "state/CardCatalog.h"

namespace {

// The touch area of a Cancel button: it reaches past the drawn capsule so a
// finger landing just above or below it still cancels.
class CancelHit : public Control {
public:
  using Control::Control;
  // May be left empty, in which case a press does nothing.
  std::function<void()> pressed;

protected:
  void gui_input(QEvent* event) override {
    Control::gui_input(event);
    if (PhoneKit::left_press(event) && pressed) pressed();
  }
};

// The capsule itself: laid out as a panel, then its touch area is stretched
// over it and the extra height above and below.
class CancelButton : public PanelContainer {
public:
  using PanelContainer::PanelContainer;
  CancelHit* hit = nullptr;

protected:
  // The order matters: the base class lays out the children first, and the touch area is then
  // given its own larger rectangle. With the sizes in use the reach is (44 - 38) / 2 = 3 mock px,
  // so the area starts 3 above the capsule and ends 3 below it, at the capsule's own width.
  void sort_children() override {
    PanelContainer::sort_children();
    if (!hit) return;
    const double reach = MobileShell::mpx((MobileTargetPill::CANCEL_HIT - MobileTargetPill::CANCEL_H) / 2);
    hit->set_rect(QRectF(0, -reach, size().width(), size().height() + 2 * reach));
  }
};

}  // namespace

MobileTargetPill::MobileTargetPill(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("TargetPill"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  build();
  set_visible(false);
}

void MobileTargetPill::build() {
  _pill = new PanelContainer(this);
  _pill->setObjectName(QStringLiteral("Pill"));
  _pill->set_mouse_filter(MOUSE_FILTER_STOP);
  StyleBox look = StyleBox::flat(UiTokens::BG_WELL, PhoneKit::whole(RADIUS));
  look.set_border(PhoneKit::whole(EDGE), UiTokens::BLUE);
  look.set_content_margins(MobileShell::mpx(PAD_LEFT), 0, MobileShell::mpx(PAD_RIGHT), 0);
  look.shadow_color = SHADOW;
  look.shadow_size = PhoneKit::whole(9);
  look.shadow_offset = QPointF(0, PhoneKit::whole(6));
  _pill->set_style(look);

  auto* row = new HBoxContainer(_pill);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(PhoneKit::whole(GAP));
  row->set_mouse_filter(MOUSE_FILTER_IGNORE);

  auto* words = new VBoxContainer(row);
  words->setObjectName(QStringLiteral("Words"));
  words->set_separation(PhoneKit::whole(1));
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  words->set_v_size_flags(SIZE_SHRINK_CENTER);
  words->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _name = PhoneKit::label(QStringLiteral("Name"), UiTokens::display_font(400), 16, UiTokens::BLUE_TEXT, words);
  _name->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _name->set_clip_text(true);
  _name->set_mouse_filter(MOUSE_FILTER_PASS);
  _hint =
      PhoneKit::label(QStringLiteral("Hint"), UiTokens::body_font(UiTokens::FONT_BODY), 12, UiTokens::TEXT_SOFT, words);
  _hint->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _hint->set_clip_text(true);
  _hint->set_text(MOVE_HINT);

  _cancel = cancel_button([this] { emit cancel_pressed(); });
  row->add_child(_cancel);
}

// The button comes back without a parent, so the caller must add it to a layout. The callback is
// kept for as long as the button lives, so whatever it captures has to last that long too.
PanelContainer* MobileTargetPill::cancel_button(std::function<void()> pressed) {
  auto* button = new CancelButton();
  button->setObjectName(QStringLiteral("Cancel"));
  button->set_mouse_filter(MOUSE_FILTER_IGNORE);
  button->set_custom_minimum_size({0, MobileShell::mpx(CANCEL_H)});
  button->set_v_size_flags(SIZE_SHRINK_CENTER);
  // A corner radius of half the height, 19 of 38 mock px, turns the ends into half circles.
  StyleBox look = StyleBox::flat(CANCEL_BG, PhoneKit::whole(CANCEL_H / 2));
  look.set_content_margins(MobileShell::mpx(CANCEL_PAD), 0, MobileShell::mpx(CANCEL_PAD), 0);
  button->set_style(look);

  auto* row = new HBoxContainer(button);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(PhoneKit::whole(6));
  row->set_mouse_filter(MOUSE_FILTER_IGNORE);
  auto* cross = new Control(row);
  cross->setObjectName(QStringLiteral("Cross"));
  cross->set_custom_minimum_size({MobileShell::mpx(9), MobileShell::mpx(9)});
  cross->set_v_size_flags(SIZE_SHRINK_CENTER);
  cross->set_mouse_filter(MOUSE_FILTER_IGNORE);
  cross->set_draw_hook([cross](QPainter* painter) {
    const QSizeF s = cross->size();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The scaled line width never drops below 1.5, which keeps the cross visible at small scales.
    QPen pen(cross->tinted(CANCEL_INK), std::max(1.5, MobileShell::mpx(1.8)));
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->drawLine(QPointF(0, 0), QPointF(s.width(), s.height()));
    painter->drawLine(QPointF(s.width(), 0), QPointF(0, s.height()));
    painter->restore();
  });
  Label* label = PhoneKit::label(QStringLiteral("Label"), UiTokens::display_font(400), 16, CANCEL_INK, row);
  label->set_text(CANCEL_TEXT);
  label->set_v_size_flags(SIZE_SHRINK_CENTER);

  auto* hit = new CancelHit(button);
  hit->setObjectName(QStringLiteral("Hit"));
  hit->set_mouse_filter(MOUSE_FILTER_STOP);
  hit->set_cursor_shape(Qt::PointingHandCursor);
  hit->set_tooltip_text(CANCEL_TEXT);
  hit->pressed = std::move(pressed);
  // Until this is set, `sort_children` does the plain panel layout and leaves the touch area
  // alone.
  button->hit = hit;
  return button;
}

void MobileTargetPill::show_pill(bool on, const QString& title, const QString& hint) {
  set_visible(on);
  // Hiding stops here, so the last title and hint stay in the labels and `name_text` still returns
  // them.
  if (!on) return;
  _name->set_text(title);
  _name->set_tooltip_text(title);
  _hint->set_text(hint);
  // Placed at once for the new words, then again in a deferred call, which measures afresh.
  place();
  place_later();
}

// An empty card type means the card is face down and gives "Hidden" in place of a name.
QString MobileTargetPill::move_title(const CardView& card) {
  const QString type = card.card_type();
  return MOVE_TITLE.arg(type.isEmpty() ? QStringLiteral("Hidden") : CardCatalog::display_name(type));
}

void MobileTargetPill::place_later() {
  FrameClock::instance().defer_once(this, "place", [this] { place(); });
}

void MobileTargetPill::place() {
  if (!_pill) return;  // still being built
  // The name and hint are stacked, so the wider of the two sets the width.
  const double words = std::max(UiTokens::text_width(_name->text(), _name->text_font(), _name->font_size()),
                                UiTokens::text_width(_hint->text(), _hint->text_font(), _hint->font_size()));
  // The fixed part is 16 + 4 + 2 * 2 + 14 = 38 mock px, plus 2 unscaled pixels of slack. At a
  // scale of 1, words of 120 and a button of 90 give 250.
  const double natural =
      MobileShell::mpx(PAD_LEFT + PAD_RIGHT + 2 * EDGE + GAP) + words + _cancel->combined_minimum_size().width() + 2;
  const QSizeF slot = size();
  // Never wider than the slot: a natural 250 in a slot of 300 stands at x = 50, while in a slot of
  // 200 it shrinks to 200 at x = 0 and the labels are cut.
  const double width = std::max(0.0, std::min(natural, slot.width()));
  const double height = MobileShell::mpx(H);
  _pill->set_rect(QRectF(slot.width() - width, (slot.height() - height) / 2, width, height));
}

void MobileTargetPill::resized_event() { place(); }

void MobileTargetPill::_on_text_size_changed() {
  place();
  place_later();
}

QString MobileTargetPill::name_text() const { return _name->text(); }

QString MobileTargetPill::hint_text() const { return _hint->text(); }

void MobileTargetPill::press_cancel() { emit cancel_pressed(); }
