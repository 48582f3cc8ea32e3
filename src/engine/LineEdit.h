#pragma once

#include "engine/EditorControl.h"

class QLineEdit;

// A one-line text field: Qt's own QLineEdit hosted in the scene, so typing,
// selection, the clipboard and input methods work as everywhere else, also
// inside a scaled subtree. Our style box is drawn behind it (the focus style
// while it has focus); the editor fills the style's content rectangle.
//
//   auto* name = new LineEdit(parent);
//   name->set_placeholder("Name");
//   name->set_max_length(24);
//   connect(name, &LineEdit::text_submitted, this, &Form::on_submit);
//
// Tab and Shift+Tab leave the field along the focus order; keys the editor
// does not use (Escape, F-keys) go on up the tree.
class LineEdit : public EditorControl {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE set_text)
  Q_PROPERTY(int font_size READ font_size WRITE set_font_size)
public:
  explicit LineEdit(QGraphicsItem* parent = nullptr);
  ~LineEdit() override;

  QString text() const;
  void set_text(const QString& text);
  void set_placeholder(const QString& text);
  void set_max_length(int chars);
  void set_secret(bool on);
  void set_editable(bool on);
  void select_all();
  void clear();
  void set_caret_column(int column);

  // Font, colours and style boxes: see EditorControl.
  using EditorControl::set_placeholder_color;
  using EditorControl::set_selection_color;

  // The hosted editor (for what this class does not wrap).
  QLineEdit* editor() const { return _edit; }

  QSizeF minimum_size() const override;

signals:
  void text_changed(const QString& text);
  void text_submitted(const QString& text);

protected:
  QString editor_style_sheet() const override;
  void editor_focus_changed(bool in) override;
  void gui_input(QEvent* event) override;

private:
  QLineEdit* _edit;
};
