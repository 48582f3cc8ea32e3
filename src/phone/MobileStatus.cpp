/*
 * Builds the phone's status sheet in code once, at construction, and from then on swaps only the
 * log rows, the panel's look and the status panel's data. Each bind picks a team, repaints the
 * panel, passes the state on and rebuilds the log rows from the newest entry back. Fitting is a
 * separate step: it estimates row heights from the text and hides what does not fit, run through
 * the frame clock after a rebuild, an opening or a text size change, and directly when the clip is
 * resized. Taps on the dim and the cross both end in `close`, while the two footer links are
 * passed on as signals.
 */
#include "phone/MobileStatus.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Named.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/MatchWords.h"
#include "panels/StatusPanel.h"
#include "phone/MobileShell.h"
#include "phone/MobileTopBar.h"
#include "state/Team.h"

namespace {

double mpx(double mock) { return MobileShell::mpx(mock); }
// For margins, gaps and borders that should land on whole frame units: 14 mock px is 19.05 units,
// which gives 19 here, while `mpx` keeps the fraction.
double whole(double mock) { return std::round(MobileShell::mpx(mock)); }

// Must use the same face and base size as the "Text" labels in `rebuild_log`. `fit_log` counts
// lines with this font, so a change to only one of them makes the counted height differ from the
// drawn one.
QFont log_font() {
  QFont f = UiTokens::body_font();
  f.setPixelSize(UiTokens::font_px(MobileShell::font_base(MobileStatus::LOG_FONT)));
  return f;
}

double log_line_height() { return std::ceil(QFontMetricsF(log_font()).height()); }

// Lines a sentence takes at `width`, broken at words (and inside a word too
// long for the line).
int line_count(const QString& text, double width) {
  QTextLayout layout(text, log_font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // A width of zero or less can arrive when the clip is narrower than the dot and its gap, so
    // the line is kept at least 1 wide.
    line.setLineWidth(std::max(1.0, width));
    ++lines;
  }
  layout.endLayout();
  // At least one line, so that a row always has a height in the sum of `fit_log`.
  return std::max(1, lines);
}

// Takes left presses and releases; a release is a tap.
void on_tap(Control* control, QObject* context, const std::function<void()>& tap) {
  // `context` ends the connection when it is destroyed, so a tap that captures it is not called
  // afterwards.
  QObject::connect(control, &Control::gui_event, context, [tap](QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt sends a double click in place of the second press of a quick pair, so it has to count as
    // a press too.
    const bool press = type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick;
    const bool release = type == QEvent::GraphicsSceneMouseRelease;
    if (!press && !release) return;
    if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return;
    // The press is accepted although nothing runs yet: Qt's scene sends the release to the item
    // that accepted the press.
    event->accept();
    if (release) tap();
  });
}

Button* link(const QString& text, const QString& name, Control* parent) {
  auto* b = named(new Button(text), name, parent);
  // Every state gets the same default box, so only the text colours set below tell the states
  // apart.
  for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_style(Button::State(s), StyleBox());
  b->set_focus_mode(Control::FOCUS_NONE);
  b->set_cursor_shape(Qt::PointingHandCursor);
  b->set_custom_minimum_size(QSizeF(0, mpx(MobileStatus::FOOTER_H)));
  b->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
  UiTokens::set_font(b, 14);
  b->set_font_color(Button::STATE_NORMAL, UiTokens::BLUE_TEXT);
  b->set_font_color(Button::STATE_HOVER, UiTokens::TEXT_SOFT);
  b->set_font_color(Button::STATE_PRESSED, UiTokens::TEXT);
  b->set_font_color(Button::STATE_HOVER_PRESSED, UiTokens::TEXT);
  return b;
}

ColorRect* line(Control* parent) {
  auto* l = named(new ColorRect(MobileTopBar::LINE_COLOR), QStringLiteral("Line"), parent);
  l->set_custom_minimum_size(QSizeF(0, mpx(MobileStatus::LINE)));
  return l;
}

Control* spacer(double width, Control* parent) {
  auto* s = new Control();
  s->set_custom_minimum_size(QSizeF(width, 0));
  s->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  parent->add_child(s);
  return s;
}

}  // namespace

// 585 / 430 * 14 / 16 comes to about 1.19.
double MobileStatus::status_scale() { return MobileShell::MOCK * 14.0 / 16.0; }

MobileStatus::MobileStatus(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Status"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_preset(PRESET_FULL_RECT);
  build();
  // Hidden directly and not through `close`, so building the sheet emits no `closed`.
  set_visible(false);
}

void MobileStatus::build() {
  _dim = named(new ColorRect(DIM), QStringLiteral("Dim"), this);
  _dim->set_anchors_preset(PRESET_FULL_RECT);
  _dim->set_mouse_filter(MOUSE_FILTER_STOP);
  on_tap(_dim, this, [this] { close(); });

  _panel = named(new PanelContainer(), QStringLiteral("Panel"), this);
  _panel->set_anchors_preset(PRESET_RIGHT_WIDE);
  // Anchored to the right edge, the panel reaches 300 mock px to the left, about 408 frame units.
  _panel->set_offsets(-mpx(WIDTH), 0, 0, 0);
  _panel->set_clip_contents(true);
  // Stops presses on the panel from reaching the dim behind it, which would close the sheet.
  _panel->set_mouse_filter(MOUSE_FILTER_STOP);
  paint_panel();

  auto* column = named(new VBoxContainer(), QStringLiteral("Column"), _panel);
  column->set_separation(0);

  auto* header = named(new HBoxContainer(), QStringLiteral("Header"), column);
  header->set_separation(0);
  header->set_custom_minimum_size(QSizeF(0, mpx(HEADER_H)));
  // The header has no separation, so its side gaps are explicit spacers: 14 mock px before the
  // title and 4 after the cross.
  spacer(mpx(PAD_X), header);
  Label* title =
      TextStyle{.face = UiTokens::display_font(400), .base = MobileShell::font_base(17), .ink = UiTokens::TEXT}.label(
          TITLE, QStringLiteral("Title"), header);
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  _close = named(new Control(), QStringLiteral("Close"), header);
  // The touch area is 44 mock px square, though the cross drawn in its middle is only 10 across.
  _close->set_custom_minimum_size(QSizeF(mpx(CLOSE), mpx(CLOSE)));
  _close->set_v_size_flags(SIZE_SHRINK_CENTER);
  _close->set_mouse_filter(MOUSE_FILTER_STOP);
  _close->set_cursor_shape(Qt::PointingHandCursor);
  _close->set_tooltip_text(CLOSE_TIP);
  Control* cross = _close;
  _close->set_draw_hook([cross](QPainter* p) {
    const QPointF c = cross->rect().center();
    const double d = mpx(5);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(cross->tinted(UiTokens::TEXT), 2.0));
    p->drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p->drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
  });
  on_tap(_close, this, [this] { close(); });
  spacer(mpx(4), header);

  line(column);

  auto* blocks = named(new MarginContainer(), QStringLiteral("Blocks"), column);
  blocks->set_margins(whole(PAD_X), whole(BLOCK_PAD_Y), whole(PAD_X), whole(BLOCK_PAD_Y));
  _status = new StatusPanel();
  _status->label_width = LABEL_WIDTH;
  _status->size_scale = status_scale();
  _status->compact = true;
  named(_status, QStringLiteral("StatusPanel"), blocks);

  line(column);

  auto* log = named(new MarginContainer(), QStringLiteral("Log"), column);
  log->set_margins(whole(PAD_X), whole(LOG_PAD_Y), whole(PAD_X), whole(LOG_PAD_Y));
  log->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* log_box = named(new VBoxContainer(), QStringLiteral("Box"), log);
  log_box->set_separation(whole(LOG_GAP));
  TextStyle{.face = UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
            .base = MobileShell::font_base(11),
            .ink = UiTokens::TEXT_MUTE}
      .label(LOG_TITLE, QStringLiteral("Title"), log_box);
  // A plain control, not a container: `fit_log` places and sizes the rows box inside it by hand.
  // It takes the height the other sections leave, and that height is the room the rows are fitted
  // to.
  _clip = named(new Control(), QStringLiteral("Clip"), log_box);
  _clip->set_clip_contents(true);
  _clip->set_v_size_flags(SIZE_EXPAND_FILL);
  _clip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _rows = named(new VBoxContainer(), QStringLiteral("Rows"), _clip);
  _rows->set_separation(whole(LOG_GAP));
  connect(_clip, &Control::resized, this, [this] { fit_log(); });

  line(column);

  auto* footer = named(new HBoxContainer(), QStringLiteral("Footer"), column);
  footer->set_separation(whole(LINK_GAP));
  footer->set_custom_minimum_size(QSizeF(0, mpx(FOOTER_H)));
  // The stretching spacer pushes both links to the right. The zero-width one after them still
  // earns one separation, which keeps "Full log" 22 units off the edge.
  spacer(0, footer)->set_h_size_flags(SIZE_EXPAND_FILL);
  _discard = link(DISCARD_TEXT, QStringLiteral("Discard"), footer);
  _full_log = link(FULL_LOG_TEXT, QStringLiteral("FullLog"), footer);
  spacer(0, footer);
  connect(_discard, &Button::pressed, this, &MobileStatus::discard_pressed);
  connect(_full_log, &Button::pressed, this, &MobileStatus::full_log_pressed);

  // Puts the empty label in place until the first bind. `_rows` has to exist by now.
  rebuild_log({});
}

void MobileStatus::paint_panel() {
  StyleBox box = StyleBox::flat(UiTokens::BG_WELL);
  box.border[0] = whole(EDGE);
  box.border_color = UiTokens::team_color(_team, "edge");
  box.shadow_color = SHADOW;
  box.shadow_size = whole(16);
  // The panel stands at the right edge, so its shadow is shifted left, onto the dim.
  box.shadow_offset = QPointF(-whole(12), 0);
  _panel->set_style(box);
}

// ---- Binding ------------------------------------------------------------------------

void MobileStatus::bind_state(const MatchStateView& state, const QString& viewer) {
  // Any viewer other than red, an empty one included, is treated as blue. The team is set first
  // because `paint_panel` reads it for the edge colour.
  _team = viewer == Team::RED ? Team::RED : Team::BLUE;
  paint_panel();
  _status->bind_state(state, _team);
  rebuild_log(state.battle_logs());
}

void MobileStatus::rebuild_log(const QList<LogEntryView>& logs) {
  for (QGraphicsItem* child : _rows->childItems()) {
    if (auto* c = dynamic_cast<Control*>(child)) {
      // `deleteLater` only deletes later, so each old row is taken out of the box at once.
      // Otherwise `fit_log` and the inspection methods would still find it among the children. The
      // loop runs over the list `childItems` returned, so removing rows does not disturb it.
      _rows->remove_child(c);
      c->deleteLater();
    }
  }
  const double dot = mpx(DOT);
  const double dot_y = log_line_height() / 2.0;
  int rows = 0;
  // The newest entry is last in the list, so the walk goes backwards. `MAX_ROWS` limits the rows
  // made, not the entries read: an entry without a sentence is skipped and uses up no row.
  for (int i = int(logs.size()) - 1; i >= 0 && rows < MAX_ROWS; --i) {
    const QString sentence = MatchWords::sentence_of(logs[i]);
    if (sentence.isEmpty()) continue;
    const QColor color = MatchWords::team_color_of(logs[i]);
    auto* row = named(new HBoxContainer(), QStringLiteral("Row%1").arg(rows), _rows);
    row->set_separation(whole(ROW_GAP));
    // The sentence is kept on the row itself, where `fit_log` measures it and `log_rows` reads it
    // back.
    row->setProperty(ROW_TEXT, sentence);
    row->setProperty(ROW_COLOR, color);
    auto* mark = named(new Control(), QStringLiteral("Dot"), row);
    mark->set_custom_minimum_size(QSizeF(dot, 0));
    // The mark is as tall as its row, but the dot is drawn at half of one line's height, so it
    // stays beside the first line of a wrapped sentence.
    mark->set_v_size_flags(SIZE_FILL);
    mark->set_draw_hook([mark, color, dot, dot_y](QPainter* p) {
      p->setRenderHint(QPainter::Antialiasing, true);
      p->setPen(Qt::NoPen);
      p->setBrush(mark->tinted(color));
      p->drawEllipse(QPointF(mark->size().width() / 2.0, dot_y), dot / 2.0, dot / 2.0);
    });
    Label* text = TextStyle{.face = UiTokens::body_font(),
                            .base = MobileShell::font_base(LOG_FONT),
                            .ink = UiTokens::TEXT_LOG,
                            .wrap = Label::AUTOWRAP_WORD}
                      .label(sentence, QStringLiteral("Text"), row);
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    ++rows;
  }
  if (rows == 0)
    TextStyle{.face = UiTokens::body_font(), .base = MobileShell::font_base(LOG_FONT), .ink = UiTokens::TEXT_MUTE}
        .label(MatchWords::LOG_EMPTY_TEXT, QStringLiteral("Empty"), _rows);
  fit_log_later();
}

// ---- Fitting the log ----------------------------------------------------------------

void MobileStatus::fit_log_later() {
  FrameClock::instance().defer_once(this, "fit_log", [this] { fit_log(); });
}

void MobileStatus::fit_log() {
  // Before the first layout the clip has no usable width, and every sentence would seem to need
  // far too many lines. The resize that follows fits the log again.
  if (!_clip || _clip->size().width() <= 1) return;
  _rows->set_position(QPointF(0, 0));
  const double width = _clip->size().width();
  const double text_width = std::round(width - mpx(DOT) - mpx(ROW_GAP));
  const double gap = whole(LOG_GAP);
  const double line_h = log_line_height();
  const double room = _clip->size().height();
  double used = 0;
  bool cut = false;
  for (QGraphicsItem* item : _rows->childItems()) {
    auto* row = dynamic_cast<Control*>(item);
    if (!row) continue;
    if (cut) {
      row->set_visible(false);
      continue;
    }
    const QVariant text = row->dynamicPropertyNames().contains(ROW_TEXT) ? row->property(ROW_TEXT) : QVariant();
    // The height is worked out from text and font, not read from the label, so it does not depend
    // on the label having been laid out. The empty label carries no sentence and counts as one
    // line.
    const double height = text.isValid() ? line_count(text.toString(), text_width) * line_h : line_h;
    const double needed = used + (used > 0 ? gap : 0) + height;
    // With room 100, gap 8 and rows of 40, 40 and 20, the sum goes 40, then 88, then 116, so the
    // third row is cut. From there all older rows are hidden, even one that would fit. `used > 0`
    // spares the first row, however tall it is.
    if (needed > room && used > 0) {
      cut = true;
      row->set_visible(false);
      continue;
    }
    row->set_visible(true);
    used = needed;
  }
  _rows->set_size(QSizeF(width, _rows->combined_minimum_size().height()));
}

// ---- Opening and closing ------------------------------------------------------------

void MobileStatus::open() {
  set_visible(true);
  fit_log_later();
}

void MobileStatus::close() {
  // Keeps `closed` to one emission per closing, however often this is called.
  if (!isVisible()) return;
  set_visible(false);
  emit closed();
}

bool MobileStatus::is_open() const { return isVisible(); }

// A new text size changes the line height but need not resize the clip, so the resize signal alone
// would not cover it.
void MobileStatus::_on_text_size_changed() { fit_log_later(); }

// ---- Inspection ---------------------------------------------------------------------

QList<MobileStatus::Row> MobileStatus::log_rows() const {
  QList<Row> out;
  for (QGraphicsItem* item : _rows->childItems()) {
    auto* row = dynamic_cast<Control*>(item);
    // In Qt a child of a hidden item is hidden as well, so a closed sheet reports no rows. The
    // empty label is left out because it has no `ROW_TEXT`.
    if (!row || !row->isVisible() || !row->dynamicPropertyNames().contains(ROW_TEXT)) continue;
    out.append({row->property(ROW_TEXT).toString(), row->property(ROW_COLOR).value<QColor>()});
  }
  return out;
}

// With no sentences to show this is 1, for the empty label, while `log_rows` is empty.
int MobileStatus::log_row_count() const {
  int n = 0;
  for (QGraphicsItem* item : _rows->childItems())
    if (dynamic_cast<Control*>(item)) ++n;
  return n;
}
