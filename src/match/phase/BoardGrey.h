#pragma once

#include <QPixmap>
#include <QRectF>

#include "engine/Control.h"

// The grey laid over the board after a defeat: an image effect over what lies
// behind the layer. When it is shown or its area changes, it grabs the scene
// under its rectangle once (without itself and whatever is drawn above it,
// such as the game-over sheet) and greys that picture through the board-grey
// shader; between changes it draws the cached picture.
//
//   grey->show_over(QRectF(0, board_top, screen_width, bottom - board_top));
//   grey->place(area);           // every frame while visible: regrabs only on a change
class BoardGrey : public Control {
  Q_OBJECT
public:
  static inline const QString SHADER = QStringLiteral("shaders/board_grey");

  explicit BoardGrey(QGraphicsItem* parent = nullptr);

  // Shows the grey over a global rectangle (its height clamped at 0).
  void show_over(const QRectF& area);
  // Keeps it over `area`; the picture is grabbed again only when the area moved or resized.
  void place(const QRectF& area);
  void hide_grey();
  // Grabs again (what lies behind has changed).
  void regrab();

  QRectF area() const { return _area; }
  const QPixmap& picture() const { return _picture; }
  int grab_count() const { return _grabs; }

  void draw(QPainter* painter) override;

private:
  QPixmap grab_behind() const;

  QRectF _area;
  QPixmap _picture;
  int _grabs = 0;
};
