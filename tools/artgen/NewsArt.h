#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>

// The pictures of the stand-in server's news posts, one in each format the
// client's feed reads: pixel art as PNG, a painted scene as JPEG and a banner
// as WebP. They are served from tools/server/feed/, where they are kept (the
// server runs from the source tree without a build); regenerate them with
//
//   build/bin/artgen --news tools/server/feed
class NewsArt {
public:
  // The image paths as posts name them, "news/..." under the feed's folder.
  static QStringList paths();
  static QImage draw(const QString& path);
  // Writes every picture under `root` (root/news/...); false when one failed.
  static bool write(const QString& root, QTextStream& err);

  static QImage harbour();      // news/2026/harbour.png, 160 x 72 art pixels
  static QImage dock_warden();  // news/2026/dock-warden.jpg, 480 x 240
  static QImage season();       // news/2026/season-one.webp, 360 x 140
};
