#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

class QPainter;

// A flat panel look, as a value: fill, per-side borders, per-corner radii,
// expand margins (how far the shape reaches beyond the rectangle it is drawn
// for), a soft drop shadow and content margins (the inner padding containers
// and buttons keep free). One routine paints it.
//
//   StyleBox box;
//   box.bg_color = QColor("#141b36");
//   box.set_border(2, QColor("#232d52"));
//   box.set_radius(10);
//   box.set_content_margins(12, 8, 12, 8);
//   box.paint(painter, rect());
//
// `draw_center` false draws only the border (a focus ring). Colours are
// multiplied by the `tint` handed to paint (a control's draw_tint()).
class StyleBox {
public:
  QColor bg_color = Qt::transparent;
  bool draw_center = true;
  QColor border_color = Qt::transparent;
  qreal border[4] = {0, 0, 0, 0};          // left, top, right, bottom
  qreal radius[4] = {0, 0, 0, 0};          // top-left, top-right, bottom-right, bottom-left
  qreal expand[4] = {0, 0, 0, 0};          // left, top, right, bottom
  qreal content_margin[4] = {0, 0, 0, 0};  // left, top, right, bottom
  QColor shadow_color = Qt::transparent;
  qreal shadow_size = 0;
  QPointF shadow_offset;
  bool anti_aliased = true;

  StyleBox() = default;
  static StyleBox flat(const QColor& bg, qreal radius = 0);

  void set_border(qreal width, const QColor& color);
  void set_radius(qreal r);
  void set_expand(qreal m);
  void set_content_margins(qreal left, qreal top, qreal right, qreal bottom);
  void set_content_margins_all(qreal m) { set_content_margins(m, m, m, m); }

  bool is_empty() const;
  QMarginsF content_margins() const;
  QSizeF minimum_size() const;  // the content margins' sum
  // How far paint may reach beyond the rectangle (expand plus shadow).
  QMarginsF draw_margins() const;
  // The rectangle inside the content margins.
  QRectF content_rect(const QRectF& rect) const;

  void paint(QPainter* painter, const QRectF& rect, const QColor& tint = Qt::white) const;

  // Component-wise product of two colours (a tint applied to a colour).
  static QColor multiply(const QColor& a, const QColor& b);

  bool operator==(const StyleBox& other) const;
  // How many painted boxes this thread keeps as pictures to blit.
  static int kept_pictures();
  bool operator!=(const StyleBox& other) const { return !(*this == other); }

private:
  // Blits the kept picture of this look when the painter allows it; false
  // when the shapes must be drawn instead.
  bool paint_picture(QPainter* painter, const QRectF& outer, const QColor& tint) const;
  void paint_shapes(QPainter* painter, const QRectF& outer, const QColor& tint) const;
};
