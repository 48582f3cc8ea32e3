#pragma once

#include <QPixmap>

#include "engine/Control.h"

// Shows a picture (or a region of one) in its rectangle.
//
//   auto* art = new TextureRect(ResourceCache::texture(":/assets/ui/emblem.png"), parent);
//   art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
//   art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);   // no minimum from the picture
//   art->set_nearest(true);                                  // crisp pixel art
//
// Stretch modes: SCALE fills the rectangle; TILE repeats at native size; KEEP
// draws native size at the top-left, KEEP_CENTERED in the middle;
// KEEP_ASPECT fits inside (top-left), KEEP_ASPECT_CENTERED fits inside
// centred, KEEP_ASPECT_COVERED covers the rectangle, cropped, centred.
//
// A picture ignores the pointer by default; one that takes it says so.
class TextureRect : public Control {
  Q_OBJECT
public:
  enum StretchMode {
    STRETCH_SCALE,
    STRETCH_TILE,
    STRETCH_KEEP,
    STRETCH_KEEP_CENTERED,
    STRETCH_KEEP_ASPECT,
    STRETCH_KEEP_ASPECT_CENTERED,
    STRETCH_KEEP_ASPECT_COVERED,
  };
  enum ExpandMode { EXPAND_KEEP_SIZE, EXPAND_IGNORE_SIZE };

  explicit TextureRect(QGraphicsItem* parent = nullptr);
  explicit TextureRect(const QPixmap& texture, QGraphicsItem* parent = nullptr);

  QPixmap texture() const { return _texture; }
  void set_texture(const QPixmap& texture);
  // The part of the texture shown, in texture pixels; empty: all of it.
  void set_region(const QRectF& region);
  QRectF region() const { return _region; }
  void set_stretch_mode(StretchMode mode);
  StretchMode stretch_mode() const { return _stretch; }
  void set_expand_mode(ExpandMode mode);
  void set_flip_h(bool on);
  bool flip_h() const { return _flip_h; }
  void set_nearest(bool on);
  bool nearest() const { return _nearest; }

  // Size of the shown region in pixels.
  QSizeF texture_size() const;
  // Where the picture lands inside the control for the present mode.
  QRectF draw_rect() const;

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;

private:
  QPixmap _texture;
  QRectF _region;
  StretchMode _stretch = STRETCH_SCALE;
  ExpandMode _expand = EXPAND_KEEP_SIZE;
  bool _flip_h = false;
  bool _flip_v = false;
  bool _nearest = false;
};
