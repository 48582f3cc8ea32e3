#pragma once

#include "Palette.h"
#include "PixelCanvas.h"

#include <QImage>
#include <QPoint>
#include <QPolygon>

#include <initializer_list>

// A canvas of art pixels with the shape makers and the part painter the board
// pictures share: every shape is a Mask of the canvas' own size, every part gets
// its own dark rim first so parts drawn over others stay apart, then its tones.
//
//   Sketch s(48, 48);
//   s.part(s.E(10, 10, 20, 20), Sketch::steel());
//   s.c.outline(Palette::INK);
//   QImage img = s.image(2, 96, 96);   // enlarged 2x, cut or padded to 96 x 96
class Sketch {
public:
  Sketch(int w, int h) : c(w, h) {}

  int width() const { return c.width(); }
  int height() const { return c.height(); }

  Mask E(double x, double y, double w, double h) const { return Mask::ellipse(width(), height(), QRectF(x, y, w, h)); }
  Mask R(int x, int y, int w, int h) const { return Mask::rect(width(), height(), QRect(x, y, w, h)); }
  Mask P(std::initializer_list<QPoint> points) const {
    return Mask::polygon(width(), height(), QPolygon(QList<QPoint>(points)));
  }
  Mask P(const QPolygon& points) const { return Mask::polygon(width(), height(), points); }
  Mask none() const { return Mask(width(), height()); }

  // Rim in ink, then the part's three tones; `band` is the width of the dark edge.
  void part(const Mask& m, const Tone& t, int band = 1);
  // A part without its own rim (a patch inside another part).
  void patch(const Mask& m, const Tone& t, int band = 1) { c.shade(m, t, band); }
  // A straight stick of `w` pixels: light on its upper-left side, dark on the other.
  void stick(int x0, int y0, int x1, int y1, const Tone& t);

  // The canvas enlarged by `factor` with nearest sampling, then cut (or padded
  // with clear pixels) at the right and bottom to exactly w x h.
  QImage image(int factor, int w, int h) const;

  static Tone team(const Palette::Team& t) { return Tone::of(t.light, t.c, t.dark); }
  static Tone team_deep(const Palette::Team& t) { return Tone::of(t.c, t.dark, t.deep); }
  static Tone steel() { return Tone::of(Palette::STEEL_LIGHT, Palette::STEEL, Palette::STEEL_DARK); }
  static Tone gold() { return Tone::of(Palette::GOLD_LIGHT, Palette::GOLD, Palette::GOLD_DARK); }
  static Tone wood() { return Tone::of(Palette::WOOD_LIGHT, Palette::WOOD, Palette::WOOD_DARK); }
  static Tone skin() { return Tone::of(Palette::SKIN_LIGHT, Palette::SKIN, Palette::SKIN_DARK); }
  static Tone stone() { return Tone::of(Palette::STONE_LIGHT, Palette::STONE, Palette::STONE_DARK); }
  static Tone sand() { return Tone::of(Palette::SAND_LIGHT, Palette::SAND, Palette::SAND_DARK); }
  static Tone grass() { return Tone::of(Palette::GRASS_LIGHT, Palette::GRASS, Palette::GRASS_DARK); }

  PixelCanvas c;
};

// Pictures that are the same for both teams but for their colours.
Palette::Team team_of(const QString& name);
