/*
 * Builds the closing card once, hidden, and afterwards only changes its texts, size and position.
 * Sizes start as mock px and are turned into frame units while building; `place` then scales the
 * card as a whole to the screen. The texts must be filled before `place`, because the card's
 * height is taken from its contents. The two buttons are passed on as the dialog's own signals,
 * and the dialog does not hide itself when they are pressed.
 */
#include "coach/CoachEndDialog.h"

#include <algorithm>
#include <cmath>

#include "coach/Coach.h"
#include "coach/CoachPhoneLook.h"
#include "coach/LessonView.h"
#include "coach/TutorialCopy.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"

namespace {
using L = CoachPhoneLook;
using T = TutorialCopy;

double m(double mock) { return MobileShell::mpx(mock); }
// Used for the gaps between children, so that they are whole numbers of frame units.
double whole(double mock) { return std::round(m(mock)); }
int base(double mock) { return MobileShell::font_base(mock); }
}  // namespace

CoachEndDialog::CoachEndDialog(QGraphicsItem* parent) : Control(parent) {
  setObjectName(NAME);
  // Nothing behind the dialog takes a touch while it shows.
  set_mouse_filter(MOUSE_FILTER_STOP);
  _build();
  set_visible(false);
}

void CoachEndDialog::_build() {
  _scrim = new ColorRect(D_SCRIM, this);
  _scrim->setObjectName(QStringLiteral("Scrim"));
  _scrim->set_mouse_filter(MOUSE_FILTER_PASS);

  _card = new PanelContainer(this);
  _card->setObjectName(QStringLiteral("Card"));
  _card->set_mouse_filter(MOUSE_FILTER_STOP);
  StyleBox box;
  box.bg_color = L::M_PARCHMENT;
  box.set_border(m(L::M_EDGE), L::M_PARCHMENT_EDGE);
  box.set_radius(m(D_RADIUS));
  // The margins count from the card's outer edge, so the border's width is added to the padding;
  // otherwise the contents would sit closer to the border by that width.
  box.set_content_margins(m(D_PAD_X + L::M_EDGE), m(D_PAD_TOP + L::M_EDGE), m(D_PAD_X + L::M_EDGE),
                          m(D_PAD_BOTTOM + L::M_EDGE));
  // An alpha of 0.6 becomes 153 of 255.
  box.shadow_color = QColor(0, 0, 0, int(std::round(0.6 * 255)));
  box.shadow_size = m(D_SHADOW);
  box.shadow_offset = QPointF(0, m(D_SHADOW_DOWN));
  _card->set_style(box);

  auto* column = new VBoxContainer(_card);
  column->setObjectName(QStringLiteral("Column"));
  column->set_mouse_filter(MOUSE_FILTER_IGNORE);
  column->set_separation(whole(D_GAP));

  // This is a constant of its own, not worked out from the others: 338 = 380 - 2 * (18 + 3), with
  // an edge of 3. A change to the card's width, side padding or edge has to be carried over to it
  // by hand.
  const double text_w = m(D_TEXT_WIDTH);
  _caption =
      TextStyle{
          .face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD), .base = base(L::M_CAPTION_FONT), .ink = L::M_CAPTION}
          .label(QString(), QStringLiteral("Caption"));
  column->add_child(_caption);
  _title = TextStyle{.face = UiTokens::display_font(400),
                     .base = base(D_TITLE_FONT),
                     .ink = L::M_INK,
                     .wrap = Label::AUTOWRAP_WORD_SMART}
               .label(QString(), QStringLiteral("Title"));
  // The fixed minimum width gives the wrapping text its line length; the height is left to the
  // text.
  _title->set_custom_minimum_size(QSizeF(text_w, 0));
  column->add_child(_title);
  _body = TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY),
                    .base = base(D_BODY_FONT),
                    .ink = L::M_INK,
                    .wrap = Label::AUTOWRAP_WORD_SMART}
              .label(QString(), QStringLiteral("Body"));
  _body->set_line_spacing(m(D_BODY_LINE_GAP));
  _body->set_custom_minimum_size(QSizeF(text_w, 0));
  column->add_child(_body);
  // The buttons ask for D_ACTIONS_TOP above them; the column's gap already
  // gives more, so the spacer itself takes no height.
  auto* lift = new Control();
  lift->setObjectName(QStringLiteral("Lift"));
  lift->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // With 6 asked for and a gap of 8 the difference is negative, and `max` turns it into 0. The
  // spacer gets a height once D_ACTIONS_TOP exceeds the gap.
  lift->set_custom_minimum_size(QSizeF(0, std::max(0.0, m(D_ACTIONS_TOP) - whole(D_GAP))));
  column->add_child(lift);

  auto* actions = new HBoxContainer();
  actions->setObjectName(QStringLiteral("Actions"));
  actions->set_mouse_filter(MOUSE_FILTER_IGNORE);
  actions->set_separation(whole(D_BUTTON_GAP));
  actions->set_alignment(BoxContainer::ALIGNMENT_END);
  _leave = L::button(QStringLiteral("Leave"), LEAVE_TEXT, false, D_BUTTON_HEIGHT, D_BUTTON_FONT, D_BUTTON_PAD);
  connect(_leave, &Button::pressed, this, &CoachEndDialog::leave_pressed);
  actions->add_child(_leave);
  _play_on = L::button(QStringLiteral("PlayOn"), PLAY_ON_TEXT, true, D_BUTTON_HEIGHT, D_BUTTON_FONT, D_PRIMARY_PAD);
  connect(_play_on, &Button::pressed, this, &CoachEndDialog::play_on_pressed);
  actions->add_child(_play_on);
  column->add_child(actions);
}

void CoachEndDialog::fill(const QString& caption, const QString& title, const QStringList& points) {
  _caption->set_text(caption);
  _title->set_text(title);
  // The points share one label, a line each, with no bullets.
  _body->set_text(points.join(QLatin1Char('\n')));
}

void CoachEndDialog::fill_step(int step) {
  // The `true` arguments ask for the phone's wording; title and points must both pass it to match.
  fill(Coach::CAPTION.arg(step).arg(T::LAST_STEP), LessonView(T::step(step, true)).title(), T::points(step, true));
}

void CoachEndDialog::place(const QSizeF& size, double scale) {
  // A scale of zero or less leaves the last layout as it was.
  if (scale <= 0) return;
  set_position(QPointF(0, 0));
  set_size(size);
  _scrim->set_position(QPointF(0, 0));
  _scrim->set_size(size);
  // In unscaled frame units: the width is fixed, the height is what the present texts need.
  const QSizeF card(m(D_WIDTH), _card->combined_minimum_size().height());
  _card->set_uniform_scale(scale);
  _card->set_size(card);
  // Centring uses the scaled size: a card 400 wide at scale 1.5 covers 600, so in a layer 800 wide
  // it starts at 100.
  _card->set_position(QPointF((size.width() - card.width() * scale) / 2, (size.height() - card.height() * scale) / 2));
}

QString CoachEndDialog::caption_text() const { return _caption->text(); }
QString CoachEndDialog::title_text() const { return _title->text(); }
QString CoachEndDialog::body_text() const { return _body->text(); }
