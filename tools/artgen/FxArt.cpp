#include "FxArt.h"

#include "PixelCanvas.h"

#include <QColor>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

// Effects are drawn per frame in art pixels (fires and dust at 2x, explosions
// at 3x), from poses that are functions of the frame's phase, so a looping
// sheet's last frame leads back into its first.

namespace {

const QColor FLAME_EDGE(0x8a, 0x1e, 0x14);
const QColor FLAME_RED(0xd9, 0x47, 0x3c);
const QColor FLAME_ORANGE(0xf0, 0x8a, 0x2c);
const QColor FLAME_YELLOW(0xff, 0xd2, 0x4a);
const QColor FLAME_CORE(0xff, 0xf4, 0xc8);
const QColor SMOKE_DARK(0x4a, 0x44, 0x4c);
const QColor SMOKE(0x74, 0x6c, 0x70);
const QColor SMOKE_LIGHT(0xa8, 0xa0, 0x9c);
const QColor STONE_CHIP(0xa8, 0x9e, 0x8c);

struct Tongue {
  double x;      // centre of its base
  double width;  // half width at its base
  double height;
  double sway;  // how far its tip leans
};

// Whether (x, y) lies in a flame tongue grown from `base`; `shrink` scales it
// for the inner layers.
bool in_tongue(const Tongue& t, double base, double x, double y, double shrink) {
  const double height = t.height * shrink;
  const double u = (base - y) / height;  // 0 at the base, 1 at the tip
  if (u < 0 || u > 1) return false;
  const double half = t.width * shrink * std::pow(1 - u, 0.9) * std::min(1.0, 0.55 + u * 3);
  const double centre = t.x + t.sway * u * u;
  return std::abs(x - centre) <= half;
}

void fire_frame(PixelCanvas& c, int ox, int frame, int size) {
  const double phase = frame / 8.0 * 2 * M_PI;
  // Sizes: small, medium, big.
  const double scale = size == 0 ? 0.45 : size == 1 ? 0.7 : 1.0;
  const double base = 31.5, cx = 16.0;
  std::vector<Tongue> tongues = {
      {cx, 7.5 * scale, 27 * scale * (0.9 + 0.1 * std::sin(phase)), 2.5 * std::sin(phase + 1.0)},
      {cx - 4 * scale, 4.5 * scale, 17 * scale * (0.85 + 0.15 * std::sin(phase * 2 + 2.0)), -2 * std::sin(phase + 2.5)},
      {cx + 4.5 * scale, 4.0 * scale, 15 * scale * (0.85 + 0.15 * std::sin(phase * 2 + 4.0)),
       2 * std::sin(phase + 4.0)},
  };
  if (size == 2) tongues.push_back({cx + 1, 3.0, 31 * (0.8 + 0.2 * std::sin(phase + 3.0)), 3 * std::sin(phase * 2)});
  struct Layer {
    double shrink;
    QColor col;
  };
  const Layer layers[] = {{1.0, FLAME_RED}, {0.78, FLAME_ORANGE}, {0.52, FLAME_YELLOW}, {0.28, FLAME_CORE}};
  for (const Layer& layer : layers)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        bool in = false;
        for (const Tongue& t : tongues) in = in || in_tongue(t, base, px, py, layer.shrink);
        if (in) c.dot(ox + x, y, layer.col);
      }
  // A dark rim round the outer flame, then sparks rising with the phase.
  PixelCanvas rim(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) rim.dot(x, y, c.at(ox + x, y));
  rim.outline(FLAME_EDGE);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (c.at(ox + x, y).alpha() == 0 && rim.at(x, y) == FLAME_EDGE && y < 31) c.dot(ox + x, y, FLAME_EDGE);
  for (int k = 0; k < 1 + size; ++k) {
    const double rise = std::fmod(frame / 8.0 + k * 0.37, 1.0);
    const int x = int(cx + (k % 2 ? 5 : -5) * scale + 2 * std::sin(phase + k));
    const int y = int(base - (12 + 20 * rise) * scale * 1.1);
    if (y > 0) c.dot(ox + x, y, rise < 0.6 ? FLAME_YELLOW : FLAME_ORANGE);
  }
}

// A lumpy cloud: circles round `centre`, the same lumps on every frame of a
// sheet (their places come from the salt), grown and faded by the caller.
void cloud(PixelCanvas& c, int ox, int oy, int side, QPointF centre, double radius, int lumps, int salt,
           const QColor& light, const QColor& base, const QColor& dark, double alpha, double squash = 1.0) {
  std::vector<std::pair<QPointF, double>> circles = {{centre, radius * 0.75}};
  for (int k = 0; k < lumps; ++k) {
    const double a = k * 2 * M_PI / lumps + (pixel_hash(k, 1, salt) % 100) / 100.0;
    const double d = radius * (0.35 + (pixel_hash(k, 2, salt) % 40) / 100.0);
    const double r = radius * (0.4 + (pixel_hash(k, 3, salt) % 30) / 100.0);
    circles.push_back({centre + QPointF(std::cos(a) * d, std::sin(a) * d * squash), r});
  }
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const QPointF p(x + 0.5, y + 0.5);
      double best = -1;
      double shade = 0;
      for (const auto& [at, r] : circles) {
        const QPointF d = p - at;
        const double v = 1 - std::hypot(d.x(), d.y() / squash) / r;
        if (v > best) {
          best = v;
          shade = (d.x() + d.y()) / r;  // light from the top left
        }
      }
      if (best < 0) continue;
      QColor col = shade < -0.45 ? light : shade > 0.35 ? dark : base;
      if (best < 0.12) col = dark;
      col.setAlphaF(float(std::clamp(alpha, 0.0, 1.0) * col.alphaF()));
      if (col.alpha() > 0) c.dot(ox + x, oy + y, col);
    }
}

void explosion_frame(PixelCanvas& c, int ox, int frame, int which) {
  constexpr int S = 64;
  const QPointF mid(32, 32);
  const int salt = which * 50 + 3;
  // Growth of the fireball and of the smoke that follows it.
  const double fire_r[] = {5, 11, 16, 18, 16, 12, 7, 0};
  const double smoke_r[] = {0, 0, 7, 11, 14, 16, 17, 17};
  const double smoke_a[] = {0, 0, 0.7, 0.9, 0.95, 0.8, 0.55, 0.3};
  const double extra = which == 1 ? 1.1 : 1.0;
  if (smoke_r[frame] > 0)
    cloud(c, ox, 0, S, mid + QPointF(0, -frame * 0.4), smoke_r[frame] * extra, 7, salt + 1,
          which ? SMOKE_LIGHT.lighter(104) : SMOKE_LIGHT, which ? SMOKE.lighter(108) : SMOKE, SMOKE_DARK,
          smoke_a[frame]);
  if (fire_r[frame] > 0) {
    const double r = fire_r[frame] * extra;
    cloud(c, ox, 0, S, mid, r, 6, salt, FLAME_YELLOW, FLAME_ORANGE, FLAME_RED, 1.0);
    cloud(c, ox, 0, S, mid + QPointF(-r * 0.1, -r * 0.1), r * 0.6, 5, salt + 2, FLAME_CORE, FLAME_YELLOW, FLAME_ORANGE,
          1.0);
    if (frame <= 2) cloud(c, ox, 0, S, mid, r * 0.3, 3, salt + 4, Qt::white, FLAME_CORE, FLAME_YELLOW, 1.0);
  }
  // Sparks (sheet 0) or stone chips (sheet 1) flying out after the peak.
  if (frame >= 2 && frame <= 6) {
    const int n = which ? 9 : 7;
    for (int k = 0; k < n; ++k) {
      const double a = k * 2 * M_PI / n + (pixel_hash(k, 4, salt) % 50) / 100.0;
      const double d = 14 + frame * 4.5 + pixel_hash(k, 5, salt) % 4;
      const int x = int(mid.x() + std::cos(a) * d),
                y = int(mid.y() + std::sin(a) * d + (frame - 2) * (which ? 1.5 : 0.5));
      if (x < 1 || y < 1 || x >= S - 2 || y >= S - 2) continue;
      if (which) {
        const QColor chip = k % 2 ? STONE_CHIP : QColor(0x6e, 0x66, 0x5a);
        c.dot(ox + x, y, chip), c.dot(ox + x + 1, y, chip), c.dot(ox + x, y + 1, QColor(0x3a, 0x34, 0x30));
      } else {
        c.dot(ox + x, y, frame < 4 ? FLAME_CORE : FLAME_YELLOW);
        if (frame < 4) c.dot(ox + x + (std::cos(a) > 0 ? -1 : 1), y, FLAME_ORANGE);
      }
    }
  }
  // Sheet 1 opens with a ring of air at its peak.
  if (which == 1 && (frame == 2 || frame == 3)) {
    const double ring = frame == 2 ? 25 : 29;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        const double d = std::hypot(x + 0.5 - mid.x(), y + 0.5 - mid.y());
        if (std::abs(d - ring) < 0.9) c.dot(ox + x, y, QColor(0xff, 0xf0, 0xd0, frame == 2 ? 200 : 110));
      }
  }
}

void dust_frame(PixelCanvas& c, int ox, int frame, int frames, int which) {
  const double t = double(frame) / (frames - 1);  // 0 .. 1
  const QColor light(0xf0, 0xe0, 0xc0), base(0xd2, 0xbc, 0x94), dark(0xa8, 0x8e, 0x68);
  const double alpha = t < 0.5 ? 1.0 : 1.0 - (t - 0.5) * 1.7;
  if (which == 0) {
    // A low puff rolling out to both sides along the ground.
    const double r = 4 + 5 * std::sqrt(t);
    for (int side = -1; side <= 1; side += 2)
      cloud(c, ox, 0, 32, QPointF(16 + side * (2 + 4 * t), 26 - 3 * t), r * 0.65, 4, 11 + side, light, base, dark,
            alpha, 0.8);
    cloud(c, ox, 0, 32, QPointF(16, 24 - 6 * t), r, 5, 17, light, base, dark, alpha);
  } else {
    // A taller, rounder billow that rises as it spreads, with grit falling out.
    const double r = 4 + 6 * std::sqrt(t);
    cloud(c, ox, 0, 32, QPointF(16, 24 - 7 * t), r, 6, 23, light, base, dark, alpha);
    cloud(c, ox, 0, 32, QPointF(11 - t, 27 - 3 * t), r * 0.6, 3, 29, light, base, dark, alpha);
    cloud(c, ox, 0, 32, QPointF(21 + t, 27 - 3 * t), r * 0.6, 3, 31, light, base, dark, alpha);
    if (frame > 1 && frame < frames - 2)
      for (int k = 0; k < 4; ++k) {
        const int x = 6 + k * 6 + (k % 2 ? 1 : -1) * int(frame * 0.6), y = 20 + (frame * 2 + k * 3) % 11;
        c.dot(ox + x, y, QColor(0x7a, 0x64, 0x48));
      }
  }
}

}  // namespace

QImage FxArt::fire(int size) {
  PixelCanvas c(8 * 32, 32);
  for (int f = 0; f < 8; ++f) fire_frame(c, f * 32, f, std::clamp(size, 0, 2));
  return c.scaled(2);
}

QImage FxArt::explosion(int which) {
  PixelCanvas c(8 * 64, 64);
  for (int f = 0; f < 8; ++f) explosion_frame(c, f * 64, f, which);
  return c.scaled(3);
}

QImage FxArt::dust(int which) {
  const int frames = which == 0 ? 8 : 10;
  PixelCanvas c(frames * 32, 32);
  for (int f = 0; f < frames; ++f) dust_frame(c, f * 32, f, frames, which);
  return c.scaled(2);
}
