#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QEvent;
class QGraphicsScene;

// Hands a control the events of the scene it is in before any item sees them:
// Escape or Tab pressed inside a text field reach a drawer, a form or a screen
// this way, where the field's hosted editor would otherwise keep them. The
// control owns one as a member, points it at its scene when it enters one and
// stops it when it leaves or goes; only the scene watched last is heard.
//
//   SceneEventWatch _keys{[this](QEvent* e) { return _on_scene_event(e); }};
//   void entered_scene() override { _keys.watch(scene()); }
//   void left_scene() override { _keys.stop(); }
class SceneEventWatch final : public QObject {
public:
  // Answers true for an event it took (the scene then does not deliver it).
  using Handler = std::function<bool(QEvent*)>;

  explicit SceneEventWatch(Handler handler);
  ~SceneEventWatch() override;

  // Watches `s` from now on and lets the scene watched before go. True when
  // the watched scene changed; a null scene, or the one already watched,
  // changes nothing.
  bool watch(QGraphicsScene* s);
  // Lets the watched scene go.
  void stop();
  // The scene watched, or null (none, or it was freed).
  QGraphicsScene* scene() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  Handler _handler;
  QPointer<QGraphicsScene> _scene;
};
