#pragma once

#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>

#include "core/Clock.h"
#include "engine/Viewport.h"

class Control;

// A shown viewport for widget tests, on the manual clock, with the input a
// player gives it: clicks at a point or on a control found by node path,
// typed text, key presses, and frames stepped by hand.
//
//   TestViewport ui({800, 600});
//   QVERIFY(ui.exposed());
//   auto* box = new VBoxContainer(ui.root());
//   box->setObjectName("Form");
//   auto* name = new LineEdit(box);
//   name->setObjectName("Name");
//   QVERIFY(ui.click("Form/Name"));   // node path below the root
//   ui.type("Ada");
//   ui.press(Qt::Key_Return);
//   ui.frame(400);                    // 400 ms pass in one frame
//
// The viewport goes before the clock, so timers and tweens of the screen are
// gone before the system clock is back.
class TestViewport {
public:
  explicit TestViewport(const QSize& size = {400, 300});
  ~TestViewport();
  TestViewport(const TestViewport&) = delete;
  TestViewport& operator=(const TestViewport&) = delete;

  // False when the window never showed (the test cannot click then).
  bool exposed() const { return _exposed; }
  Viewport& view() { return *_view; }
  Viewport* operator->() { return _view.get(); }
  Control* root() const { return _view->root(); }
  ManualClock& clock() { return _clock.clock(); }

  // The control at `path` below the root (NodePath), or nullptr.
  Control* control(const QString& path) const;

  // A left click (or `button`) at a point of the scene.
  void click_at(const QPointF& scene_point, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A click at the centre of a control as the player sees it (scale
  // included). False, with a warning saying why, when there is no such
  // control or it is hidden.
  bool click(const QString& path, Qt::MouseButton button = Qt::LeftButton);
  bool click(const Control* control, Qt::MouseButton button = Qt::LeftButton);
  // A left-button drag as a player makes it: press at `from`, travel in a
  // few steps with a frame between them, release at `to` (scene points).
  void drag(const QPointF& from, const QPointF& to);

  // Keys go to the window: the focused control, then the screen's late handler.
  void type(const QString& text);
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // Moves the manual clock by `ms`: one frame, due timers and tweens catch up.
  void frame(qint64 ms = 16);
  void frames(int count, qint64 ms = 16);

  // How many pixels of two grabs differ by more than `tolerance` in a channel
  // (alpha too); -1 when their sizes differ.
  static int differing(const QImage& a, const QImage& b, int tolerance = 0);

private:
  ManualClockScope _clock;
  std::unique_ptr<Viewport> _view;
  bool _exposed = false;
};
