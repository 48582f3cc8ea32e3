// The state and shield badges: their kinds and teams, sizes and line widths,
// and what they put on screen.

#include <QtTest>

#include "board/ShieldBadge.h"
#include "board/StateBadge.h"
#include "engine/Viewport.h"

namespace {

// Compares red, green and blue one by one and leaves alpha out. With the default tolerance of 6, a
// red of 200 matches 206 but not 207, which leaves room for blending and rounding in drawn pixels.
bool near(const QColor& a, const QColor& b, int tolerance = 6) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

class TestBadges : public QObject {
  Q_OBJECT

private slots:
  // Qt Test takes a slot ending in _data as the table for the slot of the same name and runs that
  // slot once per row, so the two names must change together.
  void state_badge_colours_data();
  void state_badge_colours();
  void state_badge_sizes_data();
  void state_badge_sizes();
  void shield_team_and_size();
  void badges_draw_their_signs();
};

void TestBadges::state_badge_colours_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QColor>("sign");
  QTest::newRow("engaged: crossed swords") << "engaged" << StateBadge::ENGAGED;
  QTest::newRow("watching: a green eye") << "watching" << StateBadge::WATCHING;
  QTest::newRow("fired: a grey eye") << "fired" << StateBadge::FIRED;
  // An unknown kind borrows the fired colour, yet kind() must still answer "asleep": the test
  // compares it with the text passed in.
  QTest::newRow("any other kind: the fired eye") << "asleep" << StateBadge::FIRED;
}

void TestBadges::state_badge_colours() {
  QFETCH(QString, kind);
  QFETCH(QColor, sign);
  std::unique_ptr<StateBadge> badge(StateBadge::make(kind, 14));
  QCOMPARE(badge->kind(), kind);
  QCOMPARE(badge->sign_color(), sign);
  QCOMPARE(badge->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
}

void TestBadges::state_badge_sizes_data() {
  QTest::addColumn<double>("edge");
  QTest::addColumn<double>("line");
  // The line is 13% of the edge: 14 × 0.13 = 1.82 and 18 × 0.13 = 2.34. For 11 that gives 1.43, so
  // the floor of 1.5 applies.
  QTest::newRow("14 px") << 14.0 << 1.82;
  QTest::newRow("18 px") << 18.0 << 2.34;
  QTest::newRow("11 px keeps 1.5") << 11.0 << 1.5;
}

void TestBadges::state_badge_sizes() {
  QFETCH(double, edge);
  QFETCH(double, line);
  std::unique_ptr<StateBadge> badge(StateBadge::make("engaged", edge));
  QCOMPARE(badge->size_value(), QSizeF(edge, edge));
  QCOMPARE(badge->custom_minimum_size(), QSizeF(edge, edge));
  QVERIFY(qFuzzyCompare(badge->line_width(), line));
}

void TestBadges::shield_team_and_size() {
  std::unique_ptr<ShieldBadge> shield(ShieldBadge::make("", 22));
  QCOMPARE(shield->fill_color(), ShieldBadge::BLUE);  // blue until its holder sets a team
  // The shield is 1.15 times as high as wide: 22 × 1.15 = 25.3.
  QVERIFY(qFuzzyCompare(shield->size_value().height(), 25.3));
  QCOMPARE(shield->size_value().width(), 22.0);
  shield->set_team("red");
  QCOMPARE(shield->fill_color(), ShieldBadge::RED);
  // Starting from red shows that an unknown team goes back to blue and does not keep the last
  // colour.
  shield->set_team("green");
  QCOMPARE(shield->fill_color(), ShieldBadge::BLUE);
}

void TestBadges::badges_draw_their_signs() {
  Viewport view;
  view.set_canvas_size({120, 60});
  view.set_clear_color(Qt::white);
  auto* shield = ShieldBadge::make("red", 40, view.root());
  shield->set_position({0, 0});
  auto* eye = StateBadge::make("watching", 40, view.root());
  eye->set_position({50, 0});
  // Made at 40 and then shrunk to 20, the swords cover x 80 to 100 and y 10 to 30, so their middle
  // is (90, 20). They overlap the eye's box, which ends at x 90, but stay clear of both pixels
  // sampled from it.
  auto* swords = StateBadge::make("engaged", 40, view.root());
  swords->set_position({100 - 20, 10});
  swords->set_size({20, 20});
  const QImage img = view.grab_image();
  // The shield's inside in the team's colour, its rim dark, its point clear below.
  QVERIFY(near(img.pixelColor(12, 20), ShieldBadge::RED));
  QVERIFY(img.pixelColor(1, 1).lightness() < 40);
  // A shield 40 wide is 46 high, so this pixel lies within its box but outside the narrowing
  // point, where the clear colour must show through.
  QCOMPARE(img.pixelColor(2, 44), QColor(Qt::white));
  // The eye's pupil in the watching colour on the dark disc.
  QVERIFY(near(img.pixelColor(70, 20), StateBadge::WATCHING));
  // The eye's disc is centred on (70, 20) with radius 20. This pixel is about 19.2 away, just
  // inside the edge.
  QVERIFY(img.pixelColor(55, 8).lightness() < 40);
  // The swords cross in the middle of the smaller badge.
  QVERIFY(near(img.pixelColor(90, 20), StateBadge::ENGAGED, 30));
}

QTEST_MAIN(TestBadges)
#include "test_badges.moc"
