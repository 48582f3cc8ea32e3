#include "foundation/uikit/PointerPrefilter.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>

PointerPrefilter& PointerPrefilter::instance() {
  static PointerPrefilter* filter = new PointerPrefilter();
  return *filter;
}

PointerPrefilter::PointerPrefilter() {
  // On the application, so it sees the scene's pointer events before the
  // scene hands them to any item.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

void PointerPrefilter::watch(Stage stage, QObject* owner, Watcher watcher) {
  if (!owner || !watcher) return;
  Entry entry{stage, owner, std::move(watcher), ++_serial};
  // Stable: after every watcher of an earlier or equal stage.
  auto at =
      std::upper_bound(_watchers.begin(), _watchers.end(), stage, [](Stage s, const Entry& e) { return s < e.stage; });
  _watchers.insert(at, std::move(entry));
  // Watchers of a destroyed owner are skipped at once (their pointer is null)
  // and dropped from the list here.
  connect(owner, &QObject::destroyed, this, [this] { unwatch(nullptr); });
}

void PointerPrefilter::unwatch(QObject* owner) {
  _watchers.erase(std::remove_if(_watchers.begin(), _watchers.end(),
                                 [owner](const Entry& e) { return e.owner.isNull() || e.owner == owner; }),
                  _watchers.end());
}

QList<PointerPrefilter::Stage> PointerPrefilter::order() const {
  QList<Stage> out;
  for (const Entry& e : _watchers) out.append(e.stage);
  return out;
}

void PointerPrefilter::dispatch(const Event& event) {
  // A watcher may add or remove watchers (a popover that closes, a log that
  // is rebuilt): walk a copy, skipping owners gone meanwhile.
  const QList<Entry> now = _watchers;
  for (const Entry& e : now) {
    if (e.owner.isNull()) continue;
    const bool still =
        std::any_of(_watchers.cbegin(), _watchers.cend(), [&e](const Entry& w) { return w.serial == e.serial; });
    if (still) e.watcher(event);
  }
}

bool PointerPrefilter::eventFilter(QObject* watched, QEvent* event) {
  QEvent::Type type = QEvent::None;
  switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseDoubleClick: type = QEvent::MouseButtonPress; break;
    case QEvent::GraphicsSceneMouseRelease: type = QEvent::MouseButtonRelease; break;
    case QEvent::GraphicsSceneMouseMove: type = QEvent::MouseMove; break;
    default: return false;
  }
  auto* scene = qobject_cast<QGraphicsScene*>(watched);
  if (!scene || _watchers.isEmpty()) return false;
  const auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
  Event e;
  e.type = type;
  e.scene_pos = mouse->scenePos();
  e.button = mouse->button();
  e.buttons = mouse->buttons();
  e.from_touch = mouse->source() != Qt::MouseEventNotSynthesized;
  e.scene = scene;
  dispatch(e);
  return false;
}
