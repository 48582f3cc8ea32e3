// The coach's phone extras: the checklists that tick themselves off as the
// player taps through an action step (and the count the ribbon's caption
// carries), their drawn marks, the top bar's tutorial chip in its three
// looks on the real phone frame, and the end dialog over its scrim.
#include <QSignalSpy>
#include <QtTest>

#include "RibbonScreen.h"
#include "coach/CoachChecklist.h"
#include "coach/CoachChip.h"
#include "coach/CoachPhoneLook.h"
#include "coach/CoachSubIcon.h"
#include "coach/CoachSubSteps.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/settings/SettingsStore.h"
#include "phone/MobilePlate.h"
#include "phone/MobileTopBar.h"
#include "support/MemorySettings.h"

namespace {

using T = TutorialCopy;
using S = CoachSubSteps;
using Facts = CoachSubSteps::Facts;

// Builds one checklist row as the map that S::states takes: the words under F_SUB_TEXT and, under
// F_SUB_DONE, the name of the check that ticks the row.
QVariantMap row(const QString& text, const QString& check) { return {{T::F_SUB_TEXT, text}, {T::F_SUB_DONE, check}}; }

// The archer's attack on tower A: a move, then the attack the server judges.
const QVariantList MOVE_THEN_SEND = {row("Move the Archer to 5A", T::SUB_MOVED), row("Attack tower A", T::SUB_SENT)};
// Two taps on the same button make two rows: the first tap arms the stance, which SUB_ARMED sees,
// and the second sends it, which SUB_SENT leaves to the server.
const QVariantList WATCH = {row("Tap your Archer", T::SUB_SELECTED), row("Tap Watch", T::SUB_ARMED),
                            row("Tap Watch again", T::SUB_SENT)};
// No row here waits on the server, so this list can reach all done from client facts alone: the
// last row ticks when stack_on is set.
const QVariantList STACK = {row("Tap your Archer", T::SUB_SELECTED), row("Tap Attack", T::SUB_ATTACK_MODE),
                            row("Tap the crowded 7A", T::SUB_STACK)};

// The starting facts for step 14: a move expected of blue-11 and nothing tapped yet. Fields not
// named here keep their defaults, and the cases set further facts on a copy.
Facts knight() { return {.expected_card = "blue-11", .expected_type = "move"}; }

// Adds four rows, two widths by two text sizes, for the tests that fetch "size" and "text_size".
// addRow formats like printf, so "%%" prints one percent sign and a row reads "1300x585 at 100%".
void add_frames() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("text_size");
  for (int width : {1300, 1170})
    for (int text : {100, 130}) QTest::addRow("%dx585 at %d%%", width, text) << QSize(width, 585) << text;
}

}  // namespace

// The macro specialises a template of Qt's own, so it has to stand outside the anonymous namespace
// even though the aliases used in the tests live inside it.
Q_DECLARE_METATYPE(CoachSubSteps::Facts)
Q_DECLARE_METATYPE(CoachChip::Facts)

class TestCoachPhoneSteps : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> _store;

private slots:
  // One store serves all the tests of the class. Since it outlives them, whatever a test writes to
  // it stays until something overwrites it.
  void initTestCase() { _store.reset(test_support::open_memory_settings()); }
  // Runs before every data row, so a row that ended with the text at 130 does not pass that size
  // on to the next one.
  void init() { _store->set_value("text_size", 100); }

  // Rows tick as the player works through the taps; a later row that holds
  // counts the earlier ones done; "sent" stays next until the server moves on.
  void checklist_states_data() {
    QTest::addColumn<QVariantList>("rows");
    QTest::addColumn<Facts>("facts");
    QTest::addColumn<bool>("in_force");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("part");
    // The rows come from the tutorial's own copy, so the expected lists below hold only while step
    // 14 has three rows, ticked by selecting the card, arming the move and making it.
    const QVariantList knight_rows = T::sub_steps(14);
    // The facts build up from case to case. Streaming f into a row copies it, so a later change to
    // f leaves the rows already added as they were.
    Facts f = knight();
    QTest::newRow("14 nothing yet") << knight_rows << f << true << QStringList{S::SUB_NEXT, S::SUB_TODO, S::SUB_TODO}
                                    << " · 1 OF 3";
    f.selected = "blue-11";
    QTest::newRow("14 selected") << knight_rows << f << true << QStringList{S::SUB_DONE, S::SUB_NEXT, S::SUB_TODO}
                                 << " · 2 OF 3";
    f.moving = "blue-11";
    QTest::newRow("14 move armed") << knight_rows << f << true << QStringList{S::SUB_DONE, S::SUB_DONE, S::SUB_NEXT}
                                   << " · 3 OF 3";
    // Starts from fresh facts, so neither selected nor moving is set: the last row's check alone
    // has to tick all three. With no next row left the caption stays at 3 OF 3 and does not run on
    // to a fourth.
    Facts moved = knight();
    moved.expected_moved = true;
    QTest::newRow("14 moved, selection dropped")
        << knight_rows << moved << true << QStringList{S::SUB_DONE, S::SUB_DONE, S::SUB_DONE} << " · 3 OF 3";
    // A selection counts only when it is the expected card: blue-4 is selected but blue-11 is
    // wanted, so the first row stays next.
    Facts other = knight();
    other.selected = "blue-4";
    QTest::newRow("14 another card selected")
        << knight_rows << other << true << QStringList{S::SUB_NEXT, S::SUB_TODO, S::SUB_TODO} << " · 1 OF 3";
    // With both ids empty, a bare comparison of selected with expected_card would match and tick
    // the first row. Nothing may tick without an expected card, not even with expected_moved set.
    Facts none = knight();
    none.expected_card.clear();
    none.selected = "";
    none.expected_moved = true;
    QTest::newRow("no expected card") << knight_rows << none << true
                                      << QStringList{S::SUB_NEXT, S::SUB_TODO, S::SUB_TODO} << " · 1 OF 3";
    // Reuses the facts that ticked all three rows above, so the empty result can come only from
    // in_force being false.
    QTest::newRow("no prompt in force") << knight_rows << moved << false << QStringList{} << "";
    QTest::newRow("no rows") << QVariantList{} << moved << true << QStringList{} << "";
    // expected_moved ticks the SUB_MOVED row but says nothing of the attack itself, so the
    // SUB_SENT row stays next at 2 OF 2.
    Facts attack = {.expected_card = "blue-7", .expected_type = "attack", .expected_moved = true};
    QTest::newRow("30 moved, attack waits on the server")
        << MOVE_THEN_SEND << attack << true << QStringList{S::SUB_DONE, S::SUB_NEXT} << " · 2 OF 2";
    // Some stance is armed, but "defend" is not the expected type "watch", so the SUB_ARMED row
    // may not tick.
    Facts watch = {.expected_card = "blue-7", .expected_type = "watch", .selected = "blue-7", .stance = "defend"};
    QTest::newRow("52 the wrong stance armed")
        << WATCH << watch << true << QStringList{S::SUB_DONE, S::SUB_NEXT, S::SUB_TODO} << " · 2 OF 3";
    // Changes the stance and nothing else, so the second tick is due to stance and expected_type
    // now agreeing.
    watch.stance = "watch";
    QTest::newRow("52 watch armed, sending")
        << WATCH << watch << true << QStringList{S::SUB_DONE, S::SUB_DONE, S::SUB_NEXT} << " · 3 OF 3";
    // selected stays empty here: the SUB_SELECTED row is done because the attack mode row after it
    // holds.
    Facts stack = {.expected_card = "blue-7", .expected_type = "attack", .attack_on = true};
    QTest::newRow("39 attack mode") << STACK << stack << true << QStringList{S::SUB_DONE, S::SUB_DONE, S::SUB_NEXT}
                                    << " · 3 OF 3";
    stack.stack_on = true;
    QTest::newRow("39 the stack open") << STACK << stack << true << QStringList{S::SUB_DONE, S::SUB_DONE, S::SUB_DONE}
                                       << " · 3 OF 3";
  }
  // Feeds the states that S::states works out into caption_part and next_index, so the three are
  // checked against the same list and not against lists written by hand.
  void checklist_states() {
    QFETCH(QVariantList, rows);
    QFETCH(Facts, facts);
    QFETCH(bool, in_force);
    QFETCH(QStringList, states);
    QFETCH(QString, part);
    const QStringList got = S::states(rows, in_force, facts);
    QCOMPARE(got, states);
    QCOMPARE(S::caption_part(got), part);
    if (!got.isEmpty())
      QCOMPARE(S::next_index(got), got.contains(S::SUB_NEXT) ? got.indexOf(S::SUB_NEXT) + 1 : int(got.size()));
  }

  // The ribbon's caption carries the count, 1 OF 3 up to 3 OF 3, and fits.
  void ribbon_counts_the_rows_data() { add_frames(); }
  void ribbon_counts_the_rows() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    RibbonScreen s(size);
    Facts f = knight();
    // The facts carry over between rounds: selected is set in round 2 and still holds in round 3,
    // where moving joins it. That takes the count through 1, 2 and 3 in the order of a player's
    // taps.
    for (int n = 1; n <= 3; ++n) {
      if (n == 2) f.selected = "blue-11";
      if (n == 3) f.moving = "blue-11";
      const QString part = S::caption_part(S::states(T::sub_steps(14), true, f));
      s.show(RibbonScreen::step(14, false, part));
      QVERIFY2(s.ribbon->caption().endsWith(QStringLiteral(" · %1 OF 3").arg(n)), qPrintable(s.ribbon->caption()));
    }
  }

  // On screen: bold for the next row, faded for the rows to come, the marks
  // drawn for done and next rows only; the rows are not rebuilt by a tap.
  void checklist_on_screen_data() { add_frames(); }
  void checklist_on_screen() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    RibbonScreen s(size);
    auto* list = new CoachChecklist();
    s.layer->add_child(list);
    list->set_uniform_scale(s.scale());
    list->set_position(QPointF(20, 80));
    QStringList texts;
    // The list is given the words alone. Which check ticks which row stays with CoachSubSteps, so
    // the states are passed in by hand below.
    for (const QVariant& r : T::sub_steps(14)) texts << r.toMap().value(T::F_SUB_TEXT).toString();
    const double width = CoachRibbon::mpx_of(237);
    list->set_rows(14, texts, width);
    // Rows without states show none: set_rows fills the words, and the marks wait for set_states.
    QVERIFY(list->shown_states().isEmpty());
    list->set_states({S::SUB_DONE, S::SUB_NEXT, S::SUB_TODO});
    // The minimum size is read once, at this call, so it comes after the rows and states that it
    // has to cover.
    list->set_size(list->combined_minimum_size());
    // Lets two frames pass before positions and pixels are read below.
    s.ui.frames(2);
    QCOMPARE(list->shown_states(), (QStringList{S::SUB_DONE, S::SUB_NEXT, S::SUB_TODO}));
    // Rows are numbered from zero, so Sub_0 is the first. The node is looked up at each call, so
    // the checks after the second set_rows do not lean on an earlier pointer.
    auto text = [&](int i) { return list->find_as<Label>(QStringLiteral("Sub_%1/Text").arg(i)); };
    auto icon = [&](int i) { return list->find_as<CoachSubIcon>(QStringLiteral("Sub_%1/Icon").arg(i)); };
    QVERIFY(text(0) && text(1) && text(2));
    // The bold row is told by its font family, since the bold body font is compared by family and
    // not by a weight.
    QCOMPARE(text(1)->text_font().family(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD).family());
    QCOMPARE(text(2)->font_color(), CoachPhoneLook::M_SUB_TODO);
    QCOMPARE(text(0)->font_color(), CoachPhoneLook::M_INK);
    QCOMPARE(icon(0)->state(), S::SUB_DONE);
    QCOMPARE(icon(2)->state(), S::SUB_TODO);
    for (int i = 0; i < 3; ++i) QVERIFY(text(i)->visible_lines().size() >= 1);

    // The marks as drawn: a green disc, a gold disc, nothing.
    const QImage shot = s.ui->grab_image();
    auto centre_of = [&](int i) { return icon(i)->global_rect().center().toPoint(); };
    // Colours match when red, green and blue each differ by less than 40, so a difference of 39
    // passes and 40 fails. This leaves room for blending at the sampled pixel.
    auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
             std::abs(a.blue() - b.blue()) < 40;
    };
    // Off the tick, inside the disc.
    const QPoint off(0, int(icon(0)->global_rect().height() * 0.3));
    QVERIFY(near(shot.pixelColor(centre_of(0) + off), CoachPhoneLook::M_DONE_BG));
    QVERIFY(near(shot.pixelColor(centre_of(1) + off), UiTokens::GOLD));
    // A row still to come draws no disc, and its background colour is not fixed here, so the pixel
    // is checked against both disc colours instead.
    QVERIFY(!near(shot.pixelColor(centre_of(2) + off), UiTokens::GOLD));
    QVERIFY(!near(shot.pixelColor(centre_of(2) + off), CoachPhoneLook::M_DONE_BG));

    // The same step, words and width are set again, as a host would on each tap. Only the states
    // differ, so the build count has to stay put while the second icon moves on to done.
    const int builds = list->builds();
    list->set_rows(14, texts, width);
    list->set_states({S::SUB_DONE, S::SUB_DONE, S::SUB_NEXT});
    QCOMPARE(list->builds(), builds);
    QCOMPARE(icon(1)->state(), S::SUB_DONE);
    list->set_states({});
    QVERIFY(list->shown_states().isEmpty());
  }

  // The chip: the opponent's turn in their colour, the reveal, folded at a
  // step; nothing without a lesson. Shown in the real top bar it reads whole
  // and stays clear of the opponent's plate.
  void chip_looks_data() {
    QTest::addColumn<CoachChip::Facts>("facts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("dot");
    // A running lesson at step 14 seen by blue, with none of the special looks on. The cases below
    // copy it and switch on one fact or a few.
    const CoachChip::Facts base{.active = true, .step = 14, .viewer = "blue"};
    CoachChip::Facts f = base;
    f.waiting_for_turn = true;
    QTest::newRow("red's turn") << f << "Red's turn" << UiTokens::team_color("red", "c");
    // The chip names the side opposite the viewer, so turning the viewer from blue to red swaps
    // both the words and the dot's colour.
    f.viewer = "red";
    QTest::newRow("blue's turn") << f << "Blue's turn" << UiTokens::team_color("blue", "c");
    f = base;
    f.revealing = true;
    QTest::newRow("reveal") << f << CoachChip::REVEAL << QColor(CoachChip::REVEAL_DOT);
    // revealing is still set from the row before, so this row settles the precedence: folded wins
    // and the chip shows the step over the total.
    f.folded = true;
    QTest::newRow("reveal while folded") << f << "14/57" << QColor(UiTokens::GOLD);
    f = base;
    f.folded = true;
    QTest::newRow("folded") << f << "14/57" << QColor(UiTokens::GOLD);
    // With no text the test does not compare the dot, so the transparent colour here merely fills
    // the column.
    QTest::newRow("shown") << base << "" << QColor(Qt::transparent);
    // folded is still set, and with an active lesson it would give 14/57: the empty text comes
    // from active being false.
    f.active = false;
    QTest::newRow("no lesson") << f << "" << QColor(Qt::transparent);
    f = base;
    f.step = 0;
    f.folded = true;
    QTest::newRow("no step") << f << "" << QColor(Qt::transparent);
  }
  void chip_looks() {
    QFETCH(CoachChip::Facts, facts);
    QFETCH(QString, text);
    QFETCH(QColor, dot);
    // The look is worked out from the facts without a screen, checked by itself, and then handed
    // to a real top bar in each of the four frame and text size pairs.
    const CoachChip::Look look = CoachChip::look(facts);
    QCOMPARE(look.text, text);
    if (!text.isEmpty()) QCOMPARE(look.dot, dot);

    for (const QSize size : {QSize(1300, 585), QSize(1170, 585)}) {
      for (int text_size : {100, 130}) {
        // The text size is stored before the screen is built, so the screen starts out with it.
        _store->set_value("text_size", text_size);
        RibbonScreen s(size);
        MobileTopBar* bar = s.shell->top_bar();
        bar->set_tutorial_chip(look.text, look.dot);
        s.ui.frames(2);
        QCOMPARE(bar->tutorial_chip_text(), text);
        // For an empty text the check ends with the bar reporting none; the geometry and tap
        // checks below need a visible chip.
        if (text.isEmpty()) continue;
        QVERIFY(bar->tutorial_chip()->isVisible());
        QCOMPARE(bar->tutorial_chip_dot(), dot);
        const auto* label = bar->tutorial_chip()->find_as<Label>("Parts/Text");
        // One visible line equal to the whole text means that the label neither wrapped nor cut
        // it.
        QCOMPARE(label->visible_lines(), QStringList{text});
        const QRectF chip = bar->tutorial_chip()->global_rect();
        // The half pixel on every side allows for rounding when scaled rectangles are compared.
        QVERIFY(chip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(label->global_rect()));
        QVERIFY(chip.right() <= s.shell->opponent_plate()->global_rect().left());
        QSignalSpy taps(bar, &MobileTopBar::tutorial_pressed);
        QVERIFY(s.ui.click(bar->tutorial_chip()));
        QCOMPARE(taps.count(), 1);
      }
    }
  }

  // The end dialog: centred over the scrim at every frame size, its words
  // whole inside the card, Leave and Play on answering; nothing behind it
  // takes a tap.
  void end_dialog_data() { add_frames(); }
  void end_dialog() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    RibbonScreen s(size);
    CoachEndDialog* d = s.dialog;
    // The dialog is filled and made visible before it is placed, so its size can follow from the
    // words it will show.
    d->fill_step(T::DONE_STEP);
    d->set_visible(true);
    d->place(QSizeF(size), s.scale());
    s.ui.frames(2);
    QCOMPARE(d->caption_text(), QStringLiteral("HOW TO PLAY · 57 / 57"));
    // Title and body are compared with the tutorial copy for the same step, so new wording there
    // needs no change here. The caption above is spelled out and does need one if the step count
    // changes.
    QCOMPARE(d->title_text(), LessonView(T::step(T::DONE_STEP, true)).title());
    QCOMPARE(d->body_text(), T::points(T::DONE_STEP, true).join('\n'));
    const QRectF card = d->card()->global_rect();
    QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(card));
    // Dividing by 2.0 keeps the half pixel: a height of 585 has its centre at 292.5, where whole
    // division would give 292.
    QVERIFY(std::abs(card.center().x() - size.width() / 2.0) < 1);
    QVERIFY(std::abs(card.center().y() - size.height() / 2.0) < 1);
    QVERIFY(std::abs(card.width() - CoachRibbon::mpx_of(CoachEndDialog::D_WIDTH) * s.scale()) < 1);
    // The part's path is the failure message, so a missing node and one that sticks out of the
    // card are both reported by name.
    for (const char* part :
         {"Column/Caption", "Column/Title", "Column/Body", "Column/Actions/Leave", "Column/Actions/PlayOn"}) {
      const Control* c = d->card()->find_as<Control>(part);
      QVERIFY2(c && card.adjusted(-0.5, -0.5, 0.5, 0.5).contains(c->global_rect()), part);
    }
    const QImage shot = s.ui->grab_image();
    // Four pixels in from the bottom left corner, away from the centred card. Qt's lightness runs
    // from 0 to 255, so a value below 60 is dark.
    const QColor corner = shot.pixelColor(4, size.height() - 4);
    QVERIFY2(corner.lightness() < 60, "the scrim darkens what lies behind");

    // Both buttons are clicked in turn on the same dialog. The second click has to land too, so
    // pressing Leave may only send its signal and must not hide the dialog by itself.
    QSignalSpy leaves(d, &CoachEndDialog::leave_pressed);
    QSignalSpy plays(d, &CoachEndDialog::play_on_pressed);
    QVERIFY(s.ui.click(d->leave_button()));
    QVERIFY(s.ui.click(d->play_on_button()));
    QCOMPARE(leaves.count(), 1);
    QCOMPARE(plays.count(), 1);

    // The menu button under the scrim is not reached.
    QSignalSpy menu(s.shell->top_bar(), &MobileTopBar::menu_pressed);
    // The dialog is still up at this point. What click returns is ignored, as the menu signal's
    // count decides the test.
    s.ui.click(s.shell->top_bar()->menu_button());
    QCOMPARE(menu.count(), 0);
  }
};

// Supplies main for this test program. The class is declared in a source file and not in a header,
// so the moc output has to be included below it.
QTEST_MAIN(TestCoachPhoneSteps)
#include "test_coach_phone_steps.moc"
