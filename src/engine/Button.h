#pragma once

#include <QPixmap>

#include "engine/TextControl.h"

// A push or toggle button with a style box per state, an optional icon before
// the text, and keyboard activation (Space or Enter while it has focus).
//
//   auto* ok = new Button("OK", parent);
//   ok->set_style(Button::STATE_NORMAL, flat);
//   ok->set_style(Button::STATE_HOVER, flat_hover);
//   connect(ok, &Button::pressed, this, &Dialog::accept);
//
//   toggle->set_toggle_mode(true);     // `toggled(bool)` and `pressed` on each flip
//
// `pressed` fires when a left click is released over the button (or on the
// press itself with ACTION_ON_PRESS). Disabled buttons ignore input and draw
// their disabled look. The focus style is drawn outside the control.
class Button : public TextControl {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE set_text)
  Q_PROPERTY(int font_size READ font_size WRITE set_font_size)
public:
  enum State { STATE_NORMAL, STATE_HOVER, STATE_PRESSED, STATE_DISABLED, STATE_HOVER_PRESSED, STATE_COUNT };
  enum ActionMode { ACTION_ON_RELEASE, ACTION_ON_PRESS };
  enum HAlign { ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT };

  explicit Button(QGraphicsItem* parent = nullptr);
  explicit Button(const QString& text, QGraphicsItem* parent = nullptr);

  QString text() const { return _text; }
  void set_text(const QString& text);
  QPixmap icon() const { return _icon; }
  void set_icon(const QPixmap& icon);
  void set_icon_size(const QSizeF& size);  // empty: the icon's own size
  void set_icon_nearest(bool on);
  void set_text_alignment(HAlign a);
  void set_clip_text(bool on);

  void set_style(State state, const StyleBox& style);
  StyleBox style(State state) const { return _styles[state]; }
  // Sets the normal style and derives nothing else; a state without its own
  // style falls back to the normal one.
  void set_font_color(State state, const QColor& color);
  QColor font_color(State state) const;

  bool is_disabled() const { return _disabled; }
  void set_disabled(bool on);
  bool toggle_mode() const { return _toggle; }
  void set_toggle_mode(bool on);
  bool is_pressed() const { return _pressed; }
  // Sets the toggle state; emits `toggled` when it changes (unless `silent`).
  void set_pressed(bool on, bool silent = false);
  void set_flat(bool on);

  // The state whose look is drawn now.
  State draw_state() const;
  // Activates as a click would (tests, keyboard, gestures).
  void activate();

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;
  void pointer_cancelled() override;

signals:
  void pressed();
  void toggled(bool on);
  void button_down();
  void button_up();

protected:
  void gui_input(QEvent* event) override;
  void text_font_changed() override;
  // Room kept free at the right of the content for a subclass's drawing.
  void set_reserved_right(qreal px) { _reserved_right = px; }

private:
  const StyleBox& style_for(State s) const;
  QSizeF icon_draw_size() const;

  QString _text;
  QPixmap _icon;
  QSizeF _icon_size;
  bool _icon_nearest = false;
  qreal _icon_sep = 6;
  HAlign _align = ALIGN_CENTER;
  bool _clip_text = false;
  StyleBox _styles[STATE_COUNT];
  bool _has_style[STATE_COUNT] = {};
  QColor _colors[STATE_COUNT];
  bool _has_color[STATE_COUNT] = {};
  bool _disabled = false;
  bool _toggle = false;
  bool _pressed = false;
  bool _holding = false;
  bool _flat = false;
  ActionMode _action_mode = ACTION_ON_RELEASE;
  qreal _reserved_right = 0;
};
