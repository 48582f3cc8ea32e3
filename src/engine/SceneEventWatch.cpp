/*
 * Installs itself as event filter on one scene at a time and passes that scene's events to a
 * handler, whose answer decides whether delivery stops.
 */
#include "engine/SceneEventWatch.h"

#include <QGraphicsScene>
#include <utility>

SceneEventWatch::SceneEventWatch(Handler handler) : _handler(std::move(handler)) {}

SceneEventWatch::~SceneEventWatch() { stop(); }

bool SceneEventWatch::watch(QGraphicsScene* s) {
  if (!s || s == _scene) return false;
  stop();
  _scene = s;
  s->installEventFilter(this);
  return true;
}

void SceneEventWatch::stop() {
  if (_scene) _scene->removeEventFilter(this);
  _scene = nullptr;
}

QGraphicsScene* SceneEventWatch::scene() const { return _scene; }

bool SceneEventWatch::eventFilter(QObject* watched, QEvent* event) {
  // Without a handler, events go through untouched.
  if (watched != _scene || !_handler) return false;
  return _handler(event);
}
