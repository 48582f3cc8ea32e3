#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

// A region of one packaged picture: what the art tables hand out. It names its
// picture and region, so callers and tests can tell which art it is, and loads
// the pixels through the resource cache only when asked.
//
//   const AtlasTexture art = TinySwordsPack::card_texture("red", "knight");
//   if (!art.is_null()) label->set_texture(art.pixmap());
class AtlasTexture {
public:
  AtlasTexture() = default;
  AtlasTexture(const QString& path, const QRect& region) : _path(path), _region(region) {}

  // Null: no picture (an unlisted type or team, or a file that does not load).
  bool is_null() const { return _path.isEmpty() || _region.isEmpty(); }
  QString path() const { return _path; }
  QRect region() const { return _region; }
  QSize size() const { return _region.size(); }
  int width() const { return _region.width(); }
  int height() const { return _region.height(); }
  // The pixels of the region; a null pixmap for a null texture.
  QPixmap pixmap() const;

  // The whole of a packaged picture, or a null texture when it does not load.
  static AtlasTexture whole(const QString& path);
  // A region of a packaged picture, or a null texture when it does not load.
  static AtlasTexture part(const QString& path, const QRect& region);

  bool operator==(const AtlasTexture& other) const { return _path == other._path && _region == other._region; }
  bool operator!=(const AtlasTexture& other) const { return !(*this == other); }

private:
  QString _path;
  QRect _region;
};
