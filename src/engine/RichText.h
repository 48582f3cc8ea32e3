#pragma once

#include <QFont>

#include "engine/TextControl.h"

class QTextDocument;

// Text with inline styles in bracket tags, laid out by QTextDocument:
// [b] [i] [u] [s], [color=#rrggbb], [font_size=N], [url=address], [center],
// [right], and [lb] / [rb] for literal brackets. Anything else in brackets is
// shown as written. Clicking a link emits `meta_clicked(address)`.
//
//   auto* body = new RichText(parent);
//   body->set_fit_content(true);            // minimum height = the text's height
//   body->set_text("Read [url=https://example.org]the notes[/url] [b]now[/b].");
//   connect(body, &RichText::meta_clicked, this, &News::open_link);
//
// It wraps at its width and ignores the pointer except over links (mouse
// filter "pass" by default, so the parent still sees the press).
class RichText : public TextControl {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE set_text)
  Q_PROPERTY(int font_size READ font_size WRITE set_font_size)
public:
  explicit RichText(QGraphicsItem* parent = nullptr);
  ~RichText() override;

  QString text() const { return _markup; }
  void set_text(const QString& markup);
  // The text without tags, as a player reads it.
  QString plain_text() const;
  void set_bold_font(const QFont& font);
  void set_italic_font(const QFont& font);
  // The face of text that is both bold and italic, whichever tag is inside.
  void set_bold_italic_font(const QFont& font);
  // With a slant, italics are not a face's own italics: their glyphs are the
  // italic (or bold-italic) face upright, sheared by `shear` (0.2 leans each
  // glyph a fifth of its height to the right) around their baseline. 0, the
  // default, leaves italics to the face.
  void set_slant(qreal shear);
  void set_default_color(const QColor& color);
  void set_line_spacing(qreal px);  // extra pixels between lines
  void set_fit_content(bool on);
  // The link address under a local point, or "".
  QString link_at(const QPointF& local) const;
  QStringList links() const;

  // Markup to HTML (exposed for tests and for callers measuring text).
  static QString to_html(const QString& markup, const QString& bold_family = QString(),
                         const QString& italic_family = QString(), const QString& bold_italic_family = QString());

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;

signals:
  void meta_clicked(const QString& address);

protected:
  void resized_event() override;
  void gui_input(QEvent* event) override;
  // The size of the text font is the size of all four faces (normal, bold,
  // italic, bold italic).
  void text_font_changed() override { rebuild(); }

private:
  void rebuild();
  void ensure_document() const;
  void build_document();
  void slant_italics();
  void draw_slanted(QPainter* painter, const QColor& tint);

  QString _markup;
  QTextDocument* _doc;
  QFont _bold;
  QFont _italic;
  bool _has_bold = false;
  bool _has_italic = false;
  QFont _bold_italic;
  bool _has_bold_italic = false;
  qreal _slant = 0;
  bool _has_slanted = false;
  // The document is behind the markup, fonts or colours set since.
  bool _stale = true;
  // The laid-out height, once measured, until the text or its width changes.
  mutable qreal _fit_height = -1;
  QColor _color;
  qreal _line_spacing = 0;
  bool _fit = false;
  QString _pressed_link;
};
