// Times full frames of a scene rendered offscreen next to the floor of one
// full-window pixmap blit, in the same run: after `warmup` frames, `frames`
// frames alternate with blits of the last warm-up picture, so both see the
// same load on a shared machine. `step(f)` moves the picture on before each
// frame (the warm-up and the timed frames each count f from 0); its own share
// of each frame is timed apart.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <vector>

struct FrameTimes {
  std::vector<double> frame_ms, step_ms, blit_ms;
  QImage last;  // the last frame drawn
};

template <typename Step>
FrameTimes time_frames(QGraphicsScene* scene, int width, int height, int warmup, int frames, Step&& step) {
  FrameTimes out;
  QImage& frame = out.last;
  frame = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer timer;
  auto draw = [&](int f, bool timed) {
    timer.start();
    step(f);
    const qint64 stepped = timer.nsecsElapsed();
    frame.fill(QColor(0x2d, 0x8b, 0x90));
    QPainter p(&frame);
    scene->render(&p, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
    p.end();
    if (!timed) return;
    out.frame_ms.push_back(timer.nsecsElapsed() / 1e6);
    out.step_ms.push_back(stepped / 1e6);
  };
  for (int f = 0; f < warmup; ++f) draw(f, false);
  const QPixmap full = QPixmap::fromImage(frame);
  QImage target(width, height, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  for (int f = 0; f < frames; ++f) {
    draw(f, true);
    timer.start();
    QPainter p(&target);
    p.drawPixmap(0, 0, full);
    p.end();
    out.blit_ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  return out;
}
