#pragma once

#include <QEvent>
#include <QGraphicsView>
#include <QImage>

class Control;
class FrameClock;
class QGraphicsScene;

// The program's window: a QGraphicsView showing one scene at 1:1 pixels
// (scene coordinates are window pixels; Qt scales for high-DPI screens).
// Its root control, named "root", always has the window's size.
//
//   Viewport view;
//   view.resize(1280, 720);
//   auto* screen = new MyScreen(view.root());
//   screen->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
//   view.show();
//   view.grab_png("build/gallery/screen.png");   // also headless
//
// Keys go to the focused control and up its ancestors; a key nobody took is
// announced as `unhandled_key` (the screen's late handler). Early handlers
// install an event filter on `scene()` and see every event first. Every key
// and mouse button also feeds InputMap's held state (released when the
// window loses focus, so no key stays held).
class Viewport : public QGraphicsView {
  Q_OBJECT
public:
  enum WindowMode { WINDOWED, MINIMIZED, MAXIMIZED, FULLSCREEN };

  explicit Viewport(QWidget* parent = nullptr);
  ~Viewport() override;

  Control* root() const { return _root; }
  QGraphicsScene* graphics_scene() const { return _scene; }

  // Renders the scene at `scale` × its size (1 = window pixels).
  QImage grab_image(qreal scale = 1.0) const;
  // Writes grab_image() as PNG, creating the folder; false when it failed.
  bool grab_png(const QString& path, qreal scale = 1.0) const;
  // Colour under everything (the page colour).
  void set_clear_color(const QColor& color);
  QColor clear_color() const { return _clear; }

  WindowMode window_mode() const;
  // Frame cap for the per-frame heartbeat; 0 restores the default (60).
  void set_max_fps(int fps);
  // Sizes the scene and root without a window (tests, offscreen renders).
  void set_canvas_size(const QSize& size);
  QSize canvas_size() const;
  // The pointer in scene coordinates.
  QPointF mouse_position() const;

  // Sends a synthetic key press and release through the same path as real
  // keys (focused control, its ancestors, then `unhandled_key`); true when
  // the press was taken by a control or by a handler that accepted it.
  bool push_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString());
  // Sends a synthetic pointer event at a scene point; with `as_touch` it
  // arrives marked as coming from a touch (Control::is_from_touch), the way
  // a long press is replayed as a right click.
  void push_pointer(QEvent::Type type, const QPointF& scene_pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                    bool as_touch = false);

  // The viewport showing `item`, or nullptr.
  static Viewport* of(const QGraphicsItem* item);

signals:
  void unhandled_key(QKeyEvent* event);
  void unhandled_key_release(QKeyEvent* event);
  void canvas_resized(const QSize& size);

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
  QGraphicsScene* _scene;
  Control* _root;
  QColor _clear = QColor(0x0e, 0x13, 0x26);
};
