#include "TerrainArt.h"

#include "PixelCanvas.h"

#include <QColor>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <functional>

// Terrain is drawn at 2x: a 64 px tile is 32 x 32 art pixels. Ground tiles
// carry no ink outline (the figures and buildings on them do), so the island
// reads as one surface: speckled fill, a light lip where land meets water and
// an earthen bank where it falls away to the south.

namespace {

constexpr int T = 32;  // art pixels per tile

struct Material {
  QColor light, base, dark, deep;      // surface tones
  QColor bank_light, bank, bank_dark;  // the earth or rock under the surface
  int seed = 0;
  enum Kind { GRASS, COBBLE, DIRT, SAND } kind = GRASS;
  int extra = 0;  // the key's own features: flowers, cracks, shells, layout
};

Material material(const QString& key) {
  Material m;
  // A seed of the key's own letters, so each ground speckles its own way.
  for (const QChar ch : key) m.seed = m.seed * 31 + ch.unicode();
  m.seed &= 0xffff;
  if (key.startsWith("grass")) {
    m.kind = Material::GRASS;
    m.light = QColor(0x9c, 0xc8, 0x5a);
    m.base = QColor(0x74, 0xab, 0x48);
    m.dark = QColor(0x5c, 0x92, 0x3c);
    m.deep = QColor(0x44, 0x72, 0x34);
    m.bank_light = QColor(0xb0, 0x86, 0x56);
    m.bank = QColor(0x8e, 0x66, 0x40);
    m.bank_dark = QColor(0x62, 0x44, 0x2a);
    m.extra = key.endsWith("_b") ? 1 : 0;
  } else if (key.startsWith("cobble")) {
    m.kind = Material::COBBLE;
    m.light = QColor(0xd6, 0xcf, 0xbf);
    m.base = QColor(0xb4, 0xac, 0x9a);
    m.dark = QColor(0x8c, 0x84, 0x74);
    m.deep = QColor(0x6a, 0x62, 0x56);
    m.bank_light = QColor(0xa8, 0x9e, 0x8c);
    m.bank = QColor(0x84, 0x7a, 0x6a);
    m.bank_dark = QColor(0x5a, 0x52, 0x48);
    m.extra = key.endsWith("_b") ? 1 : 0;
  } else if (key.startsWith("sand")) {
    m.kind = Material::SAND;
    m.light = QColor(0xf2, 0xdc, 0xa2);
    m.base = QColor(0xe2, 0xc0, 0x80);
    m.dark = QColor(0xcc, 0xa4, 0x66);
    m.deep = QColor(0xb0, 0x86, 0x4a);
    m.bank_light = QColor(0xd0, 0xa0, 0x62);
    m.bank = QColor(0xb2, 0x80, 0x4a);
    m.bank_dark = QColor(0x86, 0x5c, 0x34);
    m.extra = key.endsWith("_b") ? 1 : 0;
  } else {
    m.kind = Material::DIRT;
    const bool cracked = key == "dirt_cracked_a";
    // The cracked dirt stands between the dirt and the sand: paler, drier.
    m.light = cracked ? QColor(0xe0, 0xb8, 0x84) : QColor(0xc8, 0x98, 0x66);
    m.base = cracked ? QColor(0xcc, 0xa0, 0x6c) : QColor(0xb0, 0x80, 0x52);
    m.dark = cracked ? QColor(0xb0, 0x84, 0x56) : QColor(0x96, 0x68, 0x42);
    m.deep = cracked ? QColor(0x8a, 0x62, 0x3e) : QColor(0x74, 0x4e, 0x30);
    m.bank_light = QColor(0xa0, 0x74, 0x4a);
    m.bank = QColor(0x82, 0x5a, 0x38);
    m.bank_dark = QColor(0x5a, 0x3c, 0x24);
    m.extra = cracked ? 3 : key == "dirt_crack_a" ? 1 : key == "dirt_crack_b" ? 2 : 0;
  }
  return m;
}

int h(int x, int y, int seed) { return pixel_hash(x, y, seed); }

// The fill's own pixel at tile position (x, y): fine speckle that is the same
// on every tile, so fills and the inner parts of edge tiles join without a seam.
QColor speckle(const Material& m, int x, int y) {
  const int n = h(x, y, m.seed) % 100;
  switch (m.kind) {
    case Material::GRASS:
      if (n < 10) return m.dark;
      if (n < 15) return m.light;
      return m.base;
    case Material::SAND:
      if (n < 8) return m.dark;
      if (n < 16) return m.light;
      return m.base;
    case Material::DIRT:
      if (n < 12) return m.dark;
      if (n < 17) return m.light;
      return m.base;
    case Material::COBBLE: return m.base;
  }
  return m.base;
}

// Features drawn inside a tile and kept two pixels from its sides, so that a
// tile joins its neighbours (and itself flipped) whatever they show.
void features(PixelCanvas& c, const Material& m, int ox, int oy, int salt) {
  auto dot = [&](int x, int y, const QColor& col) {
    if (x >= 1 && y >= 1 && x < T - 1 && y < T - 1) c.dot(ox + x, oy + y, col);
  };
  const int s = m.seed * 31 + salt;
  switch (m.kind) {
    case Material::GRASS: {
      // Tufts: a small light "v" with a dark root.
      for (int k = 0; k < 5; ++k) {
        const int x = 3 + h(k, 1, s) % (T - 7), y = 3 + h(k, 2, s) % (T - 7);
        dot(x, y + 1, m.deep);
        dot(x - 1, y, m.light);
        dot(x + 1, y, m.light);
        dot(x, y, m.dark);
      }
      if (m.extra == 1)
        for (int k = 0; k < 4; ++k) {  // flowers
          const int x = 3 + h(k, 7, s) % (T - 6), y = 3 + h(k, 8, s) % (T - 6);
          const QColor petal = k % 2 ? QColor(0xfb, 0xf7, 0xec) : QColor(0xff, 0xd8, 0x5a);
          dot(x, y, petal);
          dot(x + 1, y + 1, m.dark);
        }
      break;
    }
    case Material::SAND: {
      // Wind ripples: short light arcs with a shade under them.
      for (int k = 0; k < 3; ++k) {
        const int x = 3 + h(k, 3, s) % (T - 12), y = 4 + h(k, 4, s) % (T - 8);
        for (int i = 0; i < 6; ++i) {
          const int dy = (i == 0 || i == 5) ? 1 : 0;
          dot(x + i, y + dy, m.light);
          dot(x + i, y + dy + 1, m.dark);
        }
      }
      if (m.extra == 1)
        for (int k = 0; k < 3; ++k) {  // pebbles and shells
          const int x = 3 + h(k, 9, s) % (T - 6), y = 3 + h(k, 10, s) % (T - 6);
          dot(x, y, k == 0 ? QColor(0xfb, 0xf0, 0xe0) : m.deep);
          dot(x + 1, y, k == 0 ? QColor(0xe8, 0xc8, 0xb8) : m.dark);
        }
      break;
    }
    case Material::DIRT: {
      for (int k = 0; k < 4; ++k) {  // pebbles
        const int x = 3 + h(k, 5, s) % (T - 6), y = 3 + h(k, 6, s) % (T - 6);
        dot(x, y, m.light);
        dot(x + 1, y, m.dark);
        dot(x, y + 1, m.deep);
      }
      if (m.extra == 1 || m.extra == 2) {
        // One crack wandering across the middle of the tile.
        int x = m.extra == 1 ? 5 : 9, y = m.extra == 1 ? 9 : 20;
        for (int i = 0; i < 18; ++i) {
          dot(x, y, m.deep);
          dot(x, y + 1, m.dark);
          x += 1;
          y += (h(i, 11, s + m.extra) % 3) - 1;
          y = std::clamp(y, 4, T - 6);
        }
      }
      if (m.extra == 3) {
        // Dry mud: cracks between plates round nine jittered seeds.
        QPoint seeds[9];
        for (int k = 0; k < 9; ++k)
          seeds[k] = QPoint(4 + (k % 3) * 10 + h(k, 12, s) % 6, 4 + (k / 3) * 10 + h(k, 13, s) % 6);
        auto nearest = [&](int x, int y) {
          int best = 0, bd = 1 << 30;
          for (int k = 0; k < 9; ++k) {
            const int d = (x - seeds[k].x()) * (x - seeds[k].x()) + (y - seeds[k].y()) * (y - seeds[k].y());
            if (d < bd) bd = d, best = k;
          }
          return best;
        };
        for (int y = 2; y < T - 2; ++y)
          for (int x = 2; x < T - 2; ++x)
            if (nearest(x, y) != nearest(x + 1, y) || nearest(x, y) != nearest(x, y + 1)) {
              dot(x, y, m.deep);
              if (h(x, y, s) % 3 == 0) dot(x + 1, y + 1, m.dark);
            }
      }
      break;
    }
    case Material::COBBLE: {
      // Stones in 8 px cells with two pixels of grout between them, some pairs
      // joined into long stones; the same inside every tile and symmetric
      // under flips.
      for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 4; ++cx) {
          const bool joined = m.extra == 0 ? (cx == 1 && cy % 2 == 0) : (cx == (cy % 2 == 0 ? 0 : 2));
          const bool second = m.extra == 0 ? (cx == 2 && cy % 2 == 0) : (cx == (cy % 2 == 0 ? 1 : 3));
          if (second) continue;
          const int x0 = cx * 8 + 1, y0 = cy * 8 + 1, w = joined ? 14 : 6, hh = 6;
          const int tone = h(cx, cy, s) % 3;
          const QColor face = tone == 0 ? m.base : tone == 1 ? m.light.darker(108) : m.base.lighter(106);
          for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x) {
              const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == hh - 1);
              if (corner) continue;
              QColor col = face;
              if (y == 0 || x == 0) col = m.light;
              if (y == hh - 1 || x == w - 1) col = m.dark;
              c.dot(ox + x0 + x, oy + y0 + y, col);
            }
        }
      break;
    }
  }
}

void fill_tile(PixelCanvas& c, const Material& m, int ox, int oy, int salt = 0) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) c.dot(ox + x, oy + y, m.kind == Material::COBBLE ? m.deep : speckle(m, x, y));
  features(c, m, ox, oy, salt);
}

// Which sides of a tile face water (or, on the plateau, fall away).
struct Sides {
  bool n = false, s = false, w = false, e = false;
};

Sides sides_of(int hcode, int vcode) {
  Sides sd;
  sd.w = hcode == 0 || hcode == 3;
  sd.e = hcode == 2 || hcode == 3;
  sd.n = vcode == 0 || vcode == 3;
  sd.s = vcode == 2 || vcode == 3;
  return sd;
}

// Ground tile with shore edges. `variant` 1..4 decorates one straight edge
// differently, keeping that edge's ends as on the plain tile.
void shore_tile(PixelCanvas& c, const Material& m, int ox, int oy, const Sides& sd, int variant, int salt) {
  fill_tile(c, m, ox, oy, salt);
  auto put = [&](int x, int y, const QColor& col) {
    if (x >= 0 && y >= 0 && x < T && y < T) c.dot(ox + x, oy + y, col);
  };
  auto clear = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < T && y < T) c.dot(ox + x, oy + y, Qt::transparent);
  };
  const int bank = 5;  // rows of bank under a south edge
  // A little wobble in the middle of an edge for the variants, none at its ends.
  auto wobble = [&](int i) {
    if (variant <= 0 || i < 4 || i > T - 5) return 0;
    const int k = (i + variant * 5) % 11;
    return variant == 3 ? (k < 4 ? 1 : 0) : (variant == 1 && k == 2 ? 1 : 0);
  };
  if (sd.s) {
    for (int x = 0; x < T; ++x) {
      const int top = T - bank - wobble(x);
      for (int y = top; y < T; ++y) {
        QColor col = m.bank;
        if (y == top)
          col = m.light;
        else if (y == top + 1)
          col = m.bank_light;
        else if (y >= T - 2)
          col = m.bank_dark;
        else if (h(x, y, m.seed + 5) % 6 == 0)
          col = m.bank_dark;
        put(x, y, col);
      }
    }
  }
  if (sd.n)
    for (int x = 0; x < T; ++x) {
      const int d = wobble(x);
      for (int y = 0; y < d; ++y) clear(x, y);
      put(x, d, m.light);
      put(x, d + 1, m.light.lighter(104));
    }
  if (sd.w)
    for (int y = 0; y < T; ++y) {
      if (sd.s && y >= T - bank) continue;
      const int d = wobble(y);
      for (int x = 0; x < d; ++x) clear(x, y);
      put(d, y, m.dark);
      put(d + 1, y, m.light);
    }
  if (sd.e)
    for (int y = 0; y < T; ++y) {
      const int d = wobble(y);
      for (int x = T - d; x < T; ++x) clear(x, y);
      if (sd.s && y >= T - bank) {
        put(T - 1 - d, y, m.bank_dark);
        continue;
      }
      put(T - 1 - d, y, m.deep);
      put(T - 2 - d, y, m.dark);
    }
  if (sd.w && sd.s)
    for (int y = T - bank; y < T; ++y) put(0, y, m.bank_dark);
  // Round the outer corners.
  auto round_corner = [&](int cx, int cy, int dx, int dy) {
    const int r = 3;
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < r; ++x)
        if ((r - x) * (r - x) + (r - y) * (r - y) > r * r + 1) clear(cx + dx * x, cy + dy * y);
  };
  if (sd.n && sd.w) round_corner(0, 0, 1, 1);
  if (sd.n && sd.e) round_corner(T - 1, 0, -1, 1);
  if (sd.s && sd.w) round_corner(0, T - 1, 1, -1);
  if (sd.s && sd.e) round_corner(T - 1, T - 1, -1, -1);
  // Variant decorations along the edge.
  if (variant > 0) {
    const int s = m.seed + variant * 17;
    for (int k = 0; k < 3; ++k) {
      const int i = 6 + h(k, variant, s) % (T - 12);
      const QColor a = variant % 2 ? m.deep : m.light, b = variant % 2 ? m.dark : m.base;
      if (sd.n) put(i, 3, a), put(i + 1, 3, b), put(i, 4, b);
      if (sd.s)
        put(i, T - bank - 2, a), put(i + 1, T - bank - 2, b), put(i, T - 2, m.bank_dark),
            put(i + 1, T - 3, m.bank_light);
      if (sd.w) put(3, i, a), put(3, i + 1, b), put(4, i, b);
      if (sd.e) put(T - 4, i, a), put(T - 4, i + 1, b), put(T - 5, i, b);
    }
  }
}

// ---- Elevated sheet -------------------------------------------------------------

// Rock of a cliff face: courses of stones, each course 6 or 7 rows high, the
// stones' joints repeating every 32 px so faces join side by side.
QColor rock_at(const Material& m, int x, int y, int seed) {
  static const int course_top[] = {0, 6, 13, 19, 26, 32};
  int k = 0;
  while (k < 4 && y >= course_top[k + 1]) ++k;
  const int top = course_top[k], bottom = course_top[k + 1] - 1;
  static const int joints[] = {0, 9, 19, 26};
  const int shift = (k * 13) % T;
  const int xs = (x + shift) % T;
  int left = 0, right = T - 1;
  for (int j = 0; j < 4; ++j)
    if (xs >= joints[j]) left = joints[j];
  for (int j = 3; j >= 0; --j)
    if (xs < joints[j]) right = joints[j] - 1;
  if (xs == left || y == bottom) return m.bank_dark;  // joints
  QColor face = h(left, k, seed) % 3 == 0   ? m.bank_light.darker(106)
                : h(left, k, seed) % 3 == 1 ? m.bank
                                            : m.bank.lighter(104);
  if (y == top) return m.bank_light;
  if (xs == right || y == bottom - 1) return face.darker(118);
  if (h(x, y, seed + 3) % 19 == 0) return face.darker(110);
  return face;
}

// A plateau tile: the fill with a lip round the sides that fall away.
void plateau_tile(PixelCanvas& c, const Material& m, int ox, int oy, const Sides& sd, int variant, int salt) {
  fill_tile(c, m, ox, oy, salt);
  auto put = [&](int x, int y, const QColor& col) {
    if (x >= 0 && y >= 0 && x < T && y < T) c.dot(ox + x, oy + y, col);
  };
  auto clear = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < T && y < T) c.dot(ox + x, oy + y, Qt::transparent);
  };
  auto wobble = [&](int i) {
    if (variant <= 0 || i < 5 || i > T - 6) return 0;
    const int k = (i * 3 + variant * 7) % 13;
    return k < 3 ? 1 : 0;
  };
  if (sd.n)
    for (int x = 0; x < T; ++x) {
      const int d = wobble(x);
      for (int y = 0; y < d; ++y) clear(x, y);
      put(x, d, m.bank_dark);
      put(x, d + 1, m.bank);
      put(x, d + 2, m.light);
      put(x, d + 3, m.light.lighter(103));
    }
  if (sd.s)
    for (int x = 0; x < T; ++x) {
      // The front edge: a bright lip, then the first dark line of the face.
      const int d = variant > 0 && x >= 10 && x <= 18 && variant == 1 ? 1 : 0;
      put(x, T - 4 - d, m.light);
      put(x, T - 3 - d, m.light.lighter(104));
      for (int y = T - 2 - d; y < T; ++y) put(x, y, y == T - 1 ? m.bank_dark : m.deep);
    }
  // The plateau's sides show a sliver of the rock under it.
  if (sd.w)
    for (int y = 0; y < T; ++y) {
      const int d = wobble(y);
      for (int x = 0; x < d; ++x) clear(x, y);
      put(d, y, m.bank_dark);
      put(d + 1, y, m.bank);
      put(d + 2, y, m.bank_light);
      put(d + 3, y, m.light);
    }
  if (sd.e)
    for (int y = 0; y < T; ++y) {
      const int d = wobble(y);
      for (int x = T - d; x < T; ++x) clear(x, y);
      put(T - 1 - d, y, m.bank_dark);
      put(T - 2 - d, y, m.bank_dark);
      put(T - 3 - d, y, m.bank);
      put(T - 4 - d, y, m.deep);
    }
  auto round_corner = [&](int cx, int cy, int dx, int dy) {
    const int r = 3;
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < r; ++x)
        if ((r - x) * (r - x) + (r - y) * (r - y) > r * r + 1) clear(cx + dx * x, cy + dy * y);
  };
  if (sd.n && sd.w) round_corner(0, 0, 1, 1);
  if (sd.n && sd.e) round_corner(T - 1, 0, -1, 1);
  if (variant > 0) {
    const int s = m.seed + variant * 23;
    for (int k = 0; k < 2 + variant % 2; ++k) {
      const int i = 6 + h(k, variant, s) % (T - 12);
      if (sd.n) put(i, 4, m.deep), put(i + 1, 4, m.dark), put(i, 5, m.dark);
      if (sd.w) put(4, i, m.deep), put(4, i + 1, m.dark);
      if (sd.e) put(T - 5, i, m.deep), put(T - 5, i + 1, m.dark);
    }
    if (sd.s && variant == 2)  // grass or dust hanging over the front edge
      for (int x = 8; x < 24; x += 3) put(x, T - 2, m.light), put(x + 1, T - 1, m.base);
    if (sd.s && variant == 3)  // a stone set into the lip
      for (int y = T - 6; y < T - 2; ++y)
        for (int x = 20; x < 25; ++x) put(x, y, y == T - 6 ? m.bank_light : m.bank);
  }
}

// The rock face under the plateau's south edge. hcode: 0 west end, 1 middle,
// 2 east end, 3 a face one square wide. Over water the foot of the face is wet.
void cliff_tile(PixelCanvas& c, const Material& m, int ox, int oy, int hcode, bool water, int variant) {
  const Sides sd = sides_of(hcode, 1);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      QColor col = rock_at(m, x, y, m.seed + 40);
      if (y <= 1) col = m.bank_dark;                                         // under the lip
      if (y >= T - 4) col = water ? QColor(0x3c, 0x5a, 0x5e) : m.bank_dark;  // the foot
      if (water && y == T - 5 && x % 3 == 0) col = QColor(0x9a, 0xd8, 0xd0);
      c.dot(ox + x, oy + y, col);
    }
  // The plateau's surface hangs a little over the face.
  for (int x = 0; x < T; ++x) {
    const int drip = (x * 7 + 3) % 5 == 0 ? 3 : (x * 5) % 3 == 0 ? 2 : 1;
    for (int y = 0; y < drip; ++y) c.dot(ox + x, oy + y, y + 1 == drip ? m.deep : m.dark);
  }
  // Ground tufts round the foot over land.
  if (!water)
    for (int x = 1; x < T - 1; x += 4) {
      c.dot(ox + x, oy + T - 1, m.dark);
      c.dot(ox + x + 1, oy + T - 2, m.deep);
    }
  auto clear = [&](int x, int y) { c.dot(ox + x, oy + y, Qt::transparent); };
  // Ends of the face curve back into the plateau's side.
  if (sd.w)
    for (int y = 0; y < T; ++y) {
      const int cut = y < 6 ? 0 : y < 20 ? 1 : 2;
      for (int x = 0; x < cut; ++x) clear(x, y);
      c.dot(ox + cut, oy + y, QColor(0x30, 0x22, 0x16));
    }
  if (sd.e)
    for (int y = 0; y < T; ++y) {
      const int cut = y < 6 ? 0 : y < 20 ? 1 : 2;
      for (int x = T - cut; x < T; ++x) clear(x, y);
      c.dot(ox + T - 1 - cut, oy + y, QColor(0x30, 0x22, 0x16));
    }
  if (variant == 1)  // a crack under the crumbled lip
    for (int y = 2; y < T - 5; ++y) c.dot(ox + 14 + (y / 5) % 2, oy + y, QColor(0x30, 0x22, 0x16));
  if (variant == 2)  // hanging roots or vines
    for (int x = 8; x < 24; x += 3)
      for (int y = 0; y < 6 + (x * 7) % 9; ++y)
        c.dot(ox + x, oy + y, m.kind == Material::GRASS ? (y % 3 ? m.dark : m.base) : m.deep);
  if (variant == 3)  // a boulder fallen to the foot
    for (int y = T - 9; y < T - 1; ++y)
      for (int x = 18; x < 27; ++x) {
        const double dx = (x - 22) / 4.5, dy = (y - (T - 5)) / 4.0;
        if (dx * dx + dy * dy <= 1.0) c.dot(ox + x, oy + y, dy < -0.3 ? m.bank_light : dx > 0.4 ? m.bank_dark : m.bank);
      }
}

// A stair of 1 x 2 tiles: the landing at the plateau's level on the top tile,
// the steps falling to the ground across the cliff's height, and a side wall
// on the open side. `west`: the open side faces west.
void stair(PixelCanvas& c, const Material& m, int ox, int oy, bool west) {
  PixelCanvas s(T, 2 * T);
  const QColor tread_light(0xe2, 0xd8, 0xc4), tread(0xc4, 0xb8, 0xa2), riser(0x86, 0x7a, 0x68),
      riser_dark(0x5e, 0x54, 0x48);
  // Landing: the plateau's own surface.
  PixelCanvas surface(T, T);
  fill_tile(surface, m, 0, 0, 90);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < T; ++x) s.dot(x, y, surface.at(x, y));
  for (int x = 0; x < T; ++x) s.dot(x, 21, m.light);
  // Steps: a tread of three rows and a riser of three, down to the ground.
  for (int y = 22; y < 2 * T; ++y) {
    const int k = (y - 22) % 6;
    for (int x = 4; x < T; ++x) {
      QColor col = k == 0 ? tread_light : k < 3 ? tread : k < 5 ? riser : riser_dark;
      if (x == 4 || x == T - 1) col = riser_dark;
      s.dot(x, y, col);
    }
  }
  // Side wall on the open side: rock from the landing down to the ground.
  for (int y = 0; y < 2 * T; ++y)
    for (int x = 0; x < 4; ++x) {
      QColor col = y < 22 ? (x == 0 ? m.bank_dark : x == 3 ? m.light : m.deep) : rock_at(m, x, y, m.seed + 41);
      if (x == 0) col = m.bank_dark;
      s.dot(x, y, col);
    }
  for (int y = 2 * T - 3; y < 2 * T; ++y)
    for (int x = 0; x < 4; ++x) s.dot(x, y, m.bank_dark);
  if (!west) s.mirror();
  c.blit(s, ox, oy);
}

}  // namespace

QImage TerrainArt::fill(const QString& key) {
  PixelCanvas c(T, T);
  fill_tile(c, material(key), 0, 0);
  return c.scaled(2);
}

QImage TerrainArt::blob(const QString& key) {
  const Material m = material(key);
  PixelCanvas c(4 * T, 8 * T);
  for (int v = 0; v < 4; ++v)
    for (int hc = 0; hc < 4; ++hc) shore_tile(c, m, hc * T, v * T, sides_of(hc, v), 0, hc + v * 4);
  // Rows 4-7: four variants each of the north, south, west and east edges.
  const std::pair<int, int> edges[] = {{1, 0}, {1, 2}, {0, 1}, {2, 1}};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k)
      shore_tile(c, m, k * T, (4 + row) * T, sides_of(edges[row].first, edges[row].second), k + 1, 20 + row * 4 + k);
  return c.scaled(2);
}

QImage TerrainArt::elevated(const QString& key) {
  const Material m = material(key);
  PixelCanvas c(9 * T, 11 * T);
  // Plateau blob codes at columns 5-8, rows 0-3.
  for (int v = 0; v < 4; ++v)
    for (int hc = 0; hc < 4; ++hc) plateau_tile(c, m, (5 + hc) * T, v * T, sides_of(hc, v), 0, 40 + hc + v * 4);
  // Cliff faces over land (row 4) and over water (row 5), by horizontal code.
  for (int hc = 0; hc < 4; ++hc) {
    cliff_tile(c, m, (5 + hc) * T, 4 * T, hc, false, 0);
    cliff_tile(c, m, (5 + hc) * T, 5 * T, hc, true, 0);
  }
  // Stairs: descending west at column 0, east at column 3, top on row 4, foot on row 5.
  stair(c, m, 0, 4 * T, true);
  stair(c, m, 3 * T, 4 * T, false);
  // Edge variants: north (row 6, four), south (row 7, three) with the cliff
  // face drawn under each (row 8), west (row 9) and east (row 10).
  for (int k = 0; k < 4; ++k) {
    plateau_tile(c, m, (5 + k) * T, 6 * T, sides_of(1, 0), k + 1, 60 + k);
    plateau_tile(c, m, (5 + k) * T, 9 * T, sides_of(0, 1), k + 1, 70 + k);
    plateau_tile(c, m, (5 + k) * T, 10 * T, sides_of(2, 1), k + 1, 80 + k);
  }
  for (int k = 0; k < 3; ++k) {
    plateau_tile(c, m, (5 + k) * T, 7 * T, sides_of(1, 2), k + 1, 64 + k);
    cliff_tile(c, m, (5 + k) * T, 8 * T, 1, false, k + 1);
  }
  return c.scaled(2);
}

QImage TerrainArt::water_foam() {
  // Each frame: 96 x 96 art pixels, the shore square in the middle (32..63).
  constexpr int F = 96, FRAMES = 16;
  PixelCanvas c(F * FRAMES, F);
  // Only the band hugging the shore moves. A ring rolling out from each
  // square would be a square of its own out in the water: neighbouring shore
  // squares play out of step, so their rings never join into one shoreline
  // and the sea shows a faint square round every shore square.
  const QColor foam(0xf4, 0xfb, 0xfb, 235), foam_soft(0xd6, 0xf0, 0xee, 170);
  for (int f = 0; f < FRAMES; ++f) {
    const double phase = double(f) / FRAMES;
    const double band = 3.0 + 2.0 * (1.0 + std::sin(phase * 2 * M_PI));  // 3..7 px
    for (int y = 0; y < F; ++y)
      for (int x = 0; x < F; ++x) {
        // Distance from the square, rounded at its corners.
        const double dx = std::max({32.0 - (x + 0.5), 0.0, (x + 0.5) - 64.0});
        const double dy = std::max({32.0 - (y + 0.5), 0.0, (y + 0.5) - 64.0});
        const double d = std::hypot(dx, dy);
        if (d <= 0) continue;
        // Broken edge of the band, steady per place so it does not shimmer.
        const double ragged = (pixel_hash(x / 2, y / 2, 7) % 3) * 0.5;
        QColor col = Qt::transparent;
        if (d <= band + ragged - 1.5)
          col = foam;
        else if (d <= band + ragged)
          col = foam_soft;
        if (col.alpha() > 0) c.dot(f * F + x, y, col);
      }
  }
  return c.scaled(2);
}
