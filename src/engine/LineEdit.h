#pragma once

#include <QFont>

#include "engine/Control.h"

class QGraphicsProxyWidget;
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
class LineEdit : public Control {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE set_text)
  Q_PROPERTY(int font_size READ font_size WRITE set_font_size)
public:
  explicit LineEdit(QGraphicsItem* parent = nullptr);
  ~LineEdit() override;

  QString text() const;
  void set_text(const QString& text);
  void set_placeholder(const QString& text);
  QString placeholder() const;
  void set_max_length(int chars);
  void set_secret(bool on);
  void set_editable(bool on);
  bool is_editable() const;
  void select_all();
  void clear();
  int caret_column() const;
  void set_caret_column(int column);

  void set_text_font(const QFont& font);
  void set_font_size(int px);
  int font_size() const { return _font.pixelSize(); }
  void set_font_color(const QColor& color);
  void set_placeholder_color(const QColor& color);
  void set_selection_color(const QColor& color);
  void set_style(const StyleBox& normal);
  void set_focus_box(const StyleBox& focused);

  // The hosted editor (for what this class does not wrap).
  QLineEdit* editor() const { return _edit; }

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  void text_changed(const QString& text);
  void text_submitted(const QString& text);

protected:
  void resized_event() override;
  void gui_input(QEvent* event) override;

private:
  void restyle();

  QGraphicsProxyWidget* _proxy;
  QLineEdit* _edit;
  QFont _font;
  QColor _color;
  QColor _placeholder_color = QColor(0x7d, 0x86, 0xa6);
  QColor _selection = QColor(0x3a, 0x5a, 0x92);
  StyleBox _normal;
  StyleBox _focused;
  bool _has_focused = false;
};
