/*
 * Shows a unit's legal targets as groups of pressable rows under a header with a title, two status
 * chips and a cancel hint. The fixed widgets are made once, when the panel enters the scene; each
 * bind after that drops the old chips and group columns and makes new ones from the card and state
 * it gets. Sizing runs in a second pass: a resized row defers fit_rows, which picks the column
 * count and then sets a minimum width on each preview. A left press on a row leaves the panel as
 * target_picked. The static operations use no panel state, so they work without a panel.
 */
#include "panels/TargetPanel.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

#include "board/DuneholmeArt.h"
#include "board/TinySwordsPack.h"
#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PanelText.h"
#include "panels/PortraitWell.h"
#include "panels/UnitPanel.h"
#include "state/CardCatalog.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"
#include "state/TargetView.h"
#include "state/Team.h"

namespace {

// Serves both as a card type to compare with and as the portrait name asked for when a card's type
// is hidden.
const QString BLUFF = QStringLiteral("bluff");

}  // namespace

// ---- Static operations ------------------------------------------------------------------------

QString TargetPanel::title_text(const CardView& unit) {
  // Lane and column are joined without a space, so lane 3 and column B read "3B". A unit with no
  // type takes the hidden name and the catalogue is not asked.
  const QString type = unit.card_type();
  return QStringLiteral("%1 \u00b7 %2%3 attacks")
      .arg(type.isEmpty() ? UnitPanel::HIDDEN : CardCatalog::display_name(type))
      .arg(unit.lane())
      .arg(unit.column());
}

QString TargetPanel::row_name(const QString& target_id) {
  QString out = target_id;
  // An id such as "a:b/c" becomes "Target_a_b_c". The id cannot be read back from the name, which
  // is why target_row captures the real id for its press handler.
  for (QChar& c : out)
    if (QStringLiteral(".:@/\"%").contains(c)) c = QLatin1Char('_');
  return QStringLiteral("Target_") + out;
}

TargetPanel::Subject TargetPanel::subject_of(const MatchStateView& state, const TargetView& target) {
  Subject subject;
  // The kind comes from the target and not from the lookup, so a structure the state lacks is
  // still named and drawn as a structure.
  subject.is_structure = target.is_structure();
  if (subject.is_structure)
    subject.structure = state.structure(target.target_id());
  else
    subject.card = state.card(target.target_id());
  return subject;
}

QString TargetPanel::target_name(const Subject& subject) {
  if (subject.is_structure) {
    const QString type = subject.structure.structure_type();
    return type.isEmpty() ? QStringLiteral("Structure") : CardCatalog::display_name(type);
  }
  const QString type = subject.card.card_type();
  return type.isEmpty() ? UnitPanel::HIDDEN : CardCatalog::display_name(type);
}

QString TargetPanel::target_hp(const Subject& subject) {
  // The check below is for a missing number and not for zero: a health of 0 out of 6 still reads
  // "0/6".
  const auto now = subject.is_structure ? subject.structure.current_health() : subject.card.current_health();
  const auto full = subject.is_structure ? subject.structure.max_health() : subject.card.max_health();
  if (!now || !full) return {};
  return QStringLiteral("%1/%2").arg(*now).arg(*full);
}

QPixmap TargetPanel::target_art(const Subject& subject) {
  if (subject.is_structure) return DuneholmeArt::structure_art(subject.structure).pixmap();
  const CardView& card = subject.card;
  const QString type = card.card_type();
  // A card with no type and a card whose type is the bluff share one portrait, so the picture does
  // not tell them apart.
  if (type.isEmpty() || type == BLUFF) return TinySwordsPack::card_texture(card.team(), BLUFF).pixmap();
  return TinySwordsPack::card_art(card.team(), type);
}

bool TargetPanel::art_flipped(const Subject& subject) {
  return !subject.is_structure && subject.card.team() == Team::RED;
}

// ---- The panel -------------------------------------------------------------------------------

TargetPanel::TargetPanel(QGraphicsItem* parent) : MarginContainer(parent) {
  // No child is made here. Until entered_scene runs, the widget pointers are null, and the getters
  // and fit_rows check for that.
  setObjectName(QStringLiteral("Targets"));
  set_mouse_filter(MOUSE_FILTER_STOP);
}

void TargetPanel::entered_scene() {
  // A panel may enter a scene again after being taken out; the flag keeps a second set of widgets
  // from being added.
  if (!_built) build();
}

void TargetPanel::build() {
  _built = true;
  set_margins(16, 12, 16, 12);
  auto* column = new VBoxContainer(this);
  column->setObjectName(QStringLiteral("VBox"));
  column->set_separation(10);

  auto* header = new HBoxContainer(column);
  header->setObjectName(QStringLiteral("Header"));
  header->set_separation(10);
  _title = PanelText::label(QStringLiteral("Title"), UiTokens::display_font(400), TITLE_PX, UiTokens::RED_TEXT, header);
  _title->set_v_size_flags(SIZE_SHRINK_CENTER);
  _chips = new HBoxContainer(header);
  _chips->setObjectName(QStringLiteral("Chips"));
  _chips->set_separation(10);
  _chips->set_v_size_flags(SIZE_SHRINK_CENTER);
  _hint = PanelText::label(QStringLiteral("Hint"), PanelText::body(), UiTokens::FONT_SIZE, UiTokens::TEXT_DIM, header);
  // The hint takes the width the title and the chips leave, and ends in an ellipsis when that is
  // too little.
  _hint->set_h_size_flags(SIZE_EXPAND_FILL);
  _hint->set_v_size_flags(SIZE_SHRINK_CENTER);
  _hint->set_horizontal_alignment(Label::ALIGN_RIGHT);
  _hint->set_text_overrun(Label::OVERRUN_ELLIPSIS);

  _scroll = new ScrollContainer(column);
  _scroll->setObjectName(QStringLiteral("Scroll"));
  // Width is handled by choose_columns, which lowers the column count, so the list needs to scroll
  // in height alone.
  _scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  _scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  _scroll->set_bar_colors(UiTokens::BG_WELL, UiTokens::LINE_CARD);
  _scroll->set_bar_width(4);
  _groups = new GridContainer(_scroll);
  _groups->setObjectName(QStringLiteral("Groups"));
  _groups->set_h_separation(GROUP_GAP);
  _groups->set_v_separation(GROUP_ROW_GAP);

  // The store reports later changes, so the first text has to be set here.
  set_hint();
  // Without a store the hint keeps the text it was built with. The panel is the receiver, so the
  // connection ends when the panel is destroyed.
  if (SettingsStore* store = SettingsStore::node())
    connect(store, &SettingsStore::changed, this, &TargetPanel::on_setting_changed);
}

void TargetPanel::set_hint() {
  const QString text = Keybinds::hint_text(CANCEL_ACTION, CANCEL_WHAT);
  _hint->set_text(text);
  // An empty text also hides the label, and hint_text() then returns an empty string.
  _hint->set_visible(!text.isEmpty());
}

void TargetPanel::on_setting_changed(const QString& key) {
  // The signal carries the key of whichever setting changed; the cancel action's own name is the
  // one that affects this panel.
  if (key == CANCEL_ACTION) set_hint();
}

// Visibility is asked relative to the panel, so the text is still reported while the panel itself
// or something above it is hidden.
QString TargetPanel::hint_text() const { return _hint && _hint->isVisibleTo(this) ? _hint->text() : QString(); }

QString TargetPanel::title() const { return _title ? _title->text() : QString(); }

QStringList TargetPanel::chip_texts() const {
  QStringList out;
  if (!_chips) return out;
  // The path "Row/Text" must match the node names given in chip(); a child without it is passed
  // over.
  for (Control* c : _chips->child_controls())
    if (auto* label = c->find_as<Label>(QStringLiteral("Row/Text"))) out << label->text();
  return out;
}

QList<VBoxContainer*> TargetPanel::groups() const {
  QList<VBoxContainer*> out;
  if (!_groups) return out;
  for (Control* c : _groups->child_controls())
    if (auto* g = qobject_cast<VBoxContainer*>(c)) out << g;
  return out;
}

// Returns a pill with no parent; bind adds it to the chip row. The inner row and its parts are
// attached to the pill right away.
PanelContainer* TargetPanel::chip(const QString& text, const QColor& fill, const QColor& border, const QColor& dot_fill,
                                  const QColor& dot_edge) {
  auto* pill = new PanelContainer();
  pill->setObjectName(QStringLiteral("Chip"));
  pill->set_mouse_filter(MOUSE_FILTER_IGNORE);
  StyleBox look;
  look.bg_color = fill;
  look.set_border(2, border);
  look.set_radius(14);
  look.set_content_margins(10, 2, 10, 2);
  pill->set_style(look);
  auto* row = new HBoxContainer(pill);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(6);
  auto* dot = new Panel(UiTokens::circle_style(dot_fill, dot_edge), row);
  dot->setObjectName(QStringLiteral("Dot"));
  dot->set_custom_minimum_size({10, 10});
  dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* label = PanelText::label(QStringLiteral("Text"), PanelText::body(), CHIP_PX, UiTokens::TEXT, row);
  label->set_v_size_flags(SIZE_SHRINK_CENTER);
  label->set_text(text);
  return pill;
}

void TargetPanel::bind(const CardView& card, const MatchStateView& state) {
  // Before the build there is nothing to fill. The call is dropped and build does not replay it,
  // so a bind counts only after the panel has entered the scene.
  if (!_built) return;
  _title->set_text(title_text(card));

  for (Control* old : _chips->child_controls()) {
    // Taken out at once so that the row holds just the new chips, while the deletion itself waits
    // for the event loop.
    _chips->remove_child(old);
    old->deleteLater();
  }
  // Both states have a blue dot edge: a finished move fills the dot, and an open one leaves it
  // transparent, so it looks like a ring.
  if (card.has_moved())
    _chips->add_child(chip(MOVE_DONE, UiTokens::BG_WELL, UiTokens::DIVIDER, UiTokens::BLUE_TEXT, UiTokens::BLUE_TEXT));
  else
    _chips->add_child(chip(MOVE_OPEN, UiTokens::BG_WELL, UiTokens::DIVIDER, Qt::transparent, UiTokens::BLUE_TEXT));
  _chips->add_child(chip(ATTACK_CHIP, UiTokens::TARGET_CHIP_BG, UiTokens::RED, UiTokens::RED, UiTokens::RED));

  for (Control* old : _groups->child_controls()) {
    // The deferred deletion matters most here: a bind may be reached from a row's own press
    // signal, and that row must outlive its handler.
    _groups->remove_child(old);
    old->deleteLater();
  }
  for (const UnitPanel::TargetGroup& group : UnitPanel::grouped_targets(card, state))
    _groups->add_child(group_column(group, state));
  // A first choice from the current scroll width. The rows' resized signals bring fit_rows later,
  // which chooses again and also sizes the previews.
  choose_columns();
  // The rows are new, so an offset kept from the previous list would start the reader partway
  // down.
  _scroll->set_scroll({0, 0});
}

VBoxContainer* TargetPanel::group_column(const UnitPanel::TargetGroup& group, const MatchStateView& state) {
  auto* column = new VBoxContainer();
  column->setObjectName(QStringLiteral("Group"));
  column->set_separation(8);
  // The columns of one line share the free width, which is what the even division in
  // choose_columns counts on.
  column->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* header = new HBoxContainer(column);
  header->setObjectName(QStringLiteral("Header"));
  header->set_separation(8);
  Label* label =
      PanelText::label(QStringLiteral("Label"), PanelText::bold(), GROUP_LABEL_PX, UiTokens::RED_TEXT, header);
  label->set_text(group.label);
  // The label stretches and may end in an ellipsis, which pushes the note to the right end and
  // leaves its words whole.
  label->set_h_size_flags(SIZE_EXPAND_FILL);
  label->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  Label* note =
      PanelText::label(QStringLiteral("Note"), PanelText::body(), GROUP_LABEL_PX, UiTokens::TEXT_MUTE, header);
  note->set_text(group.note);
  for (const TargetView& row : group.rows) column->add_child(target_row(row, state));
  return column;
}

PanelContainer* TargetPanel::target_row(const TargetView& target, const MatchStateView& state) {
  const Subject subject = subject_of(state, target);
  const QString target_id = target.target_id();
  // The team is fixed when the row is built: a press reports who the row showed.
  const QString team = subject.is_structure ? subject.structure.team() : subject.card.team();

  auto* row = new PanelContainer();
  row->setObjectName(row_name(target_id));
  row->set_cursor_shape(Qt::CrossCursor);
  StyleBox look;
  look.bg_color = UiTokens::BG_WELL;
  look.set_border(2, UiTokens::TARGET_ROW_LINE);
  look.set_radius(UiTokens::RADIUS_CARD);
  look.set_content_margins(3, 2, 10, 2);
  row->set_style(look);
  QPointer<TargetPanel> self(this);
  // After the resize is over, so the new minimums do not feed back into it.
  connect(row, &Control::resized, this,
          [this] { FrameClock::instance().defer_once(this, "fit_rows", [this] { fit_rows(); }); });
  // The id and team are captured by value, so a later press needs neither the target view nor the
  // state that built the row.
  connect(row, &Control::gui_event, this, [self, target_id, team](QEvent* event) {
    if (!self || event->type() != QEvent::GraphicsSceneMousePress) return;
    if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return;
    // The event is settled before the signal goes out, because a receiver may bind the panel again
    // and discard this row. Nothing is touched after the emit.
    event->accept();
    emit self->target_picked(target_id, team);
  });

  auto* line = new HBoxContainer(row);
  line->setObjectName(QStringLiteral("Line"));
  line->set_separation(LINE_GAP);
  line->set_v_size_flags(SIZE_SHRINK_CENTER);

  auto* portrait = new PortraitWell(line);
  StyleBox frame = StyleBox::flat(team == Team::RED ? UiTokens::BG_ART_RED : UiTokens::BG_ART, 5);
  portrait->set_frame(frame);
  portrait->set_custom_minimum_size({PORTRAIT, PORTRAIT});
  portrait->set_v_size_flags(SIZE_SHRINK_CENTER);
  portrait->set_art(target_art(subject), art_flipped(subject));

  // The name takes the free width and the preview keeps its words: in a
  // narrow group the preview wraps onto a second line beside the health
  // (fit_rows gives it the room the row has left), so no part of it is cut.
  Label* name = PanelText::label(QStringLiteral("Name"), PanelText::bold(), ROW_NAME_PX, UiTokens::TEXT, line);
  name->set_text(target_name(subject));
  // The name has no ellipsis, so its minimum width counts the whole text; row_fits adds that width
  // to the part the preview cannot have.
  name->set_h_size_flags(SIZE_EXPAND_FILL);
  name->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* preview = PanelText::label(QStringLiteral("Preview"), PanelText::bold(), PREVIEW_PX, UiTokens::RED_TEXT, line);
  preview->set_text(UnitPanel::preview_text(target));
  // With wrapping on, the label can be narrower than its text, and fit_rows can then set its width
  // through the minimum size.
  preview->set_autowrap(Label::AUTOWRAP_WORD);
  preview->set_v_size_flags(SIZE_SHRINK_CENTER);
  preview->set_horizontal_alignment(Label::ALIGN_RIGHT);
  // Built from the two labels, so it repeats the words the row shows, preview included, on one
  // line.
  row->set_tooltip_text(QStringLiteral("%1 %2").arg(name->text(), preview->text()));
  Label* hp = PanelText::label(QStringLiteral("Health"), PanelText::bold(), HP_PX, UiTokens::TEXT, line);
  hp->set_text(target_hp(subject));
  // A shared least width with right alignment keeps short health texts lined up from row to row.
  hp->set_custom_minimum_size({HP_MIN_WIDTH, 0});
  hp->set_horizontal_alignment(Label::ALIGN_RIGHT);
  hp->set_v_size_flags(SIZE_SHRINK_CENTER);
  return row;
}

QList<TargetPanel::RowFit> TargetPanel::row_fits() const {
  QList<RowFit> out;
  for (VBoxContainer* group : groups()) {
    for (Control* c : group->child_controls()) {
      // A group's first child is its header, an HBoxContainer; the cast gives null for it and the
      // check below skips it.
      auto* row = qobject_cast<PanelContainer*>(c);
      auto* line = row ? row->find_as<Control>(QStringLiteral("Line")) : nullptr;
      auto* preview = row ? row->find_as<Label>(QStringLiteral("Line/Preview")) : nullptr;
      if (!line || !preview) continue;
      const QMarginsF pad = row->style().content_margins();
      qreal rest = pad.left() + pad.right();
      int parts = 0;
      for (Control* part : line->child_controls()) {
        // A hidden part takes neither width nor a gap, so it must not be counted.
        if (!part->isVisibleTo(line)) continue;
        ++parts;
        // The preview is left out because its width is the unknown that the callers work out from
        // the rest.
        if (part != preview) rest += part->combined_minimum_size().width();
      }
      // Gaps lie between parts, hence one fewer than the parts. With margins 3 and 10, a portrait
      // of 32, a name of 80, a health of 38 and three gaps of 10, the rest is 193.
      out << RowFit{row, preview, rest + LINE_GAP * std::max(0, parts - 1)};
    }
  }
  return out;
}

int TargetPanel::row_need() const {
  // The widest row decides for the whole list. A rest of 193 and a two-line preview of 60 ask for
  // 253, and the spare pixels make it 255. Without rows the result is 2.
  qreal need = 0;
  for (const RowFit& fit : row_fits())
    need = std::max(need,
                    fit.rest + two_line_width(fit.preview->text(), fit.preview->text_font(), fit.preview->font_size()));
  // A pixel or two to spare: the wrap measures its words a little otherwise.
  return int(std::ceil(need)) + 2;
}

int TargetPanel::two_line_width(const QString& text, const QFont& font, int px) {
  // The least width at which the text wraps onto two lines at most: the
  // wider half of the best split between two words, or the whole when it
  // has a single word.
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  int best = UiTokens::text_width(text, font, px);
  // Tries each break between words. For words 40, 10 and 60 wide with spaces of 5, the whole is
  // 120; breaking after the first gives max(40, 75) = 75, after the second max(55, 60) = 60, so 60
  // is returned.
  for (int i = 1; i < words.size(); ++i) {
    const int first = UiTokens::text_width(words.mid(0, i).join(QLatin1Char(' ')), font, px);
    const int second = UiTokens::text_width(words.mid(i).join(QLatin1Char(' ')), font, px);
    best = std::min(best, std::max(first, second));
  }
  return best;
}

void TargetPanel::choose_columns() {
  // The groups stand side by side while each of them has the room a row
  // needs beside its neighbours (its name whole, its preview on two lines at
  // most); when they do not, they go two to a line, or one under the other,
  // and the list scrolls. A row squeezed into a narrow column grows taller
  // than the list's window and cannot be seen whole.
  const int count = int(groups().size());
  const qreal across = _scroll->size().width();
  // An empty list still needs one column, since the count goes to the grid as it is.
  int columns = std::max(1, count);
  // Before the first layout the width is 0 and proves nothing, so the groups stay side by side
  // until a real width is known.
  if (across > 0) {
    // With 800 across and a need of 255, three columns get (800 - 36) / 3 = 254.7 each, too
    // little, while two get (800 - 18) / 2 = 391 and are kept. One column is accepted however
    // narrow it is.
    const int need = row_need();
    while (columns > 1 && (across - GROUP_GAP * (columns - 1)) / columns < need) --columns;
  }
  _groups->set_columns(columns);
}

void TargetPanel::fit_rows() {
  if (!_groups) return;
  // Columns come first because their count decides how wide the rows become. The loop below uses
  // the sizes the rows have now; if the layout changes them later, their resized signal asks for
  // another pass.
  choose_columns();
  for (const RowFit& fit : row_fits()) {
    // A row without a width has not been laid out yet, and its room would come out negative.
    if (fit.row->size().width() <= 0) continue;
    const qreal room = fit.row->size().width() - fit.rest;
    const qreal whole = UiTokens::text_width(fit.preview->text(), fit.preview->text_font(), fit.preview->font_size());
    // A row of 300 with a rest of 193 has room for 107: a preview of 90 gets 90, and one of 150
    // gets 107 and wraps. Negative room becomes 1. The inner max keeps the upper bound at 1 or
    // more for an empty preview, as std::clamp needs its bounds in order.
    fit.preview->set_custom_minimum_size({std::clamp(room, 1.0, std::max(1.0, whole)), 0});
  }
}

// The column count and the preview widths both rest on measured text, so a new text size calls for
// both again.
void TargetPanel::_on_text_size_changed() { fit_rows(); }
