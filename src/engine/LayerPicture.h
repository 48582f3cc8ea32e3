#pragma once

#include <QGraphicsEffect>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QTransform>

class Control;
class QGraphicsItem;

// Keeps the picture of a layer that looks the same from one frame to the next
// (the board's cells with their tokens, its structures, the shore foam between
// two steps of its loop, the panels under the board): the layer and everything
// below it are drawn once into a picture in window pixels, and each frame after
// that puts the picture down instead, leaving out its fully transparent parts.
//
//   LayerPicture::keep(cells_layer);
//
// Qt's graphics effects throw the picture away whenever anything in the layer
// asks to be redrawn, moves, resizes, shows, hides, changes its opacity or
// stacking, or is added or removed, so every change shows on the next frame.
// The picture is also drawn again whenever the layer lands on the window under
// another transform (the board was zoomed or fitted anew, the window stretched),
// even one moved by a fraction of a pixel; a move by whole pixels puts the same
// picture down elsewhere, also when the window and a picture of part of the
// scene (the grey behind the game-over sheet) draw the layer in turn. The picture holds the whole layer, also what lies
// outside the window, so whatever comes into view is in it; hidden children
// draw nothing and are left out of it (showing one draws it again). Under a
// rotation or a shear, or when the layer covers more than twice the window's
// pixels, the layer is drawn directly.
//
// The picture looks as the layer drawn directly, except that translucent pieces
// of the layer that overlap are blended into one another before they are
// blended onto what lies below: where that happens, a colour can differ by one
// or two steps in 255.
//
// A layer where something changes on every frame must not keep a picture: it
// would be drawn twice per frame instead of once.
//
// A child that changes on a beat (the foam's ~100 sprites step together 8
// times a second) can mend the picture in place instead: redraw_in_place()
// draws the children under its changed parts again into the picture, exactly
// as they were drawn into it (the same transform, hints and opacity, noted
// while the picture was taken), and has the window repaint only those parts.
// Taking the whole picture again would also repaint everything the layer
// covers, the whole board above the foam.
class LayerPicture : public QGraphicsEffect {
  Q_OBJECT
public:
  // Size of the squares the picture is cut into; only squares with a pixel
  // that is not fully transparent are put down.
  static constexpr int SQUARE = 32;
  // Room kept around the layer's bounds, in its own pixels: anti-aliased edges
  // may reach a little past them, and drawn directly they would show there.
  // Eight pixels are two window pixels on a board at its smallest scale.
  static constexpr double BLEED = 8.0;

  // Keeps a picture of `layer` (which owns it) and returns it; the one already
  // there when there is one. Setting another graphics effect on the layer
  // frees it.
  static LayerPicture* keep(Control* layer);
  // The picture kept for `layer`, or null.
  static LayerPicture* of(const Control* layer);
  ~LayerPicture() override;

  // How often the layer was drawn into its picture, whole or in part; and
  // how often whole.
  int render_count() const { return _renders + _mends; }
  int whole_render_count() const { return _renders; }

  // Called by a child from its draw(): while the picture is taken, notes how
  // the child is drawn into it, so redraw_in_place() can draw it the same way.
  void note_drawn(const QGraphicsItem* child, const QPainter* painter);
  // `child` (a child of the layer) changed in `parts` (its own pixels) and
  // nowhere else: they are drawn again into the picture on the next frame
  // and the window repaints only them. False when the picture cannot be
  // mended that way (none taken yet, the layer drawn directly, a child the
  // picture cannot redraw alone): the caller then updates the child as usual.
  bool redraw_in_place(const QGraphicsItem* child, const QList<QRectF>& parts);
  // The parts of `image` (ARGB32, premultiplied) that hold a pixel that is not
  // fully transparent, as rectangles of whole squares of `square` pixels.
  static QList<QRect> filled_parts_of(const QImage& image, int square = SQUARE);

  QRectF boundingRectFor(const QRectF& source) const override;

protected:
  void draw(QPainter* painter) override;

private:
  explicit LayerPicture(Control* layer);
  void make_room(qint64 kb) const;
  void take_picture(const QPixmap& pm, const QTransform& world, const QPoint& offset);
  // The layer's picture as Qt keeps it, drawn anew when it was thrown away.
  QPixmap take_source(const QTransform& world, QPoint* offset);
  // The bounds of the layer and its shown children, in its own pixels.
  QRectF shown_bounds() const;
  // Whether every shown child was noted drawn and draws alone (no children
  // of its own), over a layer that draws nothing itself.
  bool can_mend() const;
  // Draws the pending parts again into the kept copy of the picture.
  void mend();
  // Forgets the mended copy; Qt's own picture is then out of date.
  void drop_mended();

  Control* _layer;
  // Which picture was taken last and its size: Qt's pixmap cache holds the
  // picture itself, and holding it here too would keep a thrown-away one
  // alive until the next is drawn, two full pictures at once.
  qint64 _picture_key = 0;
  qint64 _picture_kb = 0;
  QTransform _world;
  // Where the picture was put down when it was taken, under which transform.
  QTransform _taken_world;
  QPoint _taken_offset;
  // Qt may still keep a picture of the layer (asking the layer to be redrawn throws it away).
  bool _qt_keeps_picture = false;
  QList<QRect> _filled;
  // While a picture is taken: the layer's bounds in window pixels as Qt asks
  // for them, the transform it lands under, and the bounds of what is shown
  // (found when Qt first asks, once it draws the picture anew).
  bool _taking = false;
  mutable bool _taking_shown_known = false;
  QRectF _taking_source;
  mutable QRectF _taking_shown;
  QTransform _taking_world;
  int _renders = 0;

  // How each child was drawn into the picture: its painter's state then and
  // the picture pixels it covered.
  struct Drawn {
    QTransform at;
    QPainter::RenderHints hints;
    qreal opacity = 1.0;
    QRect covers;
  };
  QHash<const QGraphicsItem*, Drawn> _drawn, _drawing;
  bool _mendable = false;
  // The picture with the parts mended since it was taken (Qt's own copy
  // stays as it was taken), and the parts still to mend, in its pixels.
  QPixmap _mended;
  QRegion _pending;
  // Qt's picture of that key no longer shows the layer: it is taken anew.
  qint64 _outdated_key = 0;
  int _mends = 0;
};
