#include "engine/ResourceCache.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QSharedPointer>
#include <QThreadPool>
#include <QWaitCondition>
#include <optional>

namespace {

// One picture handed to the pool to decode. Whoever claims it first decodes
// it: a worker, or the caller that needs it before a worker got to it, so a
// picture is never waited for while it still sits in the queue.
struct Decode {
  enum State { QUEUED, CLAIMED };
  QAtomicInt state = QUEUED;
  bool done = false;  // under Prefetch::lock
  QImage image;       // under Prefetch::lock, once done
};

// Pictures being decoded off the main thread, by resolved path. Only the
// main thread reads or fills Store; workers touch nothing but their Decode.
struct Prefetch {
  QMutex lock;
  QWaitCondition finished;
  QHash<QString, QSharedPointer<Decode>> pending;
};

Prefetch& prefetched() {
  static Prefetch p;
  return p;
}

void finish(Decode& d, QImage image) {
  Prefetch& p = prefetched();
  const QMutexLocker hold(&p.lock);
  d.image = std::move(image);
  d.done = true;
  p.finished.wakeAll();
}

// The decoded picture of a prefetched path, decoding it here when no worker
// has started on it; std::nullopt when it was never prefetched.
std::optional<QImage> take_prefetched(const QString& path) {
  Prefetch& p = prefetched();
  QSharedPointer<Decode> d;
  {
    const QMutexLocker hold(&p.lock);
    d = p.pending.take(path);
  }
  if (!d) return std::nullopt;
  if (d->state.testAndSetOrdered(Decode::QUEUED, Decode::CLAIMED)) return QImage(path);
  QMutexLocker hold(&p.lock);
  while (!d->done) p.finished.wait(&p.lock);
  return d->image;
}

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

namespace {

// The decoded picture at a resolved path: the one kept, a prefetched one, or
// decoded now.
QImage decoded(const QString& resolved) {
  auto it = store().images.constFind(resolved);
  if (it != store().images.constEnd()) return *it;
  const std::optional<QImage> early = take_prefetched(resolved);
  return early ? *early : QImage(resolved);
}

}  // namespace

QImage ResourceCache::image(const QString& path) {
  const QString p = resolve(path);
  auto it = store().images.constFind(p);
  if (it != store().images.constEnd()) return *it;
  const QImage img = decoded(p);
  store().images.insert(p, img);
  return img;
}

void ResourceCache::prefetch(const QStringList& paths) {
  Prefetch& p = prefetched();
  for (const QString& path : paths) {
    const QString resolved = resolve(path);
    if (store().images.contains(resolved)) continue;
    auto d = QSharedPointer<Decode>::create();
    {
      const QMutexLocker hold(&p.lock);
      if (p.pending.contains(resolved)) continue;
      p.pending.insert(resolved, d);
    }
    QThreadPool::globalInstance()->start([d, resolved] {
      if (d->state.testAndSetOrdered(Decode::QUEUED, Decode::CLAIMED)) finish(*d, QImage(resolved));
    });
  }
}

QStringList ResourceCache::pictures_in(const QString& folder) {
  const QString root = resolve(folder);
  QStringList out;
  const QStringList names = QDir(root).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  for (const QString& name : names) out << root + QLatin1Char('/') + name;
  return out;
}

QPixmap ResourceCache::texture(const QString& path) {
  const QString p = resolve(path);
  auto it = store().pixmaps.constFind(p);
  if (it != store().pixmaps.constEnd()) return *it;
  // The pixmap is a converted copy of the decoded picture (window pixels are
  // premultiplied): the decoded one is kept too only when image() asked for
  // it, not to hold every texture twice.
  const QImage img = decoded(p);
  const QPixmap pm = img.isNull() ? QPixmap() : QPixmap::fromImage(img);
  store().pixmaps.insert(p, pm);
  return pm;
}

namespace {

QString region_key(const QString& path, const QRect& rect) {
  return QStringLiteral("%1#%2,%3,%4,%5")
      .arg(ResourceCache::resolve(path))
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height());
}

}  // namespace

void ResourceCache::keep_only_regions(const QString& path, const QList<QRect>& rects) {
  for (const QRect& rect : rects) region(path, rect);
  const QString p = resolve(path);
  store().pixmaps.remove(p);
  store().images.remove(p);
}

bool ResourceCache::keeps_region(const QString& path, const QRect& rect) {
  return store().pixmaps.contains(region_key(path, rect));
}

bool ResourceCache::keeps_whole(const QString& path) {
  const QString p = resolve(path);
  return store().pixmaps.contains(p) || store().images.contains(p);
}

QPixmap ResourceCache::region(const QString& path, const QRect& rect) {
  const QString key = region_key(path, rect);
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
