// The life dial: its health rules, its band sizes, the picture it draws pixel
// by pixel (fill, notches, clamping above the maximum), and how it shows on
// screen at any zoom and on phones.

#include <QtTest>
#include <memory>

#include <algorithm>
#include <cmath>

#include "board/LifeDial.h"
#include "engine/ColorRect.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// Middle of the health ring of a dial `across` wide.
double ring_middle(int across) {
  // The ring's inner edge is the cream disc plus the dark line around it, so averaging that with
  // ring_out lands halfway through the coloured band, as far as possible from either border.
  const LifeDial::Bands b = LifeDial::bands(across);
  return (b.ring_out + b.cream_radius + b.line) / 2.0;
}

// The pixel of a dial picture nearest to a point at an angle (degrees
// clockwise from straight up) and a distance from its middle.
QColor at_angle(const QImage& img, double degrees, double r) {
  // Half the width serves for both axes: the picture is taller than it is wide because of the
  // shadow below, so half the height would lie under the dial's real centre.
  const double middle = img.width() / 2.0;
  const double a = degrees * M_PI / 180.0;
  // Sine goes to x and cosine is subtracted from y because image rows count downwards: 0 degrees
  // goes up, 90 goes right. Floor gives the pixel that contains the point, so 14.5 lands in pixel
  // 14, whose centre is exactly 14.5.
  const int x = int(std::floor(middle + r * std::sin(a)));
  const int y = int(std::floor(middle - r * std::cos(a)));
  return img.pixelColor(x, y);
}

// Every pixel of the health ring whose centre lies between two angles.
QList<QColor> ring_between(const QImage& img, int across, double from, double to) {
  const LifeDial::Bands b = LifeDial::bands(across);
  const double middle = img.width() / 2.0;
  QList<QColor> out;
  // Rows also stop at the width, which leaves out the strip at the bottom where only the shadow
  // falls.
  for (int y = 0; y < img.width(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Half a pixel is added so that angle and distance are measured from the pixel's centre, not
      // from its top-left corner.
      const double dx = x + 0.5 - middle, dy = y + 0.5 - middle;
      const double r = std::hypot(dx, dy);
      if (r <= b.cream_radius + b.line || r > b.ring_out) continue;
      // Swapping the usual arguments turns atan2 into a compass angle: straight up gives 0, right
      // gives 90, left gives -90, which the next step turns into 270.
      double a = std::atan2(dx, -dy) * 180.0 / M_PI;
      if (a < 0) a += 360.0;
      // The start angle counts and the end angle does not, so neighbouring ranges share no pixel.
      // A range must stay within 0 to 360; one running from 350 to 370 would miss the pixels just
      // past the top.
      if (a >= from && a < to) out << img.pixelColor(x, y);
    }
  return out;
}

// All of them in one colour, and at least one of them.
bool all_are(const QList<QColor>& pixels, const QColor& c) {
  // std::all_of is true for an empty list, so without the first test a range that caught no pixel
  // would pass unnoticed.
  return !pixels.isEmpty() && std::all_of(pixels.begin(), pixels.end(), [&](const QColor& p) { return p == c; });
}

}  // namespace

// QtTest runs the private slots in the order declared and feeds a test from the slot of the same
// name ending in _data. The tests share LifeDial's static style and picture cache and the mobile
// flag in UiTokens, so what one test changes would reach the next if cleanup did not put it back.
class TestLifeDial : public QObject {
  Q_OBJECT

private slots:
  // Runs after each test function and each data row, even when a check failed and left the test
  // early, so tests can set the statics and simply return.
  void cleanup() {
    LifeDial::reset_tunables();
    UiTokens::force_mobile = false;
  }

  void segments_data();
  void segments();
  void tones_data();
  void tones();
  void bands_data();
  void bands();
  void shown_values();
  void empty_dial_reports_nothing();

  void full_dial_fills_each_segment_after_a_dark_notch();
  void value_above_the_maximum_fills_the_whole_ring();
  void wounded_dial_fills_part_of_its_ring();
  void structure_segments_every_five_points();
  void rim_shadow_and_corners();
  void pictures_are_cached_until_reset();

  void draws_at_its_centre_on_screen();
  void never_smaller_than_eight_pixels();
  void number_grows_on_desktop_and_stops_at_two_on_phones();
};

// For units the expected count is the larger of current and maximum; for structures it is the
// maximum divided by five and rounded up, unless the arc style makes it one piece.
void TestLifeDial::segments_data() {
  QTest::addColumn<int>("current");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<bool>("structure");
  QTest::addColumn<QString>("style");
  QTest::addColumn<int>("segments");
  QTest::newRow("unit: one per point") << 3 << 5 << false << "notch5" << 5;
  QTest::newRow("unit above its maximum: one per point of current") << 7 << 5 << false << "notch5" << 7;
  QTest::newRow("no health") << 0 << 0 << false << "notch5" << 0;
  // 12 / 5 is 2.4, so two full segments and a shorter third.
  QTest::newRow("structure: one per five, rounded up") << 12 << 12 << true << "notch5" << 3;
  QTest::newRow("structure of five") << 5 << 5 << true << "notch5" << 1;
  QTest::newRow("structure in arc style") << 12 << 12 << true << "arc" << 1;
}

// The style is a static setting, not an argument, so it has to be set before segment_count is
// called.
void TestLifeDial::segments() {
  QFETCH(int, current);
  QFETCH(int, maximum);
  QFETCH(bool, structure);
  QFETCH(QString, style);
  QFETCH(int, segments);
  LifeDial::structure_style = style;
  QCOMPARE(LifeDial::segment_count(current, maximum, structure), segments);
}

// The rows sit on both sides of the limits, as shares of the maximum: 1 of 5 and 2 of 10 (0.2) are
// critical while 3 of 10 is not; 3 of 5 and 6 of 10 (0.6) are still wounded while 7 of 10 is
// healthy.
void TestLifeDial::tones_data() {
  QTest::addColumn<int>("current");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<QString>("tone");
  QTest::addColumn<bool>("low");
  QTest::newRow("1 of 5") << 1 << 5 << "critical" << true;
  QTest::newRow("2 of 5") << 2 << 5 << "wounded" << false;
  QTest::newRow("3 of 5") << 3 << 5 << "wounded" << false;
  QTest::newRow("4 of 5") << 4 << 5 << "healthy" << false;
  QTest::newRow("5 of 5") << 5 << 5 << "healthy" << false;
  QTest::newRow("2 of 10") << 2 << 10 << "critical" << true;
  QTest::newRow("3 of 10") << 3 << 10 << "wounded" << false;
  QTest::newRow("6 of 10") << 6 << 10 << "wounded" << false;
  QTest::newRow("7 of 10") << 7 << 10 << "healthy" << false;
  // With a maximum of 0 there is no share to work out, so this row pins the answer: the middle
  // tone, and no low-health warning.
  QTest::newRow("maximum 0 is not low") << 0 << 0 << "wounded" << false;
}

void TestLifeDial::tones() {
  QFETCH(int, current);
  QFETCH(int, maximum);
  QFETCH(QString, tone);
  QFETCH(bool, low);
  QCOMPARE(LifeDial::tone(current, maximum), tone);
  QCOMPARE(LifeDial::is_low(current, maximum), low);
  QCOMPARE(LifeDial::fill_color("healthy"), UiTokens::LIFE_HEALTHY);
  // A tone name that is not known gets the critical colour instead of an invalid one.
  QCOMPARE(LifeDial::fill_color("nonsense"), UiTokens::LIFE_CRITICAL);
}

void TestLifeDial::bands_data() {
  QTest::addColumn<int>("across");
  QTest::addColumn<int>("outline");
  QTest::addColumn<int>("brass");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("ring");
  QTest::addColumn<double>("cream_radius");
  QTest::addColumn<int>("cream");
  QTest::addColumn<QSize>("picture");
  // The columns hang together: cream is twice cream_radius (2 * 7.5 = 15), and the picture is as
  // wide as the dial plus an outline on both sides (27 + 2 * 1 = 29).
  QTest::newRow("unit at scale 1") << 27 << 1 << 2 << 1 << 2 << 7.5 << 15 << QSize(29, 31);
  QTest::newRow("structure at scale 1") << 33 << 2 << 2 << 1 << 3 << 9.5 << 19 << QSize(37, 39);
  QTest::newRow("unit at scale 2") << 54 << 3 << 3 << 2 << 5 << 15.0 << 30 << QSize(60, 64);
}

void TestLifeDial::bands() {
  QFETCH(int, across);
  QFETCH(int, outline);
  QFETCH(int, brass);
  QFETCH(int, line);
  QFETCH(int, ring);
  QFETCH(double, cream_radius);
  QFETCH(int, cream);
  QFETCH(QSize, picture);
  const LifeDial::Bands b = LifeDial::bands(across);
  QCOMPARE(b.outline, outline);
  QCOMPARE(b.brass, brass);
  QCOMPARE(b.line, line);
  QCOMPARE(b.ring, ring);
  QCOMPARE(b.cream_radius, cream_radius);
  QCOMPARE(b.cream, cream);
  // The shadow's drop has no column of its own; it is the height left over, 31 - 29 = 2 for the
  // first row and 64 - 60 = 4 for the last. The health passed in the next line has no bearing on
  // the size.
  const int drop = picture.height() - picture.width();
  QCOMPARE(LifeDial::picture(across, drop, 3, 5, false).size(), picture);
}

// A dial holds two numbers: the real health from set_health, and a value shown in its place until
// clear_shown. This test walks through both and checks that negative input ends at 0.
void TestLifeDial::shown_values() {
  LifeDial* dial = LifeDial::make();
  QCOMPARE(dial->objectName(), QString("LifeDial"));
  QCOMPARE(dial->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  QCOMPARE(dial->size_value(), QSizeF(0, 0));
  dial->set_health(4, 5, "red");
  dial->clear_shown();  // nothing shown: nothing changes
  QCOMPARE(dial->value(), 4);
  // The shown value is raised to 0, while the real health underneath stays 4.
  dial->show_value(-3);
  QCOMPARE(dial->value(), 0);
  QCOMPARE(dial->real_value(), 4);
  // The tone follows what is shown: 0 of 5 is critical, though the real 4 of 5 would be healthy.
  QCOMPARE(dial->state().value("tone").toString(), QString("critical"));
  QCOMPARE(dial->state().value("value").toInt(), 0);
  dial->clear_shown();
  QCOMPARE(dial->value(), 4);
  // Current and maximum are both raised to 0, so a dial never holds negative health.
  dial->set_health(-2, -1, "blue");
  QCOMPARE(dial->real_value(), 0);
  QCOMPARE(dial->maximum(), 0);
  QCOMPARE(dial->dial_size(), 27.0);
  const std::unique_ptr<LifeDial> structure_dial(LifeDial::make(true));
  QCOMPARE(structure_dial->dial_size(), 33.0);
  delete dial;
}

void TestLifeDial::empty_dial_reports_nothing() {
  LifeDial dial;
  dial.set_health(0, 0, "blue");
  QCOMPARE(dial.state().value("segments").toInt(), 0);
  QCOMPARE(dial.state().value("low").toBool(), false);
  Viewport view;
  view.set_canvas_size({60, 60});
  auto* shown = LifeDial::make(false, view.root());
  shown->set_position({30, 30});
  shown->set_health(0, 0, "blue");
  // With no segments there is nothing to measure, so the metrics come back empty, and the pixel at
  // the dial's position keeps the background colour.
  QVERIFY(shown->screen_metrics().isEmpty());
  const QImage img = view.grab_image();
  QCOMPARE(img.pixelColor(30, 30), view.clear_color());
}

void TestLifeDial::full_dial_fills_each_segment_after_a_dark_notch() {
  const QImage img = LifeDial::picture(27, 2, 5, 5, false);
  const double r = ring_middle(27);
  // The first notch stands at the top; each of the five segments opens with one.
  for (int k = 0; k < 5; ++k) {
    // Five segments take 72 degrees each. The first 5 degrees of a segment must be wholly dark,
    // and its middle, 36 degrees on, filled.
    QVERIFY(all_are(ring_between(img, 27, k * 72.0, k * 72.0 + 5.0), UiTokens::LIFE_OUTLINE));
    QCOMPARE(at_angle(img, k * 72.0 + 36.0, r), UiTokens::LIFE_HEALTHY);
  }
  // The top segment, just clockwise of its notch.
  QCOMPARE(at_angle(img, 20.0, r), UiTokens::LIFE_HEALTHY);
  // Angle 0 itself belongs to the notch: the notch begins at the boundary and runs clockwise, it
  // is not centred on it.
  QCOMPARE(at_angle(img, 0.0, r), UiTokens::LIFE_OUTLINE);
}

void TestLifeDial::value_above_the_maximum_fills_the_whole_ring() {
  const QImage img = LifeDial::picture(27, 2, 7, 5, false);
  const double r = ring_middle(27);
  // About 51.4 degrees, not the 72 that a maximum of 5 would give; the last segment starts near
  // 308.6 and its middle is near 334.3.
  const double segment = 360.0 / 7;  // one segment per point of current health
  for (int k = 0; k < 7; ++k) {
    QCOMPARE(at_angle(img, k * segment + segment / 2, r), UiTokens::LIFE_HEALTHY);
    QVERIFY(all_are(ring_between(img, 27, k * segment, k * segment + 5.0), UiTokens::LIFE_OUTLINE));
  }
  LifeDial dial;
  dial.set_health(7, 5, "blue");
  // The state must count segments as the picture does, and 7 of 5 is simply healthy.
  QCOMPARE(dial.state().value("segments").toInt(), 7);
  QCOMPARE(dial.state().value("tone").toString(), QString("healthy"));
}

void TestLifeDial::wounded_dial_fills_part_of_its_ring() {
  // 2 of 4 gives quarters of 90 degrees, so 45, 135, 225 and 315 are their middles: the first two
  // filled, the last two empty.
  const QImage img = LifeDial::picture(54, 4, 2, 4, false);
  const double r = ring_middle(54);
  QCOMPARE(at_angle(img, 45.0, r), UiTokens::LIFE_WOUNDED);
  QCOMPARE(at_angle(img, 135.0, r), UiTokens::LIFE_WOUNDED);
  QCOMPARE(at_angle(img, 225.0, r), UiTokens::LIFE_EMPTY);
  QCOMPARE(at_angle(img, 315.0, r), UiTokens::LIFE_EMPTY);
  // Notches are drawn before empty segments too, so the missing points can still be counted.
  QVERIFY(all_are(ring_between(img, 54, 180.0, 185.0), UiTokens::LIFE_OUTLINE));  // the third notch
}

void TestLifeDial::structure_segments_every_five_points() {
  // Maximum 12: segments of 150 degrees, boundaries at the top, 150 and 300.
  const QImage img = LifeDial::picture(33, 2, 12, 12, true);
  const double r = ring_middle(33);
  for (double boundary : {0.0, 150.0, 300.0})
    QVERIFY(all_are(ring_between(img, 33, boundary, boundary + 5.0), UiTokens::LIFE_OUTLINE));
  // These are the middles of the three segments. The last holds only 2 of the 12 points, so it
  // spans 60 degrees, from 300 to 360, and its middle is 330.
  for (double inside : {75.0, 225.0, 330.0}) QCOMPARE(at_angle(img, inside, r), UiTokens::LIFE_HEALTHY);
  LifeDial::structure_style = "arc";
  // The arguments are those of the first picture; only the static style differs, so a notched
  // picture kept in the cache must not come back here.
  const QImage arc = LifeDial::picture(33, 2, 12, 12, true);
  // One unbroken ring: no notch at the old boundaries, nor at the top.
  for (double a : {150.0, 300.0}) QVERIFY(all_are(ring_between(arc, 33, a, a + 5.0), UiTokens::LIFE_HEALTHY));
}

void TestLifeDial::rim_shadow_and_corners() {
  const QImage img = LifeDial::picture(27, 2, 5, 5, false);
  const LifeDial::Bands b = LifeDial::bands(27);
  const double middle = img.width() / 2.0;
  // Brass at the top is light, at the bottom dark; the centre is the cream disc.
  const QColor top = img.pixelColor(int(middle), int(middle - b.radius + 1));
  const QColor foot = img.pixelColor(int(middle), int(middle + b.radius - 1));
  // Only the order of the two shades is checked, one pixel inside the rim at either end, so the
  // brass colours can change freely.
  QVERIFY(top.lightness() > foot.lightness());
  QCOMPARE(img.pixelColor(int(middle), int(middle)), UiTokens::LIFE_DISC);
  // The shadow shows under the dial, the corners stay clear.
  QCOMPARE(img.pixelColor(int(middle), img.height() - 1), UiTokens::LIFE_SHADOW);
  QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
  QCOMPARE(img.pixelColor(img.width() - 1, 0).alpha(), 0);
}

void TestLifeDial::pictures_are_cached_until_reset() {
  LifeDial::reset_tunables();
  // The count is static and shared with the other tests, so it has to start from a known 0.
  QCOMPARE(LifeDial::cache_size(), 0);
  LifeDial::picture(27, 2, 5, 5, false);
  LifeDial::picture(27, 2, 5, 5, false);
  // The second call with equal arguments finds the first picture and adds nothing.
  QCOMPARE(LifeDial::cache_size(), 1);
  LifeDial::picture(27, 2, 4, 5, false);  // a counted hit adds one picture per value shown
  QCOMPARE(LifeDial::cache_size(), 2);
  LifeDial::reset_tunables();
  QCOMPARE(LifeDial::cache_size(), 0);
}

void TestLifeDial::draws_at_its_centre_on_screen() {
  Viewport view;
  view.set_canvas_size({80, 80});
  auto* dial = LifeDial::make(false, view.root());
  dial->set_position({40, 40});
  dial->set_health(5, 5, "blue");
  const QImage img = view.grab_image();
  // The picture is 29 px wide, its top-left at the centre less 14.5, rounded.
  const QImage picture = LifeDial::picture(27, 2, 5, 5, false);
  // 40 - 14.5 is 25.5, and std::round takes halves away from zero, so the corner is at 26.
  const QPoint corner(int(std::round(40 - 14.5)), int(std::round(40 - 14.5)));
  // Four points away from the number in the middle: above, left and right of it, and one in the
  // shadow. There the screen must match the bare picture exactly.
  for (const QPoint p : {QPoint(14, 4), QPoint(4, 14), QPoint(24, 14), QPoint(14, 29)})
    QCOMPARE(img.pixelColor(corner + p), picture.pixelColor(p));
  // The number is drawn in ink over the cream centre.
  int ink = 0;
  // Only pixels of the pure ink colour count, in a 12 by 12 window around the centre; a low limit
  // leaves the shape of the digit free.
  for (int y = 34; y < 46; ++y)
    for (int x = 34; x < 46; ++x) ink += img.pixelColor(x, y) == UiTokens::LIFE_INK;
  QVERIFY(ink > 4);
  const QVariantMap m = dial->screen_metrics();
  QCOMPARE(m.value("across").toInt(), 27);
  QCOMPARE(m.value("cream").toInt(), 15);
  QCOMPARE(m.value("number_px").toInt(), 8);
}

void TestLifeDial::never_smaller_than_eight_pixels() {
  Viewport view;
  view.set_canvas_size({80, 80});
  auto* zoomed = new ColorRect(Qt::transparent, view.root());
  // At a tenth of full size a 27 wide dial would be 2.7 pixels across, so the minimum of 8 takes
  // over. The position shrinks too: 400 becomes 40 on screen.
  zoomed->set_uniform_scale(0.1);
  auto* dial = LifeDial::make(false, zoomed);
  dial->set_position({400, 400});
  dial->set_health(3, 3, "red");
  QCOMPARE(dial->screen_metrics().value("across").toInt(), 8);
  const QImage img = view.grab_image();
  QVERIFY(img.pixelColor(40, 40) != view.clear_color());
}

void TestLifeDial::number_grows_on_desktop_and_stops_at_two_on_phones() {
  Viewport view;
  view.set_canvas_size({400, 400});
  auto* zoomed = new ColorRect(Qt::transparent, view.root());
  zoomed->set_uniform_scale(4.0);
  auto* dial = LifeDial::make(false, zoomed);
  dial->set_position({50, 50});
  dial->set_health(4, 5, "blue");
  const int desktop = dial->screen_metrics().value("number_px").toInt();
  // Desktop text may grow past double size but only in whole multiples of 8 pixels, which the next
  // check holds.
  QVERIFY2(desktop > 16, qPrintable(QString::number(desktop)));
  QCOMPARE(desktop % 8, 0);
  // The flag is switched on a living dial, so size and metrics must be worked out afresh when
  // asked. The dial grows by a fifth, yet its number stops at 16, twice 8.
  UiTokens::force_mobile = true;
  QCOMPARE(dial->dial_size(), 27.0 * 1.2);
  QCOMPARE(dial->screen_metrics().value("number_px").toInt(), 16);
}

QTEST_MAIN(TestLifeDial)
#include "test_life_dial.moc"
