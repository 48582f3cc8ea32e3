#pragma once

#include <QImage>
#include <QString>

// The island's ground: for each ground key a 64 px fill tile, a blob sheet of
// shore tiles (4 x 8 tiles: the 16 blob codes, then four variants of each
// straight edge) and an elevated sheet (9 x 11 tiles: the plateau's codes,
// cliff faces, stairs and edge variants, the unused cells clear). Tiles join
// without seams: a fill joins itself under any flip, and every tile's inner
// sides carry the fill's own pattern.
class TerrainArt {
public:
  static QImage fill(const QString& key);
  static QImage blob(const QString& key);
  static QImage elevated(const QString& key);
  // 16 frames of 192 x 192: the foam band round a shore square, swelling and ebbing.
  static QImage water_foam();
};
