/*
 * Reduces pictures once per source and size and shares the copies until clear() drops them.
 */
#include "board/ScaledArt.h"

#include <QHash>

namespace {
QHash<QString, QPixmap>& cache() {
  static QHash<QString, QPixmap> c;
  return c;
}
}  // namespace

QPixmap ScaledArt::smooth(const QPixmap& source, const QSize& size) {
  if (source.isNull() || size.isEmpty()) return {};
  // Both sides must reach the source's for it to pass unchanged; if one is smaller, the picture is
  // scaled to the exact size, ignoring its proportions.
  if (size.width() >= source.width() && size.height() >= source.height()) return source;
  const QString key = QStringLiteral("%1@%2x%3").arg(source.cacheKey()).arg(size.width()).arg(size.height());
  auto it = cache().constFind(key);
  if (it != cache().constEnd()) return *it;
  const QPixmap out = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  cache().insert(key, out);
  return out;
}

void ScaledArt::clear() { cache().clear(); }
