#pragma once

#include "engine/TextControl.h"

class QGraphicsProxyWidget;
class QWidget;

// The shared part of the text fields: a Qt editor widget hosted in the scene
// through a proxy, our style box drawn behind it (the focus box while the
// editor has focus), and the editor filling the style's content rectangle.
// Tab and Shift+Tab leave the editor along the focus order, however the field
// got the focus (a click, Tab, grab_focus): the editor takes the focus with
// the field, caret included. A press on the padding round the editor gives it
// focus.
//
// A subclass hands over its configured editor, adds the editor's own API,
// gives the editor's style sheet and its minimum size, and calls restyle()
// and update_minimum_size() at the end of its constructor.
class EditorControl : public TextControl {
  Q_OBJECT
public:
  ~EditorControl() override;

  void set_font_color(const QColor& color);
  void set_style(const StyleBox& normal);
  void set_focus_box(const StyleBox& focused);

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

protected:
  // Takes `editor` over; `normal` is the style box drawn behind it.
  EditorControl(QWidget* editor, const StyleBox& normal, QGraphicsItem* parent);
  // The dark, rounded, bordered field box with the given content padding.
  static StyleBox field_box(qreal pad_x, qreal pad_y);

  QWidget* hosted_editor() const { return _editor; }
  const QColor& font_color() const { return _color; }
  const StyleBox& normal_style() const { return _normal; }

  void set_placeholder_color(const QColor& color);
  void set_selection_color(const QColor& color);

  // Applies the font, the colours and editor_style_sheet() to the editor.
  void restyle();
  virtual QString editor_style_sheet() const = 0;
  // Called after the editor gained (`in`) or lost focus.
  virtual void editor_focus_changed(bool in) { Q_UNUSED(in); }

  void resized_event() override;
  void gui_input(QEvent* event) override;
  void text_font_changed() override;

private:
  QGraphicsProxyWidget* _proxy;
  QWidget* _editor;
  QColor _color;
  QColor _placeholder_color = QColor(0x7d, 0x86, 0xa6);
  QColor _selection = QColor(0x3a, 0x5a, 0x92);
  StyleBox _normal;
  StyleBox _focused;
  bool _has_focused = false;
};
