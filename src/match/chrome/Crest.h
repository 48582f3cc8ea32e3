#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include "engine/Control.h"

class TextureRect;

// The game's crest in a corner of the desktop match screen: the button that
// opens the in-match menu. Three stacked copies of the crest picture, "Soft"
// (a blurred shadow), "Hard" (a sharp shadow) and "Art", with a hover glow
// ("Glow") between the shadows and the art.
//
// Only the crest's opaque pixels take the pointer: its point test follows the
// picture's alpha, so a click on a transparent corner reaches the board below.
// The match screen connects `menu_requested` to opening its menu and hides the
// crest in the phone layout.
class Crest : public Control {
  Q_OBJECT
public:
  static inline const QString IMAGE = QStringLiteral(":/assets/ui/duneholme-crest.png");
  static constexpr QColor SOFT{0, 10, 20, 140};  // alpha 0.55
  static constexpr double BLUR_UV = 8.0 / 124.0;
  static constexpr double LIFT_PX = 2.0;
  static constexpr QColor GLOW{240, 194, 75, 115};  // alpha 0.45
  static constexpr double GLOW_UV = 6.0 / 124.0;
  static constexpr double GLOW_GROW = 6.0;
  static constexpr double HIT_ALPHA = 0.5;
  // The crest's size on the match screen, fitted to the 128 px corner the
  // coach keeps free, and how far the hard and soft shadows fall.
  static constexpr QSizeF CREST_SIZE{104, 117};
  static constexpr double HARD_DROP = 4.0;
  static constexpr double SOFT_DROP = 7.0;

  explicit Crest(QGraphicsItem* parent = nullptr);

  bool hovered() const { return _hovered; }
  void set_hover(bool on);
  // The hit test in the control's own coordinates.
  bool is_logo_point(const QPointF& point) const;
  // The platform asks it before delivering pointer events here.
  bool contains(const QPointF& point) const override;
  // The opaque part of the picture at rest, so that the scene's own look-up
  // of what lies under the pointer follows the alpha too.
  QPainterPath shape() const override;

  TextureRect* art() const { return _art; }
  QPointF art_rest() const { return _art_rest; }

signals:
  // A left press on the crest's opaque pixels.
  void menu_requested();

protected:
  void gui_input(QEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void entered_scene() override;
  void resized_event() override;

private:
  void enter_tree();
  void place_layers();
  TextureRect* paint_silhouette(TextureRect* rect, const QColor& tint, double blur_uv);

  QImage _mask;
  QPainterPath _shape;
  bool _hovered = false;
  bool _entered = false;
  QPointF _art_rest;
  TextureRect* _soft = nullptr;
  TextureRect* _hard = nullptr;
  TextureRect* _glow = nullptr;
  TextureRect* _art = nullptr;
  int _soft_blur = 0;
  int _glow_blur = 0;
};
