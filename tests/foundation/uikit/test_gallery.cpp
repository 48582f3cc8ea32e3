/*
 * Draws the UI kit's widgets offscreen and pastes the shots into one picture for a person to look
 * at. Each builder makes its own Viewport, lays a page-coloured background with page(), adds
 * widgets under the root and returns what render() grabs. The builders share the settings store,
 * whose "text_size" scales the text, so the order in which gallery() sets it and calls them
 * matters. At the end gallery() compares a few pixels: larger text must reach further right and
 * the scrim must darken the page.
 */
#include <QtTest>

#include <QDir>
#include <QPainter>

#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/ResourceCache.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/DigitRuns.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/Spinner.h"
#include "foundation/uikit/UiTokens.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

// Renders the UI kit's widgets side by side into build/gallery/uikit.png, so
// a person can judge the look; checks that each part put ink where it stands.
class TestGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  static QImage render(Viewport& view) {
    // Delivers queued events before the grab, so that work posted while the widgets were built is
    // done when the picture is taken.
    QCoreApplication::processEvents();
    return view.grab_image();
  }
  static Control* page(Viewport& view, const QSize& size) {
    view.set_canvas_size(size);
    // Added first, so that it lies behind everything a builder adds later. ink_right() in
    // gallery() treats any pixel of another colour as ink, so this must stay plain BG_PAGE.
    auto* bg = new ColorRect(UiTokens::BG_PAGE, view.root());
    bg->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    return view.root();
  }
  // Call this after configure() and any set_spinning(), because the size is taken from the
  // ribbon's minimum at this moment.
  static void place(Ribbon* r, qreal x, qreal y) {
    r->set_position({x, y});
    r->set_size(r->combined_minimum_size());
  }

  // The text size is set before anything is built and is left at `pct` afterwards; the caller has
  // to restore it.
  QImage ribbons(int pct) {
    _store->set_value("text_size", pct);
    Viewport view;
    Control* root = page(view, {1500, 130});
    auto* teal = new Ribbon(root);
    teal->configure("Your turn", "teal", Ribbon::HEIGHT_RIBBON);
    place(teal, 10, 16);
    auto* red = new Ribbon(root);
    red->configure("Round 3", "red", Ribbon::HEIGHT_RIBBON);
    // Each ribbon starts 24 px after the one before it, so wider text pushes the whole line to the
    // right. That is why the right edge of the ink can be compared between 100 % and 130 %.
    place(red, teal->position().x() + teal->size().width() + 24, 16);
    auto* busy = new Ribbon(root);
    busy->configure("Finding 1 match", "teal", Ribbon::HEIGHT_BUTTON);
    busy->set_spinning(true);
    place(busy, red->position().x() + red->size().width() + 24, 32);
    return render(view);
  }

  // Sets no text size of its own and draws with whatever the store holds, which gallery() has put
  // back to 100.
  static QImage parchment_normal() {
    Viewport view;
    Control* root = page(view, {760, 640});
    // Something under the scrim, so the dim shows.
    auto* board = new PanelContainer(root);
    board->set_style(UiTokens::frame_style());
    board->set_rect({30, 40, 700, 560});
    auto* sheet = new Parchment(root);
    // The sheet spans the whole page, not just the board, so its scrim also covers the corner
    // pixel (5, 5) that gallery() tests. The board starts at (30, 40) and leaves that corner
    // plain.
    sheet->set_size({760, 640});
    auto* content = Parchment::lines("You won in round 5", "Your castle still stands at 24 health.");
    auto* again = new Button("Rematch");
    again->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_BOLD));
    UiTokens::set_font(again, 18);
    again->set_style(Button::STATE_NORMAL, UiTokens::gold_style());
    again->set_font_color(Button::STATE_NORMAL, UiTokens::GOLD_INK);
    again->set_custom_minimum_size({200, 48});
    // Keeps the button at its minimum width, centred, where it would otherwise be stretched across
    // the column.
    again->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
    content->add_child(again);
    auto* emblem = new TextureRect(ResourceCache::texture(":/assets/ui/modals/swords_crossed.png"));
    // With the texture's size ignored, the picture asks for no room of its own, so the 150 by 150
    // minimum below is what gives it space.
    emblem->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    emblem->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
    emblem->set_nearest(true);
    emblem->set_custom_minimum_size({150, 150});
    sheet->show_panel(content, 560, false, -1, "Victory", "teal", Ribbon::HEIGHT_HEADER, -1, 0, emblem, 44, 16);
    return render(view);
  }

  static QImage parchment_fit() {
    Viewport view;
    Control* root = page(view, {420, 640});
    auto* sheet = new Parchment(root);
    sheet->set_size({420, 640});
    // Set before show_panel(), so the value is in place when the sheet is laid out.
    sheet->fit_scale = 1.0;
    sheet->show_panel(Parchment::lines("Round 2 is over",
                                       "Blue dealt 7 damage, red dealt 3. The next round starts "
                                       "when both players are ready."),
                      520, true, -1, "Round 2", "red", Ribbon::HEIGHT_ROUND);
    return render(view);
  }

  // The page is divided by hand: the toast takes x 0 to 520, the subline ribbon 520 to 1080, the
  // spinners start at 1130, the digit runs at 1270, and the buttons and labels run along y 176.
  // Widening one part means moving its neighbours.
  static QImage toast_and_kit() {
    Viewport view;
    Control* root = page(view, {1500, 230});
    auto* toast_area = new Control(root);
    toast_area->set_rect({0, 0, 520, 80});
    auto* layer = new Notifications(toast_area);
    layer->set_size({520, 80});
    layer->push_toast("Not your turn yet");
    layer->flush();

    auto* subline_area = new Control(root);
    subline_area->set_rect({520, 0, 560, 170});
    auto* ribbons = new Notifications(subline_area);
    ribbons->set_size({560, 170});
    ribbons->push_ribbon("Battle", {.color = Ribbon::RED, .dwell = -1, .subline = "Move, attack or defend"});
    ribbons->flush();
    // Holds the entrance at its full length, so the still picture shows the ribbon arrived and not
    // halfway through its animation.
    ribbons->pin_entrance(Notifications::entrance_length());

    auto* spinner = new Spinner(root);
    spinner->set_rect({1130, 16, 48, 48});
    // Advanced by a fixed amount instead of by the clock, so the picture comes out the same on
    // every run. The smaller spinner gets 0.7 to show another phase.
    spinner->step(0.3);
    auto* small = new Spinner(root);
    small->set_rect({1200, 24, 32, 32});
    small->arc_color = UiTokens::BLUE;
    small->thickness = 3;
    small->step(0.7);

    auto* row = new HBoxContainer(root);
    row->set_separation(18);
    row->set_position({16, 176});
    auto add_button = [row](const QString& text, const StyleBox& look, const QColor& ink) {
      auto* b = new Button(text);
      b->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
      UiTokens::set_font(b, UiTokens::FONT_SIZE);
      // The margins are set on a copy, so the style passed in by the caller stays as it was.
      StyleBox s = look;
      s.set_content_margins(22, 10, 22, 10);
      b->set_style(Button::STATE_NORMAL, s);
      b->set_font_color(Button::STATE_NORMAL, ink);
      row->add_child(b);
    };
    add_button("Ready", UiTokens::gold_style(), UiTokens::GOLD_INK);
    add_button("Settings", UiTokens::panel_style(), UiTokens::TEXT);
    add_button("Leave", UiTokens::chip_style(UiTokens::BG_POPOVER, UiTokens::RED), UiTokens::RED_TEXT);
    add_button("Blue",
               UiTokens::chip_style(UiTokens::team_color("blue", "panel"), UiTokens::team_color("blue", "edge")),
               UiTokens::team_color("blue", "light"));
    auto add_label = [row](const QString& text, const QString& face, int base, const QColor& color) {
      auto* l = new Label(text);
      l->set_text_font(UiTokens::body_font(face));
      UiTokens::set_font(l, base);
      l->set_font_color(color);
      l->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
      row->add_child(l);
    };
    add_label("Default text", UiTokens::FONT_BODY, UiTokens::FONT_SIZE, UiTokens::TEXT);
    add_label("Dim caption", UiTokens::FONT_BODY, 15, UiTokens::TEXT_DIM);
    add_label("Ready", UiTokens::FONT_BODY_BOLD, UiTokens::FONT_SIZE, UiTokens::OK_TEXT);
    add_label("GAME-7Q2", UiTokens::FONT_BODY_BOLD, UiTokens::FONT_SIZE, UiTokens::GOLD_ID);

    auto* runs_box = new VBoxContainer(root);
    runs_box->set_separation(6);
    runs_box->set_position({1270, 8});
    // The texts place their digits differently: one run at the end, two runs parted by a slash,
    // and two runs parted by a word.
    for (const auto& [text, px] :
         QList<std::pair<QString, int>>{{"Round 3", 28}, {"12/30 coins", 22}, {"Tower 2 of 4", 22}}) {
      auto* l = new Label(text);
      l->set_text_font(UiTokens::display_font(700));
      UiTokens::set_font(l, px);
      DigitRuns::attach(l, UiTokens::GOLD, UiTokens::CREST_SHADOW, {0, 2});
      runs_box->add_child(l);
    }
    return render(view);
  }

  // A line built at 100 % and shown after a change to `pct`: a label and a
  // button that never had a size of their own, a hand-sized label adopted
  // by the tokens, and a unit picture with and without the spent look.
  QImage text_sizes(int pct) {
    // Built at 100 first and switched to `pct` only just before the grab. Setting `pct` here would
    // test only how widgets are built, not whether existing ones follow a change.
    _store->set_value("text_size", 100);
    Viewport view;
    Control* root = page(view, {1500, 64});
    auto* row = new HBoxContainer(root);
    row->set_separation(18);
    row->set_position({16, 8});
    auto* caption = new Label(QStringLiteral("%1 %").arg(pct));
    caption->set_font_size(15);
    caption->set_font_color(UiTokens::TEXT_DIM);
    caption->set_custom_minimum_size({60, 0});
    caption->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    row->add_child(caption);
    auto* plain = new Label("Theme-sized label");
    plain->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    row->add_child(plain);
    auto* button = new Button("Theme-sized button");
    button->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    row->add_child(button);
    auto* fixed = new Label("Hand-sized 22 px, adopted");
    fixed->set_font_size(22);
    fixed->set_font_color(UiTokens::GOLD_ID);
    fixed->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    row->add_child(fixed);
    // Called once the row holds all its text. The pictures added below carry none.
    UiTokens::adopt_fonts(row);
    const QPixmap art = ResourceCache::texture(":/assets/ui/modals/swords_crossed.png");
    // The same art twice: first as loaded, then as the pixmap that the spent material returns for
    // it.
    for (const QPixmap& pic : {art, UiTokens::spent_material().apply(art)}) {
      auto* t = new TextureRect(pic);
      t->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
      t->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
      t->set_custom_minimum_size({48, 48});
      row->add_child(t);
    }
    _store->set_value("text_size", pct);
    return render(view);
  }

private slots:
  // Must come before any builder runs, since ribbons() and text_sizes() use _store without
  // checking it.
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }

  void gallery() {
    const QImage r100 = ribbons(100);
    const QImage r130 = ribbons(130);
    QList<QImage> sizes;
    // Keep these ascending: the check at the end takes first() as the smallest text and last() as
    // the largest.
    for (int pct : {90, 100, 115, 130}) sizes << text_sizes(pct);
    // The last text_sizes() call left the store at 130, and the sheets and the kit are meant to be
    // drawn at 100.
    _store->set_value("text_size", 100);
    const QImage normal = parchment_normal();
    const QImage fit = parchment_fit();
    const QImage kit = toast_and_kit();

    const int w = 1540;
    // The width is the widest shot, 1500, plus 20 on either side. The height fits the last strip,
    // which starts at 1300 + 3 * 72 = 1516, is 64 high and ends at 1580.
    QImage out(w, 1600, QImage::Format_ARGB32_Premultiplied);
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    QFont caption = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    caption.setPixelSize(15);
    p.setFont(caption);
    p.setPen(UiTokens::TEXT_DIM);
    // Needs about 30 px free above y, as the title's baseline sits 8 px over the picture. The
    // half-pixel offsets put the one-pixel frame just outside the image, so it covers none of it,
    // and the text pen is restored for the next title.
    auto section = [&](const QString& title, const QImage& img, int x, int y) {
      p.drawText(QPointF(x, y - 8), title);
      p.drawImage(QPointF(x, y), img);
      p.setPen(UiTokens::LINE_BAR);
      p.drawRect(QRectF(x - 0.5, y - 0.5, img.width() + 1, img.height() + 1));
      p.setPen(UiTokens::TEXT_DIM);
    };
    // The y values here and below are sums to redo when a shot changes height: 32 + 130 ends at
    // 162, and the next shot starts at 196, leaving 34 px for its title.
    section("Ribbons at 100 %: notification, red ribbon, button height with spinner", r100, 20, 32);
    section("Ribbons at 130 %", r130, 20, 196);
    section("Toast, ribbon with subline, spinners, digit runs, buttons and labels", kit, 20, 360);
    section("Parchment panel with header and emblem", normal, 20, 624);
    section("The same sheet kind in fit mode (tails, red header)", fit, 800, 624);
    // The strips stand 72 px apart, 64 for the shot and 8 between. Only the first gets a title,
    // because the gap is too small for one.
    for (int i = 0; i < sizes.size(); ++i)
      section(i == 0 ? "Built at 100 %, then the text size changed; a unit picture plain and spent" : "", sizes[i], 20,
              1300 + i * 72);
    // The painter must let go of the image before it is saved.
    p.end();

    const QString path = test_support::binary_dir() + "/gallery/uikit.png";
    // QImage::save() does not create folders, so the directory has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(out.save(path));

    // The 130 % ribbons are wider than the 100 % ones.
    auto ink_right = [](const QImage& img) {
      // Scans columns from the right and returns the first that holds a pixel not in the page
      // colour, or -1 for a blank page. Two blank shots would compare -1 > -1 and fail the checks
      // below, so missing ink does not pass unnoticed.
      for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
          if (img.pixelColor(x, y) != UiTokens::BG_PAGE) return x;
      return -1;
    };
    QVERIFY(ink_right(r130) > ink_right(r100));
    // Theme-sized text grows with the text size too.
    QVERIFY(ink_right(sizes.last()) > ink_right(sizes.first()));
    // The scrim darkens the page around the sheet.
    QVERIFY(normal.pixelColor(5, 5).lightness() < QColor(UiTokens::BG_PAGE).lightness());
  }
};

QTEST_MAIN(TestGallery)
#include "test_gallery.moc"
