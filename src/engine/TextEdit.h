#pragma once

#include "engine/EditorControl.h"

class QPlainTextEdit;

// A multi-line text field: Qt's QPlainTextEdit hosted in the scene (typing,
// selection, clipboard and input methods as everywhere), wrapping at word
// boundaries, with our style box behind it.
//
//   auto* body = new TextEdit(parent);
//   body->set_placeholder("Tell us more");
//   connect(body, &TextEdit::text_changed, this, &Form::on_body_changed);
//
// Tab leaves the field along the focus order (it never types a tab).
class TextEdit : public EditorControl {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE set_text)
  Q_PROPERTY(int font_size READ font_size WRITE set_font_size)
public:
  explicit TextEdit(QGraphicsItem* parent = nullptr);
  ~TextEdit() override;

  QString text() const;
  void set_text(const QString& text);
  void set_placeholder(const QString& text);
  void set_editable(bool on);
  void set_max_length(int chars);  // 0: no limit; longer text is cut
  // Font, colour and style boxes: see EditorControl.

  QPlainTextEdit* editor() const { return _edit; }

  QSizeF minimum_size() const override;

signals:
  void text_changed();

protected:
  QString editor_style_sheet() const override;

private:
  QPlainTextEdit* _edit;
  int _max_length = 0;
};
