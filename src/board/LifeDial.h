#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QVariantMap>

#include "engine/Control.h"

// The small round health gauge beside every unit, on every standing structure
// and on the stack popover's portraits: a brass rim, a ring of segments filled
// clockwise from the top in a colour that tells how hurt the piece is, and the
// number in the pixel face in its cream centre.
//
// The dial has no size: its position is its centre. It is rasterised at its
// exact size on screen (never below 8 px across), so it stays sharp at any zoom
// of the board; the pictures are cached for every dial.
//
//   LifeDial* dial = LifeDial::make();          // a unit's dial
//   dial->set_position(centre);
//   dial->set_health(3, 5, "blue");
//   dial->show_value(2);                        // counting down a hit
//   dial->clear_shown();
class LifeDial : public Control {
  Q_OBJECT
public:
  static constexpr double UNIT_SIZE = 27.0;
  static constexpr double STRUCTURE_SIZE = 33.0;
  static constexpr double SHADOW_DROP = 2.0;
  static constexpr double BRASS_FRACTION = 3.0 / 58.0;
  static constexpr double LINE_FRACTION = 2.0 / 58.0;
  static constexpr double RING_FRACTION = 5.5 / 58.0;
  static constexpr int BAND_MIN = 2;
  static constexpr QPointF UNIT_ANCHOR{0.96, 0.66};
  static constexpr QPointF STRUCTURE_OFFSET{17.0, -4.0};
  static inline const QString STRUCTURE_STYLE = QStringLiteral("notch5");
  static constexpr double NOTCH_DEGREES = 5.0;
  static constexpr double GAP_HALF = 0.6;
  static constexpr int NUMBER_FIGURE = 7;
  static constexpr double MOBILE_SCALE = 1.2;
  static constexpr int MOBILE_MAX_STEP = 2;

  // Class-wide values, first the constants above; reset_tunables restores them.
  static double unit_size;
  static double structure_size;
  static double shadow_drop;
  static QPointF unit_anchor;
  static QPointF structure_offset;
  static QString structure_style;
  static double mobile_scale;

  // A new dial named "LifeDial", for a unit or a structure.
  static LifeDial* make(bool structure = false, QGraphicsItem* parent = nullptr);
  explicit LifeDial(QGraphicsItem* parent = nullptr);

  void set_health(int current, int maximum, const QString& team);
  void show_value(int value);
  void clear_shown();
  int value() const { return _shown >= 0 ? _shown : _value; }
  int real_value() const { return _value; }
  int maximum() const { return _max; }
  QString team() const { return _team; }
  bool is_structure() const { return _structure; }
  // {value, max, segments, low, tone}, all of the shown value.
  QVariantMap state() const;

  static int segment_count(int current, int maximum, bool structure);
  static bool is_low(int current, int maximum);
  static QString tone(int current, int maximum);
  static QColor fill_color(const QString& tone);
  double dial_size() const;
  // The largest multiple of the number face's native size whose text fits the
  // cream centre with a pixel to spare on each side (at most max_step when it is
  // above 0).
  static int number_step(const QString& text, int cream, int max_step);
  // {across, cream, number_px} on screen now; empty without a maximum, outside
  // a viewport or at a vanishing scale.
  QVariantMap screen_metrics() const;

  // The dial's picture for these numbers (without its number), from the
  // shared cache: (across + 2 × outline) wide and `drop` higher.
  static QImage picture(int across, int drop, int current, int maximum, bool structure);
  // Sizes of a dial `across` screen pixels wide.
  struct Bands {
    int outline, line, brass, ring;
    double radius, ring_out, cream_radius;
    int cream;
  };
  static Bands bands(int across);
  static int cache_size();
  static void reset_tunables();

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;

private:
  // Across and drop on screen for a horizontal scale.
  void screen_size(double scale, int* across, int* drop) const;
  double screen_scale() const;

  int _value = 0;
  int _max = 0;
  QString _team;
  bool _structure = false;
  int _shown = -1;
  double _margin = 0;
};
