#pragma once

#include <QGraphicsEffect>
#include <QPixmap>
#include <QTransform>

// Shows what it covers as one still picture at a lowered saturation. The
// island behind the title is drawn into the picture once, turned toward grey
// by 1 − saturation (the grey-out's luminance mix) and then put down on every
// later frame instead of the board: its little animations would otherwise
// make the whole backdrop go through the colour mix again on every frame,
// about a tenth of a second each in the software renderer. The picture is
// taken again after `retake` (a layout pass) and whenever the backdrop lands
// on the window under another transform (zoomed, resized, stretched).
//
// Once the picture is taken, what moves inside the backdrop (the foam, the
// bobbing boats, the fires) is held: a step of theirs would have Qt throw the
// picture away and repaint the whole window under it, only to put the same
// picture down again. Released for the next picture, each catches up first
// to where it would be had it never stopped.
class StillBackdrop : public QGraphicsEffect {
  Q_OBJECT
public:
  explicit StillBackdrop(double saturation, QObject* parent = nullptr);
  // Taken off its layer, it lets the motion there go on.
  ~StillBackdrop() override;

  double saturation() const { return _saturation; }
  // The next frame draws the backdrop into a new picture.
  void retake();
  // How often the backdrop was drawn into its picture.
  int take_count() const { return _takes; }

protected:
  void draw(QPainter* painter) override;

private:
  // Holds or releases the motion inside the backdrop; released, every sprite
  // and tween in it steps to now.
  void hold(bool on);

  double _saturation;
  QPixmap _picture;
  QPoint _offset;
  QTransform _world;
  bool _stale = true;
  int _takes = 0;
};
