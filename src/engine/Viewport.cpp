#include "engine/Viewport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/FrameClock.h"
#include "engine/Control.h"
#include "engine/CursorShapes.h"
#include "engine/DragDrop.h"
#include "engine/InputMap.h"

Viewport::Viewport(QWidget* parent) : QGraphicsView(parent), _scene(new QGraphicsScene(this)) {
  // Moving items are common (animations); a BSP index would be rebuilt constantly.
  _scene->setItemIndexMethod(QGraphicsScene::NoIndex);
  setScene(_scene);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  // Each frame repaints only the parts of the window that changed.
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  viewport()->setCursor(CursorShapes::cursor(Qt::ArrowCursor));

  _root = new Control();
  _root->setObjectName("root");
  _root->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  _scene->addItem(_root);
  set_canvas_size(QSize(1280, 720));
  set_clear_color(_clear);

  // Keep the scene active even before the window is: focus and keys then
  // work the same headless and on screen.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(_scene, &activate);
  FrameClock::instance();
}

Viewport::~Viewport() {
  // Items first, while the scene still exists.
  delete _root;
  _root = nullptr;
}

void Viewport::set_canvas_size(const QSize& size) {
  const QSize s = size.expandedTo(QSize(1, 1));
  _scene->setSceneRect(0, 0, s.width(), s.height());
  _root->set_offsets(0, 0, s.width(), s.height());
  emit canvas_resized(s);
}

QSize Viewport::canvas_size() const { return _scene->sceneRect().size().toSize(); }

void Viewport::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  set_canvas_size(viewport()->size());
}

void Viewport::drawBackground(QPainter* painter, const QRectF& rect) { painter->fillRect(rect, _clear); }

void Viewport::set_clear_color(const QColor& color) {
  _clear = color;
  // drawBackground covers every repainted pixel with an opaque clear colour:
  // the window then need not fill its background first (a second fill of
  // every changed part, each frame). A translucent one is laid over that fill.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
  viewport()->update();
}

QImage Viewport::grab_image(qreal scale) const {
  const QSize s = canvas_size();
  QImage img(QSize(qRound(s.width() * scale), qRound(s.height() * scale)), QImage::Format_ARGB32_Premultiplied);
  img.fill(_clear);
  QPainter p(&img);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  _scene->render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())), QRectF(QPointF(0, 0), QSizeF(s)));
  p.end();
  return img;
}

bool Viewport::grab_png(const QString& path, qreal scale) const {
  const QFileInfo info(path);
  QDir().mkpath(info.absolutePath());
  return grab_image(scale).save(path, "PNG");
}

Viewport::WindowMode Viewport::window_mode() const {
  const Qt::WindowStates st = windowState();
  if (st & Qt::WindowFullScreen) return FULLSCREEN;
  if (st & Qt::WindowMinimized) return MINIMIZED;
  if (st & Qt::WindowMaximized) return MAXIMIZED;
  return WINDOWED;
}

void Viewport::set_max_fps(int fps) { FrameClock::instance().set_interval_ms(fps > 0 ? std::max(1, 1000 / fps) : 16); }

QPointF Viewport::mouse_position() const { return mapToScene(viewport()->mapFromGlobal(QCursor::pos())); }

Viewport* Viewport::of(const QGraphicsItem* item) {
  if (!item || !item->scene()) return nullptr;
  for (QGraphicsView* v : item->scene()->views()) {
    if (auto* vp = qobject_cast<Viewport*>(v)) return vp;
  }
  return nullptr;
}

bool Viewport::event(QEvent* event) {
  // Tab belongs to the scene's focus order; one no control took is an
  // ordinary unhandled key (the game binds Tab), not a widget focus move.
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QGraphicsView::event(event);
}

void Viewport::keyPressEvent(QKeyEvent* event) {
  // Escape first ends a drag under way, wherever the focus is.
  if (event->key() == Qt::Key_Escape && DragDrop::instance().is_dragging()) {
    DragDrop::instance().cancel();
    event->accept();
    return;
  }
  InputMap::instance().feed(event);
  event->setAccepted(false);
  QCoreApplication::sendEvent(_scene, event);
  if (!event->isAccepted()) { emit unhandled_key(event); }
}

void Viewport::keyReleaseEvent(QKeyEvent* event) {
  InputMap::instance().feed(event);
  event->setAccepted(false);
  QCoreApplication::sendEvent(_scene, event);
  if (!event->isAccepted()) emit unhandled_key_release(event);
}

bool Viewport::push_key(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  keyPressEvent(&press);
  const bool handled = press.isAccepted();
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  keyReleaseEvent(&release);
  return handled;
}

void Viewport::push_pointer(QEvent::Type type, const QPointF& scene_pos, Qt::MouseButton button,
                            Qt::MouseButtons buttons, bool as_touch) {
  const QPointF local = mapFromScene(scene_pos);
  const QPointF global = viewport()->mapToGlobal(local);
  QMouseEvent e(type, local, local, global, button, buttons, QGuiApplication::keyboardModifiers(),
                as_touch ? Qt::MouseEventSynthesizedByApplication : Qt::MouseEventNotSynthesized);
  QCoreApplication::sendEvent(viewport(), &e);
}

void Viewport::mousePressEvent(QMouseEvent* event) {
  InputMap::instance().feed(event);
  QGraphicsView::mousePressEvent(event);
}

void Viewport::mouseReleaseEvent(QMouseEvent* event) {
  InputMap::instance().feed(event);
  QGraphicsView::mouseReleaseEvent(event);
}

// The second press of a quick double click arrives as a double click, not a
// press; it still holds the button down.
void Viewport::mouseDoubleClickEvent(QMouseEvent* event) {
  InputMap::instance().feed(event);
  QGraphicsView::mouseDoubleClickEvent(event);
}

void Viewport::focusOutEvent(QFocusEvent* event) {
  InputMap::instance().release_all();
  QGraphicsView::focusOutEvent(event);
}
