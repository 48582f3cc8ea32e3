// The battle fixture bound on the board over plain water, rendered into
// build/gallery/board.png for a person to look at: at full HD, and below it at
// the smallest fit (board_detail.png holds the middle of the board at 1:1). The washes, the tokens, the counters, the
// enemy's reach and a unit's moves with their watch warnings all show. The checks are what a player needs to see at a
// glance: a lit move stands out from the water and every unit of the fixture has its token on its cell.

#include <QtTest>

#include "board/BoardTerracesView.h"
#include "board/MapCell.h"
#include "board/UnitToken.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"
#include "state/GameStateFixture.h"
#include "support/TestSupport.h"

namespace {

constexpr int FULL_W = 1920, FULL_H = 1080;
constexpr int SMALL_W = 384, SMALL_H = 144;
constexpr int GAP = 24;

BoardTerracesView* board_in(Control* page, const QRectF& slot, const QVariantMap& state) {
  auto* holder = new Control(page);
  holder->set_rect(slot);
  holder->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  auto* board = new BoardTerracesView(holder);
  board->set_selected_card_id("blue-11");
  board->bind_state(MatchStateView(state));
  board->set_active_card("", "blue");
  board->set_move_card("blue-11");
  board->set_enemy_reach(true);
  return board;
}

double blueness(const QColor& c) { return c.blueF() - c.redF(); }

}  // namespace

class TestBoardGallery : public QObject {
  Q_OBJECT

private slots:
  void gallery() {
    const QVariantMap battle = GameStateFixture::load_file(":/data/fixtures/battle.json");
    QVERIFY(!battle.isEmpty());
    Viewport view;
    view.set_canvas_size({FULL_W, FULL_H + GAP + SMALL_H + GAP});
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    auto* water = new ColorRect(UiTokens::WATER, page);
    water->set_rect({0, 0, FULL_W, FULL_H});
    auto* small_water = new ColorRect(UiTokens::WATER, page);
    small_water->set_rect({GAP, FULL_H + GAP, SMALL_W, SMALL_H});
    auto* caption = new Label(QStringLiteral("smallest fit: %1 x %2 at 0.25").arg(SMALL_W).arg(SMALL_H), page);
    caption->set_font_color(UiTokens::TEXT_DIM);
    caption->set_position({GAP * 2.0 + SMALL_W, FULL_H + GAP + 8.0});

    BoardTerracesView* full = board_in(page, {0, 0, FULL_W, FULL_H}, battle);
    BoardTerracesView* small = board_in(page, {GAP, FULL_H + GAP, SMALL_W, SMALL_H}, battle);
    QVERIFY(qFuzzyCompare(full->world_scale(), 1.0));
    QVERIFY(qFuzzyCompare(small->world_scale(), IslandGeometry::SCALE_MIN));

    const QString out = test_support::binary_dir() + "/gallery/board.png";
    QVERIFY(view.grab_png(out));
    const QImage shot(out);
    QCOMPARE(shot.size(), QSize(FULL_W, FULL_H + GAP + SMALL_H + GAP));
    // The middle of the board at full size, for a closer look.
    QVERIFY(shot.copy(QRect(360, 220, 960, 620)).save(test_support::binary_dir() + "/gallery/board_detail.png"));

    // A lit move stands out in blue from a cell of the same side that is not lit.
    const QColor lit = shot.pixelColor(full->cell_global_rect(2, "A").center().toPoint() + QPoint(0, -30));
    const QColor plain = shot.pixelColor(full->cell_global_rect(2, "B").center().toPoint());
    QVERIFY2(lit.blue() - plain.blue() > 20 && blueness(lit) > blueness(plain),
             qPrintable(lit.name() + " vs " + plain.name()));
    // The watched moves carry their warning.
    QCOMPARE(full->cell_at(5, "A")->move_tag(), QString("Watched \u22124"));
    QCOMPARE(full->cell_at(1, "A")->move_tag(), QString("Move here"));
    // Every unit stands on its own cell.
    int tokens = 0;
    for (BoardCell* cell : full->cells())
      for (Control* v : cell->occupant_views())
        if (auto* t = qobject_cast<UnitToken*>(v)) {
          ++tokens;
          const QVariantMap card = GameStateFixture::card_by_id(battle, t->card_id());
          QCOMPARE(cell->lane(), card.value("lane").toInt());
        }
    QCOMPARE(tokens, 9);
  }
};

QTEST_MAIN(TestBoardGallery)
#include "test_board_gallery.moc"
