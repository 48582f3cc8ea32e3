/*
 * Shows how a round ended: highlight rows, who starts, the viewer's points and a Continue button,
 * or in the chapter form a chapter title with two choices. Setters may store state and timer
 * values before or after the build. Entering the scene builds the fixed controls once, and
 * rebuild_content refills the changing parts on a later bind or text size change. It finishes with
 * fit_actions, which decides whether foot and Continue share a row, and a refit of the sheet.
 * Clicks and row hovers go out as signals.
 */
#include "panels/RoundEndPanel.h"

#include <algorithm>

#include "core/BidiText.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/NinePatch.h"
#include "engine/Panel.h"
#include "engine/RichText.h"
#include "engine/Tween.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/DigitRuns.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PlayerBanner.h"
#include "panels/ResignPanel.h"
#include "panels/SheetButtons.h"
#include "state/Team.h"

namespace {

const QString CELLS_META = QStringLiteral("cells");
const QChar MINUS(0x2212);

// The last "The round ends" entry and everything after it.
QList<LogEntryView> log_tail(const MatchStateView& state) {
  const QList<LogEntryView> entries = state.battle_logs();
  // Searching from the back stops at the newest marker, which keeps earlier rounds out. Without a
  // marker the result is empty.
  for (qsizetype i = entries.size() - 1; i >= 0; --i)
    if (entries[i].is_round_end_marker()) return entries.mid(i);
  return {};
}

Label* plain_label(const QString& text, const QFont& font, int base, const QColor& ink, const QString& name) {
  return TextStyle{.face = font, .base = base, .ink = ink}.label(text, name);
}

}  // namespace

RoundEndPanel::RoundEndPanel(QGraphicsItem* parent) : VBoxContainer(parent) {
  setObjectName(QStringLiteral("RoundEnd"));
  set_separation(SECTION_GAP);
}

// ---- Static operations -------------------------------------------------------------------

QString RoundEndPanel::starter_line(const MatchStateView& state) {
  // One round-end entry is not enough to name a starter. If the tail holds "The round ends" and
  // "Red starts", both of that kind, the count is 2 and "Red starts" is returned; the first alone
  // gives an empty string.
  int count = 0;
  QString last;
  for (const LogEntryView& entry : log_tail(state)) {
    if (entry.kind() != LogEntryView::KIND_ROUND_END) continue;
    ++count;
    last = entry.text();
  }
  return count < 2 ? QString() : last;
}

// -1 stands for no summarised round. The callers test for >= 0, so round 0 counts as a real one.
int RoundEndPanel::ended_round(const MatchStateView& state) { return int(state.summary_round().value_or(-1)); }

// The header counts one past the ended round while caption_text names the ended one: 3 gives
// "Round 4" here and "Round 3 complete" there.
QString RoundEndPanel::header_text(const MatchStateView& state) {
  const int ended = ended_round(state);
  return ended >= 0 ? QStringLiteral("Round %1").arg(ended + 1) : QStringLiteral("Round over");
}

QString RoundEndPanel::caption_text(const MatchStateView& state) {
  const int ended = ended_round(state);
  return ended >= 0 ? QStringLiteral("Round %1 complete").arg(ended) : QString();
}

// The summary's team comes first, and the log line is used only when the summary names none. "You
// start" needs both a viewer who starts and PlayerBanner::named to hold; otherwise the line uses
// the name from name_of.
QString RoundEndPanel::starter_text(const MatchStateView& state, const QString& viewer) {
  const QString team = state.round_summary().starting_team();
  if (team.isEmpty()) return starter_line(state);
  if (team == viewer && PlayerBanner::named(state)) return QStringLiteral("You start");
  return QStringLiteral("%1 starts").arg(BidiText::isolate(PlayerBanner::name_of(state, team)));
}

QStringList RoundEndPanel::highlight_titles(const MatchStateView& state) {
  QStringList out;
  for (const HighlightView& highlight : state.round_summary().highlights()) out << highlight.title();
  return out;
}

// The label has no parent, so the caller has to place it. Its text is empty when no round has
// ended.
Label* RoundEndPanel::caption_label(const MatchStateView& state) {
  auto* label = plain_label(caption_text(state), UiTokens::display_font(400), CAPTION_FONT, UiTokens::TEXT_SOFT,
                            QStringLiteral("RoundCaption"));
  label->set_horizontal_alignment(Label::ALIGN_CENTER);
  DigitRuns::attach(label, UiTokens::TEXT_SOFT, UiTokens::CREST_SHADOW, {0, 2});
  return label;
}

// ---- Setters ----------------------------------------------------------------------------

void RoundEndPanel::set_chapter(const QString& text, const QString& teach, const QString& play) {
  // build chooses between the two forms, so a chapter set later could not change the controls
  // already made.
  if (_built) return;
  _chapter_text = text;
  _teach_text = teach;
  _play_text = play;
}

void RoundEndPanel::bind_state(const MatchStateView& state, const QString& viewer) {
  _state = state;
  _viewer = viewer;
  // Before the build the state only waits in the fields, and build picks it up in its closing
  // rebuild_content.
  if (_built) rebuild_content();
}

void RoundEndPanel::set_seconds(int seconds) {
  _seconds = std::max(0, seconds);
  relabel();
}

void RoundEndPanel::set_manual(bool manual) {
  _manual = manual;
  relabel();
}

// The chapter form comes first: its button carries the teach text, whatever the timer or manual
// mode says. Otherwise manual mode takes precedence over the countdown.
QString RoundEndPanel::continue_text() const {
  if (is_chapter()) return _teach_text;
  if (_manual) return CONTINUE_MANUAL;
  return CONTINUE_TEXT.arg(_seconds);
}

// Answers from the label's existence, so the text is empty before the build and in the plain form.
QString RoundEndPanel::chapter_text() const { return _chapter ? _chapter_text : QString(); }

QString RoundEndPanel::play_on_text() const { return _play_on ? _play_text : QString(); }

// Takes the widest label for the counts 0 to 5, so the ribbon keeps its width while those digits
// tick. The chapter label never ticks, so one measurement is enough.
int RoundEndPanel::continue_min_width() const {
  if (is_chapter()) return Ribbon::sheet_width(_teach_text, Ribbon::HEIGHT_BUTTON, CHOICE_FONT);
  int widest = 0;
  for (int n = 0; n <= 5; ++n)
    widest = std::max(widest, Ribbon::sheet_width(CONTINUE_TEXT.arg(n), Ribbon::HEIGHT_BUTTON, CONTINUE_FONT));
  return widest;
}

// ---- Building ---------------------------------------------------------------------------

void RoundEndPanel::entered_scene() {
  if (!_built) build();
}

void RoundEndPanel::build() {
  // Set before the closing rebuild_content, which returns at once while this is false.
  _built = true;
  set_mouse_filter(MOUSE_FILTER_IGNORE);

  _highlights = new VBoxContainer();
  _highlights->setObjectName(QStringLiteral("Highlights"));
  _highlights->set_separation(LINE_GAP);
  add_child(_highlights);

  _rule = new ColorRect(UiTokens::PARCHMENT_RULE);
  _rule->setObjectName(QStringLiteral("Rule"));
  _rule->set_custom_minimum_size({0, 2});
  add_child(_rule);

  // The chapter form stacks foot, title and buttons in the panel itself. Its button row stays in a
  // local, so only the plain form sets _actions, and fit_actions has nothing to move here.
  if (is_chapter()) {
    build_foot(this);
    _chapter = plain_label(_chapter_text, UiTokens::display_font(700), CHAPTER_FONT, UiTokens::PARCHMENT_INK,
                           QStringLiteral("Chapter"));
    add_child(_chapter);
    auto* actions = new HBoxContainer();
    actions->setObjectName(QStringLiteral("Actions"));
    actions->set_alignment(BoxContainer::ALIGNMENT_END);
    actions->set_separation(CHOICE_GAP);
    add_child(actions);
    actions->add_child(build_play_on());
    actions->add_child(build_continue());
  } else {
    _actions = new HBoxContainer();
    _actions->setObjectName(QStringLiteral("Actions"));
    add_child(_actions);
    build_foot(_actions);
    _actions->add_child(build_continue());
  }
  rebuild_content();
}

// Takes the parent because the foot belongs to the panel in the chapter form and starts in the
// Actions row otherwise. Dot, starter and points have no content until rebuild_content fills them.
void RoundEndPanel::build_foot(Control* parent) {
  auto* foot = _foot = new VBoxContainer();
  _foot->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  foot->setObjectName(QStringLiteral("Foot"));
  foot->set_mouse_filter(MOUSE_FILTER_IGNORE);
  foot->set_separation(4);
  foot->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Expanding takes up the slack of the row, which pushes Continue to its far end.
  foot->set_h_size_flags(SIZE_EXPAND_FILL);
  parent->add_child(foot);

  auto* starter_row = new HBoxContainer();
  starter_row->setObjectName(QStringLiteral("StarterRow"));
  starter_row->set_separation(8);
  foot->add_child(starter_row);
  _dot = new Panel();
  _dot->setObjectName(QStringLiteral("Dot"));
  _dot->set_custom_minimum_size({10, 10});
  _dot->set_v_size_flags(SIZE_SHRINK_CENTER);
  starter_row->add_child(_dot);
  _starter = plain_label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD), FOOT_FONT, UiTokens::PARCHMENT_INK,
                         QStringLiteral("Starter"));
  starter_row->add_child(_starter);

  _points = new RichText();
  _points->setObjectName(QStringLiteral("Points"));
  _points->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _points->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY));
  _points->set_bold_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(_points, POINTS_FONT);
  _points->set_default_color(UiTokens::PARCHMENT_CAPTION);
  _points->set_fit_content(true);
  _points->set_h_size_flags(SIZE_SHRINK_BEGIN);
  foot->add_child(_points);
}

Button* RoundEndPanel::build_continue() {
  _continue = new Button();
  _continue->setObjectName(QStringLiteral("Continue"));
  _ribbon = new Ribbon();
  _ribbon->setObjectName(QStringLiteral("Sheet"));
  SheetButtons::dress(_continue, _ribbon);
  SheetButtons::shift_on_hold(_continue, _ribbon, CONTINUE_PRESS_DY);
  _continue->set_v_size_flags(SIZE_SHRINK_CENTER);
  _continue->set_h_size_flags(SIZE_SHRINK_END);
  _ribbon->set_min_width(continue_min_width());
  // Reads the text now, so seconds or manual mode set before the ribbon existed still show.
  _ribbon->configure(continue_text(), Ribbon::TEAL, Ribbon::HEIGHT_BUTTON, continue_font());
  connect(_continue, &Control::mouse_entered, this, [this] { SheetButtons::set_tint(_ribbon, CONTINUE_HOVER); });
  connect(_continue, &Control::mouse_exited, this, [this] { SheetButtons::set_tint(_ribbon, 1.0); });
  connect(_continue, &Button::pressed, this, &RoundEndPanel::continue_pressed);
  return _continue;
}

Button* RoundEndPanel::build_play_on() {
  _play_on = new Button();
  _play_on->setObjectName(QStringLiteral("PlayOn"));
  PanelContainer* sheet = ResignPanel::keep_face(_play_text, CHOICE_FONT);
  SheetButtons::dress(_play_on, sheet);
  SheetButtons::shift_on_hold(_play_on, sheet, CONTINUE_PRESS_DY);
  _play_on->set_v_size_flags(SIZE_SHRINK_CENTER);
  // The sheet is the connection's context as well as the captured pointer, so the handler goes
  // away with it.
  connect(_play_on, &Control::mouse_entered, sheet, [sheet] { sheet->set_style(ResignPanel::keep_style(true)); });
  connect(_play_on, &Control::mouse_exited, sheet, [sheet] { sheet->set_style(ResignPanel::keep_style(false)); });
  connect(_play_on, &Button::pressed, this, &RoundEndPanel::play_on_pressed);
  return _play_on;
}

void RoundEndPanel::relabel() {
  if (!_ribbon) return;
  const QString text = continue_text();
  // An update that leaves the words as they were, such as a tick in manual mode, skips the
  // reconfigure.
  if (_ribbon->text() != text) _ribbon->configure(text, Ribbon::TEAL, Ribbon::HEIGHT_BUTTON, continue_font());
  fit_actions();
}

// At large text sizes the starter line, the points and Continue may not fit
// side by side on the sheet; the foot then stands on its own row above
// Continue, as in the chapter form, instead of pushing Continue off the sheet.
void RoundEndPanel::fit_actions() {
  if (!_actions || !_foot || !_continue) return;
  // A minimum width set on the panel is taken as the room; otherwise it is the default sheet less
  // its two side paddings.
  const double room =
      custom_minimum_size().width() > 0 ? custom_minimum_size().width() : WIDTH - 2.0 * Parchment::PAD_SIDE;
  // With 480 of room, a foot of 260, a separation of 10 and a button of 200 need 470 and stay side
  // by side. A foot of 280 needs 490 and moves up.
  const double need =
      _foot->combined_minimum_size().width() + _actions->separation() + _continue->combined_minimum_size().width();
  const bool beside = need <= room;
  // Leaves when the foot already stands where it should, so a timer tick does not reparent it or
  // refit the sheet.
  if (beside == (_foot->parent_control() == _actions)) return;
  if (beside) {
    _actions->add_child(_foot);
    // Continue is already in the row, so the foot has to be moved in front of it.
    _actions->move_child(_foot, 0);
    _actions->set_alignment(BoxContainer::ALIGNMENT_BEGIN);
  } else {
    add_child(_foot);
    // Taking the index of the Actions row puts the foot directly above it.
    move_child(_foot, _actions->index_in_parent());
    _actions->set_alignment(BoxContainer::ALIGNMENT_END);
  }
  SheetButtons::refit_sheet(this);
}

// relabel skips unchanged words, but a new text size changes their measured width, so the ribbon
// is configured again with its own values.
void RoundEndPanel::refit_ribbon() {
  if (!_ribbon) return;
  _ribbon->set_min_width(continue_min_width());
  _ribbon->configure(_ribbon->text(), _ribbon->color_name(), _ribbon->ribbon_height(), _ribbon->font_size());
  fit_actions();
}

// ---- Content ----------------------------------------------------------------------------

void RoundEndPanel::rebuild_content() {
  if (!_built) return;
  // The rows are held by QPointer, so one destroyed elsewhere reads as null and is skipped. The
  // others leave the box at once, to take no room beside the new rows, and are deleted from the
  // event loop, so a row still handling an event is not destroyed under it.
  for (const QPointer<Control>& row : std::as_const(_rows)) {
    if (!row) continue;
    _highlights->remove_child(row);
    row->deleteLater();
  }
  _rows.clear();

  const RoundSummaryView sum = _state.round_summary();
  int index = 0;
  // The index names each row and marks the first. After the loop it is the row count, so a round
  // without highlights hides both the box and the rule.
  for (const HighlightView& highlight : sum.highlights()) add_row(highlight, index++);
  _highlights->set_visible(index > 0);
  _rule->set_visible(index > 0);

  const QString starter = starter_text(_state, _viewer);
  _starter->set_text(starter);
  _starter->set_visible(!starter.isEmpty());

  const QString team = sum.starting_team();
  _dot->set_visible(!team.isEmpty());
  // Any team but RED gets blue; without a team the dot is hidden and its colour does not matter.
  const QColor dot = team == Team::RED ? UiTokens::PARCHMENT_RED_DEEP : UiTokens::PARCHMENT_BLUE;
  _dot->set_style(UiTokens::circle_style(dot, dot));

  const std::optional<qint64> points = sum.points();
  // A count of 0 still shows; only a missing value hides the line.
  _points->set_visible(points.has_value());
  if (points) {
    const qint64 shown = *points;
    const qint64 lost = sum.lost_to_cap();
    QString markup = QStringLiteral("Your points [b][color=%1]%2[/color][/b]")
                         .arg(QColor(UiTokens::PARCHMENT_BLUE_DEEP).name())
                         .arg(shown);
    // The line is sized to its words, so it never wraps: measure each piece in its face.
    const int px = UiTokens::font_px(POINTS_FONT);
    const QFont& plain = UiTokens::body_font(UiTokens::FONT_BODY);
    const QFont& bold = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
    int width = UiTokens::text_width(QStringLiteral("Your points "), plain, px) +
                UiTokens::text_width(QString::number(shown), bold, px);
    // Markup and width must grow together, piece by piece in the same face. With 12 points and 3
    // lost the line reads "Your points 12 · 3 lost to cap" and is measured as plain, bold, plain,
    // bold.
    if (lost > 0) {
      const QString cut = QStringLiteral("%1 lost to cap").arg(lost);
      markup += QStringLiteral(" · [b][color=%1]%2[/color][/b]").arg(QColor(UiTokens::PARCHMENT_RED).name(), cut);
      width += UiTokens::text_width(QStringLiteral(" · "), plain, px) + UiTokens::text_width(cut, bold, px);
    }
    _points->set_text(markup);
    _points->set_custom_minimum_size({double(width), 0});
  }
  if (_chapter) {
    // A long chapter title breaks into lines rather than running off the sheet.
    const double room =
        custom_minimum_size().width() > 0 ? custom_minimum_size().width() : WIDTH - 2.0 * Parchment::PAD_SIDE;
    // Wraps the stored text rather than the label's, so breaks from an earlier text size do not
    // pile up.
    _chapter->set_text(
        Parchment::word_wrap(_chapter_text, UiTokens::display_font(700), UiTokens::font_px(CHAPTER_FONT), room));
  }
  // The foot's width depends on the starter and points set above, so the fit comes after them. The
  // sheet is refitted even if the foot did not move, since the rows may have changed its height.
  fit_actions();
  SheetButtons::refit_sheet(this);
}

// The breaks for the current text size become part of the text, so a size change needs new labels,
// which rebuild_content makes.
Label* RoundEndPanel::wrapped_label(const QString& text, const QString& face, int base, const QColor& ink,
                                    const char* name) {
  const QFont& font = UiTokens::body_font(face);
  auto* label = plain_label(Parchment::word_wrap(text, font, UiTokens::font_px(base), TEXT_WIDTH), font, base, ink,
                            QLatin1String(name));
  return label;
}

void RoundEndPanel::add_row(const HighlightView& highlight, int index) {
  const QString kind = highlight.kind();
  QVariantList cells;
  for (const CellView& cell : highlight.cells()) cells << cell.record();
  const QString name = QStringLiteral("Line%1").arg(index);

  auto* row = new HBoxContainer();
  row->set_separation(LINE_GAP);
  // The outermost control of the line: the row itself, or the frame once there is one. Name,
  // cells, signals and the _rows entry all go to it, so removing it takes the whole line along.
  Control* hover = row;
  if (index == 0 && kind == QLatin1String("tower")) {
    // The round's first fallen tower stands out in a frame.
    auto* frame = new PanelContainer();
    StyleBox look = StyleBox::flat(HIGHLIGHT_FILL, 6);
    look.set_border(2, HIGHLIGHT_EDGE);
    look.set_content_margins(4, 8, 14, 8);
    frame->set_style(look);
    frame->add_child(row);
    row->setObjectName(QStringLiteral("Row"));
    hover = frame;
  }
  hover->setObjectName(name);
  hover->setProperty(CELLS_META.toUtf8().constData(), cells);
  hover->set_mouse_filter(MOUSE_FILTER_PASS);
  if (!cells.isEmpty()) {
    // The cells are captured by value, so the handler does not depend on the highlight once
    // add_row has returned. Leaving the line emits an empty list in their place.
    connect(hover, &Control::mouse_entered, this, [this, cells] { emit cells_lit(QVariantList(cells)); });
    connect(hover, &Control::mouse_exited, this, [this] { emit cells_lit({}); });
  }

  // Defaults for any kind not named below; units changes the sign but keeps this ink.
  QString icon = QStringLiteral("·");
  QColor icon_ink = UiTokens::PARCHMENT_CAPTION;
  if (kind == QLatin1String("tower")) {
    icon = QStringLiteral("✕");
    icon_ink = UiTokens::PARCHMENT_RED;
  } else if (kind == QLatin1String("castle")) {
    const std::optional<qint64> amount = highlight.amount();
    // An amount of 5 reads as a minus sign and 5; without an amount the sign stands alone.
    icon = amount ? QString(MINUS) + QString::number(*amount) : QString(MINUS);
    icon_ink = UiTokens::PARCHMENT_RED;
  } else if (kind == QLatin1String("units")) {
    icon = QStringLiteral("⚔");
  }
  Label* icon_label =
      plain_label(icon, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), ICON_FONT, icon_ink, QStringLiteral("Icon"));
  icon_label->set_custom_minimum_size({ICON_WIDTH, 0});
  icon_label->set_horizontal_alignment(Label::ALIGN_CENTER);
  icon_label->set_vertical_alignment(Label::ALIGN_MIDDLE);
  row->add_child(icon_label);

  auto* words = new VBoxContainer();
  words->setObjectName(QStringLiteral("Words"));
  words->set_separation(0);
  words->set_h_size_flags(SIZE_EXPAND_FILL);
  row->add_child(words);
  words->add_child(
      wrapped_label(highlight.title(), UiTokens::FONT_BODY_BOLD, TITLE_FONT, UiTokens::PARCHMENT_INK, "Title"));
  const QString detail = highlight.detail();
  if (!detail.isEmpty())
    words->add_child(
        wrapped_label(detail, UiTokens::FONT_BODY_SEMIBOLD, DETAIL_FONT, UiTokens::PARCHMENT_CAPTION, "Detail"));

  _highlights->add_child(hover);
  _rows << hover;
}

void RoundEndPanel::_on_text_size_changed() {
  if (!_built) return;
  // The ribbon goes first, so the fit_actions inside rebuild_content measures Continue at its new
  // width.
  refit_ribbon();
  rebuild_content();
}
