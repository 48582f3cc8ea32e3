/*
 * Lays out and paints text for a scene control, splitting it into rows and caching the result by
 * width. Setters that affect shaping or measuring go through changed(), which invalidates the
 * caches; those that affect only painting just ask for a repaint or new draw bounds. Measuring and
 * drawing both go through relayout(), which rebuilds rows, shaped text and widths when the text is
 * dirty or the width differs. The caches are mutable, so const queries can fill them on demand.
 */
#include "engine/Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "engine/Theme.h"

Label::Label(QGraphicsItem* parent) : Label(QString(), parent) {}

Label::Label(const QString& text, QGraphicsItem* parent)
    : TextControl(parent), _text(text), _color(Theme::default_font_color()) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The caches start out invalid (_dirty true, _text_width -1), so changed() is not needed here.
  update_minimum_size();
}

// The caches are invalidated before the two updates, because draw_margins() and minimum_size()
// read them and would otherwise answer for the old text.
void Label::changed() {
  _dirty = true;
  _text_width = -1;
  update_draw_bounds();
  update_minimum_size();
}

void Label::set_text(const QString& text) {
  if (text == _text) return;
  _text = text;
  changed();
}

// Colour is applied through the pen in draw(), so the shaped text stays valid and a repaint is
// enough.
void Label::set_font_color(const QColor& c) {
  _color = c;
  update();
}

void Label::set_horizontal_alignment(HAlign a) {
  _h_align = a;
  update();
}

void Label::set_vertical_alignment(VAlign a) {
  _v_align = a;
  update();
}

void Label::set_autowrap(Autowrap mode) {
  if (mode == _autowrap) return;
  _autowrap = mode;
  changed();
}

void Label::set_clip_text(bool on) {
  if (on == _clip_text) return;
  _clip_text = on;
  changed();
}

void Label::set_text_overrun(Overrun mode) {
  if (mode == _overrun) return;
  _overrun = mode;
  changed();
}

void Label::set_max_lines_visible(int lines) {
  if (lines == _max_lines) return;
  _max_lines = lines;
  changed();
}

// The cached outline paths hold neither pen width nor colour, so they survive this change; only
// the margins around the text depend on the size. A negative size is stored as 0, meaning no
// outline.
void Label::set_outline(int size, const QColor& color) {
  _outline = std::max(0, size);
  _outline_color = color;
  update_draw_bounds();
}

void Label::set_shadow(const QColor& color, const QPointF& offset) {
  _shadow_color = color;
  _shadow_offset = offset;
  update_draw_bounds();
}

void Label::set_line_spacing(qreal px) {
  _line_spacing = px;
  changed();
}

// The font height is rounded up before the spacing is added: 16.4 with spacing 2 gives 19. Callers
// subtract one spacing from a block, since none follows the last row: 3 rows take 3 * 19 - 2 = 55.
qreal Label::line_height() const {
  const QFontMetricsF fm(font_ref());
  return std::ceil(fm.height()) + _line_spacing;
}

std::vector<Label::Line> Label::wrap(qreal width) const {
  std::vector<Line> out;
  const QFontMetricsF fm(font_ref());
  // Empty parts are kept, so "a\n\nb" gives three paragraphs and an empty text still gives one
  // empty row.
  const QStringList paragraphs = _text.split('\n');
  for (const QString& para : paragraphs) {
    // Without a positive width there is nothing to wrap to, so each paragraph stays whole on one
    // row.
    if (_autowrap == AUTOWRAP_OFF || width <= 0) {
      out.push_back({para, fm.horizontalAdvance(para)});
      continue;
    }
    QTextLayout layout(para, font_ref());
    QTextOption opt;
    opt.setWrapMode(_autowrap == AUTOWRAP_ARBITRARY    ? QTextOption::WrapAnywhere
                    : _autowrap == AUTOWRAP_WORD_SMART ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                       : QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    bool any = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      const QString piece = para.mid(line.textStart(), line.textLength());
      // One space left at a break is dropped, so it does not count in the width that centring and
      // right alignment use.
      const QString trimmed = piece.endsWith(' ') ? piece.left(piece.size() - 1) : piece;
      out.push_back({trimmed, fm.horizontalAdvance(trimmed)});
      any = true;
    }
    layout.endLayout();
    if (!any) out.push_back({QString(), 0});
  }
  return out;
}

void Label::relayout() const {
  const qreal width = size().width();
  // Height is not part of the check, because the rows depend on the width alone.
  if (!_dirty && width == _laid_width) return;
  _dirty = false;
  _laid_width = width;
  _all_lines = wrap(width);
  const QFontMetricsF fm(font_ref());
  int shown = int(_all_lines.size());
  if (_max_lines > 0) shown = std::min(shown, _max_lines);
  _visible.clear();
  // Only emptied here; draw() rebuilds the paths if an outline is actually shown.
  _outlines.clear();
  for (int i = 0; i < shown; ++i) _visible << _all_lines[i].text;
  if (_overrun == OVERRUN_ELLIPSIS && !_visible.isEmpty()) {
    const bool cut = shown < int(_all_lines.size());
    QString last = _visible.last();
    if (cut) {
      // The rest of the text follows on the last shown line, then is cut.
      QStringList rest;
      // Starts at the last shown row itself: with 5 rows and a limit of 3, rows 2, 3 and 4
      // (counted from 0) are joined and then elided to the width.
      for (int i = shown - 1; i < int(_all_lines.size()); ++i) rest << _all_lines[i].text;
      last = rest.join(' ');
    }
    if (cut || fm.horizontalAdvance(last) > width) {
      QString e = fm.elidedText(last, Qt::ElideRight, width);
      // When eliding leaves nothing of a non-empty row, a bare ellipsis still marks that text is
      // there.
      if (e.isEmpty() && !last.isEmpty()) e = QStringLiteral("…");
      _visible.last() = e;
    }
  }
  _static.clear();
  _widths.clear();
  for (const QString& line : std::as_const(_visible)) {
    QStaticText st(line);
    // Plain text keeps markup characters such as "<b>" literal. _static and _widths get one entry
    // per visible row, and draw() indexes them together.
    st.setTextFormat(Qt::PlainText);
    st.setPerformanceHint(QStaticText::AggressiveCaching);
    st.prepare(QTransform(), font_ref());
    _static.push_back(st);
    _widths.push_back(fm.horizontalAdvance(line));
  }
}

QStringList Label::visible_lines() const {
  relayout();
  return _visible;
}

QSizeF Label::text_size() const {
  const qsizetype lines = _text.count('\n') + 1;
  // Below zero means not measured yet. Only the width is cached; the height is cheap and follows
  // the current spacing.
  if (_text_width < 0) {
    const QFontMetricsF fm(font_ref());
    qreal w = 0;
    for (const QString& p : _text.split('\n')) w = std::max(w, fm.horizontalAdvance(p));
    _text_width = std::ceil(w);
  }
  return {_text_width, line_height() * lines - _line_spacing};
}

QSizeF Label::minimum_size() const {
  if (_autowrap == AUTOWRAP_OFF) {
    const QSizeF ts = text_size();
    int lines = int(_text.split('\n').size());
    if (_max_lines > 0) lines = std::min(lines, _max_lines);
    const qreal h = lines * line_height() - _line_spacing;
    if (_clip_text || _overrun == OVERRUN_ELLIPSIS) {
      const qreal w = _overrun == OVERRUN_ELLIPSIS
                          ? std::ceil(QFontMetricsF(font_ref()).horizontalAdvance(QStringLiteral("…")))
                          : 0;
      // A text narrower than the ellipsis asks for no more than its own width: 4 wide against an
      // ellipsis of 12 gives 4. With clipping alone the width may shrink to 0.
      return {std::min(w, ts.width()), h};
    }
    return {ts.width(), h};
  }
  // Wrapped: the height follows the width the label was given.
  relayout();
  int lines = int(_all_lines.size());
  if (_max_lines > 0) lines = std::min(lines, _max_lines);
  return {1, lines * line_height() - _line_spacing};
}

void Label::resized_event() {
  if (_autowrap != AUTOWRAP_OFF) {
    const qreal before = _all_lines.size();
    relayout();
    // The minimum height depends on the number of rows, so a resize that leaves the count
    // unchanged does not trigger another size update.
    if (qreal(_all_lines.size()) != before) update_minimum_size();
  }
}

QMarginsF Label::draw_margins() const {
  // One extra pixel surrounds the outline. With no outline and a shadow at (0, 2), the bottom
  // margin becomes 3 and the other sides stay 1.
  const qreal o = _outline + 1;
  QMarginsF m(o, o, o, o);
  if (_shadow_color.alpha() > 0) {
    m.setLeft(std::max(m.left(), -_shadow_offset.x() + o));
    m.setRight(std::max(m.right(), _shadow_offset.x() + o));
    m.setTop(std::max(m.top(), -_shadow_offset.y() + o));
    m.setBottom(std::max(m.bottom(), _shadow_offset.y() + o));
  }
  // Text wider than a clipped label is cut at its edge; otherwise it may spill.
  if (!_clip_text) {
    // Added on both sides because centred text overflows left and right, and right-aligned text
    // overflows to the left. A text of 120 in a label of 100 adds 20 to each.
    const qreal spill = std::max<qreal>(0, text_size().width() - size().width());
    m.setLeft(m.left() + spill);
    m.setRight(m.right() + spill);
  }
  return m;
}

void Label::draw(QPainter* painter) {
  relayout();
  if (_visible.isEmpty()) return;
  const QColor tint = draw_tint();
  if (tint.alpha() == 0) return;
  const QFontMetricsF fm(font_ref());
  const qreal lh = line_height();
  const qreal block = _visible.size() * lh - _line_spacing;
  qreal y = 0;
  // Rounded down to keep rows on whole units: height 50 with a block of 19 starts at 15, not 15.5.
  // A block taller than the label gives a negative start.
  if (_v_align == ALIGN_MIDDLE) y = std::floor((size().height() - block) / 2);
  if (_v_align == ALIGN_BOTTOM) y = size().height() - block;

  painter->save();
  if (_clip_text) painter->setClipRect(rect(), Qt::IntersectClip);
  painter->setFont(font_ref());
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QColor ink = StyleBox::multiply(_color, tint);
  const QColor shadow = StyleBox::multiply(_shadow_color, tint);
  const QColor outline = StyleBox::multiply(_outline_color, tint);
  const bool outlined = _outline > 0 && outline.alpha() > 0;
  // relayout() empties the paths, so a differing count means they must be built again for the
  // current rows.
  if (outlined && _outlines.size() != _static.size()) {
    _outlines.clear();
    for (const QString& line : std::as_const(_visible)) {
      QPainterPath path;
      // addText() places the baseline while drawStaticText() places the top left corner; shifting
      // by the ascent lets both use the same point.
      path.addText(QPointF(0, fm.ascent()), font_ref(), line);
      _outlines.push_back(path);
    }
  }
  for (size_t i = 0; i < _static.size(); ++i) {
    const qreal w = _widths[i];
    qreal x = 0;
    if (_h_align == ALIGN_CENTER) x = std::floor((size().width() - w) / 2);
    if (_h_align == ALIGN_RIGHT) x = size().width() - w;
    const QPointF top_left(x, y);
    if (shadow.alpha() > 0) {
      painter->setPen(shadow);
      painter->drawStaticText(top_left + _shadow_offset, _static[i]);
    }
    if (outlined) {
      // A stroke is centred on the glyph's edge, so the pen is twice the outline size: 3 needs a
      // pen of 6. The inner half is covered by the ink drawn afterwards.
      QPen pen(outline, _outline * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      painter->strokePath(_outlines[i].translated(top_left), pen);
    }
    painter->setPen(ink);
    painter->drawStaticText(top_left, _static[i]);
    y += lh;
  }
  painter->restore();
}
