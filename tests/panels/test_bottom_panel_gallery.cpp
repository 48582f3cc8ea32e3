/*
 * Lays six context panels out in a two-column grid on one canvas, bound to fixture states that
 * bring up different looks, then checks them and saves two images. Inside the test, place adds a
 * panel with its caption in the next free cell and bind gives it a state; a settle has to follow
 * before sizes or positions are read. The checks come ahead of the images, so a failed one ends
 * the test with no new picture.
 */
#include <QtTest>

#include <QDir>
#include <QPainter>

#include "PanelHost.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/ContextPanel.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/PlayerBanner.h"
#include "state/GameStateFixture.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

// Renders the bottom row of the desktop match screen, the context panel with
// its banner, in each of its modes from the preparation and battle fixtures,
// at 1920×1080 into build/gallery/bottom-panel.png, and checks that every
// panel keeps to the room the frame gives it.
namespace {

constexpr int CANVAS_W = 1920;
constexpr int CANVAS_H = 1080;
constexpr int MARGIN = 24;
constexpr int HEADROOM = 86;  // the avatar rises 80 px over the panel
constexpr int ROW_GAP = 22;
constexpr int COLUMN_GAP = 24;

// Takes `base` by value, so the fixture map the caller holds stays as it was.
QVariantMap with(QVariantMap base, const QVariantMap& more) {
  for (auto it = more.begin(); it != more.end(); ++it) base.insert(it.key(), it.value());
  return base;
}

}  // namespace

class TestBottomPanelGallery : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    // QImage::save does not create folders, so the target has to exist first.
    QDir().mkpath(test_support::binary_dir() + "/gallery");
  }
  void cleanupTestCase() { delete _store; }

  void gallery() {
    const QVariantMap prep = GameStateFixture::load_file(QStringLiteral(":/data/fixtures/preparation.json"));
    const QVariantMap battle = PanelHost::battle();
    QVERIFY(!prep.isEmpty() && !battle.isEmpty());
    PanelHost host(QSize(CANVAS_W, CANVAS_H));
    // (1920 - 2 * 24 - 24) / 2 = 924 px for each of the two columns.
    const int width = (CANVAS_W - 2 * MARGIN - COLUMN_GAP) / 2;
    const int slot = HEADROOM + ContextPanel::ROW_HEIGHT + ROW_GAP;
    QList<ContextPanel*> panels;
    // The number of panels so far picks the cell, left to right and then down: the third has i = 2
    // and lands in column 0, row 1, at x = 24; the fourth stands beside it at x = 24 + 924 + 24 =
    // 972. The caption goes into the headroom above the panel.
    auto place = [&](const QString& caption) {
      const int i = int(panels.size());
      const int x = MARGIN + (i % 2) * (width + COLUMN_GAP);
      const int y = MARGIN + (i / 2) * slot;
      auto* context = new ContextPanel();
      host.place(context, QPointF(x, y + HEADROOM), width, ContextPanel::ROW_HEIGHT);
      auto* label = new Label(caption, host.view.root());
      label->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD));
      label->set_font_size(16);
      label->set_font_color(UiTokens::TEXT_DIM);
      label->set_position(QPointF(x + PlayerBanner::PAD_LEFT + 6, y + HEADROOM - 30));
      panels << context;
      return context;
    };
    // In the battle the last three arguments choose the panel: none gives the units list, a
    // selected unit its own panel, and a selected unit with attacking the targets.
    auto bind = [&](ContextPanel* context, const QVariantMap& state, const QString& viewer,
                    const QString& selected = {}, const QString& move_id = {}, bool attacking = false) {
      context->banner()->bind_actions(MatchStateView(state), viewer, true);
      context->bind_state(MatchStateView(state), viewer, selected, move_id, attacking);
    };

    auto* hand = place("Preparation \u00b7 the hand, five card types, Archer armed to place \u00b7 Ready");
    bind(hand, prep, "blue");
    hand->hand()->set_place_type("archer");
    auto* hidden = place("Preparation \u00b7 red viewer, a face-down hand \u00b7 Waiting for the opponent");
    bind(hidden, prep, "red");
    auto* units = place("Battle \u00b7 the units list \u00b7 End turn armed, outline draining");
    bind(units, battle, "blue");
    auto* unit = place("Battle \u00b7 the unit panel, blue-11 selected, Move armed");
    bind(unit, battle, "blue", "blue-11", "blue-11");
    auto* targets = place("Battle \u00b7 the target panel, blue-11 attacking");
    bind(targets, battle, "blue", "blue-11", QString(), true);
    auto* dimmed = place("Round end \u00b7 no coins left: what costs more is faded");
    // Swaps the phase alone; everything else stays as the battle fixture has it.
    bind(dimmed, with(battle, {{"phase", "round_end"}}), "blue");
    host.settle();
    // Holds the outline at a fixed share, so the picture does not depend on the time passed.
    units->banner()->freeze_drain(0.62);
    // Needs the settle above, since the pointer goes to where the card was laid out.
    host.hover(hand->hand()->card_for("dragon"));
    host.settle();

    QCOMPARE(hand->showing(), QString("hand"));
    QCOMPARE(hand->hand()->cards().size(), 5);
    QCOMPARE(hidden->hand()->cards().size(), 1);
    QCOMPARE(units->showing(), QString("units"));
    QCOMPARE(unit->showing(), QString("unit"));
    QCOMPARE(targets->showing(), QString("targets"));
    QVERIFY(dimmed->hand()->card_for("knight")->is_dimmed());
    for (ContextPanel* context : panels) {
      const QSizeF need = context->combined_minimum_size();
      // Reports the sizes first, because a failing QVERIFY below ends the test without telling
      // them. The half pixel allows for fractional sizes.
      if (need.width() > width + 0.5 || need.height() > ContextPanel::ROW_HEIGHT + 0.5)
        qWarning("%s needs %gx%g", qPrintable(context->showing()), need.width(), need.height());
      QVERIFY(need.height() <= ContextPanel::ROW_HEIGHT + 0.5);
      QVERIFY(need.width() <= width + 0.5);
      QVERIFY(context->banner()->row_overflow() <= 0);
    }
    const QImage shot = host.view.grab_image();
    QVERIFY(shot.save(test_support::binary_dir() + "/gallery/bottom-panel.png"));
    // The first panel's left half and the armed End turn, twice the size, for a closer look.
    const QRect left(MARGIN, MARGIN, width / 2, HEADROOM + ContextPanel::ROW_HEIGHT);
    // The extra 12 px on each side keep the outline around the button in the cut.
    const QRect armed = units->banner()->primary_button()->global_rect().toAlignedRect().adjusted(-12, -12, 12, 12);
    // Both cuts are doubled and stand 20 px apart; the height comes from the left one alone.
    QImage detail(left.width() * 2 + armed.width() * 2 + 20, left.height() * 2, QImage::Format_ARGB32_Premultiplied);
    detail.fill(UiTokens::BG_PAGE);
    QPainter p(&detail);
    p.drawImage(QRect(0, 0, left.width() * 2, left.height() * 2), shot.copy(left));
    p.drawImage(QRect(left.width() * 2 + 20, 0, armed.width() * 2, armed.height() * 2), shot.copy(armed));
    p.end();
    QVERIFY(detail.save(test_support::binary_dir() + "/gallery/bottom-panel-detail.png"));
  }
};

QTEST_MAIN(TestBottomPanelGallery)
#include "test_bottom_panel_gallery.moc"
