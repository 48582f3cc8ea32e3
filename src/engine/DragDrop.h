#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariant>

class Control;
class QGraphicsScene;

// Drag and drop inside the program, without the platform's drag machinery (so
// it works headless and under a scaled subtree).
//
// A source control answers `drag_payload(local)` with a valid value (what the
// drag carries: the engine hands it on and never reads it) and,
// optionally, `make_drag_preview()` with a control that follows the pointer;
// Control starts the drag itself once a left press it took (a source stops
// the pointer or accepts the press) travels a few pixels.
// While the drag lasts, the control under the pointer is asked
// `accepts_payload(payload)`; a release over one that accepts calls its
// `receive_payload(payload)` once. A refusing control with mouse filter
// "pass" lets the control below it answer; "stop" ends the search; "ignore"
// is never asked. Escape or `cancel()` ends the drag without a drop.
//
//   DragDrop::instance().begin(source, QVariant::fromValue(item), preview, scene_pos);
//   DragDrop::instance().move_to(scene_pos);
//   DragDrop::instance().drop_at(scene_pos);   // true when a target took it
//
// `drag_started`/`drag_ended` tell any part of the program that a drag runs.
class DragDrop : public QObject {
  Q_OBJECT
public:
  static DragDrop& instance();

  bool is_dragging() const { return _dragging; }
  QVariant payload() const { return _payload; }
  Control* source() const { return _source.data(); }
  Control* preview() const { return _preview.data(); }
  bool begin(Control* source, const QVariant& payload, Control* preview, const QPointF& scene_pos);
  void move_to(const QPointF& scene_pos);
  bool drop_at(const QPointF& scene_pos);
  void cancel();

  // The control that would take `payload` at that scene point, or nullptr.
  static Control* target_at(QGraphicsScene* scene, const QPointF& scene_pos, const QVariant& payload);

  // Called by Control's destructor so a vanished source or preview is dropped.
  void forget(Control* control);

signals:
  void drag_started(const QVariant& payload);
  void drag_ended(bool dropped);

private:
  DragDrop() = default;
  void finish(bool dropped);
  void place_preview(const QPointF& scene_pos);

  bool _dragging = false;
  QVariant _payload;
  QPointer<Control> _source;
  QPointer<Control> _preview;
  QPointer<Control> _hover_target;
  QGraphicsScene* _scene = nullptr;
  QPointF _preview_offset;
  bool _has_offset = false;
};
