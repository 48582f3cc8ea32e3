/*
 * Builds a round indicator once, in the constructor: a label with the round number, then a small
 * row from step() for each entry of STEP_NAMES. Colours are settled at build time by comparing an
 * entry's index with _current, which has no setter, so a later phase needs a new row.
 */
#include "match/phase/PhaseStepsRow.h"

#include <QFontMetricsF>

#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/StyleBox.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

PhaseStepsRow::PhaseStepsRow(qint64 round, int current, QGraphicsItem* parent)
    : HBoxContainer(parent), _current(current) {
  setObjectName(QStringLiteral("Steps"));
  set_alignment(ALIGNMENT_CENTER);
  set_separation(UiTokens::PHASE_ROW_GAP);

  auto* label = new Label(this);
  label->setObjectName(QStringLiteral("Round"));
  QFont face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
  face.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  label->set_text_font(face);
  UiTokens::set_font(label, UiTokens::PHASE_ROUND_FONT);
  label->set_font_color(UiTokens::PHASE_ROUND);
  label->set_vertical_alignment(Label::ALIGN_MIDDLE);
  label->set_text(QStringLiteral("ROUND %1").arg(round));
  // The label's width is measured at the pixel size it is drawn with and rounded up, so a text of
  // 58.3 pixels reserves 59.
  QFont measured = face;
  measured.setPixelSize(UiTokens::font_px(UiTokens::PHASE_ROUND_FONT));
  label->set_custom_minimum_size({std::ceil(QFontMetricsF(measured).horizontalAdvance(label->text())), 0});
  add_child(label);

  for (int i = 0; i < STEP_NAMES.size(); ++i) add_child(step(i));
}

Control* PhaseStepsRow::step(int index) {
  // These defaults belong to steps still to come. With _current at 2, steps 0 and 1 turn muted, 2
  // turns gold and 3 keeps the outline with no fill.
  QColor ink = UiTokens::OUTLINE_BUTTON;
  QColor fill = Qt::transparent;
  if (index == _current) {
    ink = UiTokens::GOLD;
    fill = UiTokens::GOLD;
  } else if (index < _current) {
    ink = UiTokens::PHASE_ROUND;
    fill = UiTokens::OUTLINE_BUTTON;
  }

  auto* row = new HBoxContainer();
  row->setObjectName(QStringLiteral("Step%1").arg(index));
  row->set_alignment(ALIGNMENT_CENTER);
  row->set_separation(UiTokens::PHASE_MARK_GAP);

  const qreal side = UiTokens::PHASE_DIAMOND + 2 * UiTokens::BORDER;
  // The row lays out this upright holder, not the turned panel inside it. A square of side s
  // turned by 45 degrees is about 1.41 s wide, so its corners reach roughly 0.2 s past the holder
  // on each side.
  auto* hold = new Control();
  hold->setObjectName(QStringLiteral("MarkHold"));
  hold->set_custom_minimum_size({side, side});
  hold->set_v_size_flags(SIZE_SHRINK_CENTER);
  hold->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox box = StyleBox::flat(fill);
  box.set_border(UiTokens::BORDER, ink);
  auto* mark = new Panel(box, hold);
  mark->setObjectName(QStringLiteral("Mark"));
  mark->set_size({side, side});
  mark->set_pivot({side / 2, side / 2});
  mark->set_rotation_deg(45);
  row->add_child(hold);

  row->add_child(TextStyle{.face = UiTokens::display_font(400),
                           .base = UiTokens::PHASE_STEP_FONT,
                           .ink = ink,
                           .v_align = Label::ALIGN_MIDDLE}
                     .label(STEP_NAMES.at(index), QStringLiteral("Name")));
  return row;
}
