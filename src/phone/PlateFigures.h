#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

#include "engine/Control.h"

// A plate's figures ("Figures"): a big value followed directly by a small cap
// on one line, such as "7" and "/15". It ignores the pointer, sizes itself to
// its content and never wraps. Sizes are mock sizes turned into font sizes by
// the frame's rule and the player's text size; a pixel-number size, when set,
// draws the value in the pixel number font instead.
class PlateFigures : public Control {
  Q_OBJECT
public:
  explicit PlateFigures(QGraphicsItem* parent = nullptr);

  QFont big_font;
  double big_mock = 16;
  // A base size of the pixel number font for the value; 0: none.
  int big_number_px = 0;
  // A font whose line height (at the big size) the figures keep at least.
  std::optional<QFont> keep_height_font;
  QColor big_color;
  QFont small_font;
  double small_mock = 12;
  QColor small_color;

  // Stores both and redraws.
  void show_figures(const QString& value, const QString& cap);
  // The value and cap joined, as a player reads them.
  QString shown() const { return _value + _cap; }
  QString value() const { return _value; }
  QString cap() const { return _cap; }
  // Measures again (after a text-size change or a new look).
  void redraw_figures();

  QSizeF minimum_size() const override { return _natural; }
  void draw(QPainter* painter) override;
  void _on_text_size_changed() override { redraw_figures(); }

private:
  QFont sized_big() const;
  QFont sized_small() const;

  QString _value;
  QString _cap;
  QSizeF _natural;
};
