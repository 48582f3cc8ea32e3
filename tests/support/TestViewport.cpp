/*
 * Turns what a player does into Qt test events on a shown window. Mouse input comes in as scene
 * points and is mapped to pixels of the view's inner surface, while keys go to the view itself. A
 * click by path finds the control, then continues through the click by pointer and the click at a
 * point. Within this class, time moves only when frame() advances the manual clock.
 */
#include "support/TestViewport.h"

#include <QtTest>

#include <cstdlib>

#include "engine/Control.h"
#include "engine/NodePath.h"

TestViewport::TestViewport(const QSize& size) : _view(std::make_unique<Viewport>()) {
  _view->resize(size);
  _view->show();
  _exposed = QTest::qWaitForWindowExposed(_view.get());
}

TestViewport::~TestViewport() = default;

Control* TestViewport::control(const QString& path) const {
  return qobject_cast<Control*>(NodePath::find(root(), path));
}

void TestViewport::click_at(const QPointF& scene_point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(_view->viewport(), button, modifiers, _view->mapFromScene(scene_point));
}

bool TestViewport::click(const QString& path, Qt::MouseButton button) {
  const Control* target = control(path);
  if (!target) {
    qWarning("TestViewport: no control at \"%s\" below the root", qUtf8Printable(path));
    return false;
  }
  return click(target, button);
}

// A null target returns false without a warning; the path overload warns before it gets this far.
bool TestViewport::click(const Control* target, Qt::MouseButton button) {
  if (!target) return false;
  if (!target->isVisible()) {
    qWarning("TestViewport: \"%s\" is hidden", qUtf8Printable(NodePath::path_between(root(), target)));
    return false;
  }
  click_at(target->global_rect().center(), button);
  return true;
}

void TestViewport::drag(const QPointF& from, const QPointF& to) {
  QWidget* surface = _view->viewport();
  const QPoint start = _view->mapFromScene(from);
  const QPoint end = _view->mapFromScene(to);
  QTest::mousePress(surface, Qt::LeftButton, {}, start);
  constexpr int STEPS = 4;
  for (int i = 1; i <= STEPS; ++i) {
    // Multiplying before dividing lands step 4 exactly on `end`: from x 0 to 40 the stops are 10,
    // 20, 30 and 40.
    QTest::mouseMove(surface, start + (end - start) * i / STEPS);
    frame();
  }
  QTest::mouseRelease(surface, Qt::LeftButton, {}, end);
  frame();
}

void TestViewport::type(const QString& text) { QTest::keyClicks(_view.get(), text); }

void TestViewport::press(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(_view.get(), key, modifiers); }

void TestViewport::frame(qint64 ms) { _clock.advance(ms); }

void TestViewport::frames(int count, qint64 ms) {
  for (int i = 0; i < count; ++i) frame(ms);
}

// A pixel counts once however many of its channels differ, and a difference equal to `tolerance`
// still passes: with 2, reds of 10 and 12 match.
int TestViewport::differing(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
        ++n;
    }
  return n;
}
