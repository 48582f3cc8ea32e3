/*
 * Builds made-up match records, shows each sheet over a painted board and puts the pictures
 * together in one overview image. gallery() walks through sheets and text sizes and calls
 * render(), which sets the size in the shared settings store, builds a new host, shows the panel,
 * grabs and saves the picture and runs check_whole() on it. The store must be open before the
 * first render, which initTestCase() sees to. The walk ends at the first sheet that fails.
 */
#include <QtTest>

#include <QDir>
#include <QPainter>

#include "SheetHost.h"
#include "engine/TextureRect.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

namespace {

QVariantMap cell(int lane, const QString& column) { return {{"lane", lane}, {"column", column}}; }

QVariantMap log_entry(const QString& kind, const QString& text, const QString& team = QString()) {
  QVariantMap e{{"kind", kind}, {"text", text}};
  // Without a team the key is left out altogether, so the record has no team entry at all.
  if (!team.isEmpty()) e.insert("team", team);
  return e;
}

// The log lines and highlight titles below spell these names out, so a change here has to be made
// there too.
const QVariantMap PLAYERS{{"blue", QVariantMap{{"username", "Lysa Varn"}}},
                          {"red", QVariantMap{{"username", "Rodazo Zav"}}}};

// Three towers a side. The first blue_down blue ones are destroyed, so towers(2) fells blue_0 and
// blue_1 and leaves blue_2; on the red side red_0 is down whatever the argument.
QVariantMap towers(int blue_down) {
  QVariantMap out;
  for (int i = 0; i < 3; ++i) {
    out.insert(QStringLiteral("blue_%1").arg(i),
               QVariantMap{{"team", "blue"}, {"structure_type", "tower"}, {"is_destroyed", i < blue_down}});
    out.insert(QStringLiteral("red_%1").arg(i),
               QVariantMap{{"team", "red"}, {"structure_type", "tower"}, {"is_destroyed", i == 0}});
  }
  return out;
}

// The four highlights differ in the fields they carry: detail and cells, amount and cells, detail
// alone, and a bare title. Together they show the sheet with and without the optional parts.
QVariantMap round_end_state() {
  return {{"players", PLAYERS},
          {"round_summary",
           QVariantMap{
               {"round", 3},
               {"starting_team", "red"},
               {"points", 9},
               {"lost_to_cap", 2},
               {"highlights",
                QVariantList{QVariantMap{{"kind", "tower"},
                                         {"title", "Rodazo Zav's north tower fell"},
                                         {"detail", "Your knight at 7A dealt the last 6 damage"},
                                         {"cells", QVariantList{cell(7, "A")}}},
                             QVariantMap{{"kind", "castle"},
                                         {"title", "Your castle took 4 damage from archers across the river"},
                                         {"amount", 4},
                                         {"cells", QVariantList{cell(0, "")}}},
                             QVariantMap{{"kind", "units"}, {"title", "2 units lost"}, {"detail", "Archer · Militia"}},
                             QVariantMap{{"kind", "bluff"}, {"title", "A bluff went back to the hand"}}}}}}};
}

QVariantMap victory_state() {
  return {{"players", PLAYERS},
          {"winner", "blue"},
          {"round_number", 6},
          {"structures", towers(1)},
          {"battle_logs", QVariantList{log_entry("move", "Rodazo Zav's mage moves to 9B."),
                                       log_entry("attack", "Your dragon attacks the red castle for 7 damage."),
                                       log_entry("counter", "The red castle strikes back for 5 damage."),
                                       log_entry("destroyed", "The red castle is destroyed."),
                                       log_entry("win", "Lysa Varn wins the match.", "blue")}}};
}

QVariantMap defeat_state() {
  return {{"players", PLAYERS},
          {"winner", "red"},
          {"round_number", 9},
          {"structures", towers(3)},
          {"battle_logs", QVariantList{log_entry("attack", "Rodazo Zav's knight attacks your castle for 5 damage."),
                                       log_entry("destroyed", "Your castle is destroyed."),
                                       log_entry("win", "Rodazo Zav wins the match.", "red")}}};
}

// A draw has no winner key, and its last log entry names no team, unlike the records for victory
// and defeat.
QVariantMap draw_state() {
  return {
      {"players", PLAYERS},
      {"round_number", 12},
      {"structures", towers(2)},
      {"battle_logs",
       QVariantList{log_entry("round_end", "The round ends."),
                    log_entry("win", "Twelve rounds are over and both castles still stand: the match is a draw.")}}};
}

// Something board-like under the scrim, so the dim shows.
void backdrop(Control* root) {
  auto* water = new ColorRect(UiTokens::WATER, root);
  water->set_rect({160, 120, 1600, 760});
  // Eleven columns, five blue, a neutral one at i = 5 and five red. The last starts at 220 + 10 *
  // 136 = 1580 and ends at 1700, within the water's right edge at 1760.
  for (int i = 0; i < 11; ++i) {
    auto* tile = new ColorRect(i < 5   ? UiTokens::BLUE_DEEP
                               : i > 5 ? UiTokens::RED_DEEP
                                       : UiTokens::PARCHMENT_RULE,
                               root);
    tile->set_rect({220.0 + i * 136, 260, 120, 480});
  }
  auto* bar = new ColorRect(UiTokens::BG_BAR, root);
  bar->set_rect({0, 0, 1920, 72});
  // The coordinates are meant for a 1920 × 1080 canvas: the hand strip ends at 900 + 180 = 1080,
  // the bottom edge.
  auto* hand = new ColorRect(UiTokens::BG_PANEL, root);
  hand->set_rect({0, 900, 1920, 180});
}

}  // namespace

// Renders every match sheet on its parchment at 1920 × 1080, at 100 % and
// 130 % text size, into build/gallery/sheets.png (and one file per sheet under
// build/gallery/sheets/), and checks that each stands whole on the screen.
class TestSheetsGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  // The part of an emblem that shows: its art's opaque pixels, or the whole
  // control for one without art (the round caption).
  static QRectF drawn_rect(Control* emblem) {
    auto* art = emblem->find_as<TextureRect>("Art");
    if (!art) return emblem->global_rect();
    const QImage img = art->texture().toImage();
    // Starts as a null rectangle, and uniting with a null one gives the other operand, so the
    // first visible pixel sets the box and later ones widen it. An image without such pixels
    // leaves it null.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    const QRectF r = art->global_rect();
    // Takes the box from image pixels to screen units. For an image 200 wide shown 100 wide, sx is
    // 0.5 and a box starting at pixel 40 starts 20 from the control's left edge.
    const double sx = r.width() / img.width(), sy = r.height() / img.height();
    return QRectF(r.left() + box.left() * sx, r.top() + box.top() * sy, box.width() * sx, box.height() * sy);
  }

  // Everything a player must see lies on the screen; the buttons lie on the sheet.
  static void check_whole(SheetHost& host, const QString& what) {
    Parchment* sheet = host.layer->parchment();
    const QRectF screen(QPointF(0, 0), QSizeF(host.view.canvas_size()));
    const QRectF frame = sheet->frame()->global_rect();
    QVERIFY2(screen.contains(sheet->stack_rect()), qPrintable(what + ": the sheet leaves the screen"));
    // Emblem and header are optional. The emblem is judged by its visible pixels, so clear margins
    // of its art may reach past the screen edge.
    if (sheet->emblem())
      QVERIFY2(screen.contains(drawn_rect(sheet->emblem())), qPrintable(what + ": the emblem is cut"));
    if (sheet->header()) {
      QVERIFY2(screen.contains(sheet->header()->global_rect()), qPrintable(what + ": the header is cut"));
      // y grows downwards, so a header whose bottom lies below the frame's top still overlaps the
      // sheet and does not float above it.
      QVERIFY2(sheet->header()->global_rect().bottom() > frame.top(), qPrintable(what + ": header off the sheet"));
    }
    QVERIFY2(frame.contains(sheet->content()->global_rect()), qPrintable(what + ": content spills off the sheet"));
    // findChildren searches the whole subtree, so nested buttons are checked too; hidden ones are
    // passed over, as the player does not see them.
    for (Button* b : sheet->content()->findChildren<Button*>()) {
      if (!b->isVisible()) continue;
      QVERIFY2(frame.contains(b->global_rect()), qPrintable(what + ": " + b->objectName() + " is off the sheet"));
    }
  }

  QImage render(const QString& what, int pct) {
    // Set before the host and the panel are built, so both are created with this text size.
    _store->set_value("text_size", pct);
    SheetHost host;
    backdrop(host.view.root());
    // The backdrop's rectangles were added after the sheet layer and would cover it; moving the
    // layer to the last place among the root's children draws it on top.
    host.view.root()->move_child(host.layer, int(host.view.root()->child_controls().size()) - 1);
    if (what == "round_end" || what == "chapter_end") {
      auto* panel = new RoundEndPanel();
      // A chapter end is the round-end panel with a chapter set before the bind; the match record
      // is the same for both.
      if (what == "chapter_end") panel->set_chapter("Chapter 1 complete: First steps", "Next", "Let Me Play");
      const QVariantMap state = round_end_state();
      panel->bind_state(MatchStateView(state), "blue");
      host.show_round_end(panel, state);
      panel->set_seconds(4);
    } else if (what == "victory" || what == "defeat" || what == "draw") {
      const QVariantMap state = what == "victory" ? victory_state() : what == "defeat" ? defeat_state() : draw_state();
      auto* panel = new GameOverPanel();
      host.show_game_over(panel, state, "blue");
      // The three endings show three rematch situations from the side of "p1": the opponent has
      // asked, the player has asked, and the opponent has left.
      if (what == "victory") panel->bind_rematch(true, {.requested = {"p2"}, .left = {}}, "p1", "Rodazo Zav");
      if (what == "defeat") panel->bind_rematch(true, {.requested = {"p1"}, .left = {}}, "p1", "Rodazo Zav");
      if (what == "draw") panel->bind_rematch(true, {.requested = {}, .left = {"p2"}}, "p1", "Rodazo Zav");
    } else if (what == "resign") {
      auto* panel = new ResignPanel();
      panel->bind_viewer("blue", "Rodazo Zav");
      host.show_confirm(panel);
    } else if (what == "menu") {
      auto* menu = new MenuPanel();
      menu->set_resign_enabled(false, "The match has not started");
      host.show_menu(menu);
    }
    host.settle();
    const QImage image = host.view.grab_image();
    // Saved before the check, so a sheet that fails still leaves its picture to look at, for
    // example victory_130.png.
    image.save(QStringLiteral("%1/gallery/sheets/%2_%3.png").arg(test_support::binary_dir(), what).arg(pct));
    check_whole(host, QStringLiteral("%1 at %2 %").arg(what).arg(pct));
    return image;
  }

private slots:
  void initTestCase() {
    // The store lives for the whole run and is deleted in cleanupTestCase(); its values are kept
    // in memory.
    _store = test_support::open_memory_settings();
    // QImage::save() does not create folders, so the path has to exist before the first picture is
    // written.
    QDir().mkpath(test_support::binary_dir() + "/gallery/sheets");
  }
  void cleanupTestCase() { delete _store; }

  void gallery() {
    const QStringList sheets{"round_end", "chapter_end", "victory", "defeat", "draw", "resign", "menu"};
    const QList<int> sizes{100, 130};
    const int cell_w = 960, cell_h = 540, margin = 20, title_h = 28;
    // One margin before the first cell and one after each. Two sizes give 20 + 2 * 980 = 1980
    // pixels across, seven sheets 20 + 7 * 588 = 4136 down.
    QImage out(margin + sizes.size() * (cell_w + margin), margin + sheets.size() * (cell_h + title_h + margin),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(UiTokens::BG_BAR);
    // Declared after the image it paints on, so on an early return the painter is destroyed first.
    QPainter p(&out);
    QFont caption = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    caption.setPixelSize(17);
    p.setFont(caption);
    for (int row = 0; row < sheets.size(); ++row) {
      for (int col = 0; col < sizes.size(); ++col) {
        const QImage shot = render(sheets[row], sizes[col]);
        // A failed QVERIFY2 inside check_whole() returns from that helper alone, and render()
        // carries on. The failure has to be asked for here to stop the walk.
        if (QTest::currentTestFailed()) return;
        // Half of this size is exactly the 960 × 540 cell, so the picture is scaled down without
        // distortion.
        QCOMPARE(shot.size(), QSize(1920, 1080));
        const int x = margin + col * (cell_w + margin);
        const int y = margin + row * (cell_h + title_h + margin);
        p.setPen(UiTokens::TEXT_DIM);
        // The point is the text's baseline, 18 pixels into the 28-pixel caption strip. The closing
        // % has no digit after it, so arg() leaves it as it is.
        p.drawText(QPointF(x, y + 18),
                   QStringLiteral("%1 · 1920 × 1080 · text size %2 %").arg(sheets[row]).arg(sizes[col]));
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(x, y + title_h, cell_w, cell_h), shot);
        p.setPen(UiTokens::LINE_BAR);
        // Moved out by half a pixel, so the one-pixel frame runs around the picture and does not
        // cover its edge.
        p.drawRect(QRectF(x - 0.5, y + title_h - 0.5, cell_w + 1, cell_h + 1));
      }
    }
    // Painting has to be finished before the image is saved.
    p.end();
    QVERIFY(out.save(test_support::binary_dir() + "/gallery/sheets.png"));
  }
};

QTEST_MAIN(TestSheetsGallery)
#include "test_sheets_gallery.moc"
