// Every unit type of both teams as a token in each of its states, with its
// dial and badges, rendered into build/gallery/tokens.png for a person to look
// at (full size, and a strip at a typical board zoom). The checks are what a
// player needs at the board's scale: each type has its own shape, and the two
// teams' figures of a type differ in colour.

#include <QtTest>

#include "board/TinySwordsPack.h"
#include "board/UnitToken.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/ResourceCache.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "support/TestSupport.h"

namespace {

// An empty entry gives a card without a type: card_for sends it a null card_type and the gallery
// labels its rows "face-down". The order here sets the order of rows in the grid and of slots in
// the strip.
const QStringList TYPES = {"knight", "militia", "archer", "mage", "dragon", "bluff", ""};
// Both card_for and place match these names as plain strings, so a misspelt one raises no error
// and simply draws like "ready". "everything" combines the other states except "locked" and
// "fired".
const QStringList STATES = {"ready",   "selected", "spent", "locked",  "defending",
                            "engaged", "watching", "fired", "wounded", "everything"};
constexpr int CELL_W = 150;
constexpr int CELL_H = 160;
constexpr int HEAD_W = 90;
constexpr int HEAD_H = 28;

QVariantMap card_for(const QString& type, const QString& team, const QString& state, int n) {
  QVariantMap c{{"id", QString("t%1").arg(n)}, {"team", team},    {"card_type", type.isEmpty() ? QVariant() : type},
                {"current_health", 5},         {"max_health", 5}, {"can_act", true}};
  // These full-health values must be set before the "wounded" line below, which then lowers only
  // current_health: a wounded dragon shows 1 of 6, a wounded militia 1 of 2.
  if (type == "dragon") c["current_health"] = 6, c["max_health"] = 6;
  if (type == "militia" || type == "mage") c["current_health"] = 2, c["max_health"] = 2;
  if (state == "spent" || state == "everything") c["can_act"] = false;
  if (state == "defending" || state == "everything") c["defensive_stance"] = true;
  if (state == "engaged" || state == "everything") c["engaged_by"] = "enemy";
  if (state == "watching" || state == "everything") c["watching"] = true;
  if (state == "fired") c["has_watched"] = true;
  if (state == "wounded" || state == "everything") c["current_health"] = 1;
  return c;
}

// Selection and lock-out are set on the token, not carried in the card. foot_of_box is the bottom
// centre of the token's box, and the size is read only after the card and flags are applied. A 100
// by 120 token with its foot at (200, 300) gets its top left corner at (150, 180).
UnitToken* place(Control* parent, const QVariantMap& card, const QString& state, const QPointF& foot_of_box) {
  auto* token = new UnitToken(parent);
  token->bind_card(CardView(card));
  token->set_selected(state == "selected" || state == "everything");
  token->set_locked_out(state == "locked");
  const QSizeF s = token->size_value();
  token->set_position({foot_of_box.x() - s.width() / 2, foot_of_box.y() - s.height()});
  return token;
}

Label* label(Control* parent, const QString& text, const QRectF& at, int px = 12) {
  auto* l = new Label(text, parent);
  l->set_font_size(px);
  l->set_font_color(QColor(0xe8, 0xec, 0xf7));
  l->set_horizontal_alignment(Label::ALIGN_CENTER);
  l->set_vertical_alignment(Label::ALIGN_MIDDLE);
  l->set_rect(at);
  return l;
}

void ground(Control* parent, const QRectF& at, const QString& key) {
  auto* g = new TextureRect(ResourceCache::texture(":/assets/duneholme/terrain/" + key + ".png"), parent);
  g->set_stretch_mode(TextureRect::STRETCH_TILE);
  g->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  g->set_rect(at);
}

// The opaque shape of a figure, scaled into a fixed box so types compare.
QImage silhouette(const QPixmap& figure) {
  const QImage img = figure.toImage().convertToFormat(QImage::Format_ARGB32);
  QImage mask(img.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) mask.setPixel(x, y, qAlpha(img.pixel(x, y)) > 127 ? 0xffffffff : 0);
  // The whole picture is squashed, transparent margins included, so a figure's place within its
  // picture counts as well as its outline. Fast scaling picks existing pixels without blending,
  // which keeps the mask purely black and white.
  return mask.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Shared cells divided by cells covered by either shape. Two shapes of 300 cells sharing 200 give
// 200 / 400 = 0.5. Both images must be 32 by 32, as silhouette makes them.
double overlap(const QImage& a, const QImage& b) {
  int both = 0, either = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool pa = qGray(a.pixel(x, y)) > 127, pb = qGray(b.pixel(x, y)) > 127;
      both += pa && pb;
      either += pa || pb;
    }
  // Two blank shapes count as identical, so they fail the shape check instead of passing as
  // different.
  return either ? double(both) / either : 1.0;
}

QColor mean_colour(const QPixmap& figure) {
  const QImage img = figure.toImage().convertToFormat(QImage::Format_ARGB32);
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Faint edge pixels and the clear background are left out, so the mean describes the solid
      // figure.
      if (qAlpha(p) < 200) continue;
      r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
    }
  // With no solid pixel the result is an invalid colour, which avoids dividing by zero.
  return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

}  // namespace

class TestTokenGallery : public QObject {
  Q_OBJECT

private slots:
  void every_type_has_its_own_shape();
  void teams_differ_in_colour_data();
  void teams_differ_in_colour();
  void gallery();
};

void TestTokenGallery::every_type_has_its_own_shape() {
  const QStringList figures = {"knight", "militia", "archer", "mage", "dragon"};
  QList<QImage> shapes;
  for (const QString& type : figures) shapes << silhouette(TinySwordsPack::unit_texture("blue", type).pixmap());
  // The shade joins as index 5, after the figures at 0 to 4; these are the numbers a failure
  // message prints.
  shapes << silhouette(TinySwordsPack::shade_texture("c2").pixmap());
  for (int i = 0; i < shapes.size(); ++i)
    for (int j = i + 1; j < shapes.size(); ++j)
      QVERIFY2(overlap(shapes[i], shapes[j]) < 0.75,
               qPrintable(QString("%1 / %2: %3").arg(i).arg(j).arg(overlap(shapes[i], shapes[j]))));
}

void TestTokenGallery::teams_differ_in_colour_data() {
  QTest::addColumn<QString>("type");
  for (const char* type : {"knight", "militia", "archer", "mage", "dragon"}) QTest::newRow(type) << type;
}

// Each team's lean is mean blue minus mean red, and only the gap between the leans matters. Leans
// of -10 for blue and -40 for red pass, since -10 > -40 + 20, although both figures are reddish.
void TestTokenGallery::teams_differ_in_colour() {
  QFETCH(QString, type);
  const QColor blue = mean_colour(TinySwordsPack::unit_texture("blue", type).pixmap());
  const QColor red = mean_colour(TinySwordsPack::unit_texture("red", type).pixmap());
  // The blue figure leans blue, the red one red.
  QVERIFY2(blue.blue() - blue.red() > red.blue() - red.red() + 20,
           qPrintable(QString("%1 vs %2").arg(blue.name(), red.name())));
}

void TestTokenGallery::gallery() {
  // Seven types for two teams make 14 rows, so the grid is 90 + 10 * 150 = 1590 wide and 28 + 14 *
  // 160 = 2268 high. The strip adds 221 + 28 + 20 = 269 below it.
  const int rows = int(TYPES.size()) * 2;
  const int grid_w = HEAD_W + int(STATES.size()) * CELL_W, grid_h = HEAD_H + rows * CELL_H;
  const double zoom = 0.65;  // the board fitted into a 1000-wide slot
  const int strip_h = int(std::ceil(2 * 170 * zoom)) + HEAD_H + 20;
  Viewport view;
  view.set_canvas_size({grid_w, grid_h + strip_h});
  auto* page = new ColorRect(QColor(0x0e, 0x13, 0x26), view.root());
  page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  for (int s = 0; s < STATES.size(); ++s) label(page, STATES[s], QRectF(HEAD_W + s * CELL_W, 0, CELL_W, HEAD_H), 14);
  // Runs on through the grid and the strip, so each card gets its own id.
  int n = 0;
  for (int t = 0; t < TYPES.size(); ++t)
    for (int side = 0; side < 2; ++side) {
      const QString team = side ? "red" : "blue";
      const int row = t * 2 + side;
      const double top = HEAD_H + row * CELL_H;
      label(page, (TYPES[t].isEmpty() ? QString("face-down") : TYPES[t]) + "\n" + team, QRectF(0, top, HEAD_W, CELL_H),
            13);
      for (int s = 0; s < STATES.size(); ++s) {
        // The inset of 2 on each side lets the dark page show between cells as grid lines.
        const QRectF cell(HEAD_W + s * CELL_W + 2, top + 2, CELL_W - 4, CELL_H - 4);
        ground(page, cell, side ? "fill_sand_a" : "grass_a");
        place(page, card_for(TYPES[t], team, STATES[s], ++n), STATES[s],
              QPointF(cell.center().x(), cell.bottom() - 22));
      }
    }
  // The strip at board zoom: every type of both teams side by side, ready and selected.
  auto* strip = new Control(page);
  strip->set_position({0, double(grid_h) + 10});
  label(page, QString("at board zoom %1").arg(zoom), QRectF(0, grid_h + 10, HEAD_W * 2, HEAD_H), 13);
  auto* world = new Control(strip);
  world->set_position({HEAD_W * 2.0, 0});
  // Children of world are placed in unscaled units: the 128 between slots becomes 83.2 on the
  // page.
  world->set_uniform_scale(zoom);
  for (int side = 0; side < 2; ++side) {
    const QString team = side ? "red" : "blue";
    ground(world, QRectF(0, side * 170, 14 * 128, 170), side ? "fill_sand_a" : "grass_a");
    for (int t = 0; t < TYPES.size(); ++t)
      for (int sel = 0; sel < 2; ++sel)
        place(world, card_for(TYPES[t], team, sel ? "selected" : "ready", ++n), sel ? "selected" : "ready",
              QPointF(64 + (t * 2 + sel) * 128, side * 170 + 140));
  }
  const QString out = test_support::binary_dir() + "/gallery/tokens.png";
  QVERIFY(view.grab_png(out));
  // Reading the file back checks that the saved picture covers the whole canvas; how the tokens
  // look is left to the viewer.
  const QImage shot(out);
  QCOMPARE(shot.size(), QSize(grid_w, grid_h + strip_h));
}

// The tests use QPixmap, which needs a GUI application object, so the guiless main would not do.
QTEST_MAIN(TestTokenGallery)
#include "test_token_gallery.moc"
