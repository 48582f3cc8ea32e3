#include "engine/ResourceCache.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>

namespace {

struct Store {
  QHash<QString, QImage> images;
  QHash<QString, QPixmap> pixmaps;
  QHash<QString, QString> families;
};

Store& store() {
  static Store s;
  return s;
}

}  // namespace

QString ResourceCache::resolve(const QString& path) {
  if (path.startsWith(":/") || path.startsWith('/') || path.startsWith("qrc:")) {
    return path.startsWith("qrc:") ? path.mid(3) : path;
  }
  return ":/" + path;
}

bool ResourceCache::exists(const QString& path) { return QFile::exists(resolve(path)); }

QImage ResourceCache::image(const QString& path) {
  const QString p = resolve(path);
  auto it = store().images.constFind(p);
  if (it != store().images.constEnd()) return *it;
  QImage img(p);
  store().images.insert(p, img);
  return img;
}

QPixmap ResourceCache::texture(const QString& path) {
  const QString p = resolve(path);
  auto it = store().pixmaps.constFind(p);
  if (it != store().pixmaps.constEnd()) return *it;
  const QImage img = image(p);
  const QPixmap pm = img.isNull() ? QPixmap() : QPixmap::fromImage(img);
  store().pixmaps.insert(p, pm);
  return pm;
}

QPixmap ResourceCache::region(const QString& path, const QRect& rect) {
  const QString key = QStringLiteral("%1#%2,%3,%4,%5")
                          .arg(resolve(path))
                          .arg(rect.x())
                          .arg(rect.y())
                          .arg(rect.width())
                          .arg(rect.height());
  auto it = store().pixmaps.constFind(key);
  if (it != store().pixmaps.constEnd()) return *it;
  const QPixmap whole = texture(path);
  const QPixmap part = whole.isNull() ? QPixmap() : whole.copy(rect);
  store().pixmaps.insert(key, part);
  return part;
}

QString ResourceCache::font_family(const QString& path) {
  const QString p = resolve(path);
  auto it = store().families.constFind(p);
  if (it != store().families.constEnd()) return *it;
  QString family;
  const int id = QFontDatabase::addApplicationFont(p);
  if (id >= 0) {
    // A non-regular face reports its plain family first; that is the one to ask for.
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    if (!names.isEmpty()) family = names.first();
  }
  store().families.insert(p, family);
  return family;
}

QFont ResourceCache::font(const QString& path, int px, int weight) {
  const QString family = font_family(path);
  QFont f;
  if (!family.isEmpty()) f.setFamily(family);
  f.setPixelSize(std::max(1, px));
  if (weight >= 0) f.setWeight(QFont::Weight(weight));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void ResourceCache::clear() {
  store().images.clear();
  store().pixmaps.clear();
}
