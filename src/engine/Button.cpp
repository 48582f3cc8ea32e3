/*
 * Draws a push or toggle button and turns pointer and key input into signals. gui_input() tracks a
 * press in _holding and calls activate(), which flips a toggle and emits pressed. draw_state()
 * derives the current look from the disabled, held, toggled and hovered flags, and draw() fetches
 * the style box and text colour for it. Styles and colours sit in arrays indexed by State, with
 * flags beside them that decide the fallbacks. minimum_size() and draw() share icon_draw_size()
 * and _icon_sep, so a change to the content layout has to reach both.
 */
#include "engine/Button.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "engine/Theme.h"

Button::Button(QGraphicsItem* parent) : Button(QString(), parent) {}

Button::Button(const QString& text, QGraphicsItem* parent) : TextControl(parent), _text(text) {
  set_focus_mode(FOCUS_ALL);
  // A readable default look until the screen gives its own.
  StyleBox normal = StyleBox::flat(QColor(0x1f, 0x2a, 0x4d), 6);
  normal.set_content_margins(12, 6, 12, 6);
  StyleBox hover = normal;
  hover.bg_color = QColor(0x2a, 0x38, 0x64);
  StyleBox down = normal;
  down.bg_color = QColor(0x16, 0x1e, 0x38);
  StyleBox off = normal;
  off.bg_color = QColor(0x1a, 0x1f, 0x33);
  _styles[STATE_NORMAL] = normal;
  _styles[STATE_HOVER] = hover;
  _styles[STATE_PRESSED] = down;
  _styles[STATE_DISABLED] = off;
  // STATE_HOVER_PRESSED gets no style here, so style_for() gives it the pressed one until a screen
  // sets its own.
  _has_style[STATE_NORMAL] = _has_style[STATE_HOVER] = _has_style[STATE_PRESSED] = _has_style[STATE_DISABLED] = true;
  _colors[STATE_NORMAL] = Theme::default_font_color();
  _has_color[STATE_NORMAL] = true;
  _colors[STATE_DISABLED] = QColor(0x7d, 0x86, 0xa6);
  _has_color[STATE_DISABLED] = true;
  // During construction this measures with Button's own minimum_size(), not an override; a
  // subclass that measures differently has to call it again, as CheckButton does.
  update_minimum_size();
}

void Button::set_text(const QString& text) {
  if (text == _text) return;
  _text = text;
  update_minimum_size();
  update();
}

void Button::set_icon(const QPixmap& icon) {
  _icon = icon;
  update_minimum_size();
  update();
}

void Button::set_icon_size(const QSizeF& size) {
  _icon_size = size;
  update_minimum_size();
  update();
}

void Button::set_icon_nearest(bool on) {
  _icon_nearest = on;
  update();
}

void Button::text_font_changed() {
  update_minimum_size();
  update();
}

void Button::set_text_alignment(HAlign a) {
  _align = a;
  update();
}

void Button::set_clip_text(bool on) {
  _clip_text = on;
  update_minimum_size();
  update();
}

void Button::set_style(State state, const StyleBox& style) {
  // The style's draw margins feed the bounding rectangle, and Qt must hear of a change to that
  // before it happens.
  prepareGeometryChange();
  _styles[state] = style;
  _has_style[state] = true;
  update_minimum_size();
  update();
}

void Button::set_font_color(State state, const QColor& color) {
  _colors[state] = color;
  _has_color[state] = true;
  update();
}

QColor Button::font_color(State state) const {
  if (_has_color[state]) return _colors[state];
  if (state == STATE_HOVER_PRESSED && _has_color[STATE_PRESSED]) return _colors[STATE_PRESSED];
  return _colors[STATE_NORMAL];
}

// Returns a reference into _styles, so a later set_style() for that state changes what the caller
// sees.
const StyleBox& Button::style_for(State s) const {
  if (_has_style[s]) return _styles[s];
  if (s == STATE_HOVER_PRESSED && _has_style[STATE_PRESSED]) return _styles[STATE_PRESSED];
  return _styles[STATE_NORMAL];
}

void Button::set_disabled(bool on) {
  if (on == _disabled) return;
  _disabled = on;
  // Forgetting the press means that a release arriving after the button is enabled again does not
  // count as a click.
  _holding = false;
  if (on && hasFocus()) clearFocus();
  // focus_mode() itself is left alone, so enabling the button restores whatever focus it allowed
  // before.
  setFlag(QGraphicsItem::ItemIsFocusable, !on && focus_mode() != FOCUS_NONE);
  update();
}

void Button::set_toggle_mode(bool on) {
  _toggle = on;
  if (!on) _pressed = false;
  update();
}

void Button::set_pressed(bool on, bool silent) {
  if (!_toggle || on == _pressed) return;
  _pressed = on;
  update();
  if (!silent) emit toggled(on);
}

void Button::set_flat(bool on) {
  _flat = on;
  update();
}

Button::State Button::draw_state() const {
  if (_disabled) return STATE_DISABLED;
  const bool down = _holding;
  // A toggle that is on looks hover-pressed under the pointer and pressed elsewhere. A held button
  // that is not toggled on looks pressed, even with the pointer outside.
  if (down || (_toggle && _pressed)) return (is_hovered() && _toggle && _pressed) ? STATE_HOVER_PRESSED : STATE_PRESSED;
  if (is_hovered()) return STATE_HOVER;
  return STATE_NORMAL;
}

void Button::pointer_cancelled() {
  Control::pointer_cancelled();
  // The pointer grab also ends after an ordinary release, which has already cleared _holding; this
  // check keeps button_up from firing twice.
  if (!_holding) return;
  _holding = false;
  emit button_up();
  update();
}

void Button::activate() {
  if (_disabled) return;
  // The flip comes first, so toggled goes out before pressed and a handler of pressed reads the
  // new state.
  if (_toggle) set_pressed(!_pressed);
  emit pressed();
}

QSizeF Button::icon_draw_size() const {
  if (_icon.isNull()) return {0, 0};
  if (!_icon_size.isEmpty()) return _icon_size;
  // Converts device pixels to logical ones: a 64 pixel wide pixmap with a ratio of 2 takes 32
  // units.
  return QSizeF(_icon.size()) / _icon.devicePixelRatio();
}

QSizeF Button::minimum_size() const {
  const QFontMetricsF fm(font_ref());
  qreal w = 0, h = 0;
  if (!_text.isEmpty()) {
    // Clipped text asks for no width but still for its height, as draw() shortens it to the room
    // there is. Unclipped, a text 40.2 wide with a 16 wide icon needs 41 + 16 + 6 = 63 before
    // margins.
    w = _clip_text ? 0 : std::ceil(fm.horizontalAdvance(_text));
    h = std::ceil(fm.height());
  }
  const QSizeF is = icon_draw_size();
  if (!is.isEmpty()) {
    w += is.width() + (_text.isEmpty() ? 0 : _icon_sep);
    h = std::max(h, is.height());
  }
  QSizeF margins(0, 0);
  // Takes the largest margins over all the styles set, so the button does not change size when it
  // is hovered or pressed.
  for (int s = 0; s < STATE_COUNT; ++s) {
    if (_has_style[s]) margins = margins.expandedTo(_styles[s].minimum_size());
  }
  return {w + margins.width(), h + margins.height()};
}

// The widest margin on each side over all the styles set, so a change of state needs no new
// bounding rectangle.
QMarginsF Button::draw_margins() const {
  QMarginsF m;
  for (int s = 0; s < STATE_COUNT; ++s) {
    if (!_has_style[s]) continue;
    const QMarginsF d = _styles[s].draw_margins();
    m = QMarginsF(std::max(m.left(), d.left()), std::max(m.top(), d.top()), std::max(m.right(), d.right()),
                  std::max(m.bottom(), d.bottom()));
  }
  return m;
}

void Button::draw(QPainter* painter) {
  const State state = draw_state();
  const StyleBox& box = style_for(state);
  const QColor tint = draw_tint();
  if (!_flat) box.paint(painter, rect(), tint);
  const QRectF inner = box.content_rect(rect()).adjusted(0, 0, -_reserved_right, 0);
  const QFontMetricsF fm(font_ref());
  const QSizeF is = icon_draw_size();
  const qreal text_w = _text.isEmpty() ? 0 : fm.horizontalAdvance(_text);
  const qreal gap = (!is.isEmpty() && !_text.isEmpty()) ? _icon_sep : 0;
  // Capped at the room available, so content that is too wide starts at the left edge under every
  // alignment. With 100 units of room, centred content of 60 starts at 20 and content of 140 at 0.
  const qreal total = std::min(inner.width(), is.width() + gap + text_w);
  qreal x = inner.left();
  if (_align == ALIGN_CENTER) x = inner.left() + std::floor((inner.width() - total) / 2);
  if (_align == ALIGN_RIGHT) x = inner.right() - total;
  if (!is.isEmpty()) {
    const QRectF target(x, inner.top() + std::floor((inner.height() - is.height()) / 2), is.width(), is.height());
    draw_texture(painter, target, _icon, {}, _icon_nearest);
    x += is.width() + gap;
  }
  if (!_text.isEmpty()) {
    painter->save();
    painter->setFont(font_ref());
    painter->setPen(StyleBox::multiply(font_color(state), tint));
    const qreal room = inner.right() - x;
    // The half unit of slack keeps a tiny rounding difference from shortening text that fits.
    const QString shown = text_w > room + 0.5 ? fm.elidedText(_text, Qt::ElideRight, room) : _text;
    const qreal baseline = inner.top() + (inner.height() - fm.height()) / 2 + fm.ascent();
    painter->drawText(QPointF(x, std::round(baseline)), shown);
    painter->restore();
  }
}

void Button::gui_input(QEvent* event) {
  Control::gui_input(event);
  if (_disabled) {
    // Accepting clicks while disabled keeps them from reaching an item underneath.
    if (event->type() == QEvent::GraphicsSceneMousePress || event->type() == QEvent::GraphicsSceneMouseRelease ||
        event->type() == QEvent::GraphicsSceneMouseDoubleClick) {
      event->accept();
    }
    return;
  }
  switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    // Qt sends a double click in place of the second press, so it is handled as a press to make
    // each of two quick clicks count.
    case QEvent::GraphicsSceneMouseDoubleClick: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) return;
      _holding = true;
      emit button_down();
      if (_action_mode == ACTION_ON_PRESS) activate();
      update();
      e->accept();
      break;
    }
    case QEvent::GraphicsSceneMouseMove: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      const bool inside = rect().contains(e->pos());
      if (inside != is_hovered()) update();
      e->accept();
      break;
    }
    case QEvent::GraphicsSceneMouseRelease: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      // A release counts only after a left press that this button still holds.
      if (e->button() != Qt::LeftButton || !_holding) return;
      _holding = false;
      emit button_up();
      if (_action_mode == ACTION_ON_RELEASE && rect().contains(e->pos())) activate();
      update();
      e->accept();
      break;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      // Holding the key down activates the button once, not on each repeat.
      if (k->isAutoRepeat()) return;
      if (k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        activate();
        k->accept();
      }
      break;
    }
    default: break;
  }
}
