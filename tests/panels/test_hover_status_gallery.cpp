/*
 * Builds two kinds of scene, grabs each as an image and joins the images into PNG files to be
 * looked at; the few checks only make sure that both hover cards came up with the expected names
 * and that the files were written. The map from state() feeds the hover cards, the status panels
 * and the discard pile, so these show the same match, while the cards table is given just a team.
 * board_side() runs twice, at text sizes 100 and 130, and the size reaches it through the settings
 * store that initTestCase() opens beforehand.
 */
#include <QtTest>

#include <QDir>
#include <QPainter>

#include "HoverFakes.h"
#include "PanelHost.h"
#include "SheetHost.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/CardsTable.h"
#include "panels/DiscardPanel.h"
#include "panels/HoverCard.h"
#include "panels/StatusPanel.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

// Renders the hover card for a unit and for a structure, the status panel
// for both viewers, the cards table and the discard pile as the match shows
// them, into build/gallery/hover-status.png.
class TestHoverStatusGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  // Starts from the shared battle state and changes a few values. toMap() returns a copy, so each
  // nested map is edited and then written back at every level; a change left in the copy would not
  // reach the result.
  static QVariantMap state() {
    QVariantMap s = PanelHost::battle();
    // A destroyed tower, castle damage and more losses, so every look shows.
    QVariantMap structures = s.value("structures").toMap();
    QVariantMap tower = structures.value("red_tower_C").toMap();
    tower["is_destroyed"] = true;
    tower["current_health"] = 0;
    structures["red_tower_C"] = tower;
    QVariantMap castle = structures.value("blue_castle").toMap();
    castle["current_health"] = 24;
    structures["blue_castle"] = castle;
    s["structures"] = structures;
    QVariantMap damage = s.value("round_damage").toMap();
    damage["blue_castle"] = 6;
    s["round_damage"] = damage;
    // Red gets three mixes of numbers: mage with its one loss in this round and none remaining,
    // militia with two losses, none of them in this round, and one remaining, bluff with one of
    // each.
    QVariantMap counts = s.value("card_counts").toMap();
    QVariantMap red = counts.value("red").toMap();
    red["mage"] = QVariantMap{{"lost", 1}, {"lost_round", 1}, {"remaining", 0}};
    red["militia"] = QVariantMap{{"lost", 2}, {"lost_round", 0}, {"remaining", 1}};
    red["bluff"] = QVariantMap{{"lost", 1}, {"lost_round", 0}, {"remaining", 1}};
    counts["red"] = red;
    s["card_counts"] = counts;
    return s;
  }

  // Board-side pieces: two hover cards pinned over fake cells, two status panels.
  QImage board_side() {
    PanelHost host(QSize(1400, 520));
    const QVariantMap shown = state();
    FakeBoard board;
    board.key = "red_castle";
    auto add_cell = [&](int lane, const QString& column, const QRectF& at) {
      auto* cell = new FakeCell(lane, column);
      host.view.root()->add_child(cell);
      cell->set_rect(at);
      return cell;
    };
    FakeCell* knight_cell = add_cell(8, "B", {60, 40, 140, 100});
    auto* knight = new FakePiece(HoverTarget{.kind = "card", .card_id = "blue-4", .team = "blue"});
    knight_cell->add_child(knight);
    knight->set_rect({40, 20, 60, 60});
    FakeCell* castle_cell = add_cell(10, "", {560, 40, 160, 100});
    // The sources and the probe are set before pin() is called, so they are already there if it
    // needs them. state_source carries its own copy of the map, but board_source refers to the
    // local board and is valid only while board_side() runs.
    auto pin = [&](Control* control, const QPointF& at) {
      auto* hover = new HoverCard();
      host.view.root()->add_child(hover);
      hover->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      hover->state_source = [shown] { return MatchStateView(shown); };
      hover->board_source = [&board] { return &board; };
      hover->cell_probe = FakeCell::probe;
      hover->pin(control, at);
      return hover;
    };
    // A half-transparent fill shows where each cell lies in the picture. It ignores the mouse, so
    // it does not take the pointer from the cell.
    for (FakeCell* cell : {knight_cell, castle_cell}) {
      auto* frame = new ColorRect(QColor(0x2a, 0x35, 0x58, 120), cell);
      frame->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
      frame->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    }
    HoverCard* unit = pin(knight, {130, 90});
    HoverCard* structure = pin(castle_cell, {640, 90});
    // Both panels are bound to the same state and differ in viewer and form: blue in the full form
    // above, red in the compact one below.
    auto status = [&](const QString& viewer, const QPointF& at, bool compact) {
      auto* panel = new StatusPanel();
      panel->compact = compact;
      host.place(panel, at, 420, 0);
      panel->bind_state(MatchStateView(shown), viewer);
      return panel;
    };
    status("blue", {960, 30}, false);
    status("red", {960, 280}, true);
    host.settle();
    host.settle();
    // Refreshed after the layout has settled, so the cards work from cells in their final places,
    // then settled once more before the grab.
    unit->refresh();
    structure->refresh();
    host.settle();
    // A failing QVERIFY or QCOMPARE leaves with a plain return, which a function returning QImage
    // cannot do, hence the void lambda. A failure ends just the lambda, and the image is still
    // returned.
    [&] {
      QVERIFY(unit->card_visible() && structure->card_visible());
      QCOMPARE(unit->card_content().name, QString("Knight"));
      QCOMPARE(structure->card_content().name, QString("Castle"));
    }();
    return host.view.grab_image();
  }

  // With true, shows the discard pile as blue sees it, bound after it is pushed and settled; with
  // false, the cards table for red, whose team is set before the push.
  QImage sheet(bool discard) {
    SheetHost host({1280, 900});
    if (discard) {
      auto* pile = new DiscardPanel();
      host.layer->push_panel(pile, DiscardPanel::WIDTH, {.header_text = "Discard pile", .top = DiscardPanel::TOP});
      host.settle();
      pile->bind_state(MatchStateView(state()), "blue");
    } else {
      auto* table = new CardsTable();
      table->set_team("red");
      host.layer->push_panel(table, CardsTable::WIDTH, {.header_text = "Cards", .top = CardsTable::TOP});
    }
    host.settle();
    host.settle();
    return host.view.grab_image();
  }

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    // QImage::save() does not create folders, so the gallery folder must exist before the first
    // save.
    QDir().mkpath(test_support::binary_dir() + "/gallery");
  }
  void cleanupTestCase() { delete _store; }

  void gallery() {
    const QImage top = board_side();
    // Needed because a failed check inside board_side() does not stop this function.
    if (QTest::currentTestFailed()) return;
    const QImage cards = sheet(false);
    const QImage pile = sheet(true);
    const int margin = 20;
    // The 1280 by 900 sheets are shrunk to 700 by 492, which nearly keeps their proportions, and
    // two of them side by side are as wide as the 1400 pixel board side.
    const QSize half(700, 492);
    QImage out(margin * 2 + top.width(), margin * 3 + top.height() + half.height(),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QPointF(margin, margin), top);
    p.drawImage(QRectF(QPointF(margin, margin * 2 + top.height()), half), cards);
    p.drawImage(QRectF(QPointF(margin + half.width(), margin * 2 + top.height()), half), pile);
    p.end();
    QVERIFY(out.save(test_support::binary_dir() + "/gallery/hover-status.png"));
    // The status panels at twice the size, to judge the pips and chips.
    const QImage zoom = top.copy(940, 20, 460, 480).scaled(920, 960, Qt::KeepAspectRatio, Qt::FastTransformation);
    QVERIFY(zoom.save(test_support::binary_dir() + "/gallery/hover-status-zoom.png"));
    // The largest text size, where the card and the chips have the least room.
    QVERIFY(_store->set_value("text_size", 130));
    const QImage large = board_side();
    // Set back before the image is saved, so a failed save cannot leave 130 in the store.
    QVERIFY(_store->set_value("text_size", 100));
    QVERIFY(large.save(test_support::binary_dir() + "/gallery/hover-status-130.png"));
  }
};

QTEST_MAIN(TestHoverStatusGallery)
#include "test_hover_status_gallery.moc"
