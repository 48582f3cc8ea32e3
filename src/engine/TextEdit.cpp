/*
 * Sets up a plain text widget to sit see-through over the control's style box and passes its text
 * through unchanged. Each edit, typed or set by code, arrives in one textChanged handler, which
 * enforces the length limit before text_changed goes out, so listeners read text that is already
 * cut.
 */
#include "engine/TextEdit.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

QPlainTextEdit* new_text_editor() {
  auto* edit = new QPlainTextEdit();
  edit->setFrameShape(QFrame::NoFrame);
  // The widget and its viewport must both be see-through, or they would hide the style box behind
  // them.
  edit->setAttribute(Qt::WA_TranslucentBackground);
  edit->viewport()->setAutoFillBackground(false);
  edit->setTabChangesFocus(true);
  edit->document()->setDocumentMargin(2);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return edit;
}

}  // namespace

TextEdit::TextEdit(QGraphicsItem* parent)
    : EditorControl(new_text_editor(), field_box(8, 6), parent), _edit(static_cast<QPlainTextEdit*>(hosted_editor())) {
  connect(_edit, &QPlainTextEdit::textChanged, this, [this] {
    if (_max_length > 0 && _edit->toPlainText().size() > _max_length) {
      // Without the blocker, setPlainText would enter this handler again and text_changed would go
      // out twice for one edit.
      const QSignalBlocker block(_edit);
      _edit->setPlainText(_edit->toPlainText().left(_max_length));
      // setPlainText puts the cursor at the start; typing should go on at the end.
      _edit->moveCursor(QTextCursor::End);
    }
    emit text_changed();
  });
  // Virtual calls reach this class's overrides only after the base constructor has finished, so
  // these two belong here.
  restyle();
  update_minimum_size();
}

TextEdit::~TextEdit() = default;

QString TextEdit::text() const { return _edit->toPlainText(); }
void TextEdit::set_text(const QString& text) { _edit->setPlainText(text); }
void TextEdit::set_placeholder(const QString& text) { _edit->setPlaceholderText(text); }
void TextEdit::set_editable(bool on) { _edit->setReadOnly(!on); }

void TextEdit::set_max_length(int chars) {
  _max_length = std::max(0, chars);
  // The shortened text passes through the handler too, so a cut here emits text_changed; text
  // within the limit emits nothing.
  if (_max_length > 0 && text().size() > _max_length) set_text(text().left(_max_length));
}

QString TextEdit::editor_style_sheet() const {
  // A thin bar in the text's colour instead of the platform's scroll bar.
  const QColor& c = font_color();
  // Alpha 90 is 5a in hex, so white text gives the handle #5affffff, alpha first.
  const QColor handle(c.red(), c.green(), c.blue(), 90);
  return QStringLiteral(
             "QPlainTextEdit { background: transparent; border: none; }"
             "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
             "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 16px; }"
             "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
             "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
      .arg(handle.name(QColor::HexArgb));
}

QSizeF TextEdit::minimum_size() const {
  const QFontMetricsF fm(text_font());
  const QSizeF m = normal_style().minimum_size();
  // Room for about eight average characters and two lines: a width of 7.3 and a height of 17.5
  // give 59 by 43 plus the style's margins.
  return {m.width() + std::ceil(fm.averageCharWidth() * 8), m.height() + std::ceil(fm.height() * 2) + 8};
}
