/*
 * Builds a fresh stack of controls for each sheet shown, lays it out by hand, and frees it when
 * the sheet is hidden or replaced. show_panel wraps the content's labels to the inner width, then
 * layout_sheet measures the content and places emblem, header and frame within the stack. The
 * stack itself is placed either by the centring container or, for a fixed top or fit mode, by
 * place(). The entrance is a function of one time value, apply_time, which the tween drives and
 * which can also be pinned to a moment. play_entrance needs a sheet that is already laid out,
 * because it reads the resting positions from it.
 */
#include "foundation/uikit/Parchment.h"

#include <QFontMetricsF>
#include <QGraphicsScene>

#include <cmath>

#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/NinePatch.h"
#include "engine/Tween.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/MarginContainer.h"
#include "foundation/uikit/Durations.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"

namespace {

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

QFont sized(const QFont& f, int px) {
  QFont out(f);
  out.setPixelSize(qMax(1, px));
  return out;
}

}  // namespace

// The layer ignores the pointer and only the scrim stops it, so input is blocked just while a
// scrim shows. The scrim is created first and therefore lies behind the sheet.
Parchment::Parchment(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("Parchment"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _scrim = new ColorRect(UiTokens::SCRIM, this);
  _scrim->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  _scrim->setObjectName(QStringLiteral("Scrim"));
  _scrim->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _scrim->set_visible(false);
  _center = new CenterContainer(this);
  _center->setObjectName(QStringLiteral("Center"));
  _center->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

// The tween's callback holds `this`, so it must not outlive the layer.
Parchment::~Parchment() {
  if (_entrance) _entrance->kill();
}

double Parchment::out_cubic(double x) {
  x = clamp01(x);
  return 1.0 - std::pow(1.0 - x, 3.0);
}

double Parchment::out_quad(double x) {
  x = clamp01(x);
  return 1.0 - (1.0 - x) * (1.0 - x);
}

// The parts overlap, so the length is the latest end among them, not their sum. Of the constants
// in this class the body ends last, at 0.36 + 0.2 = 0.56 s; a longer header unfurl would win over
// it.
double Parchment::entrance_length() {
  return std::max(
      {SCRIM_IN_S, Durations::UNFURL, UNROLL_FROM_S + UNROLL_S, BODY_FROM_S + BODY_IN_S, EMBLEM_FROM_S + EMBLEM_IN_S});
}

// Greedy filling: a word joins the line while the joined text still fits. The first word of a line
// is taken without a width test, so an overlong word cannot loop or leave an empty line. Runs of
// spaces collapse to one, and empty text gives one empty line.
QString Parchment::word_wrap(const QString& text, const QFont& font, int px, double width) {
  const QFontMetricsF fm(sized(font, px));
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (line.isEmpty() || fm.horizontalAdvance(joined) <= width) {
      line = joined;
    } else {
      lines << line;
      line = word;
    }
  }
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines.join(QLatin1Char('\n'));
}

// The box has no parent until show_panel adopts it. Word wrapping is switched on so that
// fit_labels picks these labels up; an empty text adds no label and so no gap.
Control* Parchment::lines(const QString& title, const QString& caption) {
  auto* box = new VBoxContainer();
  box->set_separation(8);
  box->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  auto add = [box](const QString& text, const QString& face, int base, const QColor& color, const char* name) {
    if (text.isEmpty()) return;
    box->add_child(TextStyle{.face = UiTokens::body_font(face),
                             .base = base,
                             .ink = color,
                             .h_align = Label::ALIGN_CENTER,
                             .wrap = Label::AUTOWRAP_WORD}
                       .label(text, QLatin1String(name)));
  };
  add(title, UiTokens::FONT_BODY_SEMIBOLD, 22, UiTokens::PARCHMENT_INK, "Title");
  add(caption, UiTokens::FONT_BODY_BOLD, 15, UiTokens::PARCHMENT_CAPTION, "Caption");
  return box;
}

void Parchment::show_panel(Control* content, double width, bool use_tails, double alpha, const QString& header_text,
                           const QString& header_color, int header_height, double top, int header_font, Control* emblem,
                           double emblem_overlap, double emblem_rise, double emblem_dx, std::array<int, 4> padding) {
  // Must precede free_stack: it brings a running entrance to its end while the old sheet's parts
  // still exist.
  stop_entrance();
  // A sheet over the whole parent again (an earlier scrim-less one had shrunk the layer).
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  // A negative alpha means the default darkness, while 0 means no scrim at all, which also lets
  // the pointer through.
  _shown_alpha = alpha >= 0 ? alpha : UiTokens::SCRIM_ROUND;
  QColor scrim = UiTokens::SCRIM;
  scrim.setAlphaF(float(_shown_alpha));
  _scrim->set_color(scrim);
  _scrim->set_visible(_shown_alpha > 0);
  _scrim->set_mouse_filter(_shown_alpha > 0 ? MOUSE_FILTER_STOP : MOUSE_FILTER_IGNORE);

  free_stack();
  _top = top;
  // In direct mode the stack is a child of the layer, since the centring container would override
  // the position and scale that place() sets.
  _direct = top >= 0 || fit_scale > 0;
  _stack = new Control();
  _stack->setObjectName(QStringLiteral("Stack"));
  _stack->set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (_direct)
    add_child(_stack);
  else
    _center->add_child(_stack);

  _tails = use_tails;
  _width = width;
  _frame = new Control();
  _frame->setObjectName(QStringLiteral("Sheet"));
  _frame->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _sheet = new NinePatch(_frame);
  _sheet->setObjectName(QStringLiteral("PanelSheet"));
  _sheet->set_texture(UiTokens::texture(use_tails ? TEX_TAILS : TEX_PANEL));
  _sheet->set_patch_margins(SLICE_SIDE, SLICE_TOP, SLICE_SIDE, use_tails ? SLICE_BOTTOM_TAILS : SLICE_BOTTOM);
  _sheet->set_axis_stretch(NinePatch::AXIS_TILE_FIT, NinePatch::AXIS_TILE_FIT);
  _sheet->set_nearest(true);
  _sheet->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _margin = new MarginContainer(_frame);
  _margin->setObjectName(QStringLiteral("Margin"));
  _margin->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  const int left = padding[0] >= 0 ? padding[0] : PAD_SIDE;
  const int upper = padding[1] >= 0 ? padding[1] : PAD_TOP;
  const int right = padding[2] >= 0 ? padding[2] : PAD_SIDE;
  const int bottom = padding[3] >= 0 ? padding[3] : (use_tails ? PAD_BOTTOM_TAILS : PAD_BOTTOM);
  _margin->set_margins(left, upper, right, bottom);
  _margins_tb = upper + bottom;
  _box = new VBoxContainer(_margin);
  _box->setObjectName(QStringLiteral("Box"));
  _box->set_alignment(BoxContainer::ALIGNMENT_CENTER);

  // With default padding a 640 wide sheet leaves 640 - 56 - 56 = 528 for content. fit_labels reads
  // this width, so it has to be set before the call below.
  _inner_width = width - left - right;
  _content = content;
  if (content) {
    content->set_custom_minimum_size(QSizeF(_inner_width, content->custom_minimum_size().height()));
    content->set_h_size_flags(SIZE_FILL);
    fit_labels(content);
    _box->add_child(content);
  }

  _emblem = emblem;
  _overlap = emblem_overlap;
  _rise = emblem_rise;
  _dx = emblem_dx;
  if (emblem) {
    emblem->set_mouse_filter(MOUSE_FILTER_IGNORE);
    emblem->set_z_index(3);
    _stack->add_child(emblem);
  }
  _header_height = header_text.isEmpty() ? 0 : header_height;
  if (!header_text.isEmpty()) {
    _header = new Ribbon();
    _header->setObjectName(QStringLiteral("Header"));
    _header->configure(header_text, header_color, header_height, header_font);
    _header->set_z_index(2);
    _stack->add_child(_header);
  }
  _frame->set_z_index(1);
  _stack->add_child(_frame);
  // Until play_entrance has recorded the new sheet's scrim alpha and emblem position, pin_entrance
  // must not apply the old ones.
  _entrance_started = false;
  layout_sheet();
  set_visible(true);
}

// Heights add up from the top: an emblem 120 high with rise 20 and overlap 30 puts the header at
// 70, and a 128 high header then puts the sheet at 70 + 128 - 28 = 170. The sheet is never lower
// than its fixed top and bottom slices, 192 or 256 with tails, so the nine-patch edges are not
// squeezed.
void Parchment::layout_sheet() {
  if (!_stack || !_frame) return;
  const double content_h = _content ? _content->combined_minimum_size().height() : 0.0;
  _frame_h = std::max(content_h + _margins_tb, double(min_sheet_height()));
  _frame->set_size(QSizeF(_width, _frame_h));

  double stack_w = _width;
  double header_y = 0;
  QSizeF emblem_size;
  if (_emblem) {
    emblem_size = _emblem->custom_minimum_size();
    if (emblem_size.height() < 1) emblem_size = _emblem->combined_minimum_size();
    header_y = std::max(0.0, emblem_size.height() - _rise - _overlap);
    stack_w = std::max(stack_w, emblem_size.width() + std::abs(_dx));
  }
  if (_header) {
    const double header_w = _header->combined_minimum_size().width();
    stack_w = std::max(stack_w, header_w);
    _header->set_rect(QRectF((stack_w - header_w) / 2.0, header_y, header_w, _header_height));
  }
  _sheet_y = _header ? header_y + _header_height - HEADER_OVERLAP : header_y;
  _frame->set_position(QPointF((stack_w - _width) / 2.0, _sheet_y));
  // A positive rise lifts the emblem above the stack's origin, so it is not part of the stack's
  // own height; place() adds it back in fit mode.
  if (_emblem) {
    _emblem->set_rect(
        QRectF((stack_w - emblem_size.width()) / 2.0 + _dx, -_rise, emblem_size.width(), emblem_size.height()));
  }
  const QSizeF stack_size(stack_w, _sheet_y + _frame_h);
  _stack->set_custom_minimum_size(stack_size);
  _stack->set_size(stack_size);
  if (_direct) place();
  if (_shown_alpha <= 0) {
    // Without a scrim the layer is only as big as the sheet, so the rest of
    // the screen keeps its pointer input.
    set_anchors_preset(PRESET_TOP_LEFT);
    set_position({0, 0});
    set_size(stack_size);
  }
}

// Fit mode wins over a fixed top. Example: layer 400 x 800, stack 640 x 600, rise 40, fit_scale 1,
// fit_top 0. The room is 368 x 768 and the total 640 x 640, so the scale is min(1, 0.575, 1.2) =
// 0.575. The stack lands at x = 16 and y = 216 + 23 = 239, the 23 being the scaled rise.
void Parchment::place() {
  if (!_stack) return;
  const QSizeF layer = size();
  const QSizeF stack = _stack->size();
  if (fit_scale > 0) {
    const double rise = std::max(0.0, _rise);
    const QSizeF total(stack.width(), stack.height() + rise);
    if (total.width() <= 0 || total.height() <= 0 || layer.width() <= 0 || layer.height() <= 0) return;
    const double t = std::clamp(fit_top, 0.0, layer.height() / 2.0);
    const double room_w = layer.width() - 2 * FIT_MARGIN;
    const double room_h = layer.height() - 2 * FIT_MARGIN - t;
    const double f = std::min({fit_scale, room_w / total.width(), room_h / total.height()});
    _stack->set_pivot({0, 0});
    _stack->set_uniform_scale(f);
    _stack->set_position(QPointF(std::round((layer.width() - total.width() * f) / 2.0),
                                 std::round(t + (layer.height() - t - total.height() * f) / 2.0 + rise * f)));
  } else if (_top >= 0) {
    _stack->set_uniform_scale(1.0);
    _stack->set_position(QPointF(std::max(0.0, (layer.width() - stack.width()) / 2.0), _top));
  }
}

// To be called after changing fit_scale or fit_top, which are plain fields and trigger nothing.
// The scale is reset here because place() does not run for a centred stack.
void Parchment::refit() {
  if (!_stack) return;
  if (fit_scale <= 0) _stack->set_uniform_scale(1.0);
  // A change of mode moves the stack between the centring container and the layer.
  const bool direct = _top >= 0 || fit_scale > 0;
  if (direct != _direct) {
    _direct = direct;
    if (direct)
      add_child(_stack);
    else
      _center->add_child(_stack);
  }
  layout_sheet();
}

void Parchment::resized_event() {
  if (_stack && _direct) place();
}

// Line breaks are written into the text and wrapping is turned off, so the measured height is the
// drawn one. The unbroken text is kept as a property, which lets a later pass wrap it afresh at a
// new font size and also marks the label as handled. If the label's text no longer matches the
// last wrapped result, someone has set a new text, and that becomes the source.
void Parchment::fit_labels(Control* root) {
  if (!root) return;
  if (auto* label = qobject_cast<Label*>(root)) {
    const bool carries = label->property(UNWRAPPED_META).isValid();
    if (label->autowrap() != Label::AUTOWRAP_OFF || carries) {
      if (!carries || label->text() != label->property(WRAPPED_META).toString())
        label->setProperty(UNWRAPPED_META, label->text());
      const QFont font = label->text_font();
      const int px = label->font_size() > 0 ? label->font_size() : font.pixelSize();
      const QString wrapped = word_wrap(label->property(UNWRAPPED_META).toString(), font, px, _inner_width);
      label->setProperty(WRAPPED_META, wrapped);
      label->set_text(wrapped);
      const QFontMetricsF fm(sized(font, px));
      const double h = fm.boundingRect(QRectF(0, 0, _inner_width, 1e6), Qt::AlignHCenter, wrapped).height();
      label->set_custom_minimum_size(QSizeF(_inner_width, std::ceil(h)));
      label->set_autowrap(Label::AUTOWRAP_OFF);
    }
  }
  for (QGraphicsItem* item : root->childItems())
    if (auto* child = qobject_cast<Control*>(item->toGraphicsObject())) fit_labels(child);
}

// Old line breaks and heights fit the former font, so labels are wrapped again before the sheet is
// measured.
void Parchment::_on_text_size_changed() {
  if (!_stack || !isVisible() || !_content) return;
  fit_labels(_content);
  layout_sheet();
}

QRectF Parchment::stack_rect() const {
  if (!_stack || !isVisible()) return {};
  return _stack->global_rect();
}

double Parchment::shown_scale() const { return _stack ? _stack->scale_xy().x() : 1.0; }

bool Parchment::blocks_mouse() const {
  return isVisible() && _scrim->isVisible() && _scrim->mouse_filter() == MOUSE_FILTER_STOP;
}

// The scrim's alpha and the emblem's y are recorded before apply_time(0) overwrites both. Running
// stop_entrance first means that a replay during an entrance records the end values, not halfway
// ones.
void Parchment::play_entrance() {
  stop_entrance();
  if (!_stack) return;
  _scrim_target = _scrim->color().alphaF();
  _emblem_rest_y = _emblem ? _emblem->position().y() : 0.0;
  _entrance_started = true;
  apply_time(0.0);
  _entrance = Tween::create(this);
  // The tween always covers the full time line; only its real duration goes through anim_duration,
  // so the parts keep their relative timing.
  _entrance->tween_method([this](const QVariant& v) { apply_time(v.toDouble()); }, 0.0, entrance_length(),
                          UiTokens::anim_duration(entrance_length()));
}

bool Parchment::entrance_playing() const { return _entrance && _entrance->is_running(); }

void Parchment::stop_entrance() {
  if (!_entrance) return;
  _entrance->kill();
  _entrance = nullptr;
  apply_time(entrance_length());
}

// Unlike stop_entrance, this drops the tween without jumping to the end, then holds the sheet at
// the given moment.
void Parchment::pin_entrance(double seconds) {
  if (_entrance) {
    _entrance->kill();
    _entrance = nullptr;
  }
  if (_stack && _entrance_started) apply_time(seconds);
}

// Each part clamps its own progress, so any time is valid and calls may come in any order. At e =
// 0.285 the unroll is half through and eased to 0.875: a 500 high sheet shows 192 + 308 * 0.875 =
// 461.5. Clipping stays on until the sheet is fully open, as the content may be taller than the
// rolled frame.
void Parchment::apply_time(double e) {
  if (!_stack) return;
  QColor scrim = _scrim->color();
  scrim.setAlphaF(float(_scrim_target * clamp01(e / SCRIM_IN_S)));
  _scrim->set_color(scrim);
  if (_header) _header->set_reveal(out_cubic(e / Durations::UNFURL));
  if (_frame) {
    const double full = _frame_h;
    const double rolled = std::min(double(min_sheet_height()), full);
    const double u = out_cubic((e - UNROLL_FROM_S) / UNROLL_S);
    _frame->set_size(QSizeF(_width, rolled + (full - rolled) * u));
    _frame->set_clip_contents(u < 1.0);
  }
  if (_margin) {
    QColor m = _margin->modulate();
    m.setAlphaF(float(clamp01((e - BODY_FROM_S) / BODY_IN_S)));
    _margin->set_modulate(m);
  }
  if (_emblem) {
    const double t = clamp01((e - EMBLEM_FROM_S) / EMBLEM_IN_S);
    QColor m = _emblem->modulate();
    m.setAlphaF(float(t));
    _emblem->set_modulate(m);
    // The emblem falls into place from 16 px above; halfway through its time the easing gives
    // 0.75, leaving 4 px to go.
    _emblem->set_position(QPointF(_emblem->position().x(), _emblem_rest_y - EMBLEM_DROP_PX * (1.0 - out_quad(t))));
  }
}

// An item without a parent stays in its scene, hence the separate removal. Deletion waits for the
// event loop, so a control inside the sheet can close it from its own handler; the pointers are
// cleared now because they would stay non-null until then.
void Parchment::free_stack() {
  if (!_stack) return;
  Control* stack = _stack;
  _stack = nullptr;
  stack->setParentItem(nullptr);
  if (stack->scene()) stack->scene()->removeItem(stack);
  stack->deleteLater();
  _frame = nullptr;
  _header = nullptr;
  _emblem = nullptr;
  _content = nullptr;
}

void Parchment::hide_panel() {
  stop_entrance();
  set_visible(false);
  _top = -1;
  _entrance_started = false;
  free_stack();
}
