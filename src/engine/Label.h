#pragma once

#include <QPainterPath>
#include <QStaticText>
#include <vector>

#include "engine/TextControl.h"

// One or more lines of text. Without wrapping the label's minimum size is its
// text's size; with wrapping it is as wide as it is given and as high as its
// wrapped lines. `clip_text` or an ellipsis overrun lets it be narrower than
// its text; `max_lines_visible` caps the lines shown (the last one ends in an
// ellipsis when the overrun says so). Outline and shadow are drawn under the
// text. Labels ignore the pointer by default.
//
//   auto* title = new Label("Title", parent);
//   title->set_font_size(22);
//   title->set_horizontal_alignment(Label::ALIGN_CENTER);
//   title->set_autowrap(Label::AUTOWRAP_WORD);
//   title->set_shadow(QColor(0, 0, 0, 200), {0, 2});
class Label : public TextControl {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE set_text)
  Q_PROPERTY(QColor font_color READ font_color WRITE set_font_color)
  Q_PROPERTY(int font_size READ font_size WRITE set_font_size)
public:
  enum HAlign { ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT };
  enum VAlign { ALIGN_TOP, ALIGN_MIDDLE, ALIGN_BOTTOM };
  enum Autowrap { AUTOWRAP_OFF, AUTOWRAP_WORD, AUTOWRAP_ARBITRARY, AUTOWRAP_WORD_SMART };
  enum Overrun { OVERRUN_NONE, OVERRUN_ELLIPSIS };

  explicit Label(QGraphicsItem* parent = nullptr);
  explicit Label(const QString& text, QGraphicsItem* parent = nullptr);

  QString text() const { return _text; }
  void set_text(const QString& text);
  QColor font_color() const { return _color; }
  void set_font_color(const QColor& c);

  void set_horizontal_alignment(HAlign a);
  HAlign horizontal_alignment() const { return _h_align; }
  void set_vertical_alignment(VAlign a);
  VAlign vertical_alignment() const { return _v_align; }
  void set_autowrap(Autowrap mode);
  Autowrap autowrap() const { return _autowrap; }
  void set_clip_text(bool on);
  bool clip_text() const { return _clip_text; }
  void set_text_overrun(Overrun mode);
  Overrun text_overrun() const { return _overrun; }
  void set_max_lines_visible(int lines);  // below 1: all
  void set_outline(int size, const QColor& color);
  void set_shadow(const QColor& color, const QPointF& offset);
  void set_line_spacing(qreal px);

  // What a player sees: the visible lines after wrapping, limits and ellipsis.
  QStringList visible_lines() const;
  qreal line_height() const;
  // Size of the whole text laid out on one line per paragraph.
  QSizeF text_size() const;

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;

protected:
  void resized_event() override;
  void text_font_changed() override { changed(); }

private:
  struct Line {
    QString text;
    qreal width;
  };
  void changed();
  void relayout() const;
  std::vector<Line> wrap(qreal width) const;

  QString _text;
  QColor _color;
  HAlign _h_align = ALIGN_LEFT;
  VAlign _v_align = ALIGN_TOP;
  Autowrap _autowrap = AUTOWRAP_OFF;
  Overrun _overrun = OVERRUN_NONE;
  bool _clip_text = false;
  int _max_lines = -1;
  int _outline = 0;
  QColor _outline_color = Qt::black;
  QColor _shadow_color = Qt::transparent;
  QPointF _shadow_offset{1, 1};
  qreal _line_spacing = 0;

  mutable bool _dirty = true;
  mutable qreal _laid_width = -1;
  mutable std::vector<Line> _all_lines;
  mutable QStringList _visible;
  // Shaped once per change: drawing is then a glyph blit per line.
  mutable std::vector<QStaticText> _static;
  mutable std::vector<qreal> _widths;
  mutable std::vector<QPainterPath> _outlines;
  mutable qreal _text_width = -1;
};
