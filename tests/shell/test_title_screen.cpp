// The title screen as a player meets it: which cards and links it offers and
// what they read for each state the shell gives it, what its presses ask
// for, and its two layouts with the focus kept across a switch.
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

#include "TitleFixtures.h"
#include "board/AnimatedSprite.h"
#include "core/LaunchArgs.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/Diamond.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/ModesHero.h"
#include "shell/title/StillBackdrop.h"
#include "shell/title/TitleParts.h"
#include "shell/title/TitleScreen.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

using title_fixtures::bot_match;
using title_fixtures::online_match;

namespace {

// A shown title on the manual clock.
struct Title {
  // Two frames run before a test looks at anything, so the first layout has been applied. The
  // viewport member is declared ahead of the screen pointer, so its root exists when the screen is
  // built under it.
  explicit Title(const QSize& size = {1920, 1080}) : ui(size) {
    screen = new TitleScreen(ui.root());
    ui.frames(2);
  }
  // Stands for a healthy server answer. Until a test calls this the screen has had no answer at
  // all, which is a different state from offline.
  void online() { screen->set_health(true, "1.4.0"); }
  TestViewport ui;
  TitleScreen* screen = nullptr;
};

// A null button counts as not enabled, and so does one that takes presses but cannot be focused. A
// negated check therefore passes when either of the two conditions fails.
bool enabled(Button* b) { return b && !b->is_disabled() && b->focus_mode() != Control::FOCUS_NONE; }

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. The channels must be made
// linear first, since the weights hold for light and not for stored values.
double luminance(QRgb c) {
  // Dark values lie on the straight part of the sRGB curve: 10 gives s = 0.039, which is under
  // 0.04045, so the result is 0.039 / 12.92 = 0.003. Brighter ones take the power branch, where
  // 255 gives exactly 1.
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// Where a diamond is drawn in the window: its centre and the reach of its
// points (half its diagonal), in window pixels.
struct Drawn {
  QPointF centre;
  // Both are measured from the centre towards a point, so the outline lies between full - band and
  // full.
  double full = 0, band = 0;
};
// The diamond is taken as the item's square turned by 45 degrees about its centre, so half its
// diagonal is half the side times the square root of 2. A side of 20 pixels gives a reach of 14.1,
// and a border of 2 at scale 1 gives a band of 2.8. The pip must already have a width, as the
// scale divides by it.
Drawn drawn_diamond(Diamond* pip) {
  const QRectF box = pip->mapRectToScene(QRectF(QPointF(0, 0), pip->size()));
  const double scale = box.width() / pip->size().width();
  return {box.center(), box.width() / 2.0 * std::sqrt(2.0), pip->border * scale * std::sqrt(2.0)};
}

// The contrast ratio between a diamond's outline as drawn in `shot` and the
// picture just outside it: the mean luminance of the pixels in the outline's
// band against that of a thin ring beyond its points, leaving out the
// neighbouring diamonds.
double outline_contrast(const QImage& shot, Diamond* pip, const QList<Diamond*>& all) {
  // The drawn positions are used as pixel positions in the shot, so the shot has to be of the
  // whole window, and the diamond has to lie further from the window's edge than the area scanned
  // below.
  const Drawn d = drawn_diamond(pip);
  QList<Drawn> others;
  for (Diamond* other : all)
    if (other != pip) others << drawn_diamond(other);
  // Distance as the sum of the horizontal and vertical offsets. The points at one such distance
  // form a diamond, so a single comparison tells whether a pixel is inside, on or outside the
  // outline.
  auto l1 = [](const QPointF& c, double x, double y) { return std::abs(x - c.x()) + std::abs(y - c.y()); };
  double in = 0, out = 0;
  int in_n = 0, out_n = 0;
  // The outer ring ends 5 beyond the points. The 8 leaves slack for the fractions lost when the
  // centre and the reach are cut to whole numbers.
  const int reach = int(d.full) + 8;
  for (int y = int(d.centre.y()) - reach; y <= int(d.centre.y()) + reach; ++y)
    for (int x = int(d.centre.x()) - reach; x <= int(d.centre.x()) + reach; ++x) {
      // The half pixel moves the sample from the pixel's corner to its middle.
      const double r = l1(d.centre, x + 0.5, y + 0.5);
      // Half a unit is left off both sides of the band so that blended edge pixels stay out of the
      // mean. For a reach of 14.1 and a band of 2.8 this takes distances from 11.8 to 13.6; a band
      // of 1 or less would leave nothing to measure.
      if (r > d.full - d.band + 0.5 && r < d.full - 0.5) {
        in += luminance(shot.pixel(x, y));
        ++in_n;
      } else if (r > d.full + 2 && r < d.full + 5) {
        // Where pips stand close together the ring runs over a neighbour. Its outline would count
        // as background and pull the two means together, so those pixels are dropped.
        bool near_other = false;
        for (const Drawn& o : others) near_other = near_other || l1(o.centre, x + 0.5, y + 0.5) < o.full + 2;
        if (near_other) continue;
        out += luminance(shot.pixel(x, y));
        ++out_n;
      }
    }
  // With nothing measured on one side there is no ratio. Zero is below any real contrast, which
  // starts at 1, so the caller's check fails instead of dividing by zero.
  if (!in_n || !out_n) return 0;
  // The 0.05 is the usual allowance for ambient light in contrast ratios: white on black gives
  // 1.05 / 0.05 = 21. Dividing the larger by the smaller makes a light outline on dark art and a
  // dark one on light art count alike.
  const double a = in / in_n + 0.05, b = out / out_n + 0.05;
  return qMax(a, b) / qMin(a, b);
}

}  // namespace

// Qt Test runs the private slots: initTestCase once at the start, init before each test and before
// each row of a test with data, cleanupTestCase at the end. A slot ending in _data supplies the
// rows for the test of the same name. The settings store is shared by all of them, so what one
// test writes stays until init or the test itself puts it back.
class TestTitleScreen : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  // The store has to be open before the first init, which writes to it.
  void initTestCase() {
    test_support::reset_home();
    _store = test_support::open_memory_settings();
  }
  void cleanupTestCase() { delete _store; }
  // Gives the tests a player who has settled the tutorial, plays bots at normal and runs the
  // desktop program. The text size is not reset here, so a test that changes it sets it back to
  // 100 itself.
  void init() {
    title_fixtures::tutorial(_store, "done");
    _store->set_value("bot_level", "normal");
    LaunchArgs::fake_web = false;
  }

  // Walks one screen from offline through retrying to online, so it also shows that the later
  // states replace the earlier footer text and tips.
  void offline_locks_every_card_with_the_offline_tip() {
    Title t;
    t.screen->set_health(false);
    for (Button* b :
         {t.screen->vs_button(), t.screen->lobby_button(), t.screen->play_button(), t.screen->modes_button()}) {
      QVERIFY(!enabled(b));
      QCOMPARE(b->tooltip_text(), TitleScreen::OFFLINE_TIP);
    }
    // Only the end is compared, since the footer starts with the client's version.
    QVERIFY(t.screen->footer_text().endsWith(" · Offline"));
    t.screen->set_retrying(true);
    QVERIFY(t.screen->footer_text().endsWith(" · Offline · retrying…"));
    QVERIFY(!t.screen->footer_text().contains("server"));
    // Nothing focusable on the cards: the first focus falls to the profile chip.
    QCOMPARE(t.screen->first_focus(), t.screen->profile_button());
    // A good answer ends the retrying state by itself; the test never switches it off.
    t.screen->set_health(true, "1.4.0");
    QVERIFY(!t.screen->retrying());
    QVERIFY(t.screen->footer_text().endsWith(" · server v1.4.0 · Online"));
    QCOMPARE(t.screen->first_focus(), t.screen->play_button());
  }

  // No call to online() here: a footer with no answer yet must claim neither Online nor Offline.
  void the_footer_before_any_health_answer_shows_the_version_alone() {
    Title t;
    QCOMPARE(t.screen->footer_text(), "v" + TitleScreen::client_version());
  }

  void an_update_blocks_play_hides_resumes_and_closes_the_drawer_data() {
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("button");
    QTest::newRow("desktop") << false << TitleScreen::UPDATE_NAME;
    QTest::newRow("browser page") << true << TitleScreen::RELOAD_NAME;
  }
  void an_update_blocks_play_hides_resumes_and_closes_the_drawer() {
    QFETCH(bool, web);
    QFETCH(QString, button);
    // Set before the title is built, so the screen is on the right kind of platform from its first
    // layout.
    LaunchArgs::fake_web = web;
    Title t;
    t.online();
    // Both matches and the drawer are in place before the update arrives. The checks below then
    // show that the update removed them, not that they were never there.
    t.screen->set_resume(OwnMatchView(online_match()), OwnMatchView(bot_match()));
    QVERIFY(t.screen->open_modes());
    QSignalSpy update(t.screen, &TitleScreen::update_pressed);
    t.screen->set_update("https://duneholme.example/get", "Client too old");
    QVERIFY(t.screen->is_update());
    QVERIFY(!t.screen->modes_open());
    QVERIFY(!t.screen->is_resume());
    QVERIFY(!t.screen->is_bot_resume());
    for (Button* b :
         {t.screen->vs_button(), t.screen->lobby_button(), t.screen->play_button(), t.screen->modes_button()}) {
      QVERIFY(!enabled(b));
      QCOMPARE(b->tooltip_text(), TitleScreen::UPDATE_TIP);
    }
    // Called without an argument this is the link under the online match; "bot" asks for the one
    // under the bot match.
    QVERIFY(!t.screen->abandon_button()->isVisible());
    QVERIFY(!t.screen->abandon_button("bot")->isVisible());
    QCOMPARE(t.screen->vs_word(), TitleScreen::VS_WORD);
    QVERIFY(t.screen->update_notice()->isVisible());
    QCOMPARE(t.screen->update_button()->text(), button);
    QCOMPARE(t.screen->first_focus(), t.screen->update_button());
    // The server version from the earlier health answer is kept, and the update's message takes
    // the place of Online at the end.
    QCOMPARE(t.screen->footer_text(), "v" + TitleScreen::client_version() + " · server v1.4.0 · Client too old");
    QVERIFY(t.ui.click(t.screen->update_button()));
    QCOMPARE(update.count(), 1);
    // The address given to set_update comes back unchanged as the signal's argument, so whoever
    // receives the press needs no other source for it.
    QCOMPARE(update.at(0).at(0).toString(), "https://duneholme.example/get");
    // A modes press while the update blocks play opens nothing.
    QVERIFY(!t.screen->open_modes());
    QVERIFY(!t.screen->modes_open());
  }

  // Being new normally locks the VS card. A match under way overrides that for VS alone, and the
  // lobby beside it keeps its lock and its tip.
  void a_new_player_can_still_resume_an_online_match() {
    title_fixtures::tutorial(_store, "new");
    Title t;
    t.online();
    t.screen->set_resume(OwnMatchView(online_match()));
    QVERIFY(enabled(t.screen->vs_button()));
    QCOMPARE(t.screen->vs_word(), TitleScreen::RESUME_NAME);
    QCOMPARE(t.screen->vs_caption(), "vs Ola · Round 3");
    QVERIFY(!enabled(t.screen->lobby_button()));
    QCOMPARE(t.screen->lobby_button()->tooltip_text(), TitleScreen::LOCKED_TIP);
    QVERIFY(t.screen->abandon_button()->isVisible());
    QSignalSpy resume(t.screen, &TitleScreen::resume_pressed);
    QSignalSpy abandon(t.screen, &TitleScreen::abandon_pressed);
    // The resume press is only reported. Nothing here marks a match as resuming, so the abandon
    // link still answers the next click.
    QVERIFY(t.ui.click(t.screen->vs_button()));
    QVERIFY(t.ui.click(t.screen->abandon_button()));
    QCOMPARE(resume.count(), 1);
    QCOMPARE(resume.at(0).at(0).value<OwnMatchView>().game_id(), "g1");
    QCOMPARE(abandon.count(), 1);
    QCOMPARE(abandon.at(0).at(0).value<OwnMatchView>().game_id(), "g1");
  }

  void a_new_player_without_matches_is_led_to_the_tutorial() {
    title_fixtures::tutorial(_store, "new");
    Title t;
    t.online();
    QVERIFY(!enabled(t.screen->vs_button()));
    QCOMPARE(t.screen->vs_caption(), TitleScreen::LOCKED_TEXT);
    QCOMPARE(t.screen->vs_button()->tooltip_text(), TitleScreen::LOCKED_TIP);
    QCOMPARE(t.screen->play_name(), TitleScreen::PLAY_NAME);
    QCOMPARE(t.screen->play_caption(), TitleScreen::TUTORIAL_CAPTION);
    QVERIFY(enabled(t.screen->play_button()));
    QVERIFY(t.screen->skip_link()->isVisible());
    QSignalSpy skip(t.screen, &TitleScreen::skip_pressed);
    QVERIFY(t.ui.click(t.screen->skip_link()));
    // The press is merely counted; the test changes the setting itself in the step that follows.
    QCOMPARE(skip.count(), 1);
    // Settling the tutorial (the setting changes) unlocks the VS card at once.
    title_fixtures::tutorial(_store, "skipped");
    // No frames run between the write and these checks, so the screen must react to the changed
    // setting within the write and not on a later frame. "skipped" unlocks the cards just as
    // "done" does.
    QVERIFY(enabled(t.screen->vs_button()));
    QVERIFY(enabled(t.screen->lobby_button()));
    QVERIFY(!t.screen->skip_link()->isVisible());
    QCOMPARE(t.screen->play_caption(), "vs Knight Aldric");
  }

  // The tutorial is still "new", the state in which the skip link otherwise shows, so the bot
  // match alone accounts for its being hidden.
  void a_bot_match_under_way_hides_the_skip_link() {
    title_fixtures::tutorial(_store, "new");
    Title t;
    t.online();
    t.screen->set_resume({}, OwnMatchView(bot_match()));
    QCOMPARE(t.screen->play_name(), TitleScreen::RESUME_NAME);
    QCOMPARE(t.screen->play_caption(), "vs Knight Aldric · Round 2");
    QVERIFY(!t.screen->skip_link()->isVisible());
    QVERIFY(t.screen->abandon_button("bot")->isVisible());
  }

  // -1 means the count is not known and adds no text, while 0 is a real answer and is spelled out.
  // The row for 1 pins the singular.
  void the_open_count_follows_quick_match_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no count") << -1 << "Quick match";
    QTest::newRow("none") << 0 << "Quick match · No games open";
    QTest::newRow("one") << 1 << "Quick match · 1 game open";
    QTest::newRow("three") << 3 << "Quick match · 3 games open";
  }
  void the_open_count_follows_quick_match() {
    QFETCH(int, count);
    QFETCH(QString, caption);
    Title t;
    t.online();
    t.screen->set_open_count(count);
    QCOMPARE(t.screen->vs_caption(), caption);
    // While a quick match is being sought the caption drops the count, whatever it was.
    t.screen->set_quick_busy(true);
    QCOMPARE(t.screen->vs_caption(), TitleScreen::FINDING_TEXT);
  }

  // 99 and 100 sit on either side of the limit, the last number shown as it is and the first
  // shortened to "99+". Zero and below hide the badge and empty its text.
  void the_news_badge_counts_up_to_99_data() {
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("visible");
    QTest::newRow("hundred") << 100 << "99+" << true;
    QTest::newRow("ninety-nine") << 99 << "99" << true;
    QTest::newRow("one") << 1 << "1" << true;
    QTest::newRow("none") << 0 << "" << false;
    QTest::newRow("negative") << -5 << "" << false;
  }
  void the_news_badge_counts_up_to_99() {
    QFETCH(int, unread);
    QFETCH(QString, shown);
    QFETCH(bool, visible);
    // The second size is short enough for the phone layout, where the news is an icon and not a
    // card, so the badge is checked on both.
    for (const QSize& size : {QSize(1920, 1080), QSize(2000, 800)}) {
      Title t(size);
      t.screen->set_news_unread(unread);
      // The stored number is held at zero from below but not cut at 99: 100 unread stays 100 while
      // the badge reads "99+".
      QCOMPARE(t.screen->news_unread(), qMax(0, unread));
      QCOMPARE(t.screen->news_badge_text(), shown);
      QCOMPARE(t.screen->news_badge()->isVisible(), visible);
    }
  }

  void the_profile_chip_reads_the_profile_data() {
    QTest::addColumn<QVariantMap>("profile");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("state");
    QTest::newRow("signed out") << QVariantMap() << "Sign in"
                                << "Guest or email account"
                                << "out";
    // A profile that does not say whether it is a guest's is treated as one, so the player is
    // still asked to save their progress.
    QTest::newRow("no is_guest key") << QVariantMap{{"username", "Pia"}} << "Pia"
                                     << "Save your progress →"
                                     << "guest";
    QTest::newRow("account") << title_fixtures::account() << "Hana"
                             << "12W 4L"
                             << "account";
  }
  // The server state is left unset on purpose of the check: the chip has to read right before any
  // health answer.
  void the_profile_chip_reads_the_profile() {
    QFETCH(QVariantMap, profile);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, state);
    Title t;
    t.screen->set_profile(PlayerProfileView(profile));
    QCOMPARE(t.screen->profile_state(), state);
    QCOMPARE(t.screen->chip_name(), name);
    QCOMPARE(t.screen->chip_caption(), caption);
  }

  // The same frame shows in two places with different rules. The VS card drops its banner as soon
  // as the card is locked, while the chip keeps it offline too.
  void a_gold_frame_edges_the_chip_and_the_banner_shows_on_an_enabled_card() {
    Title t;
    t.online();
    t.screen->set_profile(PlayerProfileView(title_fixtures::account()));
    QCOMPARE(t.screen->chip_banner(), "gilded");
    QCOMPARE(t.screen->vs_banner(), "gilded");
    // The exact colour is left open; the edge just may not be the TV_EDGE token any more.
    QVERIFY(t.screen->chip_edge() != UiTokens::TV_EDGE);
    t.screen->set_health(false);
    QCOMPARE(t.screen->vs_banner(), "");
    QCOMPARE(t.screen->chip_banner(), "gilded");
  }

  // "b1" is the bot match's id, so the Play card carries the resuming text. The VS card keeps its
  // own caption but must ignore presses as well, or two matches could be resumed at once.
  void resuming_a_bot_match_silences_both_cards() {
    Title t;
    t.online();
    t.screen->set_resume(OwnMatchView(online_match()), OwnMatchView(bot_match()));
    t.screen->set_resuming_id("b1");
    QVERIFY(t.screen->resuming());
    QCOMPARE(t.screen->play_caption(), TitleScreen::RESUMING_TEXT);
    QCOMPARE(t.screen->vs_caption(), "vs Ola · Round 3");
    QCOMPARE(t.screen->play_button()->cursor_shape(), Qt::BusyCursor);
    QSignalSpy resume(t.screen, &TitleScreen::resume_pressed);
    // The clicks themselves are expected to succeed, so the count of 0 means the screen received
    // the presses and asked for nothing.
    QVERIFY(t.ui.click(t.screen->play_button()));
    QVERIFY(t.ui.click(t.screen->vs_button()));
    QCOMPARE(resume.count(), 0);
    // An empty id ends the resuming state, and the same click then goes through with the bot match
    // as its argument.
    t.screen->set_resuming_id("");
    QVERIFY(t.ui.click(t.screen->play_button()));
    QCOMPARE(resume.count(), 1);
    QCOMPARE(resume.at(0).at(0).value<OwnMatchView>().game_id(), "b1");
  }

  void play_pressed_while_a_game_starts_asks_for_nothing_more() {
    Title t;
    t.online();
    QSignalSpy play(t.screen, &TitleScreen::play_pressed);
    // A first press before the busy state shows that the signal works, so a count that stays at 1
    // afterwards means something.
    QVERIFY(t.ui.click(t.screen->play_button()));
    QCOMPARE(play.count(), 1);
    t.screen->set_play_busy(true);
    QCOMPARE(t.screen->play_busy(), "bot");
    QCOMPARE(t.screen->play_caption(), TitleScreen::STARTING_TEXT);
    QVERIFY(t.ui.click(t.screen->play_button()));
    QCOMPARE(play.count(), 1);
    // The drawer's fight action is ignored too, and the drawer stays open.
    ModesDrawer* drawer = t.screen->open_modes("bot");
    QVERIFY(drawer);
    QSignalSpy fight(t.screen, &TitleScreen::fight_pressed);
    QVERIFY(t.ui.click(drawer->action_button()));
    QCOMPARE(fight.count(), 0);
    QVERIFY(t.screen->modes_open());
    // The same button works again once the busy state is lifted. A fight that is accepted closes
    // the drawer and puts the focus on the Play card; "normal" is the level saved by init.
    t.screen->set_play_busy(false);
    QVERIFY(t.ui.click(drawer->action_button()));
    QCOMPARE(fight.count(), 1);
    QCOMPARE(fight.at(0).at(0).toString(), "normal");
    QVERIFY(!t.screen->modes_open());
    QVERIFY(t.screen->play_button()->has_focus());
  }

  void the_drawer_closes_on_cancel_and_gives_the_focus_back_to_modes() {
    Title t;
    t.online();
    QVERIFY(t.ui.click(t.screen->modes_button()));
    QVERIFY(t.screen->modes_open());
    QVERIFY(t.screen->modes_drawer()->isVisible());
    QCOMPARE(t.screen->modes_drawer()->tab(), ModesDrawer::TAB_BOT);
    QVERIFY(t.screen->modes_drawer()->action_button()->has_focus());
    t.ui.press(Qt::Key_Escape);
    QVERIFY(!t.screen->modes_open());
    QVERIFY(t.screen->modes_button()->has_focus());
    // The drawer was opened with a click, so the focus comes back without its ring even though a
    // key closed it.
    QVERIFY(!FocusLinks::ring_shown(t.screen->modes_button()));
  }

  void the_drawer_keeps_the_players_choice_across_closing() {
    Title t;
    t.online();
    ModesDrawer* drawer = t.screen->open_modes();
    // "easy" differs from the saved level "normal", so the reopened drawer cannot show it merely
    // by reading the setting's starting value.
    QVERIFY(t.ui.click(drawer->row_button("easy")));
    QCOMPARE(drawer->action_text(), "Fight Vad");
    t.screen->close_modes();
    drawer = t.screen->open_modes();
    QCOMPARE(drawer->pick(), "easy");
    QCOMPARE(drawer->action_text(), "Fight Vad");
  }

  // Needs all four cards enabled, hence the online state and the settled tutorial from init. The
  // second Left shows that a row ends at its edge, whereas Tab goes round from Credits, the last
  // stop, to VS.
  void arrows_follow_the_rows_and_tab_wraps() {
    Title t;
    t.online();
    FocusLinks::give(t.screen->vs_button(), true);
    t.ui.press(Qt::Key_Right);
    QVERIFY(t.screen->lobby_button()->has_focus());
    t.ui.press(Qt::Key_Down);
    QVERIFY(t.screen->modes_button()->has_focus());
    t.ui.press(Qt::Key_Left);
    QVERIFY(t.screen->play_button()->has_focus());
    t.ui.press(Qt::Key_Left);
    QVERIFY(t.screen->play_button()->has_focus());
    // The chip, the news card and Credits have no arrow neighbours.
    FocusLinks::give(t.screen->profile_button(), true);
    // The presses run one after another without giving the focus back, so a single one that moved
    // it away would make the check below fail unless another returned it.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) t.ui.press(key);
    QVERIFY(t.screen->profile_button()->has_focus());
    FocusLinks::give(t.screen->credits_link(), true);
    t.ui.press(Qt::Key_Tab);
    QVERIFY(t.screen->vs_button()->has_focus());
  }

  // A locked neighbour is no target, so Right stays put instead of jumping elsewhere. The abandon
  // link then stands between VS and Play on the way down.
  void with_the_lobby_locked_right_moves_nothing_and_down_goes_to_the_abandon_link() {
    title_fixtures::tutorial(_store, "new");
    Title t;
    t.online();
    t.screen->set_resume(OwnMatchView(online_match()));
    FocusLinks::give(t.screen->vs_button(), true);
    t.ui.press(Qt::Key_Right);
    QVERIFY(t.screen->vs_button()->has_focus());
    t.ui.press(Qt::Key_Down);
    QVERIFY(t.screen->abandon_button()->has_focus());
    t.ui.press(Qt::Key_Down);
    QVERIFY(t.screen->play_button()->has_focus());
  }

  void the_layout_switches_at_800_high_and_keeps_the_focus_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("settings") << "Settings";
    QTest::newRow("news card to news icon") << "News";
  }
  void the_layout_switches_at_800_high_and_keeps_the_focus() {
    QFETCH(QString, focused);
    // At this width 801 is the lowest window that still gets the desktop layout, so one pixel less
    // is enough to switch.
    Title t({2000, 801});
    t.online();
    QVERIFY(!t.screen->phone());
    Button* before = focused == "Settings" ? t.screen->settings_button() : t.screen->news_button();
    // Focus is given without the ring, and the switch must not make the ring appear.
    FocusLinks::give(before, false);
    t.ui->resize(2000, 800);
    t.ui.frames(2);
    QVERIFY(t.screen->phone());
    // The button is asked for again because the two layouts may hold different objects under one
    // name, as with the news card and the news icon. The earlier pointer is not to be used after
    // the resize.
    Button* after = focused == "Settings" ? t.screen->settings_button() : t.screen->news_button();
    QVERIFY(after != nullptr);
    QCOMPARE(after->objectName(), focused);
    QVERIFY(after->has_focus());
    QVERIFY(!FocusLinks::ring_shown(after));
    // On the phone the news is an icon in the icon row, and the frame is 585 units high.
    QCOMPARE(t.screen->frame()->size().height(), 585.0);
    t.ui->resize(2000, 801);
    t.ui.frames(2);
    QVERIFY(!t.screen->phone());
    // Back on the desktop the frame takes the window's size unit for unit, so the phone's fixed
    // height must not linger.
    QCOMPARE(t.screen->frame()->size(), QSizeF(2000, 801));
    QCOMPARE(t.screen->vs_button()->objectName(), "VS");
  }

  void the_drawer_survives_a_layout_switch() {
    Title t({2000, 801});
    t.online();
    ModesDrawer* drawer = t.screen->open_modes("tut");
    QVERIFY(drawer && !drawer->phone);
    t.ui->resize(2000, 800);
    t.ui.frames(2);
    // Fetched anew, since the pointer from before the resize may not belong to the new layout. The
    // tab chosen earlier must carry over.
    drawer = t.screen->modes_drawer();
    QVERIFY(drawer->phone);
    QVERIFY(drawer->isVisible());
    QCOMPARE(drawer->tab(), ModesDrawer::TAB_TUTORIAL);
    QCOMPARE(drawer->head_text(), "Learn to play");
    // On the phone the open drawer hides the chip and the icons.
    QVERIFY(!t.screen->profile_button()->isVisible());
    QVERIFY(!t.screen->settings_button()->isVisible());
  }

  void the_cards_sit_centred_110_from_the_right_at_1920() {
    Title t({1920, 1080});
    t.online();
    t.ui.frames(2);
    // The button is a part inside its card, so the card is the button's parent. Only the position
    // is mapped and the size is taken as it is, which is right while a frame unit equals a window
    // pixel, as on the desktop.
    auto card = [](Button* part) {
      auto* c = static_cast<Control*>(part->parentItem());
      return QRectF(c->mapToScene(QPointF(0, 0)), c->size());
    };
    const QRectF vs = card(t.screen->vs_button());
    const QRectF play = card(t.screen->play_button());
    QCOMPARE(vs.right(), 1920.0 - 110);
    QCOMPARE(vs.width(), 500.0);
    QCOMPARE(play.height(), 110.0);
    // The column runs from the top of VS to the bottom of Play, and 540 is half of the 1080
    // window. One pixel is allowed for rounding.
    const double middle = (vs.top() + play.bottom()) / 2;
    QVERIFY(qAbs(middle - 540) <= 1);
  }

  // The island behind the title shows at the shade's saturation: every
  // pixel's spread between its strongest and weakest channel is the board's
  // own times that saturation. The picture is made once: frames of the
  // animated board after it do not draw the board again.
  void the_backdrop_is_one_still_picture_at_the_lowered_saturation() {
    Title t({1600, 900});
    t.online();
    t.ui.frames(3);
    auto* still = t.screen->backdrop_still();
    QVERIFY(still);
    QCOMPARE(t.screen->backdrop()->graphicsEffect(), still);
    // Grabbing the window forces the backdrop to be drawn, so the picture exists before its takes
    // are counted.
    t.ui->grab_image();
    const int takes = still->take_count();
    QCOMPARE(takes, 1);
    t.ui.frames(90);
    t.ui->grab_image();
    QCOMPARE(still->take_count(), takes);

    // Looked at without the wash over it, then drawn directly for comparison.
    t.screen->find_as<Control>("Shade")->set_visible(false);
    auto* frame = t.screen->find_as<Control>("Frame");
    // The cards and texts have colours of their own, which would count in the sums below and blur
    // the ratio.
    frame->set_visible(false);
    const QImage shown = t.ui->grab_image();
    // Qt deletes an item's effect when it is replaced, so the still pointer must not be used from
    // here on.
    t.screen->backdrop()->setGraphicsEffect(nullptr);
    const QImage direct = t.ui->grab_image();
    // Adds up the gap between the strongest and weakest channel, sampling one pixel in four. A
    // colour of 200, 150, 100 adds 100 and a grey adds 0. Lowering the saturation scales these
    // gaps by one factor, so the ratio of two sums gives that factor.
    auto spread = [](const QImage& image) {
      double sum = 0;
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
          const QRgb c = image.pixel(x, y);
          sum += qMax(qRed(c), qMax(qGreen(c), qBlue(c))) - qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
        }
      return sum;
    };
    const double ratio = spread(shown) / spread(direct);
    QVERIFY2(qAbs(ratio - UiTokens::TITLE_SATURATION) < 0.03, qPrintable(QString::number(ratio)));
  }

  // Once its picture is taken the island rests: its foam keeps its frame
  // while the picture shows, and a new picture (after a resize) finds it
  // where it would be had it never stopped.
  void the_backdrop_rests_once_its_picture_is_taken() {
    Title t({1600, 900});
    t.ui.frames(3);
    // The names in this path are the item names in the board's tree; renaming one of them makes
    // the lookup, and so this test, fail.
    auto* foam = t.screen->find_as<Control>("Backdrop/BoardTerraces/World/Foam");
    QVERIFY(foam && !foam->child_controls().isEmpty());
    auto* sprite = qobject_cast<AnimatedSprite*>(foam->child_controls().first());
    QVERIFY(sprite && sprite->is_playing());
    t.ui->grab_image();
    // Read after the grab, because the foam is still moving until the picture is taken.
    const int held = sprite->frame();
    t.ui.frames(90);  // 1.44 s: between 11 and 12 steps of the foam's 8 a second
    QCOMPARE(sprite->frame(), held);
    t.ui->resize(1500, 850);
    t.ui.frames(2);
    t.ui->grab_image();
    const int count = sprite->frame_count();
    // The two frames after the resize add 32 ms, which makes about 1.47 s or 11.8 steps. Whether
    // that shows as 11 or 12 depends on how far into a step the foam was held. The remainder is
    // needed because the animation loops.
    QVERIFY2(sprite->frame() == (held + 11) % count || sprite->frame() == (held + 12) % count,
             qPrintable(QString("%1 after %2").arg(sprite->frame()).arg(held)));
  }

  void play_card_grows_with_the_text_size_data() {
    QTest::addColumn<int>("text_size");
    QTest::addColumn<QSize>("window");
    QTest::newRow("desktop, 100 %") << 100 << QSize(1920, 1080);
    QTest::newRow("desktop, 130 %") << 130 << QSize(1920, 1080);
    QTest::newRow("phone, 130 %") << 130 << QSize(2000, 800);
  }
  void play_card_grows_with_the_text_size() {
    QFETCH(int, text_size);
    QFETCH(QSize, window);
    // The text size is stored before the title is built, so the first layout already uses it.
    _store->set_value("text_size", text_size);
    Title t(window);
    t.online();
    t.ui.frames(2);
    auto* card = static_cast<PlayCard*>(t.screen->play_button()->parentItem());
    // The caption must stay on one line with its full wording, neither wrapped nor shortened.
    QCOMPARE(card->caption->visible_lines(), QStringList{"vs Knight Aldric"});
    // The name and the whole caption line stand inside the card's outline.
    const double o = card->outline();
    // The card's rectangle drawn in by the outline's width on all four sides, so words touching
    // the outline count as outside.
    const QRectF inside = card->mapRectToScene(card->rect().adjusted(o, o, -o, -o));
    for (Label* words : QList<Label*>{card->name, card->caption}) {
      const QRectF drawn = words->mapRectToScene(words->rect());
      QVERIFY2(inside.contains(drawn), qPrintable(words->objectName()));
      // A label could lie inside the card and still cut its letters if it were lower than a line
      // of its text. Half a unit is allowed for rounding.
      QVERIFY(words->size().height() + 0.5 >= words->line_height());
    }
    // The height is fixed only for the plain desktop case; larger text may make the card taller,
    // provided it stays in the window.
    if (text_size == 100 && !t.screen->phone()) QCOMPARE(card->size().height(), 110.0);
    // Nothing of the column is pushed off the window.
    const QRectF play = card->mapRectToScene(card->rect());
    QVERIFY(QRectF(QPointF(0, 0), QSizeF(window)).contains(play));
    _store->set_value("text_size", 100);
  }

  void open_pips_stand_out_from_the_hero_art_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("desktop") << QSize(1920, 1080);
    QTest::newRow("phone") << QSize(2000, 800);
  }
  void open_pips_stand_out_from_the_hero_art() {
    QFETCH(QSize, window);
    title_fixtures::tutorial(_store, "new");
    Title t(window);
    t.online();
    t.screen->open_modes("tut");
    t.ui.frames(4);
    ModesHero* hero = t.screen->modes_drawer()->hero("tut");
    QVERIFY(hero && hero->isVisible());
    QList<Diamond*> all, open;
    // A std::function is used so that the lambda can call itself. It gathers the diamonds at any
    // depth: those in the open state are measured, and the full list lets the measurement leave
    // out neighbours in other states.
    std::function<void(Control*)> walk = [&](Control* c) {
      for (Control* child : c->child_controls()) {
        if (auto* pip = qobject_cast<Diamond*>(child)) {
          all << pip;
          if (pip->property("state").toString() == ModesHero::VAD_OPEN) open << pip;
        }
        walk(child);
      }
    };
    walk(hero->pip_area());
    // Also keeps the loop below from passing with nothing to check.
    QCOMPARE(open.size(), 2);
    const QImage shot = t.ui->grab_image();
    // An outline a player can pick out: 3 to 1 at least, as for any part of a control.
    for (Diamond* pip : open) {
      const double contrast = outline_contrast(shot, pip, all);
      QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
    }
  }

  // The largest text on the phone layout leaves the least room for the word, so this is where it
  // has to give way.
  void resume_shrinks_to_fit_between_the_portraits_at_the_largest_text() {
    _store->set_value("text_size", 130);
    Title t({2000, 800});
    t.online();
    t.screen->set_resume(OwnMatchView(online_match()));
    auto* card = static_cast<VsCard*>(t.screen->vs_button()->parentItem());
    const int base = UiTokens::font_bases(card->word).value("font_size").toInt();
    QVERIFY2(base >= 15 && base < card->m(52, 36), qPrintable(QString::number(base)));
    // What is left of the art's width once the same three allowances are taken off on both sides.
    // It repeats the card's own sums, so a change of those measures has to be made here too.
    const double room =
        card->art_width() - 2 * card->m(10, 8) - 2 * card->m(118, 76) - 2 * TitleScreen::RESUME_WORD_GAP;
    // Shrinking stops at 15, where the word may be wider than the room. At any larger size it has
    // to fit.
    QVERIFY(base == 15 ||
            UiTokens::text_width(TitleScreen::RESUME_NAME, card->word->text_font(), UiTokens::font_px(base)) <= room);
    _store->set_value("text_size", 100);
  }

  // Time passing before the start asks for nothing and does not count towards the first interval.
  // From the start, 9 s gives no second request, 10.1 s gives it, and 20.1 s gives the third.
  void polling_asks_for_counts_at_once_and_every_ten_seconds() {
    Title t;
    QSignalSpy counts(t.screen, &TitleScreen::count_requested);
    t.ui.frame(20000);
    QCOMPARE(counts.count(), 0);
    t.screen->start_polling();
    QCOMPARE(counts.count(), 1);
    t.ui.frame(9000);
    QCOMPARE(counts.count(), 1);
    t.ui.frame(1100);
    QCOMPARE(counts.count(), 2);
    t.ui.frame(10000);
    QCOMPARE(counts.count(), 3);
  }

  void on_a_phone_every_target_is_a_thumb_high() {
    title_fixtures::tutorial(_store, "new");
    Title t({2000, 800});
    t.online();
    // A new player with an online match and no bot match is the state that offers both the abandon
    // and the skip link, so one screen covers all the targets.
    t.screen->set_resume(OwnMatchView(online_match()), {});
    QVERIFY(t.screen->phone());
    for (Control* c : QList<Control*>{t.screen->profile_button(), t.screen->news_button(), t.screen->settings_button(),
                                      t.screen->suggestions_button(), t.screen->quit_button(),
                                      t.screen->abandon_button(), t.screen->skip_link(), t.screen->credits_link()})
      QVERIFY2(c->size().height() >= UiTokens::PHONE_TOUCH, qPrintable(c->objectName()));
    // Its label is short, so the width needs its own check besides the height.
    QVERIFY(t.screen->credits_link()->size().width() >= UiTokens::PHONE_TOUCH);
    QCOMPARE(t.screen->vs_caption(), "vs Ola · Round 3");
    t.screen->set_resume({}, {});
    QCOMPARE(t.screen->vs_caption(), TitleScreen::LOCKED_TEXT_SHORT);
    // The phone footer leaves out the server version even though the health answer supplied one.
    QVERIFY(!t.screen->footer_text().contains("server"));
  }

  void the_crest_floats_twelve_units_on_a_six_second_swing_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("offset");
    // The swing is back at rest after each full six seconds. QCOMPARE's tolerance for doubles is
    // relative, so against an expected 0 the swing has to return exactly zero.
    for (double s : {0.0, 6.0, 12.0}) QTest::newRow(qPrintable(QString("rest %1").arg(s))) << s << 0.0;
    for (double s : {3.0, 9.0, 15.0}) QTest::newRow(qPrintable(QString("top %1").arg(s))) << s << -12.0;
  }
  void the_crest_floats_twelve_units_on_a_six_second_swing() {
    QFETCH(double, seconds);
    QFETCH(double, offset);
    // Halfway through, the swing is 1 and the offset -12, which is upwards as y grows downwards.
    // Adding 0.0 turns the negative zero of the rest position into a plain one.
    QCOMPARE(-TitleLogo::FLOAT_PX * TitleLogo::swing(seconds) + 0.0, offset);
  }

  void icons_are_drawn_once_and_an_unknown_name_is_blank() {
    const QPixmap quit = TitleScreen::icon_texture("quit");
    QCOMPARE(quit.size(), QSize(96, 96));
    // Equal cache keys mean both calls returned the same pixmap data, so the icon was not drawn a
    // second time.
    QCOMPARE(TitleScreen::icon_texture("quit").cacheKey(), quit.cacheKey());
    const QImage image = quit.toImage();
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) lit += qAlpha(image.pixel(x, y)) > 0;
    // Of the 9216 pixels more than 200 must show something, which tells a drawn icon from a blank
    // or nearly blank one.
    QVERIFY(lit > 200);
    const QPixmap blank = TitleScreen::icon_texture("no-such-icon");
    QCOMPARE(blank.size(), QSize(96, 96));
    QVERIFY(blank.toImage().pixelColor(48, 48).alpha() == 0);
    QCOMPARE(TitleScreen::icon_texture("no-such-icon").cacheKey(), blank.cacheKey());
    for (const QString& name : TitleScreen::ICONS().keys()) QVERIFY(!TitleScreen::icon_texture(name).isNull());
    // Adding or removing an icon means changing this number along with the table.
    QCOMPARE(TitleScreen::ICONS().size(), 7);
  }

  void a_portrait_without_pack_art_falls_back_to_card_art() {
    QVERIFY(!TitleScreen::avatar_texture("knight").isNull());
    // Even a name that matches no card must give a picture, so callers can draw the result without
    // checking it.
    const QPixmap unknown = TitleScreen::avatar_texture("no-such-card");
    QVERIFY(!unknown.isNull());
  }

  // Works on the static lookups with no screen built. A level that names no bot falls back to the
  // one for normal.
  void the_saved_bot_level_reads_normal_when_unknown() {
    _store->set_value("bot_level", "hard");
    QCOMPARE(TitleScreen::bot_level(), "hard");
    QCOMPARE(TitleScreen::bot_of("nonsense").name, "Knight Aldric");
    QCOMPARE(TitleScreen::bot_of("easy").name, "Zidero Vad");
  }

  // After a match at a level, Play offers the bot the modes drawer named for
  // it ("ZIDERO" "Vad": Zidero Vad), not the tutorial's guide.
  void play_offers_the_bot_the_drawer_names_data() {
    QTest::addColumn<QString>("level");
    for (const QString level : {"easy", "normal", "hard"}) QTest::newRow(qPrintable(level)) << level;
  }
  void play_offers_the_bot_the_drawer_names() {
    QFETCH(QString, level);
    title_fixtures::tutorial(_store, "done");
    _store->set_value("bot_level", level);
    Title t;
    t.online();
    // The expected words come from the drawer's own table and not from fixed text, so the test
    // follows a renamed bot and fails only when the two places disagree.
    const ModesDrawer::BotRow row = ModesDrawer::BOT_ROWS().value(level);
    // The drawer writes the rank in capitals. Keeping the first letter and lowering the rest turns
    // "ZIDERO" into "Zidero", which with the name "Vad" gives "vs Zidero Vad".
    const QString rank = row.eyebrow.left(1) + row.eyebrow.mid(1).toLower();
    QCOMPARE(t.screen->play_caption(), QStringLiteral("vs %1 %2").arg(rank, row.name));
  }
};

// Supplies main and runs the class. The class uses Q_OBJECT inside a .cpp, so the moc output has
// to be included in the same file after its definition.
QTEST_MAIN(TestTitleScreen)
#include "test_title_screen.moc"
