#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QGraphicsScene;

// The one place that looks at every pointer event before any control does.
//
// A few widgets must see each press wherever it lands and settle it later in
// the same frame: the long press clears its claim on every left press, the
// stack inspector counts presses to close itself on a click outside, the
// battle log drops its pinned line on any press. They register here instead of
// installing filters of their own, and the order in which they see an event is
// the order of `Stage`, written down once, so a watcher added later can never
// slip in front of another one by being installed last.
//
//   PointerPrefilter::instance().watch(PointerPrefilter::BATTLE_LOG, this,
//       [this](const PointerPrefilter::Event& e) { if (e.is_press()) unpin(); });
//
// Watchers only look: the event goes on to the controls unchanged. A watcher
// goes away with its owner (or `unwatch`). Watchers of one stage see an event
// in the order they were added. The filter sits on the application, so it
// sees the pointer of every scene; a watcher that cares about one scene checks
// `Event::scene`.
class PointerPrefilter : public QObject {
  Q_OBJECT
public:
  // Who sees a pointer event first. The long press goes first, so that every
  // other watcher and every control already finds the claim of an earlier
  // long press cleared by a new left press.
  // The tutorial coach comes right after the stack inspector: a press on
  // the coach's own views claims the press the inspector has just counted.
  // The phone drawer hears every left press after those (an armed stance
  // lets go of a press elsewhere).
  enum Stage { LONG_PRESS = 0, STACK_INSPECTOR = 1, COACH = 2, BATTLE_LOG = 3, PHONE_DRAWER = 4 };

  struct Event {
    // QEvent::MouseButtonPress (a double click counts as a press),
    // QEvent::MouseButtonRelease or QEvent::MouseMove.
    QEvent::Type type = QEvent::None;
    QPointF scene_pos;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::NoButton;
    // The platform made this pointer event out of a touch.
    bool from_touch = false;
    QGraphicsScene* scene = nullptr;

    bool is_press() const { return type == QEvent::MouseButtonPress; }
    bool is_release() const { return type == QEvent::MouseButtonRelease; }
    bool is_move() const { return type == QEvent::MouseMove; }
  };
  using Watcher = std::function<void(const Event&)>;

  static PointerPrefilter& instance();

  // Adds a watcher for `stage`, removed when `owner` is destroyed.
  void watch(Stage stage, QObject* owner, Watcher watcher);
  // Removes every watcher of `owner`.
  void unwatch(QObject* owner);
  int watcher_count() const { return int(_watchers.size()); }
  // The stages of the present watchers in the order they are asked.
  QList<Stage> order() const;

  // Hands one event to the watchers in order (the application filter calls
  // it; tools may too).
  void dispatch(const Event& event);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  PointerPrefilter();
  struct Entry {
    Stage stage;
    QPointer<QObject> owner;
    Watcher watcher;
    quint64 serial;
  };
  QList<Entry> _watchers;
  quint64 _serial = 0;
};
