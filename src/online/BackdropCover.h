#pragma once

#include <QObject>
#include <QPointer>

class Control;

// Keeps the island behind the browser and the lobby covering the whole
// screen. The board fits its world inside its rectangle at a scale rounded
// down to its own steps, which leaves bands of page colour above and below
// (or beside) the island on most window shapes; this zooms the backdrop
// about the screen's centre until the board's scaled `World` reaches every
// edge. It reads only that node, so a backdrop without one is left as it is.
//
//   BackdropCover::keep(backdrop);   // once; it follows every resize
//   BackdropCover::refit(backdrop);  // after a board was put in
class BackdropCover : public QObject {
  Q_OBJECT
public:
  // The cover of `backdrop` (which owns it), made on the first call.
  static BackdropCover* keep(Control* backdrop);
  // Zooms now, and again at the end of the frame, once the board has fitted.
  static void refit(Control* backdrop);

  // The zoom about the centre of `area` that makes `shown` cover it, at least 1.
  static double zoom_to_cover(const QRectF& area, const QRectF& shown);

private:
  explicit BackdropCover(Control* backdrop);
  void _follow_boards();
  void _zoom();
  void _refit();

  Control* _backdrop;
  QList<QPointer<Control>> _followed;
};
