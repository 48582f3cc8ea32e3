/*
 * Lays out Parchment sheets of known size and compares the resulting rectangles with numbers
 * worked out by hand. Before each test, init makes a fresh scene with one root control; layer()
 * hangs a Parchment under that root, show_panel builds the stack of emblem, header and sheet, and
 * the test reads the geometry back. Options such as fit_scale are set before show_panel, or
 * followed by refit, because the layout is computed in those calls. Deleting the scene in cleanup
 * frees the root and the sheets below it. The last tests cover the entrance, run on a manual
 * clock, and the rewrapping of captions.
 */
#include <QtTest>

#include <QGraphicsScene>

#include "core/Clock.h"

#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/UiTokens.h"

// The parchment sheet's geometry in normal and fit mode, its label wrapping
// and its entrance.
class TestParchment : public QObject {
  Q_OBJECT

  QGraphicsScene* _scene = nullptr;
  // Owned by the scene once added, so it is not deleted separately; init replaces the pointer
  // before the next test.
  Control* _root = nullptr;

  // Gives the root and the sheet the same size, so positions in the sheet are also positions on
  // the screen. The root owns the returned sheet.
  Parchment* layer(const QSizeF& size) {
    _root->set_size(size);
    auto* p = new Parchment(_root);
    p->set_size(size);
    return p;
  }
  static Control* block(const QSizeF& min) {
    auto* c = new Control();
    c->setObjectName("Block");
    c->set_custom_minimum_size(min);
    return c;
  }

private slots:
  void init() {
    _scene = new QGraphicsScene();
    _root = new Control();
    _scene->addItem(_root);
  }
  void cleanup() {
    delete _scene;
    _scene = nullptr;
  }

  void smallest_sheet_height_data() {
    QTest::addColumn<bool>("tails");
    QTest::addColumn<double>("height");
    QTest::newRow("plain") << false << 192.0;
    QTest::newRow("tails") << true << 256.0;
  }
  void smallest_sheet_height() {
    QFETCH(bool, tails);
    QFETCH(double, height);
    Parchment* p = layer({1280, 720});
    // Empty content leaves only the padding, 56 + 92 = 148 px, so the sheet falls back on its
    // smallest height.
    p->show_panel(block({0, 0}), 640, tails, -1);
    QCOMPARE(p->frame_height(), height);
    QCOMPARE(p->frame()->size(), QSizeF(640, height));
  }

  void content_sets_the_height_and_width() {
    Parchment* p = layer({1280, 720});
    // The margins run left, top, right, bottom: the inner width is 640 - 10 - 30 = 600 and the
    // height 300 + 20 + 40 = 360, above the 192 px minimum.
    p->show_panel(block({0, 300}), 640, false, -1, "", "teal", 128, -1, 0, nullptr, 0, 0, 0, {10, 20, 30, 40});
    QCOMPARE(p->inner_width(), 600.0);
    QCOMPARE(p->frame_height(), 360.0);
    QCOMPARE(p->content()->custom_minimum_size().width(), 600.0);
  }

  void long_text_wraps_at_the_inner_width() {
    Parchment* p = layer({1280, 720});
    const QString text =
        "This is a long caption that surely needs more than one line on a sheet "
        "of six hundred and forty pixels, so the layer has to break it into lines.";
    p->show_panel(Parchment::lines("Resign?", text), 640, false, -1);
    // With the default padding of 56 px on either side, 640 - 112 = 528.
    QCOMPARE(p->inner_width(), 528.0);
    auto* caption = p->content()->find_as<Label>("Caption");
    QVERIFY(caption);
    const QStringList lines = caption->text().split('\n');
    QVERIFY(lines.size() >= 2);
    // The label keeps its pixel size apart from its font, so the size has to be put into the font
    // before measuring.
    QFont f = caption->text_font();
    f.setPixelSize(caption->font_size());
    for (const QString& line : lines) QVERIFY(QFontMetricsF(f).horizontalAdvance(line) <= 528.0);
    // Joining the lines with spaces must give back the original text, which shows that no word was
    // lost or split.
    QCOMPARE(lines.join(' '), text);
    // The sheet has put the line breaks in itself, so the label must not wrap a second time. The
    // unbroken text is kept as a property for later rewrapping.
    QCOMPARE(caption->autowrap(), Label::AUTOWRAP_OFF);
    QCOMPARE(caption->property(Parchment::UNWRAPPED_META).toString(), text);
  }

  void word_wrap_keeps_a_long_word_whole() {
    const QFont& f = UiTokens::body_font();
    // The long word is wider than 40 px and gets a line of its own instead of being broken. The
    // double space after "a" yields neither an empty line nor a leading blank.
    QCOMPARE(Parchment::word_wrap("a  Supercalifragilistic b", f, 17, 40.0),
             QStringLiteral("a\nSupercalifragilistic\nb"));
  }

  void stack_geometry_data() {
    QTest::addColumn<bool>("header");
    QTest::addColumn<QSizeF>("emblem");
    QTest::addColumn<double>("rise");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<double>("header_y");
    QTest::addColumn<double>("sheet_y");
    // The header starts at emblem height - rise - overlap, and the sheet 100 px below the header's
    // top, so a 128 px header covers the sheet's first 28 px. In the overlapped row that gives 120
    // - 20 - 30 = 70 and then 170. A negative overlap is a gap: 120 + 4 = 124.
    QTest::newRow("header only") << true << QSizeF() << 0.0 << 0.0 << 0.0 << 100.0;
    QTest::newRow("emblem gap") << true << QSizeF(120, 120) << 0.0 << -4.0 << 124.0 << 224.0;
    QTest::newRow("emblem overlapped") << true << QSizeF(120, 120) << 20.0 << 30.0 << 70.0 << 170.0;
    QTest::newRow("emblem without header") << false << QSizeF(120, 120) << 0.0 << 0.0 << 120.0 << 120.0;
    QTest::newRow("nothing") << false << QSizeF() << 0.0 << 0.0 << 0.0 << 0.0;
  }
  void stack_geometry() {
    QFETCH(bool, header);
    QFETCH(QSizeF, emblem);
    QFETCH(double, rise);
    QFETCH(double, overlap);
    QFETCH(double, header_y);
    QFETCH(double, sheet_y);
    Parchment* p = layer({1600, 900});
    // A default QSizeF is -1 by -1 and therefore invalid, which marks the rows without an emblem.
    Control* e = emblem.isValid() ? block(emblem) : nullptr;
    p->show_panel(block({0, 100}), 640, false, -1, header ? "Victory" : "", "teal", 128, -1, 0, e, overlap, rise);
    QCOMPARE(p->sheet_y(), sheet_y);
    if (header) QCOMPARE(p->header()->rect_in_parent().top(), header_y);
    if (e) {
      // The rise lifts the emblem above the stack's own top edge, so its position is negative and
      // the stack's height does not include that part.
      QCOMPARE(e->rect_in_parent().top(), -rise);
      QCOMPARE(e->rect_in_parent().center().x(), p->stack()->size().width() / 2.0);
    }
    QCOMPARE(p->stack()->size().height(), sheet_y + p->frame_height());
  }

  void a_wide_header_widens_the_stack() {
    Parchment* p = layer({1600, 900});
    const QString title = "A very long header for a narrow sheet";
    p->show_panel(block({0, 0}), 300, false, -1, title);
    // 128 and 64 are the header height and text size that show_panel uses when given none.
    const double header_w = Ribbon::sheet_width(title, 128, 64);
    QVERIFY(header_w > 300);
    QCOMPARE(p->stack()->size().width(), header_w);
    // The sheet keeps its 300 px and is centred under the wider header.
    QCOMPARE(p->frame()->rect_in_parent().center().x(), header_w / 2.0);
  }

  void fit_mode_scales_the_stack_into_the_layer() {
    Parchment* p = layer({1000, 600});
    p->fit_scale = 1.0;
    // The content height is chosen so that, with 56 + 92 px of padding, the sheet is exactly 900
    // px high.
    p->show_panel(block({0, 900 - 56 - 92}), 700, false, -1);
    QCOMPARE(p->stack()->size(), QSizeF(700, 900));
    // A 16 px margin above and below leaves 568 of the 600 px, so the scale is 568 / 900, about
    // 0.631. The shown width is then about 441.8, and (1000 - 441.8) / 2 rounds to 279.
    QVERIFY(qAbs(p->shown_scale() - 568.0 / 900.0) < 1e-9);
    QCOMPARE(p->stack()->position(), QPointF(279, 16));
    const QRectF r = p->stack_rect();
    QVERIFY(qAbs(r.width() - 700 * 568.0 / 900.0) < 0.01);
  }

  void fit_mode_keeps_the_top_band_and_never_grows_past_the_scale() {
    Parchment* p = layer({1000, 600});
    p->fit_scale = 0.5;
    p->fit_top = 100;
    p->show_panel(block({0, 100}), 400, false, -1);
    // The stack would fit below the top band at full size, so the 0.5 comes from fit_scale acting
    // as an upper limit.
    QCOMPARE(p->shown_scale(), 0.5);
    const double h = p->stack()->size().height();
    // The scaled stack is centred in the 500 px below the band. At 248 px high it shows as 124,
    // which puts its top at 100 + 188 = 288.
    QCOMPARE(p->stack()->position().y(), std::round(100 + (500 - h * 0.5) / 2.0));
    // Zero turns fit mode off, but the stack keeps its old scale until refit runs.
    p->fit_scale = 0.0;
    p->refit();
    QCOMPARE(p->shown_scale(), 1.0);
  }

  void a_fixed_top_places_the_stack() {
    Parchment* p = layer({1000, 600});
    p->show_panel(block({0, 0}), 400, false, -1, "", "teal", 128, 40);
    // The given top of 40 replaces vertical centring only; across, (1000 - 400) / 2 = 300 still
    // holds.
    QCOMPARE(p->stack()->position(), QPointF(300, 40));
  }

  void scrim_alpha_data() {
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("blocks");
    QTest::addColumn<double>("shown");
    // A negative alpha asks for the default scrim, while zero means no scrim at all and lets the
    // mouse through.
    QTest::newRow("default") << -1.0 << true << UiTokens::SCRIM_ROUND;
    QTest::newRow("given") << 0.3 << true << 0.3;
    QTest::newRow("none") << 0.0 << false << 0.0;
  }
  void scrim_alpha() {
    QFETCH(double, alpha);
    QFETCH(bool, blocks);
    QFETCH(double, shown);
    Parchment* p = layer({1000, 600});
    p->show_panel(block({0, 0}), 400, false, alpha);
    QCOMPARE(p->blocks_mouse(), blocks);
    QVERIFY(qAbs(p->scrim()->color().alphaF() - shown) < 0.01);
    if (!blocks)
      QCOMPARE(p->size(), p->stack()->size());  // the layer shrinks to the sheet
    else
      QCOMPARE(p->size(), QSizeF(1000, 600));
  }

  void entrance_unrolls_and_hide_leaves_nothing_behind() {
    ManualClockScope clock;
    Parchment* p = layer({1000, 600});
    p->show_panel(block({0, 400}), 500, false, -1, "Round 2");
    // Read before the entrance starts, because playing it shrinks the frame.
    const double full = p->frame_height();
    p->play_entrance();
    QVERIFY(p->entrance_playing());
    QCOMPARE(p->scrim()->color().alphaF(), 0.0f);
    QCOMPARE(p->header()->reveal(), 0.0);
    // The sheet starts unrolling from its smallest height, with clipping on so that the content
    // does not stick out below the edge.
    QCOMPARE(p->frame()->size().height(), 192.0);
    QVERIFY(p->frame()->clip_contents());
    clock.advance(560);
    QVERIFY(!p->entrance_playing());
    QCOMPARE(p->frame()->size().height(), full);
    QVERIFY(!p->frame()->clip_contents());
    QCOMPARE(p->header()->reveal(), 1.0);
    p->play_entrance();
    // Holds the entrance at 0.1 s without the clock; the header's unfurl takes 0.32 s, so it is
    // 0.3125 of the way through before easing.
    p->pin_entrance(0.1);
    QCOMPARE(p->header()->reveal(), Parchment::out_cubic(0.1 / 0.32));
    // Hidden in the middle of an entrance, the sheet must still drop its stack, and stack_rect
    // must cope with there being none.
    p->hide_panel();
    QVERIFY(!p->isVisible());
    QVERIFY(!p->stack());
    QVERIFY(p->stack_rect().isEmpty());
  }

  void an_owner_rewrapped_label_is_kept_by_refit_and_rewrapped_later() {
    Parchment* p = layer({1280, 720});
    p->show_panel(Parchment::lines("", "short"), 400, false, -1);
    auto* caption = p->content()->find_as<Label>("Caption");
    const double before = p->frame_height();
    // The owner wraps its own new text, as the sheet would, and asks for a refit.
    const QString long_text = "a much longer error line that needs two lines or more on this narrow sheet";
    const QString wrapped = "a much longer error line\nthat needs two lines or more\non this narrow sheet";
    caption->set_text(wrapped);
    caption->setProperty(Parchment::UNWRAPPED_META, long_text);
    // Both properties go with the text: one holds the unbroken source, the other the wrapped form
    // the owner made. With the two in step, refit takes the label as already wrapped.
    caption->setProperty(Parchment::WRAPPED_META, wrapped);
    caption->set_custom_minimum_size({p->inner_width(), 0});
    p->refit();
    QCOMPARE(caption->text(), wrapped);  // not wrapped again
    QVERIFY(p->frame_height() > before);
    // A text-size change makes the owner's line breaks stale, so here the sheet wraps again from
    // the unbroken text.
    p->_on_text_size_changed();
    QCOMPARE(caption->text().split('\n').join(' '), long_text);  // the sheet's own wrapping now
  }

  void text_size_hook_rewraps_a_shown_sheet() {
    Parchment* p = layer({1280, 720});
    p->show_panel(Parchment::lines("", "word word word word word word word word word word"), 300, false, -1);
    auto* caption = p->content()->find_as<Label>("Caption");
    const double before = p->frame_height();
    // The inner width is 300 - 112 = 188 px, so ten words at 40 px need at least three lines.
    caption->set_font_size(40);  // as the text-size walk would have done
    p->_on_text_size_changed();
    QVERIFY(p->frame_height() > before);
    QVERIFY(caption->text().count('\n') >= 2);
  }
};

QTEST_MAIN(TestParchment)
#include "test_parchment.moc"
