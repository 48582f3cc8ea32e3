/*
 * Runs the phone's top strip: a menu button, a divider, an optional tutorial chip, and a row with
 * the round, the phase and the turn. `build` creates every node once, and the later calls only
 * change their content, looks and visibility. `bind_state`, `set_tutorial_chip`, `set_row_limit`,
 * a resize and a text size change all lead to `place_row`, which positions the chip and the row by
 * hand. While the chip is shown, parts of the row may be hidden to stay inside the row limit.
 * Clicks on the two buttons leave as signals.
 */
#include "phone/MobileTopBar.h"

#include <QPainter>

#include <cmath>

#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Named.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/MatchWords.h"
#include "panels/TurnTimer.h"
#include "phone/MobileShell.h"
#include "state/MatchKeys.h"
#include "state/Team.h"

namespace {

double mpx(double mock) { return MobileShell::mpx(mock); }
// Rounded to whole pixels for borders, radii, gaps and dots, which would blur or differ in
// thickness at fractional sizes.
double whole(double mock) { return std::round(MobileShell::mpx(mock)); }

Label* text_label(const QString& name, Control* parent, const QFont& face, double mock, const QColor& ink) {
  Label* l = TextStyle{.face = face, .base = MobileShell::font_base(mock), .ink = ink}.label(QString(), name, parent);
  l->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return l;
}

// Moves each colour channel the given share of the way to full and keeps the alpha: 0.2 with an
// amount of 0.25 becomes 0.2 + 0.8 * 0.25 = 0.4. An amount from 0 to 1 keeps the channels in
// range.
QColor lightened(const QColor& c, double amount) {
  return QColor::fromRgbF(c.redF() + (1.0 - c.redF()) * amount, c.greenF() + (1.0 - c.greenF()) * amount,
                          c.blueF() + (1.0 - c.blueF()) * amount, c.alphaF());
}

// The width a box's shown children need side by side.
double natural_width(const QList<Control*>& parts, double gap) {
  double w = 0;
  int shown = 0;
  for (Control* part : parts) {
    // A hidden part adds neither its width nor a gap: shown parts of 50 and 40 beside a hidden
    // one, with a gap of 10, need 100.
    if (!part->isVisible()) continue;
    w += part->combined_minimum_size().width();
    ++shown;
  }
  // The clamp keeps the result at 0 when nothing is shown, where the gap count would otherwise be
  // -1.
  return w + gap * std::max(0, shown - 1);
}

}  // namespace

MobileTopBar::MobileTopBar(QGraphicsItem* parent) : Panel(parent) {
  setObjectName(QStringLiteral("TopBar"));
  set_mouse_filter(MOUSE_FILTER_STOP);
  build();
}

void MobileTopBar::build() {
  StyleBox bar = StyleBox::flat(UiTokens::BG_WELL);
  bar.border[3] = whole(LINE);
  bar.border_color = LINE_COLOR;
  set_style(bar);

  _menu = named(new Button(), QStringLiteral("Menu"), this);
  _menu->set_focus_mode(FOCUS_NONE);
  _menu->set_tooltip_text(MENU_TIP);
  _menu->set_cursor_shape(Qt::PointingHandCursor);
  StyleBox flat = StyleBox::flat(Qt::transparent, whole(8));
  StyleBox lit = StyleBox::flat(MENU_HOVER, whole(8));
  _menu->set_style(Button::STATE_NORMAL, flat);
  _menu->set_style(Button::STATE_HOVER, lit);
  _menu->set_style(Button::STATE_PRESSED, lit);
  _menu->set_style(Button::STATE_HOVER_PRESSED, lit);
  _menu->set_position(QPointF(mpx(MENU_AT), 0));
  _menu->set_size(QSizeF(mpx(MENU_W), mpx(MENU_H)));
  auto* glyph = named(new Control(), QStringLiteral("Glyph"), _menu);
  glyph->set_mouse_filter(MOUSE_FILTER_IGNORE);
  glyph->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  glyph->set_draw_hook([glyph](QPainter* p) {
    // Three bars, the middle one on the centre line.
    const QRectF r = glyph->rect();
    // These sizes do not go through `mpx`, so the glyph keeps its size while the button around it
    // scales.
    const double w = 18, h = 2.2, step = 5.5;
    p->setRenderHint(QPainter::Antialiasing, true);
    for (int i = -1; i <= 1; ++i) {
      const double cy = r.center().y() + i * step;
      p->fillRect(QRectF(r.center().x() - w / 2, cy - h / 2, w, h), glyph->tinted(UiTokens::TEXT_SOFT));
    }
  });
  connect(_menu, &Button::pressed, this, &MobileTopBar::menu_pressed);

  _divider = named(new ColorRect(UiTokens::DIVIDER), QStringLiteral("Divider"), this);
  _divider->set_position(QPointF(mpx(DIVIDER_X), mpx(DIVIDER_Y)));
  _divider->set_size(QSizeF(mpx(DIVIDER_W), mpx(DIVIDER_H)));

  // The row hangs directly on the bar, which is no layout container, so its position and size come
  // from `place_row`.
  _row = named(new HBoxContainer(), QStringLiteral("Row"), this);
  _row->set_separation(whole(ROW_GAP));
  _row->set_mouse_filter(MOUSE_FILTER_IGNORE);

  _round_box = named(new HBoxContainer(), QStringLiteral("RoundBox"), _row);
  _round_box->set_separation(whole(4));
  _round_box->set_v_size_flags(SIZE_SHRINK_CENTER);
  _round_caption = text_label(QStringLiteral("Caption"), _round_box, UiTokens::body_font(), 14, UiTokens::TEXT_SOFT);
  _round_caption->set_text(ROUND_CAPTION);
  _round_value = text_label(QStringLiteral("Value"), _round_box, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), 14,
                            UiTokens::TEXT_BRIGHT);

  _phase_chip = named(new PanelContainer(), QStringLiteral("PhaseChip"), _row);
  _phase_chip->set_v_size_flags(SIZE_SHRINK_CENTER);
  _phase_chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _phase_label = text_label(QStringLiteral("Label"), _phase_chip, UiTokens::display_font(400), 13, UiTokens::TEXT);

  _turn = named(new HBoxContainer(), QStringLiteral("Turn"), _row);
  _turn->set_separation(whole(6));
  _turn->set_v_size_flags(SIZE_SHRINK_CENTER);
  _turn_dot = named(new Panel(), QStringLiteral("Dot"), _turn);
  _turn_dot->set_custom_minimum_size(QSizeF(whole(8), whole(8)));
  _turn_dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  _turn_label = text_label(QStringLiteral("Label"), _turn, UiTokens::body_font(), 14, UiTokens::BLUE_TEXT);
  _timer = named(new TurnTimer(), QStringLiteral("TurnTimer"), _turn);
  _timer->side = whole(TIMER_SIDE);
  _timer->number_font = TIMER_FONT;
  _timer->compact = true;
  // Reads `side`, so it has to follow the assignment above.
  _timer->set_custom_minimum_size(QSizeF(_timer->side, _timer->side));
  _timer->set_v_size_flags(SIZE_SHRINK_CENTER);
  _timer->set_visible(false);

  _chip = named(new Button(), QStringLiteral("TutorialChip"), this);
  _chip->set_focus_mode(FOCUS_NONE);
  _chip->set_tooltip_text(CHIP_TIP);
  _chip->set_cursor_shape(Qt::PointingHandCursor);
  StyleBox chip = UiTokens::bordered_style(CHIP_FILL, CHIP_EDGE_COLOR, whole(CHIP_RADIUS));
  chip.set_border(whole(CHIP_EDGE), CHIP_EDGE_COLOR);
  // Copied after the border is set, so the lit chip differs from the normal one in its fill alone
  // and does not change shape under the pointer.
  StyleBox chip_lit = chip;
  chip_lit.bg_color = lightened(CHIP_FILL, 0.25);
  _chip->set_style(Button::STATE_NORMAL, chip);
  _chip->set_style(Button::STATE_HOVER, chip_lit);
  _chip->set_style(Button::STATE_PRESSED, chip_lit);
  _chip->set_style(Button::STATE_HOVER_PRESSED, chip_lit);
  // The button does not arrange these parts; `place_row` sizes them to their content and centres
  // them in the chip.
  _chip_parts = named(new HBoxContainer(), QStringLiteral("Parts"), _chip);
  _chip_parts->set_separation(whole(CHIP_PART_GAP));
  _chip_parts->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _chip_dot = named(new Panel(), QStringLiteral("Dot"), _chip_parts);
  _chip_dot->set_custom_minimum_size(QSizeF(whole(CHIP_DOT), whole(CHIP_DOT)));
  _chip_dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Transparent until `set_tutorial_chip` supplies a colour.
  _chip_dot->set_style(UiTokens::circle_style(Qt::transparent, Qt::transparent));
  _chip_word = text_label(QStringLiteral("Word"), _chip_parts, UiTokens::display_font(400), CHIP_WORD_FONT, CHIP_INK);
  _chip_word->set_text(TUTORIAL_WORD);
  _chip_label = text_label(QStringLiteral("Text"), _chip_parts, UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
                           CHIP_TEXT_FONT, CHIP_TEXT);
  _chip->set_visible(false);
  connect(_chip, &Button::pressed, this, &MobileTopBar::tutorial_pressed);

  place_row();
}

// ---- Binding ------------------------------------------------------------------------

void MobileTopBar::bind_state(const MatchStateView& state, const QString& viewer) {
  // The chip names any phase the server sends, not only the ones the client knows.
  const QString phase = state.phase_text();
  // Without a round number in the state the value is blank, while the caption beside it stays.
  _round_value->set_text(state.has(MatchKeys::ROUND_NUMBER) ? MatchWords::round_text(state.round_number_value())
                                                            : QString());

  // Any phase other than battle, an unknown one included, takes the preparation colours.
  const bool battle = phase == MatchStateView::BATTLE;
  StyleBox chip = battle ? UiTokens::bordered_style(BATTLE_CHIP_BG, BATTLE_CHIP_EDGE, whole(5))
                         : UiTokens::bordered_style(UiTokens::PHASE_PREP_BG, UiTokens::PHASE_PREP_BORDER, whole(5));
  // Replaces the border width that `bordered_style` chose and keeps the same edge colour.
  chip.set_border(whole(2), battle ? BATTLE_CHIP_EDGE : UiTokens::PHASE_PREP_BORDER);
  chip.set_content_margins(mpx(7), mpx(2), mpx(7), mpx(2));
  _phase_chip->set_style(chip);
  _phase_label->set_font_color(battle ? UiTokens::GOLD : UiTokens::TEXT);
  _phase_label->set_text(MatchWords::phase_title(phase));

  const MatchWords::TurnView turn = MatchWords::turn_view(state, phase, viewer);
  // The dot and the turn text use two shades of one team colour, both taken from the team that
  // `turn_view` names.
  const QColor main = UiTokens::team_color(turn.team, "c");
  _turn_label->set_text(turn.text);
  _turn_label->set_font_color(UiTokens::team_color(turn.team, "light"));
  _turn_dot->set_style(UiTokens::circle_style(main, main));

  // Bound before the row is placed, so that the width the timer needs from now on is counted.
  _timer->bind_state(state, viewer);
  place_row();
}

// ---- The tutorial chip ----------------------------------------------------------------

void MobileTopBar::set_tutorial_chip(const QString& text, const QColor& dot) {
  // An empty text is the way to hide the chip; there is no separate switch.
  const bool show = !text.isEmpty();
  // Skips the restyling and the new layout when nothing changed. Visibility is compared as well as
  // the text and the dot colour, so a chip whose shown state no longer fits its text is still
  // updated.
  if (show == _chip->isVisible() && text == _chip_text && dot == _chip_dot_color) return;
  _chip_text = text;
  _chip_dot_color = dot;
  _chip_label->set_text(text);
  _chip_dot->set_style(UiTokens::circle_style(dot, dot));
  _chip->set_visible(show);
  place_row();
}

// Empty while the chip is hidden, whatever text was stored last.
QString MobileTopBar::tutorial_chip_text() const { return _chip->isVisible() ? _chip_text : QString(); }

// `x` is the right bound of the row in the bar's own coordinates; zero or less means no bound.
// Differences under a millionth are treated as equal, so rounding noise does not cause a new
// layout.
void MobileTopBar::set_row_limit(double x) {
  if (std::abs(x - _row_limit) < 1e-6) return;
  _row_limit = x;
  place_row();
}

// ---- Placing the row ------------------------------------------------------------------

void MobileTopBar::place_row() {
  double x = mpx(ROW_AT);
  const QList<Control*> parts = row_parts();
  // Every part is shown again first, so one hidden by an earlier pass returns once there is room.
  // Without this, parts could only disappear.
  for (Control* part : parts) part->set_visible(true);
  if (_chip->isVisible()) {
    // The chip's width follows its content, so a longer tutorial text pushes the row to the right
    // and may cost it parts.
    const QSizeF inner = _chip_parts->combined_minimum_size();
    const QSizeF chip(inner.width() + mpx(CHIP_PAD_LEFT) + mpx(CHIP_PAD_RIGHT), mpx(CHIP_H));
    _chip->set_position(QPointF(mpx(DIVIDER_X + DIVIDER_W + CHIP_GAP), mpx(CHIP_TOP)));
    _chip->set_size(chip);
    _chip_parts->set_position(QPointF(mpx(CHIP_PAD_LEFT), (chip.height() - inner.height()) / 2));
    _chip_parts->set_size(inner);
    x = _chip->position().x() + chip.width() + mpx(CHIP_ROW_GAP);
    // Reached only with the chip shown; without it the row starts at its usual place and keeps all
    // three parts.
    if (_row_limit > 0) {
      // The turn line gives way first, then the phase, then the round.
      for (Control* part : {parts[2], parts[1], parts[0]}) {
        // Tested before each removal, so nothing is hidden when everything fits. Say the row
        // starts at 120, may reach 290, and its parts need 60, 50 and 70 with gaps of 10: 120 +
        // 200 is too far, so the turn goes, and 120 + 120 = 240 then fits. In the tightest case
        // all three are hidden.
        if (x + natural_width(parts, _row->separation()) <= _row_limit - mpx(ROW_ROOM_GAP)) break;
        part->set_visible(false);
      }
    }
  }
  _row->set_position(QPointF(x, 0));
  // Measured anew, since parts may have been hidden above. The height is the menu button's, so the
  // row's centred parts line up with the menu glyph.
  _row->set_size(QSizeF(natural_width(parts, _row->separation()), mpx(MENU_H)));
}

void MobileTopBar::resized_event() { place_row(); }

// Larger or smaller text changes the minimum widths that the placing is based on, so the choice of
// hidden parts is made afresh.
void MobileTopBar::_on_text_size_changed() { place_row(); }

// ---- Inspection -----------------------------------------------------------------------

QList<Control*> MobileTopBar::row_parts() const { return {_round_box, _phase_chip, _turn}; }

// Answers for "round", "phase" and "turn", and gives an empty string for other names. The text
// comes back even when `place_row` has hidden that part.
QString MobileTopBar::text_of(const QString& part) const {
  if (part == QLatin1String("round")) return _round_value->text();
  if (part == QLatin1String("phase")) return _phase_label->text();
  if (part == QLatin1String("turn")) return _turn_label->text();
  return {};
}
