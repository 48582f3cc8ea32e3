#pragma once

#include <QFont>

#include "engine/Control.h"

class QGraphicsProxyWidget;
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
class TextEdit : public Control {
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
  void set_text_font(const QFont& font);
  void set_font_size(int px);
  int font_size() const { return _font.pixelSize(); }
  void set_font_color(const QColor& color);
  void set_style(const StyleBox& normal);
  void set_focus_box(const StyleBox& focused);

  QPlainTextEdit* editor() const { return _edit; }

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  void text_changed();

protected:
  void resized_event() override;
  void gui_input(QEvent* event) override;

private:
  void restyle();

  QGraphicsProxyWidget* _proxy;
  QPlainTextEdit* _edit;
  QFont _font;
  QColor _color;
  StyleBox _normal;
  StyleBox _focused;
  bool _has_focused = false;
  int _max_length = 0;
};
