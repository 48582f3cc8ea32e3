#include "engine/TextEdit.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "engine/Theme.h"

TextEdit::TextEdit(QGraphicsItem* parent)
    : Control(parent), _font(Theme::default_font()), _color(Theme::default_font_color()) {
  _normal = StyleBox::flat(QColor(0x0b, 0x10, 0x20), 6);
  _normal.set_border(1, QColor(0x23, 0x2d, 0x52));
  _normal.set_content_margins(8, 6, 8, 6);
  _edit = new QPlainTextEdit();
  _edit->setFrameShape(QFrame::NoFrame);
  _edit->setAttribute(Qt::WA_TranslucentBackground);
  _edit->viewport()->setAutoFillBackground(false);
  _edit->setTabChangesFocus(true);
  _edit->document()->setDocumentMargin(2);
  _edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  _edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _proxy = new QGraphicsProxyWidget(this);
  _proxy->setWidget(_edit);
  set_focus_mode(FOCUS_ALL);
  setFocusProxy(_proxy);
  _edit->installEventFilter(this);
  connect(_edit, &QPlainTextEdit::textChanged, this, [this] {
    if (_max_length > 0 && _edit->toPlainText().size() > _max_length) {
      const QSignalBlocker block(_edit);
      _edit->setPlainText(_edit->toPlainText().left(_max_length));
      _edit->moveCursor(QTextCursor::End);
    }
    emit text_changed();
  });
  restyle();
  update_minimum_size();
}

TextEdit::~TextEdit() { _edit->removeEventFilter(this); }

QString TextEdit::text() const { return _edit->toPlainText(); }
void TextEdit::set_text(const QString& text) { _edit->setPlainText(text); }
void TextEdit::set_placeholder(const QString& text) { _edit->setPlaceholderText(text); }
void TextEdit::set_editable(bool on) { _edit->setReadOnly(!on); }

void TextEdit::set_max_length(int chars) {
  _max_length = std::max(0, chars);
  if (_max_length > 0 && text().size() > _max_length) set_text(text().left(_max_length));
}

void TextEdit::set_text_font(const QFont& font) {
  const int px = _font.pixelSize();
  _font = font;
  if (_font.pixelSize() <= 0) _font.setPixelSize(px);
  restyle();
  update_minimum_size();
}

void TextEdit::set_font_size(int px) {
  if (px <= 0) return;
  _font.setPixelSize(px);
  restyle();
  update_minimum_size();
}

void TextEdit::set_font_color(const QColor& color) {
  _color = color;
  restyle();
}

void TextEdit::set_style(const StyleBox& normal) {
  prepareGeometryChange();
  _normal = normal;
  update_minimum_size();
  resized_event();
  update();
}

void TextEdit::set_focus_box(const StyleBox& focused) {
  prepareGeometryChange();
  _focused = focused;
  _has_focused = true;
  update();
}

void TextEdit::restyle() {
  _edit->setFont(_font);
  QPalette pal = _edit->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Window, Qt::transparent);
  pal.setColor(QPalette::Text, _color);
  pal.setColor(QPalette::PlaceholderText, QColor(0x7d, 0x86, 0xa6));
  pal.setColor(QPalette::Highlight, QColor(0x3a, 0x5a, 0x92));
  pal.setColor(QPalette::HighlightedText, _color);
  _edit->setPalette(pal);
  // A thin bar in the text's colour instead of the platform's scroll bar.
  const QColor handle(_color.red(), _color.green(), _color.blue(), 90);
  _edit->setStyleSheet(QStringLiteral(
      "QPlainTextEdit { background: transparent; border: none; }"
      "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
      "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 16px; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                           .arg(handle.name(QColor::HexArgb)));
}

QSizeF TextEdit::minimum_size() const {
  const QFontMetricsF fm(_font);
  const QSizeF m = _normal.minimum_size();
  return {m.width() + std::ceil(fm.averageCharWidth() * 8), m.height() + std::ceil(fm.height() * 2) + 8};
}

void TextEdit::resized_event() {
  _proxy->setMinimumSize(0, 0);
  _edit->setMinimumSize(0, 0);
  _proxy->setGeometry(_normal.content_rect(rect()));
}

QMarginsF TextEdit::draw_margins() const {
  const QMarginsF a = _normal.draw_margins();
  const QMarginsF b = _has_focused ? _focused.draw_margins() : QMarginsF();
  return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
          std::max(a.bottom(), b.bottom())};
}

void TextEdit::draw(QPainter* painter) {
  const bool focused = _has_focused && _proxy->hasFocus();
  (focused ? _focused : _normal).paint(painter, rect(), draw_tint());
}

void TextEdit::gui_input(QEvent* event) {
  if (event->type() == QEvent::GraphicsSceneMousePress) {
    _proxy->setFocus(Qt::MouseFocusReason);
    event->accept();
  }
}

bool TextEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _edit) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        move_focus(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
        return true;
      }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      update();
    }
  }
  return Control::eventFilter(watched, event);
}
