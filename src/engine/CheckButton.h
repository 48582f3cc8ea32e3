#pragma once

#include "engine/Button.h"

// A toggle button with its state drawn as a switch after the text (or as a
// tick box with `set_box_look(true)`). `toggled(bool)` reports each flip.
//
//   auto* music = new CheckButton("Music", parent);
//   music->set_pressed(true, true);
//   connect(music, &CheckButton::toggled, this, &Settings::on_music);
class CheckButton : public Button {
  Q_OBJECT
public:
  explicit CheckButton(const QString& text = QString(), QGraphicsItem* parent = nullptr);

  void set_box_look(bool on);
  QRectF indicator_rect() const;

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;

private:
  bool _box = false;
  QColor _on = QColor(0x5a, 0xa6, 0xec);
  QColor _off = QColor(0x3a, 0x45, 0x70);
  QColor _knob = QColor(0xe8, 0xec, 0xf7);
};
