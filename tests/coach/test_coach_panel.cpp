// The coach's desktop presentation: where the lesson panel goes (the twelve
// spots, the spot it keeps, the least-covered one when none is clear, beside
// the round-end sheet), the dim cut around its holes, the pulsing outlines,
// the panel's rows and buttons, the fold tab, and a dim that never stands
// between the player and the board. The screen cases run on the real match
// screen with the coach on it.
#include <QFontMetricsF>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "board/BoardView.h"
#include "coach/Coach.h"
#include "coach/CoachDesktop.h"
#include "coach/CoachDim.h"
#include "coach/CoachPanel.h"
#include "coach/CoachPlacement.h"
#include "coach/CoachPointer.h"
#include "coach/CoachTab.h"
#include "coach/TutorialCopy.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/settings/SettingsStore.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "state/GameStateFixture.h"
#include "state/MatchStateView.h"
#include "support/FakeLiveMatch.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

using T = TutorialCopy;
using Rects = QList<QRectF>;

const QString PANEL = QStringLiteral("Panel");
const QString COLUMN = QStringLiteral("Panel/Inner/Column/");
const QString FOOTER = QStringLiteral("Panel/Inner/Column/Footer/");

QVariantMap fixture(const QString& name) {
  return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/") + name + QStringLiteral(".json"));
}

QVariantMap tutorial(const QString& key, const QVariantMap& expect = {}) {
  QVariantMap t{{"step", key}, {"chapter", 1}};
  if (!expect.isEmpty()) t.insert("expect", expect);
  return t;
}

// The opening of chapter 1: the board before the Knight is placed, the
// server waiting for it on 4B.
QVariantMap opening() {
  QVariantMap state = fixture(QStringLiteral("preparation"));
  QVariantList cards;
  for (const QVariant& c : state.value("cards").toList())
    if (c.toMap().value("id") != "blue-4") cards << c;
  state["cards"] = cards;
  QVariantMap hands = state.value("hands").toMap();
  QVariantMap blue = hands.value("blue").toMap();
  blue["knight"] = 1;
  hands["blue"] = blue;
  state["hands"] = hands;
  state["tutorial"] =
      tutorial("place_knight", {{"action_type", "place_card"},
                                {"action_data", QVariantMap{{"card_type", "knight"}, {"lane", 4}, {"column", "B"}}}});
  return state;
}

// The viewer's battle turn with the server waiting for an attack.
QVariantMap battle(const QString& turn = QStringLiteral("blue"),
                   const QString& key = QStringLiteral("attack_militia")) {
  QVariantMap state = fixture(QStringLiteral("battle"));
  state["current_turn"] = turn;
  state["tutorial"] = tutorial(
      key,
      {{"action_type", "attack"}, {"action_data", QVariantMap{{"attacker_id", "blue-13"}, {"target_id", "red-14"}}}});
  return state;
}

// The real match screen following a live tutorial match, with its coach.
struct Screen {
  FakeLiveMatch live;
  TestViewport ui;
  Main* main = nullptr;
  Coach* coach = nullptr;
  Screen(const QVariantMap& state, const QSize& size = {1920, 1080}) : ui(size) {
    live.join_as("g1", "blue", state);
    main = new Main();
    main->client = &live;
    main->live_flags = false;
    // These cases present the coach by hand.
    main->hooks.coach_sync = [](const MatchStateView&) {};
    ui.root()->add_child(main);
    coach = main->coach();
    settle();
    coach->present(true);
    settle();
  }
  void settle() {
    FrameClock::instance().flush_deferred();
    for (int i = 0; i < 4; ++i) {
      ui.frame(33);
      QCoreApplication::processEvents();
    }
  }
  void push(const QVariantMap& state) {
    live.push(state);
    settle();
  }
  template <typename C = Control>
  C* at(const QString& path) const {
    return coach ? qobject_cast<C*>(coach->find(path)) : nullptr;
  }
  CoachDesktop* desktop() const { return coach->desktop(); }
  // Whether the player sees the node: it and all above it are shown.
  bool seen(const QString& path) const {
    const Control* node = at(path);
    return node && node->isVisible();
  }
};

bool overlaps(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0 && both.height() > 0;
}

// Every label under `root`, at any depth.
QList<Label*> labels_under(Control* root) {
  QList<Label*> out;
  if (!root) return out;
  for (Control* child : root->child_controls()) {
    if (auto* label = qobject_cast<Label*>(child)) out << label;
    out << labels_under(child);
  }
  return out;
}

qreal area_of(const Rects& rects) {
  qreal sum = 0;
  for (const QRectF& r : rects) sum += r.width() * r.height();
  return sum;
}

}  // namespace

class TestCoachPanel : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void init() { _store->set_value("text_size", 100); }

  // ---- The twelve spots ------------------------------------------------------------------------
  void the_twelve_spots_lie_around_the_board_data() {
    QTest::addColumn<QRectF>("board");
    QTest::addColumn<QSizeF>("panel");
    QTest::addColumn<QSizeF>("coach");
    QTest::addColumn<QList<QPointF>>("spots");
    const QList<QPointF> fallback{{152, 92}, {874, 92}, {1008, 420}, {174, 420}, {524, 92},   {524, 420},
                                  {338, 92}, {699, 92}, {349, 420},  {766, 420}, {1032, 684}, {16, 684}};
    QTest::newRow("no board: the stand-in rectangle") << QRectF() << QSizeF(392, 200) << QSizeF(1440, 900) << fallback;
    QTest::newRow("a board of no height: the stand-in")
        << QRectF(300, 100, 800, 0) << QSizeF(392, 200) << QSizeF(1440, 900) << fallback;
    QTest::newRow("the stand-in rectangle given")
        << QRectF(24, 76, 1392, 560) << QSizeF(392, 200) << QSizeF(1440, 900) << fallback;
    // A board of 1600 x 640 at (160, 90) in a 1920 x 1080 screen, a taller panel.
    // top 106, bottom 730 - 16 - 300 = 414, left 288, right 1760 - 150 - 392 = 1218,
    // low left 310, low right 1352, centre 960 - 196 = 764.
    QTest::newRow("a full-hd board, a taller panel")
        << QRectF(160, 90, 1600, 640) << QSizeF(392, 300) << QSizeF(1920, 1080)
        << QList<QPointF>{{288, 106}, {1218, 106}, {1352, 414}, {310, 414},  {764, 106},  {764, 414},
                          {526, 106}, {991, 106},  {537, 414},  {1058, 414}, {1512, 764}, {16, 764}};
  }
  void the_twelve_spots_lie_around_the_board() {
    QFETCH(QRectF, board);
    QFETCH(QSizeF, panel);
    QFETCH(QSizeF, coach);
    QFETCH(QList<QPointF>, spots);
    const Rects got = CoachPlacement::corners(board, panel, coach);
    QCOMPARE(got.size(), CoachPlacement::SPOT_COUNT);
    for (int i = 0; i < got.size(); ++i) {
      QCOMPARE(got[i].topLeft(), spots[i]);
      QCOMPARE(got[i].size(), panel);
    }
  }

  // ---- Cover ----------------------------------------------------------------------------------
  void a_spot_counts_what_it_would_hide_data() {
    QTest::addColumn<Rects>("avoid");
    QTest::addColumn<Rects>("keep_clear");
    QTest::addColumn<qreal>("cover");
    // The spot is (100, 100, 100 x 100); grown by 8 it reaches 92..208.
    QTest::newRow("nothing to avoid") << Rects{} << Rects{} << 0.0;
    QTest::newRow("inside: the grown rectangle's whole area") << Rects{{120, 120, 10, 10}} << Rects{} << 20.0 * 20.0;
    // 12 px right of the spot: 8 + 5 of growth still meet by 1.
    QTest::newRow("just near enough to count") << Rects{{212, 120, 10, 10}} << Rects{} << 1.0 * 20.0;
    QTest::newRow("far enough to leave alone") << Rects{{214, 120, 10, 10}} << Rects{} << 0.0;
    QTest::newRow("keep-clear areas count like targets") << Rects{} << Rects{{120, 120, 10, 10}} << 400.0;
    QTest::newRow("overlapping rectangles are each counted")
        << Rects{{120, 120, 10, 10}, {120, 120, 10, 10}} << Rects{{120, 120, 10, 10}} << 1200.0;
  }
  void a_spot_counts_what_it_would_hide() {
    QFETCH(Rects, avoid);
    QFETCH(Rects, keep_clear);
    QFETCH(qreal, cover);
    QCOMPARE(CoachPlacement::covered(QRectF(100, 100, 100, 100), avoid, keep_clear), cover);
  }

  // ---- Choosing a spot -------------------------------------------------------------------------
  void a_clear_spot_keeps_the_panel() {
    const Rects spots = CoachPlacement::corners(QRectF(), QSizeF(392, 200), QSizeF(1440, 900));
    CoachPlacement placement;
    const Rects on_first{spots[0].adjusted(20, 20, -20, -20)};
    // Spot 0 is taken: the panel goes to spot 1 and remembers it.
    QCOMPARE(placement.place(spots, on_first, {}), std::optional<QPointF>(spots[1].topLeft()));
    QCOMPARE(placement.remembered(), 1);
    // Spot 0 clears; spot 1 is still clear, so the panel stays.
    QCOMPARE(placement.place(spots, {}, {}), std::optional<QPointF>(spots[1].topLeft()));
    // Now something needs spot 1: the scan starts again from spot 0.
    const Rects on_second{spots[1].adjusted(20, 20, -20, -20)};
    QCOMPARE(placement.place(spots, on_second, {}), std::optional<QPointF>(spots[0].topLeft()));
    QCOMPARE(placement.remembered(), 0);
    // Forgetting the spot chooses anew: the first clear spot.
    placement.place(spots, on_first, {});
    QCOMPARE(placement.remembered(), 1);
    placement.forget();
    QCOMPARE(placement.place(spots, {}, {}), std::optional<QPointF>(spots[0].topLeft()));
    // No spots: the panel stays where it is.
    QCOMPARE(placement.place({}, {}, {}), std::nullopt);
  }

  void when_every_spot_hides_something_the_least_covered_wins_data() {
    QTest::addColumn<int>("lighter");
    QTest::addColumn<int>("winner");
    QTest::newRow("one spot hides less than the rest") << 2 << 2;
    QTest::newRow("all hide the same: the earliest") << -1 << 0;
  }
  void when_every_spot_hides_something_the_least_covered_wins() {
    QFETCH(int, lighter);
    QFETCH(int, winner);
    // Four spots far apart, each with something in its middle; a smaller
    // thing on `lighter`.
    const Rects spots{{0, 0, 100, 100}, {300, 0, 100, 100}, {0, 300, 100, 100}, {300, 300, 100, 100}};
    Rects avoid;
    for (int i = 0; i < spots.size(); ++i) {
      const qreal side = i == lighter ? 4 : 10;
      avoid << QRectF(spots[i].center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    }
    CoachPlacement placement;
    QCOMPARE(placement.place(spots, avoid, {}), std::optional<QPointF>(spots[winner].topLeft()));
    QCOMPARE(placement.remembered(), winner);
    // The least-covered spot is not clear, so it is no reason to stay: the
    // next frame chooses again by the same rule.
    QCOMPARE(placement.place(spots, avoid, {}), std::optional<QPointF>(spots[winner].topLeft()));
  }

  void beside_a_sheet_the_panel_sits_to_its_left_data() {
    QTest::addColumn<qreal>("sheet_left");
    QTest::addColumn<qreal>("x");
    QTest::newRow("room to the left") << 900.0 << 488.0;
    QTest::newRow("exactly room for the gap") << 428.0 << 16.0;
    QTest::newRow("too near the edge: 16 from it") << 300.0 << 16.0;
  }
  void beside_a_sheet_the_panel_sits_to_its_left() {
    QFETCH(qreal, sheet_left);
    QFETCH(qreal, x);
    QCOMPARE(CoachPlacement::beside_position(QRectF(sheet_left, 140, 600, 500)), QPointF(x, 140));
  }

  // ---- The dim's rectangles --------------------------------------------------------------------
  void the_dim_is_cut_around_its_holes_data() {
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<Rects>("holes");
    QTest::addColumn<Rects>("painted");
    const QRectF a(0, 0, 100, 100);
    QTest::newRow("no hole: one rectangle") << a << Rects{} << Rects{a};
    QTest::newRow("one hole: four rectangles")
        << a << Rects{{20, 20, 20, 20}} << Rects{{0, 0, 100, 20}, {0, 20, 20, 20}, {40, 20, 60, 20}, {0, 40, 100, 60}};
    QTest::newRow("a hole of no size is no hole") << a << Rects{{20, 20, 0, 30}} << Rects{a};
    QTest::newRow("a hole past the edge is cut at it")
        << a << Rects{{80, -10, 50, 30}} << Rects{{0, 0, 80, 20}, {0, 20, 100, 80}};
    QTest::newRow("a hole over everything leaves nothing") << a << Rects{{-5, -5, 200, 200}} << Rects{};
    QTest::newRow("two overlapping holes: one bright region")
        << a << Rects{{20, 20, 30, 30}, {40, 40, 30, 30}}
        << Rects{{0, 0, 100, 20},  {0, 20, 20, 20}, {50, 20, 50, 20}, {0, 40, 20, 10},
                 {70, 40, 30, 10}, {0, 50, 40, 20}, {70, 50, 30, 20}, {0, 70, 100, 30}};
  }
  void the_dim_is_cut_around_its_holes() {
    QFETCH(QRectF, area);
    QFETCH(Rects, holes);
    QFETCH(Rects, painted);
    const Rects got = CoachDim::fill_except(area, holes);
    QCOMPARE(got, painted);
    // Never painted twice over one spot, never inside a hole, never outside the area.
    for (int i = 0; i < got.size(); ++i) {
      QVERIFY(area.contains(got[i]));
      for (int j = i + 1; j < got.size(); ++j) QVERIFY(!overlaps(got[i], got[j]));
      for (const QRectF& h : holes) QVERIFY(!overlaps(got[i], h));
    }
  }

  // ---- The outlines --------------------------------------------------------------------------
  void the_outlines_pulse_with_the_clock_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("glow");
    QTest::addColumn<double>("line");
    QTest::newRow("at the start: half way") << 0.0 << 0.375 << 0.825;
    QTest::newRow("a quarter period: brightest") << 0.3 << 0.5 << 1.0;
    QTest::newRow("three quarters: faintest") << 0.9 << 0.25 << 0.65;
    QTest::newRow("a whole period: back to the start") << 1.2 << 0.375 << 0.825;
  }
  void the_outlines_pulse_with_the_clock() {
    QFETCH(double, seconds);
    QFETCH(double, glow);
    QFETCH(double, line);
    CoachPointer pointer;
    pointer.set_targets({QRectF(100, 100, 50, 40)}, true);
    pointer.advance(seconds);
    const QList<CoachPointer::Ring> rings = pointer.rings();
    QCOMPARE(rings.size(), 2);
    QCOMPARE(rings[0].rect, QRectF(92, 92, 66, 56));
    QCOMPARE(rings[0].width, 4.0);
    QVERIFY(qAbs(rings[0].opacity - glow) < 1e-9);
    QCOMPARE(rings[1].rect, QRectF(95, 95, 60, 50));
    QCOMPARE(rings[1].width, 3.0);
    QVERIFY(qAbs(rings[1].opacity - line) < 1e-9);
  }

  void the_strips_hold_everything_the_rings_draw_data() {
    QTest::addColumn<QRectF>("target");
    QTest::newRow("a cell") << QRectF(100.5, 80.25, 96, 96);
    QTest::newRow("a wide panel") << QRectF(40, 200, 420, 60);
    QTest::newRow("a sliver") << QRectF(120, 120, 2, 40);
  }
  void the_strips_hold_everything_the_rings_draw() {
    QFETCH(QRectF, target);
    CoachPointer pointer;
    pointer.set_targets({target}, true);
    pointer.advance(0.3);
    QImage whole(520, 320, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QImage pieced = whole;
    {
      QPainter p(&whole);
      p.setRenderHint(QPainter::Antialiasing);
      pointer.draw_rings(&p, 0);
    }
    {
      QPainter p(&pieced);
      p.setRenderHint(QPainter::Antialiasing);
      for (const QRectF& strip : CoachPointer::strips(target)) {
        p.save();
        p.setClipRect(strip);
        pointer.draw_rings(&p, 0);
        p.restore();
      }
    }
    QVERIFY(whole != QImage());
    QCOMPARE(TestViewport::differing(whole, pieced, 2), 0);
  }

  // The window shows each target's rings as they look drawn once per strip,
  // each clipped to its own strip: the strips share their edges, so no row or
  // column along them is drawn twice or left out, at any scale.
  void the_window_draws_the_rings_as_their_strips_do_data() {
    QTest::addColumn<QList<QRectF>>("targets");
    QTest::addColumn<double>("scale");
    QTest::newRow("a cell") << QList<QRectF>{QRectF(100.5, 80.25, 96, 96)} << 1.0;
    QTest::newRow("a cell, scaled") << QList<QRectF>{QRectF(100.5, 80.25, 96, 96)} << 1.3;
    QTest::newRow("a wide panel and a cell over it")
        << QList<QRectF>{QRectF(40, 200, 420, 60), QRectF(60.75, 190.5, 50, 50)} << 0.85;
    QTest::newRow("a sliver") << QList<QRectF>{QRectF(120, 120, 2, 40)} << 1.3;
  }
  void the_window_draws_the_rings_as_their_strips_do() {
    QFETCH(QList<QRectF>, targets);
    QFETCH(double, scale);
    TestViewport ui(QSize(520, 320));
    auto* pointer = new CoachPointer();
    ui.root()->add_child(pointer);
    pointer->set_targets(targets, true);
    pointer->advance(0.3);
    ui.frame();
    const QImage shown = ui->grab_image(scale);
    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(ui->clear_color());
    {
      QPainter p(&expected);
      p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
      p.scale(scale, scale);
      for (qsizetype t = 0; t < targets.size(); ++t) {
        for (const QRectF& strip : CoachPointer::strips(targets[t])) {
          p.save();
          p.setClipRect(strip);
          pointer->draw_rings(&p, t);
          p.restore();
        }
      }
    }
    QImage plain(shown.size(), QImage::Format_ARGB32_Premultiplied);
    plain.fill(ui->clear_color());
    QVERIFY2(TestViewport::differing(shown, plain) > 0, "no ring shows");
    QCOMPARE(TestViewport::differing(shown, expected), 0);
  }

  // ---- On the match screen -------------------------------------------------------------------
  void the_panel_shows_the_step_on_the_screen() {
    Screen s(opening());
    QVERIFY(s.coach->shown());
    QCOMPARE(s.coach->viewed_step(), 1);
    // The layers, in drawing order, under the coach.
    QStringList order;
    for (Control* c : s.coach->child_controls()) order << c->objectName();
    QCOMPARE(order, (QStringList{"Dim", "Panel", "Pointer", "TabBox"}));
    QVERIFY(s.seen(PANEL));
    QCOMPARE(s.at<Label>(COLUMN + "Header/Step")->text(), QStringLiteral("HOW TO PLAY · 1 / 57"));
    QVERIFY(!s.seen(COLUMN + "Header/DoneTag"));
    QCOMPARE(s.at<Label>(COLUMN + "Title")->text(), T::step(1).value(T::F_TITLE).toString());
    // Step 1 opens chapter 1: the chapter box shows its eyebrow and title.
    QVERIFY(s.seen(COLUMN + "Chapter"));
    QCOMPARE(s.coach->chapter_eyebrow_text(), T::chapter_eyebrow(1));
    QCOMPARE(s.at<Label>(COLUMN + "Chapter/Eyebrow")->text(), T::chapter_eyebrow(1).toUpper());
    QCOMPARE(s.coach->chapter_title_text(), T::chapter_title(1));
    QVERIFY(s.seen(FOOTER + "Next"));
    QVERIFY(!s.seen(FOOTER + "Back"));
    QVERIFY(!s.seen(FOOTER + "CardsButton"));
    QVERIFY(!s.seen(COLUMN + "Prompt"));
    // The panel is its fixed width, all of it on the screen.
    const QRectF panel = s.coach->panel_rect();
    QCOMPARE(panel.width(), CoachPanel::WIDTH);
    QVERIFY(QRectF(QPointF(), s.coach->size()).contains(panel));
    QVERIFY(s.at(PANEL)->combined_minimum_size().width() <= CoachPanel::WIDTH);

    // Next walks on; step 2 is no chapter's first step, and Back shows.
    QVERIFY(s.ui.click(s.at(FOOTER + "Next")));
    s.settle();
    QCOMPARE(s.coach->viewed_step(), 2);
    QVERIFY(!s.seen(COLUMN + "Chapter"));
    QCOMPARE(s.coach->chapter_eyebrow_text(), QString());
    QVERIFY(s.seen(FOOTER + "Back"));
    // Back shows step 1 again as a past step, with the Done tag.
    QVERIFY(s.ui.click(s.at(FOOTER + "Back")));
    s.settle();
    QCOMPARE(s.coach->viewed_step(), 1);
    QVERIFY(s.seen(COLUMN + "Header/DoneTag"));
    // The tag says so in words, drawn whole on its box.
    const auto* done = s.at<Label>(COLUMN + "Header/DoneTag/Text");
    QCOMPARE(done->visible_lines(), QStringList{CoachPanel::DONE_TEXT});
    const QRectF tag = s.at(COLUMN + "Header/DoneTag")->global_rect();
    QVERIFY(tag.adjusted(-0.5, -0.5, 0.5, 0.5).contains(done->global_rect()));
    QVERIFY(s.ui->grab_png(test_support::binary_dir() + QStringLiteral("/gallery/coach-panel-looking-back.png")));
    QVERIFY(s.seen(COLUMN + "Chapter"));
  }

  void the_last_step_offers_the_end_choice_only_while_on_it() {
    Screen s(battle("blue", "done"));
    QCOMPARE(s.coach->viewed_step(), T::LAST_STEP);
    QVERIFY(s.seen(FOOTER + "Leave"));
    QVERIFY(s.seen(FOOTER + "PlayOn"));
    QVERIFY(!s.seen(FOOTER + "Next"));
    QVERIFY(!s.seen(COLUMN + "Header/DoneTag"));
    QSignalSpy play_on(s.coach, &Coach::play_on_pressed);
    QSignalSpy leave(s.coach, &Coach::leave_pressed);
    // The screen acts on both (Play on dismisses the coach): a leave the
    // server refuses keeps the panel up, and Play on comes last.
    s.live.leave_answer = false;
    QVERIFY(s.ui.click(s.at(FOOTER + "Leave")));
    s.settle();
    QCOMPARE(leave.count(), 1);
    // Back to step 56, which points at nothing: the end choice goes, the Done
    // tag shows, and the dim's only hole is the panel.
    QVERIFY(s.ui.click(s.at(FOOTER + "Back")));
    s.settle();
    QCOMPARE(s.coach->viewed_step(), 56);
    QVERIFY(s.seen(COLUMN + "Header/DoneTag"));
    QVERIFY(!s.seen(FOOTER + "Leave"));
    QVERIFY(!s.seen(FOOTER + "PlayOn"));
    QVERIFY(s.seen(FOOTER + "Next"));
    QVERIFY(s.coach->target_rects().isEmpty());
    QCOMPARE(s.desktop()->dim()->holes(), Rects{s.coach->panel_rect()});
    QVERIFY(s.desktop()->pointer()->rings().isEmpty());
    QVERIFY(s.ui.click(s.at(FOOTER + "Next")));
    s.settle();
    QVERIFY(s.ui.click(s.at(FOOTER + "PlayOn")));
    QCOMPARE(play_on.count(), 1);
  }

  void the_panel_keeps_its_spot_across_server_steps_until_back_or_next() {
    Screen s(opening());
    const auto spots = [&] {
      return CoachPlacement::corners(s.coach->mapRectFromScene(s.main->find_as<Control>(T::BOARD)->global_rect()),
                                     s.coach->panel_rect().size(), s.coach->size());
    };
    // Step 1 rings both castles' columns: the top-left spot is taken, the
    // panel sits top centre.
    QCOMPARE(s.coach->viewed_step(), 1);
    QCOMPARE(s.coach->panel_rect(), spots()[4]);
    QCOMPARE(s.desktop()->placement().remembered(), 4);
    // The server moves on to the Ready step: the top-left spot would be
    // clear now, but the panel's spot still is, so it stays.
    QVariantMap ready = opening();
    ready["tutorial"] = tutorial("ready", {{"action_type", "team_ready"}});
    s.push(ready);
    QCOMPARE(s.coach->viewed_step(), 10);
    QCOMPARE(s.coach->panel_rect(), spots()[4]);
    for (const QRectF& target : s.coach->avoid_rects()) QVERIFY(!overlaps(spots()[0], target));
    // Back chooses anew: the first clear spot.
    QVERIFY(s.ui.click(s.at(FOOTER + "Back")));
    s.settle();
    QCOMPARE(s.coach->viewed_step(), 9);
    QCOMPARE(s.coach->panel_rect(), spots()[0]);
  }

  void several_points_are_bulleted_one_is_not_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("step");
    QTest::newRow("step 1: two points") << opening() << 1;
    QTest::newRow("step 15: one point") << battle() << 15;
  }
  void several_points_are_bulleted_one_is_not() {
    QFETCH(QVariantMap, state);
    QFETCH(int, step);
    Screen s(state);
    QCOMPARE(s.coach->viewed_step(), step);
    const QStringList points = T::points(step);
    QVERIFY(!points.isEmpty());
    const bool bulleted = points.size() > 1;
    auto* body = s.at(COLUMN + "Body");
    QCOMPARE(body->child_controls().size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
      const QString row = COLUMN + QStringLiteral("Body/Point_%1/").arg(i);
      QCOMPARE(s.seen(row + "Dot"), bulleted);
      if (bulleted) QCOMPARE(s.at<Label>(row + "Dot")->text(), CoachPanel::BULLET);
      auto* text = s.at<Label>(row + "Text");
      QVERIFY(text);
      QCOMPARE(text->text(), points[i]);
      // The text is set at the panel's text width (less the bullet column) and
      // every line it draws fits inside the panel.
      const qreal width = CoachPanel::TEXT_WIDTH - (bulleted ? CoachPanel::BULLET_W : 0);
      QVERIFY(text->size().width() >= width - 0.5);
      QVERIFY(s.coach->panel_rect().contains(s.coach->mapRectFromScene(text->global_rect())));
    }
  }

  void the_rows_stay_while_the_points_stay() {
    Screen s(opening());
    auto* panel = s.at<CoachPanel>(PANEL);
    const int builds = panel->body_builds();
    Control* first = s.at(COLUMN + "Body/Point_0");
    // Frames and a state that keeps the step leave the rows alone.
    s.settle();
    s.push(opening());
    QCOMPARE(panel->body_builds(), builds);
    QCOMPARE(s.at(COLUMN + "Body/Point_0"), first);
  }

  void the_fold_tab_brings_the_coach_back_and_offers_the_skip_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<bool>("hide");
    QTest::newRow("folded with Hide") << opening() << true;
    QTest::newRow("waiting for red's turn") << battle("red", "bot_turn_1") << false;
  }
  void the_fold_tab_brings_the_coach_back_and_offers_the_skip() {
    QFETCH(QVariantMap, state);
    QFETCH(bool, hide);
    Screen s(state);
    QSignalSpy skips(s.coach, &Coach::skip_pressed);
    if (hide) {
      QVERIFY(!s.seen(CoachTab::NAME));
      QVERIFY(s.ui.click(s.at(COLUMN + "Header/Hide")));
      s.settle();
      QVERIFY(s.coach->collapsed);
    }
    QVERIFY(s.coach->folded());
    QVERIFY(!s.coach->shown());
    QVERIFY(!s.seen(PANEL));
    QVERIFY(!s.seen(CoachDim::NAME));
    QVERIFY(s.seen("TabBox/Tab"));
    QVERIFY(s.seen("TabBox/TabSkip"));
    auto* tab = s.at<Button>("TabBox/Tab");
    auto* skip = s.at<Button>("TabBox/TabSkip");
    QCOMPARE(tab->text(), QStringLiteral("Tutorial"));
    QCOMPARE(tab->tooltip_text(), QStringLiteral("Open the coach"));
    QCOMPARE(skip->text(), QStringLiteral("Skip tutorial"));
    QCOMPARE(skip->tooltip_text(), QStringLiteral("Skip the tutorial"));
    // It hangs from the screen's left edge, 150 down.
    const QRectF box = s.coach->mapRectFromScene(s.at("TabBox")->global_rect());
    QCOMPARE(box.topLeft(), QPointF(0, CoachTab::TAB_TOP));
    QVERIFY(s.ui.click(skip));
    s.settle();
    QCOMPARE(skips.count(), 1);
    if (!hide) return;
    // The screen answered with its skip confirm; Escape closes it.
    s.ui.press(Qt::Key_Escape);
    s.settle();
    QVERIFY(s.ui.click(tab));
    s.settle();
    QVERIFY(s.coach->shown());
    QVERIFY(s.seen(PANEL));
    QVERIFY(!s.seen(CoachTab::NAME));
  }

  void the_holes_and_outlines_follow_their_targets_each_frame() {
    Screen s(opening());
    for (int i = 0; i < 8; ++i) QVERIFY(s.coach->press_next());
    s.settle();
    QCOMPARE(s.coach->viewed_step(), 9);
    auto* dim = s.at<CoachDim>(CoachDim::NAME);
    auto* pointer = s.at<CoachPointer>(CoachPointer::NAME);
    auto* card = s.main->find_as<Control>(T::HAND + "/VBox/Cards/Card_knight");
    QVERIFY(card && card->isVisible());
    const QRectF card_rect = s.coach->mapRectFromScene(card->global_rect());
    const auto holds = [&](const Rects& rects) {
      for (const QRectF& r : rects)
        if (r.contains(card_rect.center())) return true;
      return false;
    };
    QVERIFY(holds(dim->holes()));
    QVERIFY(holds(pointer->targets()));
    // The card goes from view: one frame later its hole and outline are gone.
    card->set_visible(false);
    s.ui.frame();
    QVERIFY(!holds(dim->holes()));
    QVERIFY(!holds(pointer->targets()));
    QCOMPARE(pointer->targets().size(), 1);
    // Back in view, they come back.
    card->set_visible(true);
    s.ui.frame();
    QVERIFY(holds(dim->holes()));
    QCOMPARE(pointer->targets().size(), 2);
  }

  void the_pulse_runs_only_while_the_coach_shows() {
    Screen s(opening());
    auto* pointer = s.at<CoachPointer>(CoachPointer::NAME);
    const double before = pointer->clock();
    s.ui.frame(100);
    QVERIFY(qAbs(pointer->clock() - before - 0.1) < 1e-6);
    QVERIFY(s.coach->collapse());
    const double folded = pointer->clock();
    s.ui.frames(5, 100);
    QCOMPARE(pointer->clock(), folded);
    QVERIFY(!pointer->isVisible());
  }

  void a_click_on_the_dim_reaches_the_board() {
    Screen s(battle());
    QVERIFY(s.coach->shown());
    auto* dim = s.at<CoachDim>(CoachDim::NAME);
    QVERIFY(dim && dim->isVisible() && dim->painting());
    // The blue Knight's cell lies under the dim, outside its holes.
    const QRectF cell = s.main->board()->cell_global_rect(8, "B");
    QVERIFY(!cell.isEmpty());
    const QPointF at = s.coach->mapFromScene(cell.center());
    bool dimmed = false;
    for (const QRectF& r : dim->painted()) dimmed = dimmed || r.contains(at);
    QVERIFY(dimmed);
    QVERIFY(!s.coach->panel_rect().contains(at));
    s.ui.click_at(cell.center());
    QCOMPARE(s.main->selection()->selected_card_id(), QStringLiteral("blue-4"));
  }

  void a_click_on_an_outline_reaches_what_it_rings() {
    Screen s(battle("blue", "done"));
    // The end choice, Leave and Play on, is outlined as one target.
    const QStringList specs = s.coach->outlined_specs();
    QCOMPARE(specs, QStringList{T::CHOICE});
    const QRectF ring = s.desktop()->pointer()->targets().value(0);
    auto* leave = s.at(FOOTER + "Leave");
    const QRectF button = s.coach->mapRectFromScene(leave->global_rect());
    QCOMPARE(ring.left(), button.left());
    // A click on the outline's inner edge, over the Leave button, presses it.
    QSignalSpy pressed(s.coach, &Coach::leave_pressed);
    s.ui.click_at(s.coach->mapToScene(QPointF(ring.left() + 1, button.center().y())));
    QCOMPARE(pressed.count(), 1);
  }

  void beside_the_sheet_there_is_no_dim_and_no_cards_button() {
    Screen s(opening());
    for (int i = 0; i < 6; ++i) QVERIFY(s.coach->press_next());
    s.settle();
    QCOMPARE(s.coach->viewed_step(), T::CARDS_STEP);
    QVERIFY(s.seen(FOOTER + "CardsButton"));
    QSignalSpy cards(s.coach, &Coach::cards_pressed);
    QVERIFY(s.ui.click(s.at(FOOTER + "CardsButton")));
    QCOMPARE(cards.count(), 1);
    const QRectF sheet(900, 180, 640, 520);
    s.coach->present(true, sheet);
    s.settle();
    QVERIFY(s.coach->shown());
    QCOMPARE(s.coach->panel_rect().topLeft(), QPointF(488, 180));
    QVERIFY(!s.at<CoachDim>(CoachDim::NAME)->painting());
    QVERIFY(s.at<CoachPointer>(CoachPointer::NAME)->painting());
    QVERIFY(!s.seen(FOOTER + "CardsButton"));
    // Back on the board, the panel goes to a spot around it again.
    s.coach->present(true);
    s.settle();
    QVERIFY(s.at<CoachDim>(CoachDim::NAME)->painting());
    const Rects spots =
        CoachPlacement::corners(s.coach->mapRectFromScene(s.main->find_as<Control>(T::BOARD)->global_rect()),
                                s.coach->panel_rect().size(), s.coach->size());
    QVERIFY(spots.contains(s.coach->panel_rect()));
  }

  void without_the_board_the_panel_still_finds_a_place() {
    Screen s(opening());
    auto* board = s.main->find_as<Control>(T::BOARD);
    QVERIFY(board);
    board->set_visible(false);
    s.coach->present(false);
    s.coach->present(true);
    s.settle();
    QVERIFY(s.coach->shown());
    // The board's stand-in rectangle gives the spots.
    const Rects spots =
        CoachPlacement::corners(CoachPlacement::FALLBACK_BOARD, s.coach->panel_rect().size(), s.coach->size());
    QCOMPARE(s.coach->panel_rect(), spots[0]);
  }

  void without_a_host_the_panel_stays_where_it_is() {
    TestViewport ui({1440, 900});
    auto* coach = new Coach();
    ui.root()->add_child(coach);
    FrameClock::instance().flush_deferred();
    coach->bind_tutorial(MatchStateView(opening()), QStringLiteral("blue"));
    coach->present(true);
    ui.frames(3);
    QVERIFY(coach->shown());
    const QRectF panel = coach->panel_rect();
    QCOMPARE(panel.topLeft(), QPointF(0, 0));
    QCOMPARE(panel.width(), CoachPanel::WIDTH);
    // The dim still leaves the panel bright, and nothing is outlined.
    QVERIFY(coach->desktop()->dim()->holes().contains(panel));
    QVERIFY(coach->desktop()->pointer()->rings().isEmpty());
  }

  void the_dim_leaves_the_panel_bright() {
    Screen s(opening());
    auto* dim = s.at<CoachDim>(CoachDim::NAME);
    const QRectF panel = s.coach->panel_rect();
    QVERIFY(!panel.isEmpty());
    QVERIFY(dim->holes().contains(panel));
    QImage shot(s.coach->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    {
      QPainter p(&shot);
      dim->draw(&p);
    }
    QVERIFY(!dim->painted().isEmpty());
    for (const QRectF& r : dim->painted()) QVERIFY(!overlaps(r, panel));
    // Everything outside the holes is dimmed once: the painted area is the
    // screen less the union of the holes.
    QCOMPARE(qAlpha(shot.pixel(panel.center().toPoint())), 0);
    QVERIFY(qAbs(qAlpha(shot.pixel(2, 2)) - qRound(255 * CoachDim::ALPHA)) <= 1);
    QVERIFY(area_of(dim->painted()) < s.coach->size().width() * s.coach->size().height());
  }

  void the_panel_looks_right_on_the_screen_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("text_size");
    QTest::newRow("1") << opening() << 0 << 1 << QString() << 100;
    QTest::newRow("4") << opening() << 3 << 4 << QString() << 100;
    QTest::newRow("7") << opening() << 6 << 7 << QString() << 100;
    QTest::newRow("9") << opening() << 8 << 9 << QString() << 100;
    QTest::newRow("15") << battle() << 0 << 15 << QStringLiteral("6B") << 100;
    QTest::newRow("57") << battle("blue", "done") << 0 << 57 << QString() << 100;
    QTest::newRow("1 at 130 %") << opening() << 0 << 1 << QString() << 130;
    QTest::newRow("57 at 130 %") << battle("blue", "done") << 0 << 57 << QString() << 130;
  }
  void the_panel_looks_right_on_the_screen() {
    QFETCH(QVariantMap, state);
    QFETCH(int, nexts);
    QFETCH(int, step);
    QFETCH(QString, select);
    QFETCH(int, text_size);
    QVERIFY(_store->set_value("text_size", text_size) || text_size == 100);
    Screen s(state);
    // The player picks the unit the step is about, as they would.
    if (!select.isEmpty())
      s.ui.click_at(s.main->board()->cell_global_rect(select.left(1).toInt(), select.mid(1)).center());
    for (int i = 0; i < nexts; ++i) QVERIFY(s.coach->press_next());
    // The phase's ribbon has gone by (the match screen holds the coach back
    // while one shows).
    s.ui.frames(40, 100);
    s.settle();
    QCOMPARE(s.coach->viewed_step(), step);
    const QRectF panel = s.coach->panel_rect();
    // The step's targets are outlined, and the panel hides none of them.
    QVERIFY(!s.coach->target_rects().isEmpty());
    for (const QRectF& target : s.coach->avoid_rects()) QVERIFY(!overlaps(panel, target));
    // Every part of the panel lies inside it, and every text fits its line.
    QVERIFY(QRectF(QPointF(), s.coach->size()).contains(panel));
    for (Label* label : labels_under(s.at(PANEL))) {
      if (!label->isVisible()) continue;
      QVERIFY2(panel.contains(s.coach->mapRectFromScene(label->global_rect())), qPrintable(label->objectName()));
      const QFontMetricsF metrics(label->text_font());
      for (const QString& line : label->visible_lines())
        QVERIFY2(metrics.horizontalAdvance(line) <= label->size().width() + 0.5, qPrintable(line));
    }
    // The panel keeps its width, its words wrapping to it; at a large text
    // size it grows only as far as its buttons need.
    if (text_size == 100) QCOMPARE(panel.width(), CoachPanel::WIDTH);
    QCOMPARE(panel.width(), std::max(CoachPanel::WIDTH, s.at(PANEL)->combined_minimum_size().width()));
    const QString name = text_size == 100 ? QString::number(step) : QStringLiteral("%1-%2").arg(step).arg(text_size);
    const QString out = test_support::binary_dir() + QStringLiteral("/gallery/coach-panel-%1.png").arg(name);
    QVERIFY(s.ui->grab_png(out));
  }

  void the_fold_tab_looks_right_on_the_screen() {
    Screen s(opening());
    QVERIFY(s.coach->collapse());
    s.settle();
    auto* box = s.at(CoachTab::NAME);
    QVERIFY(box && box->isVisible());
    const QRectF tab = s.at("TabBox/Tab")->global_rect();
    const QRectF skip = s.at("TabBox/TabSkip")->global_rect();
    // Both hang from the left edge, one above the other, whole on the screen.
    QCOMPARE(tab.left(), 0.0);
    QCOMPARE(skip.left(), 0.0);
    QVERIFY(skip.top() >= tab.bottom());
    QVERIFY(tab.width() > 0 && skip.width() > 0);
    QVERIFY(s.ui->grab_png(test_support::binary_dir() + QStringLiteral("/gallery/coach-panel-folded.png")));
  }
};

QTEST_MAIN(TestCoachPanel)
#include "test_coach_panel.moc"
