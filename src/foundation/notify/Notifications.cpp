/*
 * Shows queued notifications one at a time, with one ribbon, one chip and one parchment reused for
 * them all. A push fills an item, hands it to the queue and asks for a pump, which presents the
 * next item if none is shown. Presenting sets up the widgets for the item's kind and starts its
 * dwell timer, and dismissing hides them and asks for the next pump. As the widgets are shared,
 * each presentation must undo what the one before left on them.
 */
#include "foundation/notify/Notifications.h"

#include <QFontMetricsF>
#include <QGraphicsScene>

#include <cmath>

#include "core/BidiText.h"
#include "core/FrameClock.h"
#include "core/Timer.h"
#include "core/log/Log.h"
#include "engine/Label.h"
#include "engine/Tween.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

namespace {

const QString KIND_RIBBON = QStringLiteral("ribbon");
const QString KIND_TOAST = QStringLiteral("toast");
const QString KIND_PANEL = QStringLiteral("panel");
const QString ELLIPSIS = QStringLiteral("\u2026");

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// Takes the control out of its parent and scene at once, while the deletion waits for the event
// loop. Clearing the parent alone would leave it in the scene as a top-level item.
void free_control(QGraphicsWidget* w) {
  if (!w) return;
  w->setParentItem(nullptr);
  if (w->scene()) w->scene()->removeItem(w);
  w->deleteLater();
}

// The size of the text unwrapped, with its own line breaks kept, as the rectangle is far larger
// than any text. Rounding up keeps a width of 120.2 from being cut to 120. The font size is held
// at 1 or more because Qt rejects a pixel size of 0.
QSizeF text_block(const Label* l, const QString& text) {
  QFont f = l->text_font();
  f.setPixelSize(qMax(1, l->font_size()));
  const QRectF r = QFontMetricsF(f).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignHCenter, text);
  return {std::ceil(r.width()), std::ceil(r.height())};
}

}  // namespace

Notifications::Notifications(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Notifications"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  _ribbon = new Ribbon(this);
  _ribbon->setObjectName(QStringLiteral("Ribbon"));
  _ribbon->set_visible(false);
  // Drawn above the chip (1) and below the parchment (3), so the chip's upper edge, which overlaps
  // the ribbon, is hidden behind it.
  _ribbon->set_z_index(2);

  _chip = new PanelContainer(this);
  _chip->setObjectName(QStringLiteral("Chip"));
  _chip->set_visible(false);
  _chip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _chip->set_z_index(1);
  _chip->set_style(UiTokens::subline_style());
  const TextStyle chip_text{.face = UiTokens::body_font(UiTokens::FONT_BODY),
                            .base = UiTokens::FONT_SIZE,
                            .ink = UiTokens::TEXT_SOFT,
                            .h_align = Label::ALIGN_CENTER};
  _subline = chip_text.label(QString(), QStringLiteral("Subline"), _chip);
  _subline->set_h_size_flags(SIZE_SHRINK_CENTER);
  _subline->set_v_size_flags(SIZE_SHRINK_CENTER);
  _chip_line = chip_text.label(QString(), QStringLiteral("ChipLine"), _chip);
  _chip_line->set_visible(false);
  _chip_line->set_h_size_flags(SIZE_SHRINK_CENTER);
  _chip_line->set_v_size_flags(SIZE_SHRINK_END);

  _parchment = new Parchment(this);
  _parchment->set_visible(false);
  _parchment->set_z_index(3);
}

Notifications::~Notifications() {
  if (_entrance) _entrance->kill();
  // What still waits was never shown and belongs to nobody else: the layer
  // took it over at the push.
  for (const NotificationItem& item : _queue.waiting())
    for (Control* w : {item.content.data(), item.chip.data(), item.emblem.data()})
      if (w && !w->parentItem() && !w->scene()) delete w;
}

// The later end of the two movements, the unfurling ribbon and the dropping chip, so that one
// tween can drive both.
double Notifications::entrance_length() { return std::max(Durations::UNFURL, CHIP_DELAY_S + CHIP_DROP_S); }

// ---- Pushing ------------------------------------------------------------------

int Notifications::push_ribbon(const QString& text, const RibbonOptions& options) {
  NotificationItem item;
  item.tag = options.tag;  // the queue gives an untagged ribbon its kind as the tag
  item.text = text;
  item.color = options.color;
  item.height = options.height;
  item.dwell = options.dwell;
  item.subline = options.subline;
  item.chip = options.chip;
  item.chip_line = options.chip_line;
  item.chip_line_color = options.chip_line_color;
  const int id = _queue.push_ribbon(item);
  request_pump();
  return id;
}

int Notifications::push_toast(const QString& message) {
  NotificationQueue::ToastOutcome outcome;
  const int id = _queue.push_toast(message, Durations::TOAST_DWELL, &outcome);
  // A repeat of the toast on screen adds nothing to the queue, so its dwell starts afresh here to
  // give the full reading time from now.
  if (outcome == NotificationQueue::ToastOutcome::RestartedShown) arm_dwell(id, Durations::TOAST_DWELL);
  request_pump();
  return id;
}

int Notifications::push_panel(Control* content, double width, const PanelOptions& options) {
  NotificationItem item;
  item.content = content;
  item.width = width;
  item.header_text = options.header_text;
  item.header_color = options.header_color;
  item.header_height = options.header_height;
  item.tails = options.tails;
  item.scrim_alpha = options.scrim_alpha;
  item.dwell = options.dwell;
  item.top = options.top;
  item.header_font = options.header_font;
  item.emblem = options.emblem;
  item.emblem_overlap = options.emblem_overlap;
  item.emblem_rise = options.emblem_rise;
  item.emblem_dx = options.emblem_dx;
  item.padding = options.padding;
  item.entrance = options.entrance;
  const int id = _queue.push_panel(item);
  request_pump();
  return id;
}

// ---- The pump ---------------------------------------------------------------------

// The end of a frame: a pump asked for during it runs once, after the events
// that asked for it.
void Notifications::request_pump() {
  _pump_pending = true;
  FrameClock::instance().defer_once(this, "pump", [this] { flush(); });
}

void Notifications::flush() {
  if (!_pump_pending) return;
  // Cleared before the pump, so that a request made while presenting isn't lost. After a direct
  // call to flush, the deferred one finds the flag down and does nothing.
  _pump_pending = false;
  pump();
}

void Notifications::pump() {
  // Gives nothing while an item is still shown, so extra pumps do no harm. The queue already
  // counts the item as shown when present runs, and size_toast and place rely on that when they
  // read the current kind.
  const auto next = _queue.take_next();
  if (next) present(*next);
}

void Notifications::present(const NotificationItem& item) {
  // Must come before anything is hidden or moved: a tween still running would go on shifting and
  // fading the chip under the new item.
  end_ribbon_entrance();
  if (item.kind == KIND_PANEL) {
    _ribbon->set_visible(false);
    _chip->set_visible(false);
    free_chip_extras(true);
    _subline->set_text(QString());
    _parchment->show_panel(item.content, item.width, item.tails, item.scrim_alpha, item.header_text, item.header_color,
                           item.header_height, item.top, item.header_font, item.emblem, item.emblem_overlap,
                           item.emblem_rise, item.emblem_dx, item.padding);
    if (item.entrance) _parchment->play_entrance();
  } else if (item.kind == KIND_TOAST) {
    _parchment->hide_panel();
    _ribbon->set_visible(false);
    free_chip_extras(true);
    _chip->set_style(UiTokens::toast_style());
    // A ribbon's chip line may have sized the chip; a toast wraps its message only.
    _chip->set_custom_minimum_size({0, 0});
    _chip_line->set_visible(false);
    _subline->set_visible(true);
    // A server's words come as they are: of any length, on any number of
    // lines, with direction controls that would turn the rest of the toast
    // round, "…" included. They wrap within the room the toast has, long
    // words broken, and stop after a few lines.
    _subline->set_text(BidiText::without_controls(item.text));
    _subline->set_font_color(UiTokens::TEXT);
    _subline->set_autowrap(Label::AUTOWRAP_WORD_SMART);
    _subline->set_max_lines_visible(TOAST_LINES);
    _subline->set_text_overrun(Label::OVERRUN_ELLIPSIS);
    _chip->set_visible(true);
    // The order counts: sizing reads the chip's style and the text set above, placing reads the
    // size that results, and the check for a cut text reads the lines as wrapped at that width.
    size_toast();
    place();
    note_cut_toast(item.text);
  } else {
    _parchment->hide_panel();
    _ribbon->configure(item.text, item.color, item.height);
    prepare_chip(item);
    // Placed before the entrance starts, because the entrance takes the chip's position at that
    // moment as its place of rest.
    place();
    _ribbon->set_visible(true);
    start_ribbon_entrance();
  }
  if (item.dwell >= 0) arm_dwell(item.id, item.dwell);
}

// Undoes the wrapping, line limit and colour a toast leaves on the shared label, then fills the
// chip with the caller's control, or else the subline, or else hides it. A control freed while its
// item waited reads as null, so the subline is used in its place.
void Notifications::prepare_chip(const NotificationItem& item) {
  free_chip_extras(false);
  _chip->set_style(UiTokens::subline_style());
  _subline->set_font_color(UiTokens::TEXT_SOFT);
  _subline->set_autowrap(Label::AUTOWRAP_OFF);
  _subline->set_max_lines_visible(-1);
  _subline->set_text_overrun(Label::OVERRUN_NONE);
  _chip_line->set_visible(false);
  _chip->set_custom_minimum_size({0, 0});
  if (item.chip) {
    _subline->set_visible(false);
    _subline->set_text(QString());
    _subline->set_custom_minimum_size({0, 0});
    Control* control = item.chip.data();
    if (control) {
      _chip->add_child(control);
      control->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
      control->set_h_size_flags(SIZE_SHRINK_CENTER);
      // With a line below it the control keeps to the top of the chip, while the line is set to
      // the bottom.
      control->set_v_size_flags(item.chip_line.isEmpty() ? SIZE_SHRINK_CENTER : SIZE_SHRINK_BEGIN);
    }
    if (control && !item.chip_line.isEmpty()) {
      _chip_line->set_text(item.chip_line);
      // An alpha of 0, the item's default, means that no colour was chosen.
      _chip_line->set_font_color(item.chip_line_color.alpha() > 0 ? item.chip_line_color : UiTokens::TEXT_SOFT);
      const QSizeF line = text_block(_chip_line, item.chip_line);
      _chip_line->set_custom_minimum_size(line);
      _chip_line->set_visible(true);
      const QSizeF c = control->combined_minimum_size();
      // Makes room for both parts one above the other. A control of 60 by 40 and a line of 100 by
      // 20 need a width of 100 and a height of 60, plus the gap and the padding on both sides.
      _chip->set_custom_minimum_size(
          QSizeF(std::max(c.width(), line.width()) + 2 * UiTokens::SUBLINE_PAD_X,
                 c.height() + UiTokens::PHASE_LINE_GAP + line.height() + 2 * UiTokens::SUBLINE_PAD_Y));
    }
    _chip->set_visible(true);
  } else if (!item.subline.isEmpty()) {
    _subline->set_visible(true);
    _subline->set_text(item.subline);
    _subline->set_custom_minimum_size(text_block(_subline, item.subline));
    _chip->set_visible(true);
  } else {
    _subline->set_text(QString());
    _subline->set_custom_minimum_size({0, 0});
    _chip->set_visible(false);
  }
}

QSizeF Notifications::chip_size() const { return _chip->combined_minimum_size(); }

void Notifications::size_toast() {
  if (_queue.current_kind() != KIND_TOAST) return;
  // The room across the area the toast shows in, at the scale it shows at
  // there: the toast is never made smaller to fit, it wraps instead.
  const bool fitted = _overlay_scale > 0 && !_overlay_area.isEmpty();
  const double scale = fitted ? _overlay_scale : 1.0;
  const double across = fitted ? _overlay_area.width() : size().width();
  const QMarginsF pad = _chip->style().content_margins();
  // The area is measured as shown but the label before scaling, hence the division. If the margin
  // were 20 and the padding 15 a side, an area 1000 wide at scale 2 would leave (1000 - 40) / 2 -
  // 30 = 450. The upper limit grows with the text size setting.
  const double room = std::min((across - 2 * TOAST_MARGIN) / scale - pad.left() - pad.right(),
                               TOAST_MAX_WIDTH * UiTokens::text_size_pct() / 100.0);
  // A short message keeps its natural width and a longer one wraps at the room. The floor of 1
  // covers an empty text or an area narrower than its margins.
  const double width = std::max(1.0, std::min(room, text_block(_subline, _subline->text()).width()));
  _subline->set_custom_minimum_size({width, 0});
  // Given its width now, the label counts its wrapped lines for the chip's size.
  _subline->set_size({width, _subline->size().height()});
}

void Notifications::note_cut_toast(const QString& text) const {
  const QStringList shown = _subline->visible_lines();
  // The label marks a cut with an ellipsis at the end of its last visible line. A message that
  // itself ends in one can't be told apart that way, so it isn't logged.
  if (shown.isEmpty() || !shown.last().endsWith(ELLIPSIS) || text.endsWith(ELLIPSIS)) return;
  // What the toast leaves out is still there to read.
  Log::named(QStringLiteral("ui"))
      .info(QStringLiteral("A toast shows only the start of its text"),
            {{QStringLiteral("event"), QStringLiteral("toast_cut")}, {QStringLiteral("text"), text}});
}

void Notifications::resized_event() {
  if (_queue.current_kind() != KIND_TOAST) return;
  size_toast();
  place();
}

// With an overlay area set, the widgets are scaled and put at the top of that area. Without one
// they stand at full size at a fixed distance from the layer's top. Both ways centre them across.
void Notifications::place() {
  const bool ribbon = _queue.current_kind() == KIND_RIBBON;
  const QSizeF rs(_ribbon->combined_minimum_size().width(), _ribbon->ribbon_height());
  const QSizeF cs = chip_size();
  if (_overlay_scale > 0 && !_overlay_area.isEmpty()) {
    const QRectF area(mapFromScene(_overlay_area.topLeft()), _overlay_area.size());
    const double w = ribbon ? std::max(rs.width(), _chip->isVisible() ? cs.width() : 0.0) : cs.width();
    double s = _overlay_scale;
    // Only ever shrinks: a ribbon 800 wide in an area of 600 brings a scale of 1 down to 0.75, and
    // a narrower one keeps the overlay's scale.
    if (w > 0 && area.width() > 0) s = std::min(s, area.width() / w);
    const double cx = area.center().x();
    if (ribbon) {
      _ribbon->set_pivot({0, 0});
      _ribbon->set_uniform_scale(s);
      // The rectangle keeps its unscaled size, and scaling from the top left corner makes it
      // smaller on screen. Centring therefore uses half the scaled width: 800 at 0.75 starts 300
      // left of the centre.
      _ribbon->set_rect(QRectF(cx - rs.width() * s / 2.0, area.top(), rs.width(), rs.height()));
      _chip->set_pivot({0, 0});
      _chip->set_uniform_scale(s);
      _chip->set_rect(QRectF(cx - cs.width() * s / 2.0, area.top() + (rs.height() - UiTokens::SUBLINE_OVERLAP) * s,
                             cs.width(), cs.height()));
    } else {
      _chip->set_pivot({0, 0});
      _chip->set_uniform_scale(s);
      _chip->set_rect(QRectF(cx - cs.width() * s / 2.0, area.top(), cs.width(), cs.height()));
    }
    // Kept for apply_entrance, which scales the chip's drop by it.
    _shown_scale = s;
    return;
  }
  const double width = size().width();
  // Takes back the scale that an earlier placement in an overlay area may have left.
  _ribbon->set_uniform_scale(1.0);
  _chip->set_uniform_scale(1.0);
  if (ribbon) {
    _ribbon->set_rect(QRectF((width - rs.width()) / 2.0, RIBBON_TOP, rs.width(), rs.height()));
    _chip->set_rect(QRectF((width - cs.width()) / 2.0, RIBBON_TOP + rs.height() - UiTokens::SUBLINE_OVERLAP, cs.width(),
                           cs.height()));
  } else {
    _chip->set_rect(QRectF((width - cs.width()) / 2.0, RIBBON_TOP, cs.width(), cs.height()));
  }
}

// ---- Ribbon entrance ------------------------------------------------------------

void Notifications::start_ribbon_entrance() {
  // Each step of the entrance is worked out from this stored position and not from where the chip
  // is, so the offsets don't add up.
  _chip_rest = _chip->position();
  _entrance_on = true;
  // Sets the first frame at once; otherwise the ribbon could appear fully open before the tween's
  // first step.
  apply_entrance(0.0);
  _entrance = Tween::create(this);
  // The value runs through the entrance's own seconds, while the time it takes follows the
  // animation setting. Changing the speed thus keeps ribbon and chip in step.
  _entrance->tween_method([this](const QVariant& v) { apply_entrance(v.toDouble()); }, 0.0, entrance_length(),
                          UiTokens::anim_duration(entrance_length()));
  connect(_entrance, &Tween::finished, this, [this] { _entrance_on = false; });
}

void Notifications::apply_entrance(double t) {
  _ribbon->set_reveal(Parchment::out_cubic(t / Durations::UNFURL));
  if (_chip->isVisible()) {
    // Stays 0 until the delay is over, then rises to 1 over the drop. Halfway through the drop it
    // is 0.5 and so is the chip's opacity; before the drop the chip is fully transparent above its
    // place of rest.
    const double d = clamp01((t - CHIP_DELAY_S) / CHIP_DROP_S);
    _chip->set_position(
        QPointF(_chip_rest.x(), _chip_rest.y() - CHIP_DROP_PX * _shown_scale * (1.0 - Parchment::out_quad(d))));
    QColor m = _chip->modulate();
    m.setAlphaF(float(d));
    _chip->set_modulate(m);
  }
}

// Jumps to the end state. The chip is moved only if an entrance was under way, as the stored place
// of rest may belong to an earlier item. Reveal and opacity are reset in any case, since a toast
// uses the same chip and must not start out transparent.
void Notifications::end_ribbon_entrance() {
  if (_entrance) {
    _entrance->kill();
    _entrance = nullptr;
  }
  if (_entrance_on) apply_entrance(entrance_length());
  _entrance_on = false;
  _ribbon->set_reveal(1.0);
  QColor m = _chip->modulate();
  m.setAlphaF(1.0f);
  _chip->set_modulate(m);
}

bool Notifications::entrance_playing() const {
  return (_entrance && _entrance->is_running()) || _parchment->entrance_playing();
}

// Stops the ribbon's entrance at a given moment of its timeline and does the same for the
// parchment's. Once the ribbon's entrance has finished, the ribbon and chip stay as they are.
void Notifications::pin_entrance(double seconds) {
  if (_entrance) {
    _entrance->kill();
    _entrance = nullptr;
  }
  if (_entrance_on) apply_entrance(seconds);
  _parchment->pin_entrance(seconds);
}

// ---- Ending ---------------------------------------------------------------------------

void Notifications::arm_dwell(int id, double seconds) {
  // Each arming raises the item's count and its timer remembers the value. If a toast is armed at
  // 0 s and again at 2 s, the first timer finds 2 where it holds 1 and does nothing; the second
  // ends the toast.
  const int gen = _generation.value(id, 0) + 1;
  _generation.insert(id, gen);
  // Dwell times are the player's reading time: never scaled by animation speed.
  Timer::after(this, seconds, [this, id, gen] {
    // hold_dwell is read when the timer fires. An item held at that moment isn't armed again here
    // and stays until it is dismissed.
    if (_generation.value(id) != gen || hold_dwell) return;
    dismiss(id);
  });
}

void Notifications::free_chip_extras(bool free_them) {
  for (Control* c : _chip->child_controls()) {
    // These two labels are the chip's own and serve every item; the other children came with a
    // ribbon.
    if (c == _subline || c == _chip_line) continue;
    if (free_them)
      free_control(c);
    else
      _chip->remove_child(c);
  }
}

// For items dropped while waiting. A control that is already in a scene is left alone.
void Notifications::free_item_controls(const NotificationItem& item) {
  for (Control* w : {item.content.data(), item.chip.data(), item.emblem.data()})
    if (w && !w->scene()) free_control(w);
}

void Notifications::hide_shown() {
  // Done while the chip is still visible, because apply_entrance skips a hidden chip and would not
  // bring it back to its place of rest.
  end_ribbon_entrance();
  free_chip_extras(true);
  _ribbon->set_visible(false);
  _chip->set_visible(false);
  _subline->set_text(QString());
  _parchment->hide_panel();
}

void Notifications::dismiss(int id) {
  NotificationItem removed;
  switch (_queue.dismiss(id, &removed)) {
    case NotificationQueue::Dismissed::Shown:
      hide_shown();
      request_pump();
      break;
    // Dropping a waiting item leaves the screen as it is, so no pump is needed.
    case NotificationQueue::Dismissed::Waiting: free_item_controls(removed); break;
    case NotificationQueue::Dismissed::Nothing: break;
  }
}

// Affects waiting items only: a shown item with this tag stays up.
void Notifications::clear(const QString& tag) {
  for (const NotificationItem& item : _queue.clear(tag)) free_item_controls(item);
  if (!_queue.has_shown()) request_pump();
}

// ---- Fitting -------------------------------------------------------------------------------

void Notifications::set_panel_fit(double scale) {
  if (!scene()) return;
  _parchment->fit_scale = scale;
  _parchment->refit();
}

// Turns a top edge in scene coordinates into a distance from the parchment's own top, never
// negative: with the parchment at 100, 130 gives 30 and 80 gives 0. A value of 0 or less clears
// it. The refit waits until a scale has been set.
void Notifications::set_panel_top(double top) {
  if (!scene()) return;
  const double local = top > 0 ? std::max(0.0, top - _parchment->global_rect().top()) : 0.0;
  if (local == _parchment->fit_top) return;
  _parchment->fit_top = local;
  if (_parchment->fit_scale > 0) _parchment->refit();
}

void Notifications::set_overlay_fit(double scale, const QRectF& area) {
  // Stored even without a scene, so that an item presented later is placed by them.
  _overlay_scale = scale;
  _overlay_area = area;
  if (!scene()) return;
  const QString kind = _queue.current_kind();
  if (kind == KIND_RIBBON) {
    // Ended before the chip moves, else the tween would pull it back to the old place of rest.
    end_ribbon_entrance();
    place();
  } else if (kind == KIND_TOAST) {
    size_toast();
    place();
  }
}

// ---- Inspection ---------------------------------------------------------------------------

QString Notifications::current_text() const {
  const NotificationItem* s = _queue.shown();
  return s ? s->display_text() : QString();
}

QString Notifications::current_color() const {
  const NotificationItem* s = _queue.shown();
  // The kind is checked because toasts and panels carry the default ribbon colour without showing
  // it.
  return s && s->kind == KIND_RIBBON ? s->color : QString();
}

QString Notifications::current_subline() const {
  const NotificationItem* s = _queue.shown();
  return s && s->kind == KIND_RIBBON ? s->subline : QString();
}

QString Notifications::current_chip_line() const {
  const NotificationItem* s = _queue.shown();
  // Needs the chip control to be alive, just as prepare_chip shows the line only together with
  // one.
  return s && s->kind == KIND_RIBBON && s->chip ? s->chip_line : QString();
}

QColor Notifications::current_chip_line_color() const {
  const NotificationItem* s = _queue.shown();
  if (!s || s->chip_line_color.alpha() == 0) return UiTokens::TEXT_SOFT;
  return s->chip_line_color;
}

QRectF Notifications::ribbon_rect() const {
  return scene() && _ribbon->isVisible() ? _ribbon->global_rect() : QRectF();
}

QRectF Notifications::chip_rect() const { return scene() && _chip->isVisible() ? _chip->global_rect() : QRectF(); }

bool Notifications::blocks_board() const { return _parchment->isVisible() && _parchment->blocks_mouse(); }

// Checks the chip with everything inside it, since one child that takes the mouse is enough to
// block a click. Of the ribbon only its own filter is read.
bool Notifications::ribbon_ignores_mouse() const {
  std::function<bool(const Control*)> all_ignore = [&](const Control* c) {
    if (c->mouse_filter() != MOUSE_FILTER_IGNORE) return false;
    for (const Control* k : c->child_controls())
      if (!all_ignore(k)) return false;
    return true;
  };
  return _ribbon->mouse_filter() == MOUSE_FILTER_IGNORE && all_ignore(_chip);
}
