// The single-player modes drawer: the rows and the action it offers for each
// stage of the tutorial, the choices a player makes in it, its focus, and the
// hero card's progress pips.
#include <QSignalSpy>
#include <QtTest>

#include "engine/Button.h"
#include "engine/Label.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "shell/title/Diamond.h"
#include "shell/title/ModesDrawer.h"
#include "shell/title/ModesHero.h"
#include "shell/title/TitleScreen.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// A built drawer on a shown viewport.
struct Drawer {
  // phone is set before add_child, so the drawer knows its layout by the time it joins the tree.
  // The full-rect anchors make it fill the viewport, and the two frames let it lay out before a
  // test reads sizes or clicks.
  explicit Drawer(bool phone = false, const QSize& size = {800, 900}) : ui(size) {
    drawer = new ModesDrawer();
    drawer->phone = phone;
    ui.root()->add_child(drawer);
    drawer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    ui.frames(2);
  }
  TestViewport ui;
  ModesDrawer* drawer = nullptr;
};

// Uses the title screen's own focus rule, so a row counts as locked here exactly when the keyboard
// cannot land on it.
bool live(Button* b) { return TitleScreen::_can_focus(b); }

// Reads the control's own modulate, not what its parents add. QColor keeps alpha as a 16-bit
// integer, so callers compare with a small tolerance instead of exactly.
double alpha(Control* c) { return c->modulate().alphaF(); }

// Keeps the order of the given list and drops what cannot take focus, so one comparison checks
// both the walking order and which controls are locked.
QStringList names(const QList<Control*>& controls) {
  QStringList out;
  for (Control* c : controls)
    if (TitleScreen::_can_focus(c)) out << c->objectName();
  return out;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. They build their own drawer or hero, so no
// choice carries over from one to the next.
class TestModesDrawer : public QObject {
  Q_OBJECT

private slots:
  void a_new_player_on_learn_sees_chapter_one_open_and_the_rest_locked() {
    Drawer d;
    // The arguments are the open tab, the picked level, the level Play falls back to and the
    // tutorial's stage. Two optional ones follow: the finished chapters and a chapter the player
    // chose.
    d.drawer->set_state("tut", "normal", "normal", "new");
    ModesDrawer* m = d.drawer;
    QCOMPARE(m->chapter(), 1);
    // Chapter 1 is current because it was worked out, not because the player took it; the two
    // cases are told apart here.
    QVERIFY(!m->chapter_chosen());
    QCOMPARE(m->row_status("ch1"), ModesDrawer::CHAPTER_NEW);
    QVERIFY(live(m->row_button("ch1")));
    for (const QString& key : {QString("ch2"), QString("ch3")}) {
      QCOMPARE(m->row_status(key), ModesDrawer::CHAPTER_LOCKED);
      QVERIFY(!live(m->row_button(key)));
      QVERIFY(qAbs(alpha(m->row_panel(key)) - ModesDrawer::LOCKED_ALPHA) < 0.01);
      QCOMPARE(m->row_button(key)->tooltip_text(), ModesDrawer::CHAPTER_LOCKED_TIP);
      QVERIFY(!m->chapter_diamond(key)->lit);
    }
    QCOMPARE(m->action_text(), "Start the tutorial");
    QCOMPARE(m->action_sub(), "Take the Reins");
    QVERIFY(live(m->action_button()));
    QVERIFY(m->skip_link()->isVisible());
    QCOMPARE(m->hero("tut")->vad_states(), (QList<QStringList>{{"next", "open", "open"}}));
    QCOMPARE(m->first_focus(), m->action_button());
    // Chapter2 and Chapter3 are missing because names() leaves out locked rows. The rest gives the
    // walking order: tabs, rows, skip link, action, Close.
    QCOMPARE(names(m->focus_controls()), (QStringList{"TabBot", "TabLearn", "Chapter1", "Skip", "Action", "Close"}));
    QSignalSpy tutorial(m, &ModesDrawer::tutorial_pressed);
    QVERIFY(d.ui.click(m->action_button()));
    QCOMPARE(tutorial.count(), 1);
    QCOMPARE(tutorial.at(0).at(0).toInt(), 1);
  }

  void the_locked_lines_say_why() {
    Drawer d;
    d.drawer->set_state("tut", "normal", "normal", "new");
    // Rows keep their labels as graphics children; find them by walking the tree.
    QList<QString> lines;
    for (int n : {2, 3}) {
      // A std::function, because the lambda calls itself. The search goes depth first and returns
      // the first label named Line; a control of that name that is no label is searched for
      // children like the others.
      std::function<Label*(Control*)> find = [&](Control* c) -> Label* {
        for (Control* child : c->child_controls()) {
          if (child->objectName() == "Line")
            if (auto* l = qobject_cast<Label*>(child)) return l;
          if (Label* l = find(child)) return l;
        }
        return nullptr;
      };
      lines << find(d.drawer->row_panel(ModesDrawer::chapter_row(n)))->text();
    }
    // Chapter 3 names chapter 1 too, not chapter 2: settling chapter 1 opens both, as the test
    // with chapter 1 done shows for ch3.
    QCOMPARE(lines,
             (QList<QString>{"Advanced · Finish or skip chapter 1 first", "Expert · Finish or skip chapter 1 first"}));
  }

  void a_new_player_on_battle_finds_everything_locked() {
    Drawer d;
    d.drawer->set_state("bot", "normal", "normal", "new");
    ModesDrawer* m = d.drawer;
    for (const QString& level : ModesDrawer::LEVELS) {
      QVERIFY(!live(m->row_button(level)));
      QVERIFY(qAbs(alpha(m->row_panel(level)) - ModesDrawer::LOCKED_ALPHA) < 0.01);
      // The label keeps the bot's full colour even when locked; the dimming comes from the alpha
      // of the row panel around it.
      QCOMPARE(m->row_status_label(level)->font_color(), TitleScreen::bot_of(level).color);
    }
    QCOMPARE(m->row_status("easy"), "Easy");
    // Normal is the default level here, yet its row shows the plain name. The last-played mark
    // appears in the test where the tutorial is done.
    QCOMPARE(m->row_status("normal"), "Normal");
    QCOMPARE(m->row_status("hard"), "Hard");
    QCOMPARE(m->action_text(), "Fight Aldric");
    QCOMPARE(m->action_sub(), ModesDrawer::LOCKED_TIP);
    QVERIFY(!live(m->action_button()));
    QVERIFY(!m->skip_link()->isVisible());
    QVERIFY(m->tab_lock("bot")->isVisible());
    QCOMPARE(m->tab_button("bot")->tooltip_text(), ModesDrawer::LOCKED_TIP);
    // The action is locked, so focus starts on the other tab, Learn, which is where the player can
    // get on.
    QCOMPARE(m->first_focus(), m->tab_button("tut"));
    // No content is live: the tabs have no right neighbour, and down from
    // Close goes to the open tab.
    m->wire_focus();
    Button* bot = m->tab_button("bot");
    // The path "." names the button itself, so Right leaves the focus where it is.
    QCOMPARE(bot->focus_neighbor(Control::SIDE_RIGHT), ".");
    QCOMPARE(m->close_button()->find(m->close_button()->focus_neighbor(Control::SIDE_BOTTOM)), bot);
    QSignalSpy fight(m, &ModesDrawer::fight_pressed);
    QSignalSpy picked(m, &ModesDrawer::picked);
    // Both calls go straight to the drawer and the button without a mouse, so the lock has to hold
    // there too. Neither signal may fire, and the pick must stay as it was.
    m->select_row("easy");
    m->action_button()->activate();
    QCOMPARE(fight.count(), 0);
    QCOMPARE(picked.count(), 0);
    QCOMPARE(m->pick(), "normal");
  }

  void after_chapter_one_the_next_chapter_is_current() {
    Drawer d;
    d.drawer->set_state("tut", "normal", "normal", "done", {1});
    ModesDrawer* m = d.drawer;
    // With no choice made, the current chapter is the first unfinished one: {1} gives 2. When {1,
    // 2, 3} leaves none, it goes back to 1.
    QCOMPARE(m->chapter(), 2);
    QCOMPARE(m->action_text(), "Start chapter 2");
    QCOMPARE(m->action_sub(), "Call the Bluff");
    QCOMPARE(m->row_status("ch1"), ModesDrawer::CHAPTER_DONE);
    QVERIFY(m->chapter_diamond("ch1")->lit);
    QCOMPARE(m->chapter_diamond("ch1")->color, UiTokens::OK_MENU_TEXT);
    QCOMPARE(m->row_status("ch3"), ModesDrawer::CHAPTER_NEW);
    QVERIFY(live(m->row_button("ch3")));
    QVERIFY(!m->skip_link()->isVisible());
    QCOMPARE(m->hero("tut")->vad_states(), (QList<QStringList>{{"won", "next", "open"}}));
    QSignalSpy tutorial(m, &ModesDrawer::tutorial_pressed);
    // Chapter 3 can be taken while chapter 2 is unfinished. The click replaces the worked-out
    // chapter with a chosen one, and the action then sends 3 instead of 2.
    QVERIFY(d.ui.click(m->row_button("ch3")));
    QCOMPARE(m->chapter(), 3);
    QVERIFY(m->chapter_chosen());
    QVERIFY(d.ui.click(m->action_button()));
    QCOMPARE(tutorial.at(0).at(0).toInt(), 3);
  }

  void after_all_chapters_chapter_one_is_offered_again() {
    Drawer d;
    d.drawer->set_state("tut", "normal", "normal", "done", {1, 2, 3});
    QCOMPARE(d.drawer->chapter(), 1);
    // The verb follows the chapter's own state: Replay for a finished one, Start for one not yet
    // played.
    QCOMPARE(d.drawer->action_text(), "Replay chapter 1");
    QCOMPARE(d.drawer->hero("tut")->vad_states(), (QList<QStringList>{{"won", "won", "won"}}));
  }

  void a_skipped_tutorial_opens_every_chapter() {
    Drawer d;
    // No chapter is finished here; the skipped stage alone unlocks all three rows.
    d.drawer->set_state("tut", "normal", "normal", "skipped");
    for (int n = 1; n <= 3; ++n) {
      QCOMPARE(d.drawer->row_status(ModesDrawer::chapter_row(n)), ModesDrawer::CHAPTER_NEW);
      QVERIFY(live(d.drawer->row_button(ModesDrawer::chapter_row(n))));
    }
    QCOMPARE(d.drawer->action_text(), "Start chapter 1");
  }

  void a_chapter_that_is_not_open_is_not_taken() {
    Drawer d;
    // Chapter 3 is asked for while the tutorial is new and its row locked. The request is dropped,
    // chapter 1 becomes current, and the action must send 1.
    d.drawer->set_state("tut", "normal", "normal", "new", {}, 3);
    QVERIFY(!d.drawer->chapter_chosen());
    QCOMPARE(d.drawer->chapter(), 1);
    QSignalSpy tutorial(d.drawer, &ModesDrawer::tutorial_pressed);
    d.drawer->action_button()->activate();
    QCOMPARE(tutorial.at(0).at(0).toInt(), 1);
  }

  void a_chosen_chapter_stays_current_after_it_is_finished() {
    Drawer d;
    // Without the choice, finished chapters {1, 2} would move the drawer on to chapter 3. The
    // chosen 2 wins, though it is already finished.
    d.drawer->set_state("tut", "normal", "normal", "done", {1, 2}, 2);
    QVERIFY(d.drawer->chapter_chosen());
    QCOMPARE(d.drawer->action_text(), "Replay chapter 2");
  }

  void unknown_tabs_and_levels_fall_back() {
    Drawer d;
    // Each value falls back by itself: the tab to battle, the pick and the default level both to
    // normal.
    d.drawer->set_state("nonsense", "ultra", "mega", "done");
    QCOMPARE(d.drawer->tab(), ModesDrawer::TAB_BOT);
    QCOMPARE(d.drawer->pick(), "normal");
    QCOMPARE(d.drawer->default_level(), "normal");
  }

  void the_play_default_is_last_played_and_the_pick_is_fought() {
    Drawer d;
    // The pick and the default differ on purpose, so the checks below can tell which one a part
    // follows. The status line and the hero's ring follow the default, hard; the row border and
    // the action follow the pick, easy.
    d.drawer->set_state("bot", "easy", "hard", "done");
    ModesDrawer* m = d.drawer;
    QCOMPARE(m->row_status("hard"), ModesDrawer::LAST_PLAYED);
    QCOMPARE(m->row_status_label("hard")->font_color(), UiTokens::GOLD);
    QCOMPARE(m->hero("bot")->ring_color(), UiTokens::TV_BOT_HARD);
    QCOMPARE(m->row_panel("easy")->style().border_color, TitleScreen::bot_of("easy").color);
    QCOMPARE(m->row_panel("normal")->style().border_color, UiTokens::TV_TABS_EDGE);
    QCOMPARE(m->action_text(), "Fight Vad");
    QCOMPARE(m->action_sub(), ModesDrawer::FIGHT_SUB);
    QVERIFY(!m->tab_lock("bot")->isVisible());
    QSignalSpy fight(m, &ModesDrawer::fight_pressed);
    QVERIFY(d.ui.click(m->action_button()));
    QCOMPARE(fight.at(0).at(0).toString(), "easy");
    // This spy starts after the fight click, so its counts cover the row press and the tab press
    // alone.
    QSignalSpy picked(m, &ModesDrawer::picked);
    QVERIFY(d.ui.click(m->row_button("normal")));
    QCOMPARE(m->pick(), "normal");
    QCOMPARE(picked.count(), 1);
    // The open tab pressed again still reports a pick.
    QVERIFY(d.ui.click(m->tab_button("bot")));
    QCOMPARE(picked.count(), 2);
  }

  void arrows_walk_the_rows_between_the_rail_and_the_action() {
    Drawer d;
    // Hard is the last row, so a single Down from it leaves the rows and reaches the action.
    d.drawer->set_state("bot", "hard", "normal", "done");
    ModesDrawer* m = d.drawer;
    m->wire_focus();
    FocusLinks::give(m->tab_button("bot"), true);
    d.ui.press(Qt::Key_Right);
    QVERIFY(m->row_button("hard")->has_focus());  // the pick is the entry row
    d.ui.press(Qt::Key_Down);
    QVERIFY(m->action_button()->has_focus());
    d.ui.press(Qt::Key_Up);
    QVERIFY(m->row_button("hard")->has_focus());
    d.ui.press(Qt::Key_Left);
    QVERIFY(m->tab_button("bot")->has_focus());
    d.ui.press(Qt::Key_Up);
    QVERIFY(m->close_button()->has_focus());
    // With live rows, Down from Close enters at the picked row. When everything is locked it goes
    // to the open tab instead.
    d.ui.press(Qt::Key_Down);
    QVERIFY(m->row_button("hard")->has_focus());
  }

  void on_a_phone_every_target_is_a_thumb_high() {
    Drawer d(true, {1462, 585});
    d.drawer->set_state("tut", "normal", "normal", "new");
    ModesDrawer* m = d.drawer;
    QCOMPARE(m->head_text(), "Learn to play");
    QVERIFY(!m->hero("tut")->sub_label()->isVisible());
    QVERIFY(!m->hero("bot")->isVisible());
    // Chapters 2 and 3 are locked at this stage, but their rows must keep the full touch height
    // all the same.
    for (Control* c : QList<Control*>{m->close_button(), m->action_button(), m->skip_link(), m->row_button("ch1"),
                                      m->row_button("ch2"), m->row_button("ch3")})
      QVERIFY2(c->size().height() >= UiTokens::PHONE_TOUCH, qPrintable(c->objectName()));
    // No frame runs between the switch and the checks, so the heading and the row heights have to
    // be right at once.
    m->select_tab("bot");
    QCOMPARE(m->head_text(), "Battle vs AI");
    for (const QString& level : ModesDrawer::LEVELS) QVERIFY(m->row_button(level)->size().height() >= 66);
  }

  void hero_pips_show_won_next_and_open() {
    TestViewport ui({600, 200});
    auto* hero = new ModesHero();
    hero->set_pips({});
    QVERIFY(!hero->pip_area()->isVisible());
    // The pips are given before the hero joins the tree, and they must still show once it does.
    hero->set_pips({{"won", "next", "open"}});
    ui.root()->add_child(hero);
    QVERIFY(hero->pip_area()->isVisible());
    QList<Diamond*> pips;
    // Visits a control's children in order, so the collected pips line up with the states: pips[0]
    // is "won", pips[1] "next", pips[2] "open".
    std::function<void(Control*)> walk = [&](Control* c) {
      for (Control* child : c->child_controls()) {
        if (auto* pip = qobject_cast<Diamond*>(child)) pips << pip;
        walk(child);
      }
    };
    walk(hero->pip_area());
    QCOMPARE(pips.size(), 3);
    QVERIFY(pips[0]->lit && pips[0]->color == UiTokens::OK_MENU_TEXT);
    QVERIFY(pips[1]->lit && pips[1]->color == UiTokens::GOLD);
    QVERIFY(!pips[2]->lit);
    QCOMPARE(pips[2]->property("state").toString(), "open");
    // A state the hero does not know still makes a pip: it stays unlit and keeps the word in its
    // property.
    hero->set_pips({{"odd"}});
    // walk() appends, so without clearing the list the count would be 4, and the first three
    // pointers would be those of the earlier pips.
    pips.clear();
    walk(hero->pip_area());
    QCOMPARE(pips.size(), 1);
    QVERIFY(!pips[0]->lit);
    QCOMPARE(pips[0]->property("state").toString(), "odd");
    QCOMPARE(hero->vad_states(), (QList<QStringList>{{"odd"}}));
    hero->phone = true;  // built already: the arrangement stays
    QVERIFY(hero->sub_label()->isVisible());
  }
};

QTEST_MAIN(TestModesDrawer)
#include "test_modes_drawer.moc"
