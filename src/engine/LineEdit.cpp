#include "engine/LineEdit.h"

#include <QFontMetricsF>
#include <QLineEdit>

namespace {

QLineEdit* new_line_editor() {
  auto* edit = new QLineEdit();
  edit->setFrame(false);
  edit->setAttribute(Qt::WA_TranslucentBackground);
  return edit;
}

}  // namespace

LineEdit::LineEdit(QGraphicsItem* parent)
    : EditorControl(new_line_editor(), field_box(8, 4), parent), _edit(static_cast<QLineEdit*>(hosted_editor())) {
  connect(_edit, &QLineEdit::textChanged, this, &LineEdit::text_changed);
  connect(_edit, &QLineEdit::returnPressed, this, [this] { emit text_submitted(_edit->text()); });
  restyle();
  update_minimum_size();
}

LineEdit::~LineEdit() = default;

QString LineEdit::text() const { return _edit->text(); }
void LineEdit::set_text(const QString& text) { _edit->setText(text); }
void LineEdit::set_placeholder(const QString& text) { _edit->setPlaceholderText(text); }
void LineEdit::set_max_length(int chars) { _edit->setMaxLength(chars > 0 ? chars : 32767); }
void LineEdit::set_secret(bool on) { _edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }
void LineEdit::set_editable(bool on) { _edit->setReadOnly(!on); }
void LineEdit::select_all() { _edit->selectAll(); }
void LineEdit::clear() { _edit->clear(); }
void LineEdit::set_caret_column(int column) { _edit->setCursorPosition(column); }

QString LineEdit::editor_style_sheet() const {
  // A secret field shows its characters as "•" (U+2022) whatever the style
  // would pick. The rule lives in the sheet every restyle writes, so a colour or
  // text-size change cannot drop it.
  return QStringLiteral(
      "QLineEdit { background: transparent; border: none; padding: 0; lineedit-password-character: 8226; }");
}

QSizeF LineEdit::minimum_size() const {
  const QFontMetricsF fm(text_font());
  const QSizeF m = normal_style().minimum_size();
  return {m.width() + std::ceil(fm.averageCharWidth() * 4), m.height() + std::ceil(fm.height()) + 2};
}

void LineEdit::gui_input(QEvent* event) {
  EditorControl::gui_input(event);
  // A press round the editor puts the caret at the end of the text.
  if (event->type() == QEvent::GraphicsSceneMousePress) _edit->setCursorPosition(_edit->text().size());
}

void LineEdit::editor_focus_changed(bool in) {
  if (in)
    emit focus_entered();
  else
    emit focus_exited();
}
