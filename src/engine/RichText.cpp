/*
 * Turns bracket markup into HTML, has a QTextDocument lay it out, and paints the result in the
 * item's own coordinates. Setters store their value and mark the document stale; whatever
 * measures, draws or hit-tests goes through ensure_document() first, which builds the document if
 * needed. Building runs to_html(), then slant_italics(), then the line spacing, then the wrap
 * width. With a slant set, italic runs are transparent in the document, and draw_slanted() paints
 * their glyphs after the layout has drawn the rest. Mouse presses and releases are matched against
 * the anchors of that same layout to find clicked links.
 */
#include "engine/RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QGlyphRun>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "engine/Theme.h"

RichText::RichText(QGraphicsItem* parent)
    : TextControl(parent), _doc(new QTextDocument(this)), _color(Theme::default_font_color()) {
  set_mouse_filter(MOUSE_FILTER_PASS);
  // With no margin, a local point of the item is also a document point, which link_at() and draw()
  // rely on.
  _doc->setDocumentMargin(0);
  rebuild();
}

RichText::~RichText() = default;

namespace {

// Marks a slanted run in the laid-out document and holds its colour (invalid:
// the default colour), since the run itself is laid out transparent.
constexpr int SLANT_INK = QTextFormat::UserProperty + 1;

}  // namespace

// Copies the text between tags escaped and keeps a stack of open tags. With no families given,
// "[b]a[i]b[/b]" becomes "<b>a<i>b</i></b>", and a later "[/i]" is printed as written because
// nothing of that name is open any more.
QString RichText::to_html(const QString& markup, const QString& bold_family, const QString& italic_family,
                          const QString& bold_italic_family) {
  QString out;
  // A link takes the colour it stands in (the document's default otherwise),
  // since an anchor does not inherit the colour of the span around it.
  QStringList colors;
  QStringList open;  // closing HTML for each open tag, innermost last
  // Names of the open tags, pushed and popped together with `open`, so one index fits both lists.
  QStringList names;
  static const QRegularExpression tag(R"(\[(/?)([a-z_]+)(?:=([^\]]*))?\])");
  int at = 0;
  auto text = [&](const QString& s) {
    // Escaping comes before the line breaks are put in; the other way round, the "<br/>" itself
    // would be escaped and shown.
    QString e = s.toHtmlEscaped();
    e.replace('\n', "<br/>");
    out += e;
  };
  auto push = [&](const QString& name, const QString& html_open, const QString& html_close) {
    out += html_open;
    open << html_close;
    names << name;
  };
  QRegularExpressionMatchIterator it = tag.globalMatch(markup);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    text(markup.mid(at, m.capturedStart() - at));
    at = m.capturedEnd();
    const bool closing = !m.captured(1).isEmpty();
    const QString name = m.captured(2);
    const QString arg = m.captured(3);
    if (!closing) {
      if (name == "lb") {
        out += '[';
        continue;
      }
      if (name == "rb") {
        out += ']';
        continue;
      }
      // The inner of two nested b and i tags switches to the combined face, in either order.
      // Without a combined family the inner tag only adds its own weight or slope and, if set, its
      // own family.
      const bool both = !bold_italic_family.isEmpty() && ((name == "b" && names.contains(QStringLiteral("i"))) ||
                                                          (name == "i" && names.contains(QStringLiteral("b"))));
      if (both) {
        push(name,
             QStringLiteral("<span style=\"font-family:'%1'; font-weight:700; font-style:italic\">")
                 .arg(bold_italic_family.toHtmlEscaped()),
             "</span>");
      } else if (name == "b") {
        push(
            name,
            bold_family.isEmpty()
                ? "<b>"
                : QStringLiteral("<span style=\"font-family:'%1'; font-weight:700\">").arg(bold_family.toHtmlEscaped()),
            bold_family.isEmpty() ? "</b>" : "</span>");
      } else if (name == "i") {
        push(name,
             italic_family.isEmpty() ? "<i>"
                                     : QStringLiteral("<span style=\"font-family:'%1'; font-style:italic\">")
                                           .arg(italic_family.toHtmlEscaped()),
             italic_family.isEmpty() ? "</i>" : "</span>");
      } else if (name == "u") {
        push(name, "<u>", "</u>");
      } else if (name == "s") {
        push(name, "<s>", "</s>");
      } else if (name == "color" && QColor::isValidColorName(arg)) {
        // The colour is written back as #rrggbb, so "red" becomes "#ff0000" and any alpha is
        // dropped. An invalid name fails the condition above and the tag is shown as text.
        colors << QColor::fromString(arg).name();
        push(name, QStringLiteral("<span style=\"color:%1\">").arg(colors.last()), "</span>");
      } else if (name == "font_size" && arg.toInt() > 0) {
        // toInt() gives 0 for anything that is not a number, so "[font_size=big]" falls through to
        // the literal text below.
        push(name, QStringLiteral("<span style=\"font-size:%1px\">").arg(arg.toInt()), "</span>");
      } else if (name == "url") {
        const QString style = colors.isEmpty() ? QString() : QStringLiteral(" style=\"color:%1\"").arg(colors.last());
        push(name, QStringLiteral("<a href=\"%1\"%2>").arg(arg.toHtmlEscaped(), style), "</a>");
      } else if (name == "center" || name == "right") {
        push(name, QStringLiteral("<div align=\"%1\">").arg(name), "</div>");
      } else {
        text(m.captured(0));
      }
    } else {
      // The innermost open tag of that name is the one closed.
      const int idx = int(names.lastIndexOf(name));
      if (idx < 0) {
        text(m.captured(0));
        continue;
      }
      // Close everything opened after it too, so the HTML stays nested.
      while (names.size() > idx) {
        out += open.takeLast();
        if (names.takeLast() == "color" && !colors.isEmpty()) colors.removeLast();
      }
    }
  }
  // The text after the last tag; tags still open at the end are then closed from the innermost
  // outwards.
  text(markup.mid(at));
  while (!open.isEmpty()) out += open.takeLast();
  return out;
}

// Setters only note the change: a label is set up by many of them in a row,
// and the document is laid out once, when it is first measured or drawn.
void RichText::rebuild() {
  // Set before update_minimum_size(), so that a measurement made from there already sees the new
  // state.
  _stale = true;
  update_minimum_size();
  update();
}

// Lets the const readers build the document on demand; when nothing has changed it costs one test.
void RichText::ensure_document() const {
  if (_stale) const_cast<RichText*>(this)->build_document();
}

void RichText::build_document() {
  _stale = false;
  _fit_height = -1;
  _doc->setDefaultFont(font_ref());
  // The style sheet has to be in place before setHtml(), as QTextDocument applies it only to HTML
  // set afterwards.
  _doc->setDefaultStyleSheet(
      QStringLiteral("body { color: %1; } a { color: %1; text-decoration: underline; }").arg(_color.name()));
  QTextOption opt = _doc->defaultTextOption();
  // Breaks between words where it can, and inside a word that is wider than the line.
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  _doc->setDefaultTextOption(opt);
  // Only the families of the extra fonts are passed on, so sizes come from the default font. An
  // empty family makes to_html() use plain <b> or <i>.
  _doc->setHtml(to_html(_markup, _has_bold ? _bold.family() : QString(), _has_italic ? _italic.family() : QString(),
                        _has_bold_italic ? _bold_italic.family() : QString()));
  slant_italics();
  // Merged into the block formats rather than replacing them, so the alignment from [center] and
  // [right] stays.
  if (_line_spacing != 0) {
    QTextCursor c(_doc);
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setLineHeight(_line_spacing, QTextBlockFormat::LineDistanceHeight);
    c.mergeBlockFormat(f);
  }
  _doc->setTextWidth(size().width() > 0 ? size().width() : -1);
}

void RichText::set_text(const QString& markup) {
  if (markup == _markup) return;
  _markup = markup;
  rebuild();
}

QString RichText::plain_text() const {
  ensure_document();
  return _doc->toPlainText();
}

void RichText::set_bold_font(const QFont& font) {
  _bold = font;
  _has_bold = true;
  rebuild();
}

void RichText::set_italic_font(const QFont& font) {
  _italic = font;
  _has_italic = true;
  rebuild();
}

void RichText::set_bold_italic_font(const QFont& font) {
  _bold_italic = font;
  _has_bold_italic = true;
  rebuild();
}

void RichText::set_slant(qreal shear) {
  if (shear == _slant) return;
  _slant = shear;
  rebuild();
}

// Italic runs are laid out upright in their face, with the same advances a
// slanted glyph has, and drawn invisibly; draw_slanted() paints them sheared
// over that place. Underlines stay with the layout, upright, in the run's colour.
void RichText::slant_italics() {
  _has_slanted = false;
  if (_slant == 0) return;
  struct Run {
    int from, length;
    QTextCharFormat format;
  };
  QList<Run> runs;
  for (QTextBlock block = _doc->begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.charFormat().fontItalic())
        runs.append({fragment.position(), fragment.length(), fragment.charFormat()});
    }
  }
  for (const Run& run : std::as_const(runs)) {
    QTextCharFormat f;
    f.setFontItalic(false);
    const QColor ink =
        run.format.hasProperty(QTextFormat::ForegroundBrush) ? run.format.foreground().color() : QColor();
    // Stored even when the colour is invalid: the presence of the property marks the run, and its
    // value says which colour to use.
    f.setProperty(SLANT_INK, ink);
    f.setForeground(QColor(Qt::transparent));
    // An underline without a colour of its own follows the text colour and would turn transparent
    // with it.
    if (run.format.fontUnderline() && !run.format.underlineColor().isValid())
      f.setUnderlineColor(ink.isValid() ? ink : _color);
    QTextCursor c(_doc);
    c.setPosition(run.from);
    c.setPosition(run.from + run.length, QTextCursor::KeepAnchor);
    c.mergeCharFormat(f);
  }
  _has_slanted = !runs.isEmpty();
}

void RichText::draw_slanted(QPainter* painter, const QColor& tint) {
  for (QTextBlock block = _doc->begin(); block.isValid(); block = block.next()) {
    QTextLayout* layout = block.layout();
    if (!layout) continue;
    // Glyph positions are relative to the block's layout, so its place in the document is added
    // for both the baseline and the drawing.
    const QPointF origin = layout->position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QVariant ink = fragment.charFormat().property(SLANT_INK);
      // No property means an ordinary run, which the layout has already painted.
      if (!ink.isValid()) continue;
      QColor color = ink.value<QColor>();
      if (!color.isValid()) color = StyleBox::multiply(_color, tint);
      // glyphRuns() counts from the start of the block while fragments count from the start of the
      // document. One fragment can give several runs, for instance when it wraps, and each is
      // sheared around its own baseline.
      for (QGlyphRun run : layout->glyphRuns(fragment.position() - block.position(), fragment.length())) {
        const QList<QPointF> at = run.positions();
        if (at.isEmpty()) continue;
        // The layout has drawn these lines already; left on, they would be painted a second time,
        // slanted.
        run.setUnderline(false);
        run.setOverline(false);
        run.setStrikeOut(false);
        const qreal baseline = origin.y() + at.first().y();
        // Moves the baseline to 0, shears, and moves it back. With a slant of 0.2 and the baseline
        // at y 30, a point at y 20 is 10 above it and shifts 2 to the right, while points on the
        // baseline stay put.
        QTransform shear;
        shear.translate(0, baseline);
        shear.shear(-_slant, 0);
        shear.translate(0, -baseline);
        painter->save();
        painter->setTransform(shear, true);
        painter->setPen(color);
        painter->drawGlyphRun(origin, run);
        painter->restore();
      }
    }
  }
}

void RichText::set_default_color(const QColor& color) {
  _color = color;
  rebuild();
}

void RichText::set_line_spacing(qreal px) {
  _line_spacing = px;
  rebuild();
}

// Changes only what minimum_size() reports, so the document needs no new build.
void RichText::set_fit_content(bool on) {
  _fit = on;
  update_minimum_size();
}

// The width is reported as 0 because the text wraps to whatever it gets. The height is rounded up,
// 40.2 to 41, so the last line is not cut, and kept until the next build or change of width.
QSizeF RichText::minimum_size() const {
  if (!_fit) return {0, 0};
  ensure_document();
  if (_fit_height < 0) _fit_height = std::ceil(_doc->size().height());
  return {0, _fit_height};
}

void RichText::resized_event() {
  ensure_document();
  // As when the document is built: no width yet means no wrapping. Wrapped
  // at no width, every letter would take a line of its own, a layout that is
  // thrown away as soon as the label is placed.
  const qreal width = size().width() > 0 ? size().width() : -1;
  // A resize that changes only the height needs no new layout.
  if (_doc->textWidth() == width) return;
  const qreal before = _doc->size().height();
  _doc->setTextWidth(width);
  _fit_height = -1;
  // The parent is told only when the new wrapping really changed the height.
  if (_fit && _doc->size().height() != before) update_minimum_size();
}

QString RichText::link_at(const QPointF& local) const {
  ensure_document();
  return _doc->documentLayout()->anchorAt(local);
}

// Reads the markup, not the document, so it needs no layout. Addresses come in order of
// appearance, repeats included; a [url] without an address is not listed.
QStringList RichText::links() const {
  QStringList out;
  static const QRegularExpression url(R"(\[url=([^\]]+)\])");
  for (QRegularExpressionMatchIterator it = url.globalMatch(_markup); it.hasNext();) out << it.next().captured(1);
  return out;
}

void RichText::draw(QPainter* painter) {
  const QColor tint = draw_tint();
  if (tint.alpha() == 0) return;
  ensure_document();
  painter->save();
  // Fades the inline colours as well, which the palette's text colour does not reach.
  if (tint.alpha() < 255) painter->setOpacity(painter->opacity() * tint.alphaF());
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.palette.setColor(QPalette::Text, StyleBox::multiply(_color, tint));
  ctx.clip = rect();
  _doc->documentLayout()->draw(painter, ctx);
  if (_has_slanted) draw_slanted(painter, tint);
  painter->restore();
}

void RichText::gui_input(QEvent* event) {
  switch (event->type()) {
    case QEvent::GraphicsSceneHoverMove: {
      auto* e = static_cast<QGraphicsSceneHoverEvent*>(event);
      set_cursor_shape(link_at(e->pos()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
      break;
    }
    case QEvent::GraphicsSceneHoverLeave: set_cursor_shape(Qt::ArrowCursor); break;
    case QEvent::GraphicsSceneMousePress: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      // A press with another button, or away from a link, clears the remembered link, so the
      // release that follows emits nothing.
      _pressed_link = e->button() == Qt::LeftButton ? link_at(e->pos()) : QString();
      if (!_pressed_link.isEmpty()) e->accept();
      break;
    }
    case QEvent::GraphicsSceneMouseRelease: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      const QString link = link_at(e->pos());
      // A click counts only when press and release fall on the same address; dragging off the link
      // cancels it.
      if (!_pressed_link.isEmpty() && link == _pressed_link) {
        e->accept();
        // Cleared before the signal, so code run by it finds no press pending.
        _pressed_link.clear();
        emit meta_clicked(link);
      }
      _pressed_link.clear();
      break;
    }
    default: break;
  }
}
