#pragma once

#include <QColor>
#include <QString>

#include "engine/Control.h"

class Label;
class NinePatch;
class Spinner;

// The banner of the interface: a teal or red pixel-art ribbon stretched
// sideways under one line of text in the bold display face with a drop
// shadow, an unfurl driven by its owner through `set_reveal`, and an optional
// spinner before the text. It is the notification ribbon, the header of every
// parchment panel, and the ribbon-shaped buttons on sheets.
//
//   auto* r = new Ribbon(parent);
//   r->configure("Your turn", Ribbon::TEAL, Ribbon::HEIGHT_RIBBON);
//   r->set_size(r->combined_minimum_size());
class Ribbon : public Control {
  Q_OBJECT
public:
  static constexpr int HEIGHT_BUTTON = 64;
  static constexpr int HEIGHT_RIBBON = 96;
  static constexpr int HEIGHT_ROUND = 112;
  static constexpr int HEIGHT_HEADER = 128;
  static constexpr int CAP = 128;
  static constexpr int SOURCE_H = 128;
  static constexpr double TITLE_FROM = 0.8;
  static constexpr double SPINNER_SCALE = 0.85;
  static constexpr double SPINNER_GAP = 12.0;
  // The two ribbon colours, as callers name them.
  static inline const QString TEAL = QStringLiteral("teal");
  static inline const QString RED = QStringLiteral("red");
  static inline const QString TEX_TEAL = QStringLiteral(":/assets/ui/modals/ribbon.png");
  static inline const QString TEX_RED = QStringLiteral(":/assets/ui/modals/ribbon_red.png");

  explicit Ribbon(QGraphicsItem* parent = nullptr);

  void configure(const QString& text, const QString& color_name = TEAL, int height = HEIGHT_RIBBON, int font_size = 0);

  QString text() const { return _text; }
  QString color_name() const { return _color_name; }
  int ribbon_height() const { return _ribbon_height; }
  int font_size() const { return _font_size; }
  double min_width() const { return _min_width; }
  // Takes effect at the next configure or apply.
  void set_min_width(double w) { _min_width = w; }

  double reveal() const { return _reveal; }
  void set_reveal(double r);
  void set_spinning(bool on);

  // Width a ribbon of `height` needs for `label` at base size `base`.
  static int sheet_width(const QString& label, int height, int base);
  // Base text size and shadow offset chosen from the height.
  static int base_px_for(int height);
  static int shadow_offset_for(int height);
  static int lift_for(int height) { return height <= HEIGHT_BUTTON ? 3 : 4; }

  // What is drawn, for inspection.
  bool is_red() const { return _color_name == RED; }
  QString texture_path() const { return is_red() ? TEX_RED : TEX_TEAL; }
  int text_px() const;  // the base size in use (before text-size scaling)
  Label* title_label() const { return _title; }
  Label* shadow_label() const { return _shadow; }
  NinePatch* image() const { return _image; }
  Spinner* spinner() const { return _spinner; }
  double text_opacity() const;
  // The image's drawn rectangle in the ribbon's coordinates.
  QRectF image_rect() const;

  QSizeF minimum_size() const override { return _min; }

  // The text-size walk calls it once the subtree has its new sizes.
  void _on_text_size_changed() override;

protected:
  void resized_event() override;

private:
  void apply();
  void layout_image();
  int spinner_side() const;

  QString _text;
  QString _color_name = TEAL;
  int _ribbon_height = HEIGHT_RIBBON;
  int _font_size = 0;
  double _min_width = 0.0;
  double _reveal = 1.0;
  bool _spinning = false;
  QSizeF _min;

  NinePatch* _image = nullptr;
  Label* _shadow = nullptr;
  Label* _title = nullptr;
  Spinner* _spinner = nullptr;
};
