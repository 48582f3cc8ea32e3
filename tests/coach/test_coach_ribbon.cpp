// The coach's ribbon on the phone match screen, at a wide and a narrow
// frame and at 100 % and the largest text size: its caption chosen from
// three candidates, the line kept to two lines and moved below the buttons
// when it needs more, More and Less with a limit the text scrolls under, the
// width cap that only narrows while one choice holds, the armed prompt of
// the end-turn steps, Back and the Done tag, and a text too long for any
// ribbon.
#include <QtTest>

#include "RibbonScreen.h"
#include "coach/CoachSubSteps.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "support/MemorySettings.h"

namespace {

using T = TutorialCopy;

// Both frame widths at both ends of the text sizes.
void add_frames() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("text_size");
  for (int width : {1300, 1170})
    for (int text : {100, 130}) QTest::addRow("%dx585 at %d%%", width, text) << QSize(width, 585) << text;
}

double caption_width(const Label* label) {
  return UiTokens::text_width(label->text(), label->text_font(), UiTokens::font_size_of(label));
}

// Every visible lines' worth of the label lies inside the ribbon and inside the window.
void check_whole(const RibbonScreen& s) {
  const QRectF window(QPointF(0, 0), QSizeF(s.ui.root()->size_value()));
  const QRectF band = s.ribbon->global_rect();
  QVERIFY2(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(band), "the ribbon leaves the window");
  const QRectF line = s.ribbon->line_label()->global_rect();
  QVERIFY2(band.adjusted(-0.5, -0.5, 0.5, 0.5).contains(line), "the line is cut by the ribbon's edge");
  const double shown = s.ribbon->line_label()->visible_lines().size();
  QCOMPARE(shown, double(s.ribbon->line_lines_shown()));
}

}  // namespace

class TestCoachRibbon : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> _store;

  void use(int text_size) { _store->set_value("text_size", text_size); }

private slots:
  void initTestCase() { _store.reset(test_support::open_memory_settings()); }
  void init() { use(100); }

  // The three candidates, longest first: with the checklist's count, and
  // naming the chapter on a chapter's first step.
  void caption_candidates_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("checklist step") << 14 << " · 1 OF 3"
                                    << QStringList{
                                           "HOW TO PLAY · 14 / 57 · " +
                                               LessonView(T::step(14, true)).title().toUpper() + " · 1 OF 3",
                                           "14 / 57 · " + LessonView(T::step(14, true)).title().toUpper() + " · 1 OF 3",
                                           "14 / 57 · 1 OF 3"};
    QTest::newRow("chapter two begins") << 20 << ""
                                        << QStringList{"CHAPTER 2 · ADVANCED · CALL THE BLUFF · 20 / 57",
                                                       "CHAPTER 2 · ADVANCED · 20 / 57", "20 / 57"};
    QTest::newRow("chapter one begins") << 1 << ""
                                        << QStringList{"CHAPTER 1 · BASICS · TAKE THE REINS · 1 / 57",
                                                       "CHAPTER 1 · BASICS · 1 / 57", "1 / 57"};
  }
  void caption_candidates() {
    QFETCH(int, step);
    QFETCH(QString, part);
    QFETCH(QStringList, expected);
    QCOMPARE(CoachRibbon::captions_for(step, part), expected);
  }

  // On screen the caption is the longest candidate that fits the room
  // between the buttons; a narrow ribbon (the opponent's plate reaching far
  // left) falls to the count alone, which is never drawn past its room.
  void caption_fits_its_room_data() { add_frames(); }
  void caption_fits_its_room() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    const QStringList captions = CoachRibbon::captions_for(14, " · 2 OF 3");
    CoachRibbon::Fill fill = RibbonScreen::step(14, false, " · 2 OF 3");
    s.show(fill);
    QVERIFY(captions.contains(s.ribbon->caption()));
    const Label* caption = s.ribbon->caption_label();
    QVERIFY2(caption_width(caption) <= caption->size_value().width() + 0.5, qPrintable(s.ribbon->caption()));
    const int chosen = captions.indexOf(s.ribbon->caption());
    for (int longer = 0; longer < chosen; ++longer)
      QVERIFY(UiTokens::text_width(captions.at(longer), caption->text_font(), UiTokens::font_size_of(caption)) >
              caption->size_value().width());

    // A ribbon cut to a third of its width keeps only the count.
    const QRectF r = s.rect();
    s.ribbon->clear_width_cap();
    s.ribbon->place(QRectF(r.left(), r.top(), r.width() / 3, r.height()), s.scale(), s.band_top(), false);
    s.ui.frames(2);
    QCOMPARE(s.ribbon->caption(), captions.last());
  }

  // A line that takes more than two lines between the buttons moves into
  // the row below them, laid out at the below width; a short one stays.
  void line_moves_below_when_long_data() { add_frames(); }
  void line_moves_below_when_long() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    CoachRibbon::Fill fill = RibbonScreen::step(14);
    fill.line = QStringLiteral("Tap 5B");
    s.show(fill);
    QVERIFY(!s.ribbon->below());
    QCOMPARE(s.ribbon->line_lines_shown(), 1);
    check_whole(s);

    // The longest line the fit test lets through: two lines below the buttons.
    const double width = s.rect().width() / s.scale();
    QStringList words = QStringLiteral(
                            "Tap your Knight on the board, then tap Move in the drawer, then tap the cell "
                            "5B that lights up in front of it to march on")
                            .split(' ');
    while (CoachRibbon::line_lines(words.join(' '), CoachRibbon::below_width(width)) > CoachRibbon::R_LINES)
      words.removeLast();
    fill.line = words.join(' ');
    s.show(fill);
    QVERIFY2(s.ribbon->below(), qPrintable(fill.line));
    QCOMPARE(s.ribbon->line_width(), CoachRibbon::below_width(width));
    QVERIFY(s.ribbon->line_lines_shown() <= CoachRibbon::R_LINES);
    QVERIFY(s.ribbon->find_as<Control>("Rows/Below/Text/Line") != nullptr);
    check_whole(s);

    // Short again: back beside the buttons.
    fill.line = QStringLiteral("Tap 5B");
    s.show(fill);
    QVERIFY(!s.ribbon->below());
    QVERIFY(s.ribbon->find_as<Control>("Rows/Top/Column/Text/Line") != nullptr);
    QVERIFY(!s.ribbon->find_as<Control>("Rows/Below")->isVisible());
  }

  // More unfolds the rest of the step under the line, Less folds it, and
  // another step folds it; a step without More text has no More button.
  void more_and_less_data() { add_frames(); }
  void more_and_less() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    s.show(RibbonScreen::step(17));
    QVERIFY(!CoachRibbon::more_for(17).isEmpty());
    QVERIFY(s.ribbon->more_button()->isVisible());
    QCOMPARE(s.ribbon->more_button()->text(), CoachRibbon::MORE_TEXT);
    QVERIFY(!s.ribbon->more_box()->isVisible());
    const double folded = s.ribbon->global_rect().height();

    QVERIFY(s.ui.click(s.ribbon->more_button()));
    s.place();
    QVERIFY(s.ribbon->more_open());
    QCOMPARE(s.ribbon->more_button()->text(), CoachRibbon::LESS_TEXT);
    QVERIFY(s.ribbon->more_box()->isVisible());
    QVERIFY(s.ribbon->more_height() > 0);
    QVERIFY(s.ribbon->global_rect().height() > folded);
    QCOMPARE(s.ribbon->more_text(), CoachRibbon::more_for(17));

    QVERIFY(s.ui.click(s.ribbon->more_button()));
    s.place();
    QVERIFY(!s.ribbon->more_open());
    QVERIFY(!s.ribbon->more_box()->isVisible());

    // Open, then the step changes: folded again.
    QVERIFY(s.ribbon->press_more());
    s.show(RibbonScreen::step(18));
    QVERIFY(!s.ribbon->more_open());

    // A step whose only text is its line has nothing more to say.
    CoachRibbon::Fill bare = RibbonScreen::step(14);
    bare.more.clear();
    s.show(bare);
    QVERIFY(!s.ribbon->more_button()->isVisible());
    QVERIFY(!s.ribbon->press_more());
  }

  // The unfolded text stops above what the step points at below the ribbon
  // (and above the bottom band); a taller text scrolls in its box.
  void more_stops_above_a_blocker_data() { add_frames(); }
  void more_stops_above_a_blocker() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    CoachRibbon::Fill fill = RibbonScreen::step(17);
    fill.more = QString(QStringLiteral("Every unit that has acted this round greys out and waits. ")).repeated(12);
    const QRectF r = s.rect();
    s.show(fill);
    // Something the step points at a little below the folded ribbon.
    const QRectF blocker(r.left() + r.width() / 2, s.ribbon->global_rect().bottom() + 40 * s.scale(), 30, 30);
    s.place(false, false, {blocker});
    QVERIFY(s.ribbon->press_more());
    s.place(false, false, {blocker});
    const double clear = CoachRibbon::mpx_of(CoachRibbon::R_MORE_CLEAR) * s.scale();
    QVERIFY2(s.ribbon->global_rect().bottom() <= blocker.top() - clear + 1,
             qPrintable(QStringLiteral("%1 > %2").arg(s.ribbon->global_rect().bottom()).arg(blocker.top())));
    auto* box = qobject_cast<ScrollContainer*>(s.ribbon->more_box());
    QVERIFY(box->max_scroll().y() > 0);

    // A blocker off to the side does not stop it; the bottom band does.
    const QRectF aside(r.right() + 20, r.bottom() + 10, 20, 20);
    s.place(false, false, {aside});
    QVERIFY(s.ribbon->global_rect().bottom() > blocker.top());
    QVERIFY(s.ribbon->global_rect().bottom() <= s.band_top() + 1);
  }

  // While one choice holds the ribbon may narrow, never widen; a fresh
  // choice clears the cap.
  void width_cap_only_shrinks_data() { add_frames(); }
  void width_cap_only_shrinks() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    s.show(RibbonScreen::step(14));
    const QRectF r = s.rect();
    const double full = s.ribbon->global_rect().width();
    QCOMPARE(s.ribbon->global_rect().right(), r.right());
    // Narrower by what the opponent's plate may grow, still room for the buttons.
    const QRectF narrower = r.adjusted(0, 0, -20 * s.scale(), 0);
    QVERIFY(CoachRibbon::buttons_fit(14, narrower.width() / s.scale()));
    s.ribbon->place(narrower, s.scale(), s.band_top(), false);
    QCOMPARE(s.ribbon->global_rect().right(), narrower.right());
    s.ribbon->place(r, s.scale(), s.band_top(), false);
    QCOMPARE(s.ribbon->global_rect().right(), narrower.right());
    s.ribbon->clear_width_cap();
    s.ribbon->place(r, s.scale(), s.band_top(), false);
    QCOMPARE(s.ribbon->global_rect().width(), full);
  }

  // On an end-turn step the line turns into the armed prompt while the
  // end-turn button is armed.
  void armed_prompt_data() {
    QTest::addColumn<int>("step");
    for (int step : T::END_TURN_STEPS) QTest::addRow("step %d", step) << step;
  }
  void armed_prompt() {
    QFETCH(int, step);
    const LessonView copy(T::step(step, true));
    QVERIFY(copy.has_prompt_armed());
    QCOMPARE(CoachRibbon::line_for(step, false, copy.prompt()), T::ribbon_line(step, true));
    QCOMPARE(CoachRibbon::line_for(step, true, copy.prompt_armed()), copy.prompt_armed());
    // Armed, but the prompt in force is another one: the ordinary line.
    QCOMPARE(CoachRibbon::line_for(step, true, copy.prompt()), T::ribbon_line(step, true));
    QVERIFY(CoachRibbon::lines_of(step).contains(copy.prompt_armed()));

    RibbonScreen s;
    s.show(CoachRibbon::for_step(step, false, false, true, {}, true, copy.prompt_armed()));
    QCOMPARE(s.ribbon->line_text(), copy.prompt_armed());
    check_whole(s);
  }

  // At the first step Back is faded and does nothing; from the past the
  // Done tag shows beside the caption and the caption still fits.
  void back_and_done_tag_data() { add_frames(); }
  void back_and_done_tag() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    QSignalSpy backs(s.ribbon, &CoachRibbon::back_pressed);
    s.show(RibbonScreen::step(1));
    QVERIFY(s.ribbon->back_button()->isVisible());
    QVERIFY(s.ribbon->back_button()->modulate().alphaF() < 0.35);
    s.ui.click(s.ribbon->back_button());
    QCOMPARE(backs.count(), 0);
    QVERIFY(!s.ribbon->done_tag_visible());

    s.show(RibbonScreen::step(3, true));
    QVERIFY(s.ribbon->done_tag_visible());
    QCOMPARE(s.ribbon->back_button()->modulate().alphaF(), 1.0);
    QVERIFY(s.ui.click(s.ribbon->back_button()));
    QCOMPARE(backs.count(), 1);
    const Label* caption = s.ribbon->caption_label();
    const QRectF tag = s.ribbon->find_as<Control>("Rows/Top/Column/Head/DoneTag")->global_rect();
    QVERIFY(caption->global_rect().right() <= tag.left() + 0.5);
    QVERIFY(tag.right() <= s.ribbon->next_button()->global_rect().left() + 0.5 ||
            !s.ribbon->next_button()->isVisible());
    check_whole(s);
  }

  // Dropped below the top bar the ribbon starts under it; its Next and Hide
  // say what they do.
  void dropped_and_buttons_data() { add_frames(); }
  void dropped_and_buttons() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    QSignalSpy nexts(s.ribbon, &CoachRibbon::next_pressed);
    QSignalSpy hides(s.ribbon, &CoachRibbon::hide_pressed);
    s.show(RibbonScreen::step(33), true);
    QVERIFY(s.ribbon->dropped());
    QVERIFY(s.ribbon->global_rect().top() >= s.shell->top_bar_global_rect().bottom() - 1);
    QVERIFY(s.ui.click(s.ribbon->next_button()));
    QVERIFY(s.ui.click(s.ribbon->hide_button()));
    QCOMPARE(nexts.count(), 1);
    QCOMPARE(hides.count(), 1);
    QCOMPARE(s.ribbon->hide_button()->tooltip_text(), CoachRibbon::HIDE_TIP);
    check_whole(s);
  }

  // A lesson text too long for any ribbon: the fit test says so at every
  // width, and placed anyway it never runs out of the window sideways.
  void a_text_too_long_for_any_ribbon_data() { add_frames(); }
  void a_text_too_long_for_any_ribbon() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    use(text_size);
    RibbonScreen s(size);
    CoachRibbon::Fill fill = RibbonScreen::step(14);
    fill.line = QString(QStringLiteral("Tap the Knight, then Move, then the lit cell. ")).repeated(8);
    for (bool wide : {false, true}) {
      const double width = s.rect(wide, wide).width() / s.scale();
      QVERIFY(CoachRibbon::line_lines(fill.line, CoachRibbon::below_width(width)) > CoachRibbon::R_LINES);
    }
    s.show(fill);
    QVERIFY(s.ribbon->below());
    const QRectF band = s.ribbon->global_rect();
    QVERIFY(band.left() >= 0 && band.right() <= size.width() + 0.5);
    // No room at all for the buttons: the ribbon says so rather than drawing over them.
    QVERIFY(!CoachRibbon::buttons_fit(14, 60));
    QVERIFY(CoachRibbon::buttons_fit(14, s.rect().width() / s.scale()));
  }

  // A rectangle without area leaves the ribbon where it was.
  void no_area_leaves_it() {
    RibbonScreen s;
    s.show(RibbonScreen::step(14));
    const QRectF before = s.ribbon->global_rect();
    QVERIFY(!s.ribbon->place(QRectF(), s.scale(), s.band_top(), false));
    QVERIFY(!s.ribbon->place(s.rect(), 0, s.band_top(), false));
    QCOMPARE(s.ribbon->global_rect(), before);
  }
};

QTEST_MAIN(TestCoachRibbon)
#include "test_coach_ribbon.moc"
