// Times frames as a shown window paints them: `step()` moves the picture on
// (the manual clock's heartbeat), the scene hands what changed to the view,
// and the view repaints only that part of its window (the way the program's
// window does between two heartbeats), next to one full-window pixmap blit in
// the same run (the floor). Frames and blits alternate, so both see the same
// load on a shared machine. Also counts how much of the window each frame
// repainted, so a change that dirties the whole window shows in the figures.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <vector>

struct WindowFrameTimes {
  std::vector<double> frame_ms, blit_ms;
  // Share of the window's pixels repainted, per frame (0 to 1; overlapping
  // parts of one frame's region count once).
  std::vector<double> painted_share;
  // Paints the surface received in the timed frames (one per frame when
  // every frame changed something), and what the last one covered.
  int paints = 0;
  QRegion last_region;
};

namespace window_frames {

// Notes each paint the window's drawing surface receives.
class PaintCounter : public QObject {
public:
  int paints = 0;
  qint64 pixels = 0;
  QRegion last;  // what the last paint covered

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      last = static_cast<QPaintEvent*>(event)->region();
      for (const QRect& r : last) pixels += qint64(r.width()) * r.height();
    }
    return QObject::eventFilter(watched, event);
  }
};

// Delivers what the step asked for: the scene's gathered changes (a queued
// call), the view's update of its surface, and that surface's paint (which
// the window asks for on a timer; see use_immediate_updates).
inline void deliver_paints() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace window_frames

// A window asks for its next paint a few milliseconds after an update (to
// merge updates); without that wait the bench sees each frame's paint at
// once. Call before the QApplication is made.
inline void use_immediate_updates() { qputenv("QT_QPA_UPDATE_IDLE_TIME", "0"); }

// `surface` is the view's viewport widget (QGraphicsView::viewport()) of a
// window that is shown.
template <typename Step>
WindowFrameTimes time_window_frames(QWidget* surface, int warmup, int frames, Step&& step) {
  WindowFrameTimes out;
  window_frames::PaintCounter counter;
  surface->installEventFilter(&counter);
  surface->repaint();
  for (int f = 0; f < warmup; ++f) {
    step();
    window_frames::deliver_paints();
  }
  const qint64 window_pixels = qint64(surface->width()) * surface->height();
  const QPixmap full = surface->grab();
  QImage target(full.size(), QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  QElapsedTimer timer;
  const int paints_before = counter.paints;
  for (int f = 0; f < frames; ++f) {
    counter.pixels = 0;
    timer.start();
    step();
    window_frames::deliver_paints();
    out.frame_ms.push_back(timer.nsecsElapsed() / 1e6);
    out.painted_share.push_back(window_pixels > 0 ? double(counter.pixels) / double(window_pixels) : 0.0);
    timer.start();
    QPainter p(&target);
    p.drawPixmap(0, 0, full);
    p.end();
    out.blit_ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  out.paints = counter.paints - paints_before;
  out.last_region = counter.last;
  surface->removeEventFilter(&counter);
  return out;
}
