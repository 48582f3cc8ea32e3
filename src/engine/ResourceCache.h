#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

// One cache for the packaged pictures and fonts (the Qt resource system, or
// any file path). Paths may be given with or without the leading ":/":
// "assets/ui/sheet.png" and ":/assets/ui/sheet.png" are the same picture.
//
//   QPixmap sheet = ResourceCache::texture("assets/ui/sheet.png");
//   QPixmap frame = ResourceCache::region("assets/sprites/sheet.png", {0, 0, 32, 32});
//   QFont title = ResourceCache::font("assets/fonts/Barlow-Bold.ttf", 22);
//
// A missing picture is a null pixmap and a missing font a default font of the
// asked size; both are remembered, so a missing file is looked for once.
class ResourceCache {
public:
  static QString resolve(const QString& path);
  static bool exists(const QString& path);
  static QImage image(const QString& path);
  // Starts decoding these pictures on worker threads, so that the first call
  // of image() or texture() for one finds it ready (or waits for the worker
  // already on it) instead of decoding it then. Call it from the main thread,
  // before the pictures are needed; the pictures are the same either way.
  static void prefetch(const QStringList& paths);
  // The PNG pictures directly in a packaged folder, resolved, sorted by name.
  static QStringList pictures_in(const QString& folder);
  static QPixmap texture(const QString& path);
  // A part of a picture (sprite-sheet frames, atlas regions).
  static QPixmap region(const QString& path, const QRect& rect);
  // Cuts these parts of a picture (once each) and lets go of the whole
  // picture: a sheet only ever drawn through its tiles is not kept beside
  // them. region() gives the parts as before; asking for the whole picture
  // again decodes it anew.
  static void keep_only_regions(const QString& path, const QList<QRect>& rects);
  // Whether the part, or the whole picture, of `path` is kept.
  static bool keeps_region(const QString& path, const QRect& rect);
  static bool keeps_whole(const QString& path);
  // The family name of a font file, loading it once; "" when it can't be read.
  static QString font_family(const QString& path);
  // The font of that file at `px` pixels; `weight` below 0 keeps the file's.
  static QFont font(const QString& path, int px, int weight = -1);
  static void clear();
};
