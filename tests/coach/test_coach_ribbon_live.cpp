// The real coach on the phone match screen, seated in a tutorial match: the
// steps the phone shows as a ribbon fill and place it (at a narrow frame a
// right-hand stretch gives way to ribbons), the end-turn step's line turns
// into the armed prompt once End turn is armed, More unfolds through the
// coach, and the last step is the end dialog.
#include <QDir>
#include <QtTest>

#include "CoachScreen.h"

#include "coach/Coach.h"
#include "coach/CoachEndDialog.h"
#include "coach/CoachPhoneViews.h"
#include "coach/CoachRibbon.h"
#include "coach/CoachSubSteps.h"
#include "coach/LessonView.h"
#include "coach/TutorialCopy.h"
#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "match/phase/RoundEndFlow.h"
#include "panels/RoundEndPanel.h"
#include "phone/MobileShell.h"
#include "phone/MobileTopBar.h"
#include "support/FakeLiveMatch.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

using T = TutorialCopy;

QVariantMap fixture(const QString& name) { return CoachScreen::fixture(name); }
QVariantMap later(const QVariantMap& state, qint64 version) { return CoachScreen::later(state, version); }
QVariantMap tutorial(const QVariantMap& state, const QString& key, int chapter, const QString& action = {},
                     const QVariantMap& data = {}) {
  return CoachScreen::tutorial(state, key, chapter, action, data);
}

// The phone match screen of a tutorial match, seated through an in-process live match.
struct PhoneCoach {
  FakeLiveMatch live;
  TestViewport ui;
  Main* main = nullptr;
  PhoneCoach(const QVariantMap& first, const QSize& size) : ui(size) {
    UiTokens::force_mobile = true;
    main = new Main();
    live.join_as("t1", "blue", first);
    main->client = &live;
    main->live_flags = false;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    settle();
  }
  ~PhoneCoach() { UiTokens::force_mobile = false; }
  Coach* coach() const { return main->coach(); }
  CoachRibbon* ribbon() const { return coach()->phone_views()->ribbon(); }
  void push(const QVariantMap& state) {
    live.push(state);
    FrameClock::instance().flush_deferred();
    ui.frames(2);
    settle();
  }
  // Lets the round-end sheet unroll.
  void unroll() {
    Notifications* layer = main->notifications();
    layer->flush();
    for (int i = 0; i < 500 && layer->entrance_playing(); ++i) ui.frame();
    ui.frames(3);
  }
  void settle() {
    Notifications* layer = main->notifications();
    for (int i = 0; i < 1000 && layer; ++i) {
      layer->flush();
      if (layer->current_kind() != QLatin1String("ribbon") && !layer->waiting_kinds().contains(QLatin1String("ribbon")))
        break;
      ui.frame(50);
    }
    FrameClock::instance().flush_deferred();
    ui.frames(3);
  }
};

// The first attack lesson, and the end of its round: the coach beside the
// round-end sheet.
QVariantMap first_attack() {
  return tutorial(fixture("battle"), "attack_militia", 1, "attack",
                  {{"attacker_id", "blue-11"}, {"target_id", "red-10"}});
}
QVariantMap first_round_end() {
  return later(tutorial(fixture("round_end"), "continue_1", 1, "end_round_complete"), 60);
}

void add_frames() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("text_size");
  for (int width : {1300, 1170})
    for (int text : {100, 130}) QTest::addRow("%dx585 at %d%%", width, text) << QSize(width, 585) << text;
}

// The ribbon lies whole on the window, its line whole inside it.
void check_ribbon_whole(const PhoneCoach& s) {
  const QRectF window(QPointF(0, 0), QSizeF(s.ui.root()->size_value()));
  const QRectF band = s.ribbon()->global_rect();
  QVERIFY(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(band));
  QVERIFY(band.adjusted(-0.5, -0.5, 0.5, 0.5).contains(s.ribbon()->line_label()->global_rect()));
  QVERIFY(s.ribbon()->line_lines_shown() <= CoachRibbon::R_LINES);
}

}  // namespace

class TestCoachRibbonLive : public QObject {
  Q_OBJECT

  std::unique_ptr<SettingsStore> _store;

private slots:
  void initTestCase() { _store.reset(test_support::open_memory_settings()); }
  void init() { _store->set_value("text_size", 100); }

  // Round three's placing is a ribbon at every size: filled for the step, in
  // the frame's ribbon rectangle, clear of the window's edges.
  void a_ribbon_step_data() { add_frames(); }
  void a_ribbon_step() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    PhoneCoach s(tutorial(fixture("preparation"), "round3_place_archer", 3, "place_card"), size);
    QVERIFY(s.coach()->is_mobile());
    QVERIFY(s.coach()->shown());
    QCOMPARE(s.coach()->viewed_step(), 37);
    QVERIFY(s.coach()->ribbon_form());
    QVERIFY(s.ribbon()->isVisible());
    QCOMPARE(s.ribbon()->line_text(), CoachRibbon::line_for(37));
    QVERIFY(CoachRibbon::captions_for(37).contains(s.ribbon()->caption()));
    check_ribbon_whole(s);
    // The reserve is the ribbon's bottom and its clearance.
    const double reserve = s.coach()->ribbon_reserve();
    QVERIFY(reserve >= s.ribbon()->global_rect().bottom());
  }

  // At the narrow frame the end-turn step is a ribbon; arming End turn
  // turns its line into the armed prompt.
  void the_armed_prompt_on_screen() {
    PhoneCoach s(tutorial(fixture("battle"), "end_turn_1", 2, "end_turn"), QSize(1170, 585));
    QCOMPARE(s.coach()->viewed_step(), 35);
    if (!s.coach()->ribbon_form()) QSKIP("the end-turn step keeps its column at this frame");
    const LessonView copy(T::step(35, true));
    QCOMPARE(s.ribbon()->line_text(), CoachRibbon::line_for(35));
    auto* primary = s.main->find_as<Button>(T::M_PRIMARY);
    QVERIFY(primary);
    QVERIFY(s.ui.click(primary));
    s.ui.frames(3);
    QCOMPARE(s.coach()->prompt_text(), copy.prompt_armed());
    QCOMPARE(s.ribbon()->line_text(), copy.prompt_armed());
    check_ribbon_whole(s);
  }

  // The top bar's chip while the coach is out of sight: folded at step 14
  // it counts the step; during red's battle turn it says whose turn it is.
  void the_chip_on_screen_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("red_turn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("dot");
    for (int width : {1300, 1170}) {
      QTest::addRow("folded at %d", width) << QSize(width, 585) << false << "14/57" << QColor(UiTokens::GOLD);
      QTest::addRow("red's turn at %d", width)
          << QSize(width, 585) << true << "Red's turn" << UiTokens::team_color("red", "c");
    }
  }
  void the_chip_on_screen() {
    QFETCH(QSize, size);
    QFETCH(bool, red_turn);
    QFETCH(QString, text);
    QFETCH(QColor, dot);
    QVariantMap state = fixture("battle");
    if (red_turn) state.insert("current_turn", "red");
    PhoneCoach s(red_turn ? tutorial(state, "bot_turn_1", 1) : tutorial(state, "move_knight", 1, "move"), size);
    MobileTopBar* bar = s.main->mobile_shell()->top_bar();
    if (!red_turn) {
      QVERIFY(s.coach()->shown());
      QCOMPARE(bar->tutorial_chip_text(), QString());
      QVERIFY(s.coach()->collapse());
      s.ui.frames(3);
    } else {
      QVERIFY(s.coach()->waiting_for_turn());
    }
    QCOMPARE(bar->tutorial_chip_text(), text);
    QCOMPARE(bar->tutorial_chip_dot(), dot);
    if (!red_turn) {
      // Tapping the chip brings the coach back.
      QVERIFY(s.ui.click(bar->tutorial_chip()));
      s.ui.frames(3);
      QVERIFY(s.coach()->shown());
      QCOMPARE(bar->tutorial_chip_text(), QString());
    }
  }

  // Beside the round-end sheet the lesson is a ribbon, and the sheet is
  // fitted below it: nothing of the sheet lies under the ribbon.
  void the_round_end_sheet_fits_below_the_ribbon_data() { add_frames(); }
  void the_round_end_sheet_fits_below_the_ribbon() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    PhoneCoach s(first_attack(), size);
    s.push(first_round_end());
    s.unroll();
    QVERIFY(s.coach()->shown());
    QVERIFY(s.coach()->beside());
    QVERIFY(s.coach()->ribbon_form());
    QVERIFY(s.ribbon()->isVisible());
    const double reserve = s.coach()->ribbon_reserve();
    QVERIFY(reserve > 0);
    s.ui.frames(3);
    Parchment* sheet = s.main->notifications()->parchment();
    const QRectF paper = sheet->stack_rect();
    QVERIFY(!paper.isEmpty());
    QVERIFY2(
        paper.top() >= s.ribbon()->global_rect().bottom() - 0.5,
        qPrintable(
            QStringLiteral("sheet at %1, ribbon down to %2").arg(paper.top()).arg(s.ribbon()->global_rect().bottom())));
    check_ribbon_whole(s);
    // The picture of it, at 100 %: coach-ribbon-10.png and its narrow twin.
    if (text_size == 100) {
      QDir().mkpath(test_support::binary_dir() + "/gallery");
      QVERIFY(s.ui->grab_png(QStringLiteral("%1/gallery/coach-ribbon-10%2.png")
                                 .arg(test_support::binary_dir(), size.width() == 1300 ? "" : "-narrow")));
    }
  }

  // Let Me Play at a chapter's end sends the coach away for the match: every
  // later round-end sheet is fitted as in a match without a coach, from the
  // top of the screen, not below a ribbon that is gone.
  void after_let_me_play_the_sheets_fit_as_without_the_coach_data() { add_frames(); }
  void after_let_me_play_the_sheets_fit_as_without_the_coach() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    const auto round = [](QVariantMap state, int number, qint64 version) {
      state.insert("round_number", number);
      return later(state, version);
    };
    QRectF plain;
    {
      PhoneCoach ref(round(fixture("battle"), 3, 70), size);
      ref.push(round(fixture("round_end"), 3, 80));
      ref.unroll();
      plain = ref.main->notifications()->parchment()->stack_rect();
    }
    QVERIFY(!plain.isEmpty());

    PhoneCoach s(first_attack(), size);
    s.push(first_round_end());
    s.unroll();
    QVERIFY(s.coach()->beside());
    RoundEndPanel* panel = s.main->phases()->flow()->round_end()->panel();
    QVERIFY(panel);
    QVERIFY(s.ui.click(panel->play_on_button()));
    s.ui.frames(3);
    QVERIFY(s.coach()->dismissed());
    s.push(round(tutorial(fixture("battle"), "done", 1), 3, 70));
    s.push(round(tutorial(fixture("round_end"), "done", 1), 3, 80));
    s.unroll();
    QVERIFY(s.main->phases()->flow()->round_end()->showing());
    const QRectF sheet = s.main->notifications()->parchment()->stack_rect();
    QVERIFY2(std::abs(sheet.top() - plain.top()) < 0.5 && std::abs(sheet.height() - plain.height()) < 0.5,
             qPrintable(QStringLiteral("sheet %1 high from %2, without a coach %3 high from %4")
                            .arg(sheet.height())
                            .arg(sheet.top())
                            .arg(plain.height())
                            .arg(plain.top())));
  }

  // The knight's move lesson carries its checklist; the ribbon counts its rows.
  void the_checklist_of_the_live_step() {
    PhoneCoach s(tutorial(fixture("battle"), "move_knight", 1, "move",
                          {{"card_id", "blue-11"}, {"target_lane", 5}, {"target_column", "B"}}),
                 QSize(1170, 585));
    QCOMPARE(s.coach()->viewed_step(), 14);
    // The screen selects the card the lesson names: the first row is done.
    QCOMPARE(s.coach()->selected_card(), QStringLiteral("blue-11"));
    QCOMPARE(s.coach()->sub_step_states(),
             (QStringList{CoachSubSteps::SUB_DONE, CoachSubSteps::SUB_NEXT, CoachSubSteps::SUB_TODO}));
    QCOMPARE(s.coach()->sub_step_index(), 2);
    if (s.coach()->ribbon_form()) QVERIFY(s.ribbon()->caption().endsWith(QStringLiteral(" · 2 OF 3")));
    // Looking back at an earlier step shows no checklist.
    QVERIFY(s.coach()->press_back());
    s.ui.frames(2);
    QVERIFY(s.coach()->sub_step_states().isEmpty());
  }

  // Behind the end dialog the screen is darkened once, by the dialog's
  // scrim: a pixel of the board is the scrim laid over that pixel as it is
  // with the coach folded away, not a darker one.
  void the_end_dialog_darkens_the_screen_once_data() { add_frames(); }
  void the_end_dialog_darkens_the_screen_once() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    PhoneCoach s(tutorial(fixture("battle"), "done", 3), size);
    QVERIFY(s.coach()->phone_views()->dialog()->isVisible());
    s.ui.frames(2);
    const QImage dialog = s.ui->grab_image();
    QVERIFY(s.coach()->collapse());
    s.ui.frames(2);
    QVERIFY(!s.coach()->phone_views()->dialog()->isVisible());
    const QImage plain = s.ui->grab_image();
    const QColor scrim = CoachEndDialog::D_SCRIM;
    const double a = scrim.alphaF();
    // Left and right of the card, on the board and the drawer.
    int checked = 0;
    for (const QPointF f : {QPointF(0.2, 0.5), QPointF(0.25, 0.3), QPointF(0.85, 0.45), QPointF(0.15, 0.7)}) {
      const QPoint at(int(f.x() * size.width()), int(f.y() * size.height()));
      const QColor under = plain.pixelColor(at);
      const QColor seen = dialog.pixelColor(at);
      const auto expect = [&](int channel, int back) { return int(std::lround(channel * a + back * (1 - a))); };
      const int want[3] = {expect(scrim.red(), under.red()), expect(scrim.green(), under.green()),
                           expect(scrim.blue(), under.blue())};
      const int got[3] = {seen.red(), seen.green(), seen.blue()};
      for (int c = 0; c < 3; ++c)
        QVERIFY2(std::abs(got[c] - want[c]) <= 3,
                 qPrintable(QStringLiteral("at %1,%2: %3 over %4 gives %5")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(QColor(want[0], want[1], want[2]).name(), under.name(), seen.name())));
      ++checked;
    }
    QCOMPARE(checked, 4);
  }

  // The last step is the end dialog over everything, with Leave and Play on.
  void the_end_dialog_on_screen_data() { add_frames(); }
  void the_end_dialog_on_screen() {
    QFETCH(QSize, size);
    QFETCH(int, text_size);
    _store->set_value("text_size", text_size);
    PhoneCoach s(tutorial(fixture("battle"), "done", 3), size);
    QCOMPARE(s.coach()->viewed_step(), T::DONE_STEP);
    QVERIFY(s.coach()->dialog_form());
    CoachEndDialog* d = s.coach()->phone_views()->dialog();
    QVERIFY(d->isVisible());
    QVERIFY(!s.ribbon()->isVisible());
    const QRectF card = d->card()->global_rect();
    QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(card));
    QVERIFY(std::abs(card.center().x() - size.width() / 2.0) < 1.5);
    QSignalSpy plays(s.coach(), &Coach::play_on_pressed);
    QVERIFY(s.ui.click(d->play_on_button()));
    QCOMPARE(plays.count(), 1);
  }
};

QTEST_MAIN(TestCoachRibbonLive)
#include "test_coach_ribbon_live.moc"
