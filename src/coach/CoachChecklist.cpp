/*
 * Builds one row per checklist text, a mark beside a wrapping label, and then paints progress onto
 * the rows that stand. set_rows rebuilds only when its input changes and drops the remembered
 * states, so set_states must follow a rebuild to colour the new rows. An empty state list hides
 * the whole list.
 */
#include "coach/CoachChecklist.h"

#include <cmath>

#include "coach/CoachPhoneLook.h"
#include "coach/CoachSubIcon.h"
#include "coach/CoachSubSteps.h"
#include "engine/Label.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"

namespace {
using L = CoachPhoneLook;

// Rounds after scaling, so a scaled 7.6 becomes 8.
double whole(double mock) { return std::round(MobileShell::mpx(mock)); }
}  // namespace

CoachChecklist::CoachChecklist(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(NAME);
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_separation(whole(L::M_SUB_ROW_GAP));
  set_visible(false);
}

void CoachChecklist::set_rows(int step, const QStringList& texts, double text_width) {
  if (step == _step && texts.size() == _labels.size() && texts == _texts && text_width == _text_width) return;
  // Each row leaves the container at once, while its deletion waits for the event loop.
  for (Control* row : child_controls()) {
    remove_child(row);
    row->deleteLater();
  }
  _labels.clear();
  _icons.clear();
  _step = step;
  _texts = texts;
  _text_width = text_width;
  // Without this, set_states would take an unchanged list as already painted and leave the new
  // rows unstyled.
  _states.clear();
  ++_builds;
  const double icon = MobileShell::mpx(L::M_SUB_ICON);
  const double gap = whole(L::M_SUB_GAP);
  for (qsizetype i = 0; i < texts.size(); ++i) {
    auto* row = new HBoxContainer();
    row->setObjectName(QStringLiteral("Sub_%1").arg(i));
    row->set_mouse_filter(MOUSE_FILTER_IGNORE);
    row->set_separation(gap);
    auto* mark = new CoachSubIcon();
    mark->set_custom_minimum_size(QSizeF(icon, icon));
    mark->set_v_size_flags(SIZE_SHRINK_CENTER);
    row->add_child(mark);
    const TextStyle look{.face = UiTokens::body_font(UiTokens::FONT_BODY),
                         .base = MobileShell::font_base(L::M_BODY_FONT),
                         .ink = L::M_INK,
                         .wrap = Label::AUTOWRAP_WORD};
    Label* text = look.label(texts.at(i), QStringLiteral("Text"));
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_v_size_flags(SIZE_SHRINK_CENTER);
    // The label gets what mark and gap leave over: a width of 300 with a 20 mark and an 8 gap
    // gives 272, and never below 0.
    text->set_custom_minimum_size(QSizeF(std::max(0.0, text_width - icon - gap), 0));
    row->add_child(text);
    add_child(row);
    _labels << text;
    _icons << mark;
  }
}

void CoachChecklist::set_states(const QStringList& states) {
  // Runs before the equality check, so visibility is set even when the states are unchanged.
  set_visible(!states.isEmpty());
  if (states == _states) return;
  _states = states;
  for (qsizetype i = 0; i < _labels.size(); ++i) {
    // Rows beyond the end of the list count as still to do: with three rows and two states, the
    // third gets SUB_TODO.
    const QString state = i < states.size() ? states.at(i) : CoachSubSteps::SUB_TODO;
    if (Label* text = _labels.at(i)) {
      const bool next = state == CoachSubSteps::SUB_NEXT;
      text->set_text_font(UiTokens::body_font(next ? UiTokens::FONT_BODY_BOLD : UiTokens::FONT_BODY));
      // A new face brings its own size: the row keeps the body's, at the text size.
      UiTokens::set_font(text, MobileShell::font_base(L::M_BODY_FONT));
      text->set_font_color(state == CoachSubSteps::SUB_TODO ? L::M_SUB_TODO : L::M_INK);
    }
    if (CoachSubIcon* mark = _icons.at(i)) mark->set_state(state);
  }
}

// In Qt an item under a hidden parent is not visible either, so this is empty then too.
QStringList CoachChecklist::shown_states() const { return isVisible() ? _states : QStringList(); }
