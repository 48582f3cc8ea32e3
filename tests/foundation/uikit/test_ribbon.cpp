/*
 * Checks the measurements of Ribbon, of the DigitRuns overlay that paints its text, and of
 * Spinner. A ribbon is configured first, then given a size, usually its own combined minimum, and
 * only then are the label positions read, since they depend on that size. The ribbon tests need
 * neither scene nor clock: reveal is set directly, and the spinner is stepped by hand in seconds.
 */
#include <QtTest>

#include <QGraphicsScene>
#include <QPainter>

#include "engine/Label.h"
#include "engine/NinePatch.h"
#include "foundation/uikit/DigitRuns.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/Spinner.h"
#include "foundation/uikit/UiTokens.h"

// The ribbon's sizes, inks, unfurl and spinner, and the digit runs it draws with.
class TestRibbon : public QObject {
  Q_OBJECT

  static int text_w(const QString& text, int px) {
    // Rounds the width up to whole pixels. Taking off 1e-9 first keeps a width such as
    // 120.0000000001, whole but for floating-point noise, from becoming 121.
    return int(std::ceil(DigitRuns::width(text, UiTokens::display_font(700), px) - 1e-9));
  }

private slots:
  void sizes_follow_the_height_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("font_size");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<int>("lift");
    // A font size of 0 lets the height choose the text size.
    QTest::newRow("header 128") << 128 << 0 << 64 << 4 << 4;
    QTest::newRow("round 112") << 112 << 0 << 48 << 3 << 4;
    QTest::newRow("ribbon 96") << 96 << 0 << 40 << 3 << 4;
    // Heights between the steps are not interpolated: 100 gets the same 40 px text as 96.
    QTest::newRow("100") << 100 << 0 << 40 << 3 << 4;
    QTest::newRow("button 64") << 64 << 0 << 28 << 2 << 3;
    // The given size changes only the text; the shadow offset still comes from the height of 128.
    QTest::newRow("given size wins") << 128 << 50 << 50 << 4 << 4;
  }
  void sizes_follow_the_height() {
    QFETCH(int, height);
    QFETCH(int, font_size);
    QFETCH(int, px);
    QFETCH(int, shadow);
    QFETCH(int, lift);
    Ribbon r;
    r.configure("Round 3", "teal", height, font_size);
    QCOMPARE(r.text_px(), px);
    QCOMPARE(r.title_label()->font_size(), px);
    QCOMPARE(Ribbon::shadow_offset_for(height), shadow);
    r.set_size(r.combined_minimum_size());
    // The shadow lies the shadow offset below the title; the title is lifted.
    const double title_dy = r.title_label()->rect_in_parent().top();
    const double shadow_dy = r.shadow_label()->rect_in_parent().top();
    // A negative top means lifted. For the 128 px header the title sits at -4 and the shadow at -4
    // + 4 = 0; for the 64 px button they sit at -3 and -1.
    QCOMPARE(title_dy, double(-lift));
    QCOMPARE(shadow_dy - title_dy, double(shadow));
    // Either end takes as much width as the ribbon is high, so a 128 px ribbon is its text plus
    // 256 px wide. The static sheet_width must agree, as callers use it without having a ribbon.
    QCOMPARE(r.minimum_size(), QSizeF(text_w("Round 3", px) + 2 * height, height));
    QCOMPARE(Ribbon::sheet_width("Round 3", height, px), text_w("Round 3", px) + 2 * height);
  }

  void color_name_picks_image_and_inks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("texture");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("red") << "red" << Ribbon::TEX_RED << UiTokens::RIBBON_INK_RED;
    QTest::newRow("teal") << "teal" << Ribbon::TEX_TEAL << UiTokens::RIBBON_INK;
    // An unknown colour name falls back to teal, for the image as well as the ink.
    QTest::newRow("other") << "purple" << Ribbon::TEX_TEAL << UiTokens::RIBBON_INK;
  }
  void color_name_picks_image_and_inks() {
    QFETCH(QString, name);
    QFETCH(QString, texture);
    QFETCH(QColor, ink);
    Ribbon r;
    r.configure("Go", name);
    QCOMPARE(r.texture_path(), texture);
    // The overlay is a child of the label, found by its fixed node name. It holds the visible ink,
    // so the label's own text has to be fully transparent or it would be painted twice.
    auto* runs = r.title_label()->find_as<DigitRuns>(DigitRuns::NODE_NAME);
    QVERIFY(runs);
    QCOMPARE(runs->color, ink);
    QCOMPARE(r.title_label()->font_color().alpha(), 0);  // the overlay draws the ink
  }

  void reveal_unfurls_from_the_middle_data() {
    QTest::addColumn<double>("reveal");
    QTest::addColumn<double>("opacity");
    QTest::newRow("closed") << 0.0 << 0.0;
    QTest::newRow("0.8") << 0.8 << 0.0;
    // The text stays invisible up to 0.8 and then fades in over the last fifth: (0.9 - 0.8) / 0.2
    // = 0.5.
    QTest::newRow("0.9") << 0.9 << 0.5;
    QTest::newRow("open") << 1.0 << 1.0;
    QTest::newRow("clamped") << 3.0 << 1.0;
  }
  void reveal_unfurls_from_the_middle() {
    QFETCH(double, reveal);
    QFETCH(double, opacity);
    Ribbon r;
    r.configure("Your turn", "teal", 96);
    r.set_size(QSizeF(600, 96));
    r.set_reveal(reveal);
    QVERIFY(qAbs(r.text_opacity() - opacity) < 1e-9);
    // Even when closed, the two 96 px ends remain, 192 px in all, and only the middle grows. At
    // 0.8 the image is 192 + 408 * 0.8 = 518.4 px wide.
    const double drawn = 192 + (600 - 192) * std::clamp(reveal, 0.0, 1.0);
    const QRectF img = r.image_rect();
    QVERIFY2(qAbs(img.width() - drawn) < 0.01, qPrintable(QString::number(img.width())));
    // The centre stays at 300 for every value, so the ribbon opens evenly to both sides.
    QVERIFY(qAbs(img.center().x() - 300) < 0.01);
    QCOMPARE(img.height(), 96.0);
  }

  void min_width_widens_and_keeps_the_text_centred() {
    Ribbon r;
    // Set before configure on purpose: configuring must not reset it.
    r.set_min_width(900);
    r.configure("Hi", "teal", 96);
    QCOMPARE(r.minimum_size().width(), 900.0);
    r.set_size(r.combined_minimum_size());
    QCOMPARE(r.title_label()->rect_in_parent().center().x(), 450.0);
  }

  void spinner_widens_and_shifts_the_text() {
    Ribbon r;
    r.configure("Searching", "teal", 96);
    const double plain = r.minimum_size().width();
    r.set_spinning(true);
    // 40 is the text size of a 96 px ribbon; the spinner's side follows from the text, not from
    // the ribbon's height.
    const int side = int(std::round(40 * Ribbon::SPINNER_SCALE));
    QCOMPARE(r.spinner()->size(), QSizeF(side, side));
    QCOMPARE(r.minimum_size().width(), plain + side + Ribbon::SPINNER_GAP);
    r.set_size(r.combined_minimum_size());
    // The text moves right by half of what the spinner and its gap take up, so that the two
    // together stay centred.
    const double shift = (side + Ribbon::SPINNER_GAP) / 2.0;
    QCOMPARE(r.title_label()->rect_in_parent().left(), shift);
    QVERIFY(r.spinner()->isVisible());
    // The spinner ends SPINNER_GAP before the centred text.
    const double text_left = r.size().width() / 2.0 + shift - text_w("Searching", 40) / 2.0;
    QCOMPARE(r.spinner()->position().x() + side + Ribbon::SPINNER_GAP, text_left);
  }

  void digit_runs_title_px_data() {
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("digits");
    // The digit sizes are multiples of 8 and do not go below 8, even for words of 5 px. They stay
    // under the word size otherwise, so 40 gives 32 and not 40.
    QTest::newRow("22") << 22 << 16;
    QTest::newRow("28") << 28 << 24;
    QTest::newRow("10") << 10 << 8;
    QTest::newRow("5") << 5 << 8;
    QTest::newRow("40") << 40 << 32;
  }
  void digit_runs_title_px() {
    QFETCH(int, words);
    QFETCH(int, digits);
    QCOMPARE(DigitRuns::title_px(words), digits);
  }

  void digit_runs_split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<bool>>("numbers");
    // A run of digits is a number only when no letter or underscore touches it, which keeps "R2",
    // "2nd" and "x_1" whole. Punctuation separates, so "1.5" gives two numbers with the dot
    // between them. The space stays with the word before it.
    QTest::newRow("Round 3") << "Round 3" << QStringList{"Round ", "3"} << QList<bool>{false, true};
    QTest::newRow("R2") << "R2" << QStringList{"R2"} << QList<bool>{false};
    QTest::newRow("2nd") << "2nd" << QStringList{"2nd"} << QList<bool>{false};
    QTest::newRow("3/57") << "3/57" << QStringList{"3", "/", "57"} << QList<bool>{true, false, true};
    QTest::newRow("1.5") << "1.5" << QStringList{"1", ".", "5"} << QList<bool>{true, false, true};
    QTest::newRow("x_1") << "x_1" << QStringList{"x_1"} << QList<bool>{false};
    QTest::newRow("empty") << "" << QStringList{} << QList<bool>{};
  }
  void digit_runs_split() {
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QFETCH(QList<bool>, numbers);
    QStringList got;
    QList<bool> kinds;
    for (const auto& [piece, number] : DigitRuns::split(text)) {
      got << piece;
      kinds << number;
    }
    QCOMPARE(got, pieces);
    QCOMPARE(kinds, numbers);
  }

  void digit_runs_overlay_draws_what_the_label_holds() {
    Label label("Round 3");
    label.set_text_font(UiTokens::display_font(700));
    label.set_font_size(22);
    label.set_horizontal_alignment(Label::ALIGN_CENTER);
    label.set_size(QSizeF(200, 40));
    DigitRuns* first = DigitRuns::attach(&label, Qt::red);
    // Attaching again finds the overlay already there and only updates its colours and offset; a
    // second child would draw the text twice.
    DigitRuns* again = DigitRuns::attach(&label, Qt::blue, QColor(0, 0, 0, 0), {2, 2});
    QCOMPARE(first, again);
    QCOMPARE(label.child_controls().size(), 1);
    QCOMPARE(again->color, QColor(Qt::blue));
    const double w = DigitRuns::width("Round 3", label.text_font(), 22);
    // The pen starts at a whole pixel, so half the free width is rounded.
    QCOMPARE(again->pen_origin().x(), std::round((200 - w) / 2.0));
    // Mixed text takes its metrics from the word font; text of digits alone takes them from the
    // number font. The overlay notices the new text without being attached again.
    QVERIFY(!again->metrics_from_numbers());
    label.set_text("57");
    QVERIFY(again->metrics_from_numbers());

    QImage img(200, 40, QImage::Format_ARGB32_Premultiplied);
    // Declared after the image, so the painter ends before the image it paints on is destroyed.
    QPainter p(&img);
    again->draw(&p);
    QCOMPARE(again->passes_drawn(), 1);  // a transparent shadow gets no pass
    DigitRuns::attach(&label, Qt::blue, QColor(0, 0, 0, 200), {2, 2});
    again->draw(&p);
    // The count covers the latest draw only: one pass for the shadow and one for the text, not
    // added to the pass before.
    QCOMPARE(again->passes_drawn(), 2);
    label.set_text("");
    again->draw(&p);
    // Empty text draws nothing, even with a visible shadow colour set.
    QCOMPARE(again->passes_drawn(), 0);
  }

  void spinner_ring_and_angle() {
    QGraphicsScene scene;
    auto* s = new Spinner();
    scene.addItem(s);
    s->set_size(QSizeF(32, 32));
    // The radius is half the side less 3 px: 32 / 2 - 3 = 13.
    QCOMPARE(s->radius(), 13.0);
    s->step(0.25);
    // One turn takes a second, so a quarter second is a quarter turn.
    QVERIFY(qAbs(s->angle() - M_PI / 2) < 1e-9);
    s->set_visible(false);
    s->step(0.25);
    QVERIFY(qAbs(s->angle() - M_PI / 2) < 1e-9);  // stands still while hidden
    s->set_visible(true);
    s->step(0.5);
    // Only visible time counts: 0.25 + 0.5 s make three quarters of a turn.
    QVERIFY(qAbs(s->angle() - 3 * M_PI / 2) < 1e-9);
    s->step(1.0);  // wraps
    QVERIFY(qAbs(s->angle() - 3 * M_PI / 2) < 1e-9);
  }
};

QTEST_MAIN(TestRibbon)
#include "test_ribbon.moc"
