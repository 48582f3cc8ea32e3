#include "engine/LineEdit.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "engine/Theme.h"

LineEdit::LineEdit(QGraphicsItem* parent)
    : Control(parent), _font(Theme::default_font()), _color(Theme::default_font_color()) {
  _normal = StyleBox::flat(QColor(0x0b, 0x10, 0x20), 6);
  _normal.set_border(1, QColor(0x23, 0x2d, 0x52));
  _normal.set_content_margins(8, 4, 8, 4);
  _edit = new QLineEdit();
  _edit->setFrame(false);
  _edit->setAttribute(Qt::WA_TranslucentBackground);
  _proxy = new QGraphicsProxyWidget(this);
  _proxy->setWidget(_edit);
  set_focus_mode(FOCUS_ALL);
  setFocusProxy(_proxy);
  _edit->installEventFilter(this);
  connect(_edit, &QLineEdit::textChanged, this, &LineEdit::text_changed);
  connect(_edit, &QLineEdit::returnPressed, this, [this] { emit text_submitted(_edit->text()); });
  restyle();
  update_minimum_size();
}

LineEdit::~LineEdit() { _edit->removeEventFilter(this); }

QString LineEdit::text() const { return _edit->text(); }
void LineEdit::set_text(const QString& text) { _edit->setText(text); }
void LineEdit::set_placeholder(const QString& text) { _edit->setPlaceholderText(text); }
QString LineEdit::placeholder() const { return _edit->placeholderText(); }
void LineEdit::set_max_length(int chars) { _edit->setMaxLength(chars > 0 ? chars : 32767); }
void LineEdit::set_secret(bool on) { _edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }
void LineEdit::set_editable(bool on) { _edit->setReadOnly(!on); }
bool LineEdit::is_editable() const { return !_edit->isReadOnly(); }
void LineEdit::select_all() { _edit->selectAll(); }
void LineEdit::clear() { _edit->clear(); }
int LineEdit::caret_column() const { return _edit->cursorPosition(); }
void LineEdit::set_caret_column(int column) { _edit->setCursorPosition(column); }

void LineEdit::set_text_font(const QFont& font) {
  const int px = _font.pixelSize();
  _font = font;
  if (_font.pixelSize() <= 0) _font.setPixelSize(px);
  restyle();
  update_minimum_size();
}

void LineEdit::set_font_size(int px) {
  if (px <= 0) return;
  _font.setPixelSize(px);
  restyle();
  update_minimum_size();
}

void LineEdit::set_font_color(const QColor& color) {
  _color = color;
  restyle();
}

void LineEdit::set_placeholder_color(const QColor& color) {
  _placeholder_color = color;
  restyle();
}

void LineEdit::set_selection_color(const QColor& color) {
  _selection = color;
  restyle();
}

void LineEdit::set_style(const StyleBox& normal) {
  prepareGeometryChange();
  _normal = normal;
  update_minimum_size();
  resized_event();
  update();
}

void LineEdit::set_focus_box(const StyleBox& focused) {
  prepareGeometryChange();
  _focused = focused;
  _has_focused = true;
  update();
}

void LineEdit::restyle() {
  _edit->setFont(_font);
  QPalette pal = _edit->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Window, Qt::transparent);
  pal.setColor(QPalette::Text, _color);
  pal.setColor(QPalette::PlaceholderText, _placeholder_color);
  pal.setColor(QPalette::Highlight, _selection);
  pal.setColor(QPalette::HighlightedText, _color);
  _edit->setPalette(pal);
  _edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
}

QSizeF LineEdit::minimum_size() const {
  const QFontMetricsF fm(_font);
  const QSizeF m = _normal.minimum_size();
  return {m.width() + std::ceil(fm.averageCharWidth() * 4), m.height() + std::ceil(fm.height()) + 2};
}

void LineEdit::resized_event() {
  const QRectF inner = _normal.content_rect(rect());
  _proxy->setMinimumSize(0, 0);
  _edit->setMinimumSize(0, 0);
  _proxy->setGeometry(inner);
}

QMarginsF LineEdit::draw_margins() const {
  const QMarginsF a = _normal.draw_margins();
  const QMarginsF b = _has_focused ? _focused.draw_margins() : QMarginsF();
  return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
          std::max(a.bottom(), b.bottom())};
}

void LineEdit::draw(QPainter* painter) {
  const bool focused = _has_focused && _proxy->hasFocus();
  (focused ? _focused : _normal).paint(painter, rect(), draw_tint());
}

void LineEdit::gui_input(QEvent* event) {
  // A press on the padding round the editor still puts the caret in it.
  if (event->type() == QEvent::GraphicsSceneMousePress) {
    _proxy->setFocus(Qt::MouseFocusReason);
    _edit->setCursorPosition(_edit->text().size());
    event->accept();
  }
}

bool LineEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _edit) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        const bool next = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        move_focus(next);
        return true;
      }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      update();
      if (event->type() == QEvent::FocusIn) emit focus_entered(); else emit focus_exited();
    }
  }
  return Control::eventFilter(watched, event);
}
