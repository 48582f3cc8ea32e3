// The builders the title, the modes drawer and the other screens of the shell
// share: style boxes, labels, the seven line icons (drawn here as small
// vector documents and rasterised once), portraits, the focus test and the
// link underline. None keeps state but the icon cache.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/TextStyle.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/TitleScreen.h"

namespace {

// The icon document is 24 units square and is rasterised at four times that, 96 × 96 pixels. The
// drawings in ICONS are written in these 24 units, so changing ICON_DESIGN alone would leave them
// off centre or cut off.
constexpr int ICON_DESIGN = 24;
constexpr int ICON_SCALE = 4;

// Built on the first call and kept for the rest of the run, one pixmap to an icon name. It holds
// QPixmaps and takes no lock, so it belongs to the GUI thread.
QHash<QString, QPixmap>& icon_cache() {
  static QHash<QString, QPixmap> cache;
  return cache;
}

}  // namespace

const QHash<QString, QString>& TitleScreen::ICONS() {
  // Inner drawings of 24 × 24 line icons; the document around them strokes in
  // white, 2.2 wide, with round caps and joins. Parts with a fill set it.
  static const QHash<QString, QString> icons = {
      {QStringLiteral("feedback"),
       QStringLiteral("<path d=\"M5 4.5h14a2 2 0 0 1 2 2v8.5a2 2 0 0 1-2 2h-8l-4.5 3.5v-3.5H5a2 2 0 0 1-2-2V6.5a2 2 0 "
                      "0 1 2-2z\"/><path d=\"M7.5 10.75h9\"/>")},
      {QStringLiteral("settings"),
       QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"2.6\"/><path d=\"M12 2.8v2.6M12 18.6v2.6M2.8 12h2.6M18.6 "
                      "12h2.6M5.5 5.5l1.85 1.85M16.65 16.65l1.85 1.85M5.5 18.5l1.85-1.85M16.65 7.35l1.85-1.85\"/>"
                      "<circle cx=\"12\" cy=\"12\" r=\"6.4\"/>")},
      {QStringLiteral("quit"), QStringLiteral("<path d=\"M12 3.2v8.6\"/><path d=\"M6.6 6.6a7.6 7.6 0 1 0 10.8 0\"/>")},
      {QStringLiteral("news"),
       QStringLiteral("<path d=\"M4.5 4.5h11.5v13.5a2.5 2.5 0 0 0 2.5 2.5H6.5a2 2 0 0 1-2-2z\"/><path d=\"M16 "
                      "9h3.5v9a2.5 2.5 0 0 1-2.5 2.5\"/><path d=\"M7.8 9h4.9M7.8 13.2h4.9\"/>")},
      {QStringLiteral("lobby"),
       QStringLiteral("<circle cx=\"5\" cy=\"6.5\" r=\"1.5\" fill=\"#ffffff\" stroke=\"none\"/><circle cx=\"5\" "
                      "cy=\"12\" r=\"1.5\" fill=\"#ffffff\" stroke=\"none\"/><circle cx=\"5\" cy=\"17.5\" r=\"1.5\" "
                      "fill=\"#ffffff\" stroke=\"none\"/><path d=\"M9.5 6.5h10M9.5 12h10M9.5 17.5h10\"/>")},
      {QStringLiteral("modes"),
       QStringLiteral("<rect x=\"3.5\" y=\"3.5\" width=\"7\" height=\"7\" rx=\"1.8\" fill=\"#ffffff\"/><rect "
                      "x=\"13.5\" y=\"3.5\" width=\"7\" height=\"7\" rx=\"1.8\" fill=\"#ffffff\"/><rect x=\"3.5\" "
                      "y=\"13.5\" width=\"7\" height=\"7\" rx=\"1.8\" fill=\"#ffffff\"/><rect x=\"13.5\" y=\"13.5\" "
                      "width=\"7\" height=\"7\" rx=\"1.8\" fill=\"#ffffff\"/>")},
      {QStringLiteral("lock"),
       QStringLiteral("<rect x=\"5\" y=\"10.5\" width=\"14\" height=\"10\" rx=\"2\" fill=\"#ffffff\"/><path "
                      "d=\"M8 10.5V7.5a4 4 0 0 1 8 0v3\"/>")},
  };
  return icons;
}

// With center false just the edge is asked for; overlay_button passes that together with a
// transparent fill, so the panel under the button stays in view.
StyleBox TitleScreen::_box(const QColor& fill, const QColor& edge, double width, double radius, bool center) {
  StyleBox box = StyleBox::flat(fill, radius);
  box.set_border(width, edge);
  box.draw_center = center;
  box.anti_aliased = true;
  return box;
}

Label* TitleScreen::_label(const QString& text, const QFont& font, int font_size, const QColor& color) {
  return TextStyle{.face = font, .base = font_size, .ink = color}.label(text);
}

// The art is 96 pixels square whatever side is asked for, so its own size is ignored and the
// minimum size carries the side. The strokes are white, so the modulating tint becomes their
// colour. The control comes back without a parent; the caller adds it to one.
Control* TitleScreen::_icon(const QString& icon, double side, const QColor& tint) {
  auto* art = new TextureRect(icon_texture(icon));
  art->setObjectName(QStringLiteral("Icon"));
  art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  art->set_nearest(false);
  art->set_custom_minimum_size(QSizeF(side, side));
  art->set_self_modulate(tint);
  return art;
}

// A failed parse or image allocation returns a null pixmap before the insert, so a failure is not
// cached and the next call tries again.
QPixmap TitleScreen::icon_texture(const QString& icon) {
  auto& cache = icon_cache();
  if (auto it = cache.constFind(icon); it != cache.constEnd()) return *it;
  // The size goes in first and fills all four %1 marks; the drawing goes in last, so no later
  // arg() scans its text. An unknown name looks up as an empty string, which leaves a document
  // with nothing drawn in it.
  const QString doc = QStringLiteral(
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\" "
                          "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.2\" stroke-linecap=\"round\" "
                          "stroke-linejoin=\"round\">%2</svg>")
                          .arg(ICON_DESIGN)
                          .arg(ICONS().value(icon));
  QSvgRenderer renderer(doc.toUtf8());
  if (!renderer.isValid()) return {};
  const int px = ICON_DESIGN * ICON_SCALE;
  QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  // A new QImage holds uninitialised memory; without this fill, noise would show between the
  // strokes.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  renderer.render(&painter, QRectF(0, 0, px, px));
  // The painter has to let go of the image before it is converted below.
  painter.end();
  // Drawn once at four times its size, the icon is only ever scaled down
  // (smoothly) by the controls that show it.
  const QPixmap pixmap = QPixmap::fromImage(image);
  cache.insert(icon, pixmap);
  return pixmap;
}

// The two arguments change places here: card type first on this side, team first in FramedAvatar.
// Both are strings, so the compiler would not notice a mix-up.
QPixmap TitleScreen::avatar_texture(const QString& card_type, const QString& team) {
  return FramedAvatar::avatar_texture(team, card_type);
}

bool TitleScreen::_can_focus(const Control* control) { return FocusLinks::can_focus(control); }

// The hook runs at each paint, so the line follows later changes of text, font size and hover,
// while the resting colour is fixed by this call. A null button is ignored.
void TitleScreen::_draw_underline(Button* button, const QColor& color) {
  if (!button) return;
  // The hook may outlive the button, so it holds a guarded pointer and draws nothing once the
  // button is gone.
  QPointer<Button> guard(button);
  button->set_draw_hook([guard, color](QPainter* painter) {
    if (!guard) return;
    QFont font = guard->text_font();
    // Qt accepts only pixel sizes above zero.
    font.setPixelSize(qMax(1, guard->font_size()));
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(guard->text());
    const QRectF r = guard->rect();
    // Text centred in a 36 high button with an ascent of 14 gives 18 + 7 + 4 = 29, a little under
    // the baseline; a 60 wide text in a 100 wide button starts at x = 20.
    const double y = r.height() / 2.0 + metrics.ascent() / 2.0 + 4.0;
    const double x = (r.width() - width) / 2.0;
    QPen pen(guard->tinted(guard->is_hovered() ? UiTokens::TEXT_BRIGHT : color), 1.5);
    // The default square cap would push each end half the pen's width past the text.
    pen.setCapStyle(Qt::FlatCap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    painter->drawLine(QPointF(x, y), QPointF(x + width, y));
    painter->restore();
  });
}
