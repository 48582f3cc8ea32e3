/*
 * Keeps the animations in a list and finds one by a linear search for its name. Nearly every
 * method starts with find, so an unknown name reads as 0, false or a null picture instead of
 * failing. Adding frames or cutting a strip creates a missing animation first, while removing from
 * an unknown name does nothing.
 */
#include "engine/SpriteFrames.h"

#include <algorithm>

const SpriteFrames::Animation* SpriteFrames::find(const QString& name) const {
  for (const Animation& a : _animations)
    if (a.name == name) return &a;
  return nullptr;
}

// The pointer aims into _animations, so use it before the list grows or is cleared.
SpriteFrames::Animation* SpriteFrames::find(const QString& name) {
  for (Animation& a : _animations)
    if (a.name == name) return &a;
  return nullptr;
}

QStringList SpriteFrames::animation_names() const {
  QStringList out;
  for (const Animation& a : _animations) out << a.name;
  return out;
}

bool SpriteFrames::has_animation(const QString& name) const { return find(name) != nullptr; }

void SpriteFrames::add_animation(const QString& name, double fps, bool loop) {
  Animation* a = find(name);
  if (!a) {
    // Appending only after a failed find keeps names unique, which the first-match search relies
    // on.
    _animations.append({name, fps, loop, {}});
    return;
  }
  a->fps = fps;
  a->loop = loop;
}

void SpriteFrames::clear() { _animations.clear(); }

double SpriteFrames::fps(const QString& name) const {
  const Animation* a = find(name);
  return a ? a->fps : 0.0;
}

bool SpriteFrames::loops(const QString& name) const {
  const Animation* a = find(name);
  return a && a->loop;
}

int SpriteFrames::frame_count(const QString& name) const {
  const Animation* a = find(name);
  return a ? int(a->frames.size()) : 0;
}

QPixmap SpriteFrames::frame(const QString& name, int index) const {
  const Animation* a = find(name);
  if (!a || index < 0 || index >= a->frames.size()) return {};
  return a->frames[index].texture;
}

QRect SpriteFrames::frame_region(const QString& name, int index) const {
  const Animation* a = find(name);
  if (!a || index < 0 || index >= a->frames.size()) return {};
  return a->frames[index].region;
}

void SpriteFrames::add_frame(const QString& name, const QPixmap& texture, const QRect& region) {
  Animation* a = find(name);
  if (!a) {
    add_animation(name);
    a = find(name);
  }
  // A frame given without a region counts as a whole picture: a 64 by 64 texture gets (0, 0, 64,
  // 64).
  a->frames.append({texture, region.isNull() ? QRect(QPoint(0, 0), texture.size()) : region});
}

void SpriteFrames::remove_frame(const QString& name, int index) {
  Animation* a = find(name);
  if (a && index >= 0 && index < a->frames.size()) a->frames.removeAt(index);
}

int SpriteFrames::cut_strip(const QString& name, const QPixmap& sheet, const QSize& frame_size, int count) {
  // Done before the checks, so the animation exists even when nothing can be cut.
  if (!find(name)) add_animation(name);
  if (sheet.isNull() || frame_size.width() <= 0 || frame_size.height() <= 0) return 0;
  // Whole division drops a partial frame at the right edge: a sheet 200 wide holds 3 frames of 64,
  // so a count of 8 is cut to 3.
  const int fit = sheet.width() / frame_size.width();
  const int n = count < 0 ? fit : std::min(count, fit);
  if (sheet.height() < frame_size.height()) return 0;
  for (int i = 0; i < n; ++i) {
    const QRect r(i * frame_size.width(), 0, frame_size.width(), frame_size.height());
    add_frame(name, sheet.copy(r), r);
  }
  return n;
}
