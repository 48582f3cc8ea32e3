/*
 * Builds five panels in one host per text size, puts them into the states worth seeing, measures
 * them and grabs the host as an image. gallery() calls render() for 100 and 130, then paints the
 * two grabs side by side and writes the captions into the bands that render() left empty above the
 * frames. Both steps work out the slot height for themselves, so the two sums must stay equal. The
 * settings store is opened before the first test and carries the text size into each render.
 */
#include <QtTest>

#include <QDir>
#include <QPainter>

#include "PanelHost.h"
#include "engine/Panel.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/ActionTile.h"
#include "panels/TargetPanel.h"
#include "panels/UnitPanel.h"
#include "panels/UnitsPanel.h"
#include "support/MemorySettings.h"
#include "support/StateEdits.h"
#include "support/TestSupport.h"

// Renders the unit panels from the battle fixture, each in the context
// panel's frame and room, at text sizes 100 and 130, into
// build/gallery/unit-panels.png, and checks that each stays inside its room.
namespace {

using state_edits::target;
using state_edits::with_card;

// The host comes out 1240 + 2 * 18 + 2 * 2 = 1280 wide: the panel, then a frame pad and an outer
// gap on both sides.
constexpr int WIDTH = 1240;
constexpr int FRAME_PAD = 2;
constexpr int CAPTION_H = 30;
constexpr int GAP = 18;

// blue-9, the dragon that red-8 holds on 5C, before it acted this round.
QVariantMap engaged_state(const QVariantMap& battle) {
  // The unit gets one move, from 5C to 4C, and one target on its own tile. battle itself is not
  // changed, since other panels are bound to it.
  return with_card(battle, "blue-9",
                   {{"can_act", true},
                    {"has_defended", false},
                    {"defensive_stance", false},
                    {"current_health", 6},
                    {"legal_moves", QVariantList{QVariantMap{{"lane", 4}, {"column", "C"}}}},
                    {"legal_targets", QVariantList{target("red-8", 5, "C", {{"damage", 7}, {"defeats", true}})}}});
}

// blue-11, the dragon on 4A, with three enemies in reach.
QVariantMap three_target_state(const QVariantMap& battle) {
  // The three records differ in what the attacker suffers: a watcher's shot for 4, nothing, and a
  // counter of 3 whose guard part is also 3.
  return with_card(
      battle, "blue-11",
      {{"legal_targets",
        QVariantList{target("red-10", 5, "A", {{"damage", 7}, {"defeats", true}, {"overwatch_damage", 4}}),
                     target("red-12", 4, "B", {{"damage", 7}, {"defeats", true}}),
                     target("red-8", 5, "C", {{"damage", 5}, {"guard_counter_damage", 3}, {"counter_damage", 3}})}}});
}

// Draws only the backing plate. The panel is not put into it but placed separately, inset by
// FRAME_PAD.
Panel* frame(Control* root, const QRectF& rect) {
  StyleBox look;
  look.bg_color = UiTokens::team_color("blue", "panel");
  look.set_border(UiTokens::BORDER, UiTokens::team_color("blue", "edge"));
  look.set_radius(UiTokens::RADIUS_PANEL);
  auto* plate = new Panel(look, root);
  plate->set_rect(rect);
  return plate;
}

}  // namespace

class TestUnitPanelsGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  struct Shot {
    QString caption;
    Control* panel;
  };

  // A failed QVERIFY leaves only this helper, with image still null, so the caller must check for
  // failure before it goes on.
  void render(int pct, QStringList* captions, QImage* image) {
    // The store outlives this call, so the size stays in force until the next render sets another.
    _store->set_value("text_size", pct);
    const QVariantMap battle = PanelHost::battle();
    const int slot = PanelHost::ROOM + 2 * FRAME_PAD + CAPTION_H + GAP;
    // Five slots, one for each place() call below; a sixth panel would need a larger factor.
    PanelHost host(QSize(WIDTH + 2 * GAP + 2 * FRAME_PAD, GAP + 5 * slot));
    QList<Shot> shots;
    auto place = [&](Control* panel, const QString& caption) {
      // The index is the number of shots so far, so the list may grow only after this line: the
      // third panel gets GAP + 2 * slot + CAPTION_H.
      const int top = GAP + int(shots.size()) * slot + CAPTION_H;
      frame(host.view.root(), QRectF(GAP, top, WIDTH + 2 * FRAME_PAD, PanelHost::ROOM + 2 * FRAME_PAD));
      host.place(panel, QPointF(GAP + FRAME_PAD, top + FRAME_PAD), WIDTH);
      shots << Shot{caption, panel};
    };

    auto* open = new UnitPanel();
    place(open, "Unit panel \u00b7 blue-11, every action open, Move armed, Attack hovered");
    open->bind(CardView(PanelHost::card(battle, "blue-11")), MatchStateView(battle), "blue", true, false);
    auto* spent = new UnitPanel();
    place(spent, "Unit panel \u00b7 blue-4, spent (Defend pinned)");
    spent->bind(CardView(PanelHost::card(battle, "blue-4")), MatchStateView(battle), "blue", false, false);
    spent->pin_detail("defend");
    const QVariantMap engaged = engaged_state(battle);
    auto* held = new UnitPanel();
    place(held, "Unit panel \u00b7 blue-9, engaged by red-8 (Move pinned)");
    held->bind(CardView(PanelHost::card(engaged, "blue-9")), MatchStateView(engaged), "blue", false, false);
    held->pin_detail("move");
    const QVariantMap three = three_target_state(battle);
    auto* targets = new TargetPanel();
    place(targets, "Target panel \u00b7 blue-11 with three targets");
    targets->bind(CardView(PanelHost::card(three, "blue-11")), MatchStateView(three));
    auto* units = new UnitsPanel();
    place(units, "Units panel \u00b7 the viewer's units");
    units->bind(MatchStateView(battle), "blue");
    host.settle();
    // Hovering is the last input before the grab, after all the panels are bound and settled.
    host.hover(open->action_card("attack"));

    // Each panel keeps to its room and its width.
    for (const Shot& shot : shots) {
      const QSizeF need = shot.panel->combined_minimum_size();
      if (need.height() > PanelHost::ROOM + 0.5 || need.width() > WIDTH + 0.5)
        qWarning("%s needs %gx%g at %d %%", qPrintable(shot.caption), need.width(), need.height(), pct);
      // Only a unit panel fails on height; a target or units panel that is too tall just gives the
      // warning above. Width is binding for all five.
      if (qobject_cast<UnitPanel*>(shot.panel)) QVERIFY(need.height() <= PanelHost::ROOM);
      QVERIFY(need.width() <= WIDTH);
      *captions << shot.caption;
    }
    *image = host.view.grab_image();
  }

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    // QImage::save does not create directories, so the folder has to exist before gallery()
    // writes.
    QDir().mkpath(test_support::binary_dir() + "/gallery");
  }
  void cleanupTestCase() { delete _store; }

  void gallery() {
    const QList<int> sizes{100, 130};
    QList<QImage> shots;
    QStringList captions;
    for (int pct : sizes) {
      // Both sizes yield the same captions; clearing keeps one set of five instead of ten.
      captions.clear();
      QImage shot;
      render(pct, &captions, &shot);
      shots << shot;
      if (QTest::currentTestFailed()) return;
      shots.last().save(QStringLiteral("%1/gallery/unit-panels-%2.png").arg(test_support::binary_dir()).arg(pct));
    }
    const int w = shots[0].width(), h = shots[0].height();
    QImage out(sizes.size() * w, h + 40, QImage::Format_ARGB32_Premultiplied);
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    QFont font = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    font.setPixelSize(17);
    p.setFont(font);
    // Same sum as in render(). The 40 is the header strip, and a baseline lies 20 px down its 30
    // px band, so the second caption sits at 40 + 18 + slot + 20.
    const int slot = PanelHost::ROOM + 2 * FRAME_PAD + CAPTION_H + GAP;
    for (int col = 0; col < sizes.size(); ++col) {
      const int x = col * w;
      p.setPen(UiTokens::TEXT);
      p.drawText(QPointF(x + GAP, 28), QStringLiteral("Text size %1 %").arg(sizes[col]));
      p.drawImage(QPointF(x, 40), shots[col]);
      p.setPen(UiTokens::TEXT_DIM);
      for (int i = 0; i < captions.size(); ++i) p.drawText(QPointF(x + GAP, 40 + GAP + i * slot + 20), captions[i]);
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    QVERIFY(out.save(test_support::binary_dir() + "/gallery/unit-panels.png"));
  }
};

QTEST_MAIN(TestUnitPanelsGallery)
#include "test_unit_panels_gallery.moc"
