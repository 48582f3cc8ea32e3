// The open-games browser: the list merge with fade-outs and focus recovery,
// modes and their texts, Quick Play, the own-matches strip, the poll on the
// clock, the join modal's relays and the cancel key, the grid's arrow links
// and the phone form; the island behind the browser and the lobby.
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "Backdrop.h"
#include "GamesFixtures.h"
#include "LobbyFixtures.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/NodePath.h"
#include "engine/layout/FlowContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "online/GameCard.h"
#include "online/GamesScreen.h"
#include "online/JoinModal.h"
#include "online/LobbyScreen.h"
#include "support/MemorySettings.h"
#include "support/TestViewport.h"

using games_fixtures::as_games;
using games_fixtures::as_mine;
using games_fixtures::game;
using games_fixtures::games;
using games_fixtures::own;

namespace {

// A browser in a window of its own, laid out once before a test touches it. The viewport is
// declared first, so it exists by the time the constructor body asks for its root.
struct Browser {
  explicit Browser(const QSize& size = {1400, 900}) : ui(size) {
    screen = new GamesScreen(ui.root());
    ui.frame();
  }
  TestViewport ui;
  GamesScreen* screen = nullptr;
  // The IDs in the order the screen holds them, which is what the merge tests compare.
  QStringList ids() const {
    QStringList out;
    for (const GameSummaryView& g : screen->games()) out << g.game_id();
    return out;
  }
  // The control an arrow key leads to from `from`.
  Control* neighbour(Control* from, Control::Side side) const {
    // A focus link is a path relative to the control that holds it, so it is looked up from there.
    // A link that leads nowhere gives null, and the comparison in the test then fails.
    return qobject_cast<Control*>(from->find(from->focus_neighbor(side)));
  }
};

// Every label of the rail a player can read (shown, with text) is drawn
// whole: no line ends in a cut and none runs past the label's edge, and the
// label lies inside the rail, on the window. Lists those that are not.
QStringList cut_labels(const Control* rail, const QSizeF& window) {
  // Walks the tree with a list of open nodes in place of recursion. A hidden child is not put on
  // the list, so nothing below it is looked at either.
  QStringList out;
  QList<const Control*> open{rail};
  while (!open.isEmpty()) {
    const Control* at = open.takeLast();
    for (const Control* child : at->child_controls())
      if (child->isVisible()) open << child;
    const auto* label = qobject_cast<const Label*>(at);
    if (!label || label->text().isEmpty()) continue;
    QFont font = label->text_font();
    // The metrics must use the pixel size the label draws at, or the widths below would be those
    // of another size.
    font.setPixelSize(label->font_size());
    const QFontMetricsF metrics(font);
    const QStringList lines = label->visible_lines();
    QStringList words = label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Wrapping swallows the space at a break, so both sides are compared without spaces. "Random
    // casual" over "game" and the full text both give "Randomcasualgame", while a line cut with an
    // ellipsis or a dropped last line differs.
    bool whole = lines.join(QString()).remove(' ') == words.join(QString());
    // Half a pixel of slack here and in the rectangle check absorbs rounding in the layout.
    for (const QString& line : lines) whole = whole && metrics.horizontalAdvance(line) <= label->size().width() + 0.5;
    // The rail is clipped to the window first: a label inside a rail that runs past the bottom of
    // the window can't be read and has to count as cut.
    const QRectF inside = rail->global_rect() & QRectF(QPointF(0, 0), window);
    whole = whole && inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(label->global_rect());
    // Says what the label holds and what it shows, so a failure can be understood from the
    // message.
    if (!whole) out << label->text() + QStringLiteral(" shows as ") + lines.join(QStringLiteral(" | "));
  }
  return out;
}

}  // namespace

// Most tests drive one screen by hand: they apply records as a server answer would, step the clock
// with frame(), whose argument is in milliseconds, and read the screen back through its accessors
// and signals.
class TestGamesScreen : public QObject {
  Q_OBJECT
private slots:
  // At the largest text size a player reads the browser's rail and the
  // lobby's (the game ID above all, to send it on) whole, on the desktop and
  // in the phone form.
  void the_rails_read_whole_at_the_largest_text_size_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("window_height");
    QTest::addColumn<QString>("code");
    // W and M are among the widest letters in a proportional font, so an ID made of them asks for
    // about as much room as one of this length can.
    const QString wide = QStringLiteral("WMWM-MWMW");
    for (const QString screen : {"games", "lobby"}) {
      // Both screens run in three windows. The code column matters to the lobby alone; the browser
      // ignores it.
      QTest::addRow("%s 1600x900", qPrintable(screen)) << screen << QSize(1600, 900) << 0.0 << wide;
      QTest::addRow("%s 1280x720", qPrintable(screen)) << screen << QSize(1280, 720) << 0.0 << wide;
      QTest::addRow("%s phone 1280x600", qPrintable(screen)) << screen << QSize(1280, 600) << 600.0 << wide;
    }
    // An ID longer than any the well can hold on one line wraps, whole.
    QTest::addRow("lobby 1280x720, a long ID")
        << "lobby" << QSize(1280, 720) << 0.0 << QStringLiteral("ABCDEFGHJKLM-NPQRSTUVWXYZ-23456789");
  }
  void the_rails_read_whole_at_the_largest_text_size() {
    QFETCH(QString, screen);
    QFETCH(QSize, window);
    QFETCH(double, window_height);
    QFETCH(QString, code);
    // The size must be stored before the screen is built, and the store has to outlive the checks,
    // so it is held for the whole function.
    std::unique_ptr<SettingsStore> store(test_support::open_memory_settings());
    store->set_value("text_size", 130);
    TestViewport ui(window);
    Control* shown = nullptr;
    if (screen == "games") {
      auto* games = new GamesScreen(ui.root());
      // The override is set before the first frame, so the screen is in its phone or desktop form
      // from its first layout.
      games->window_height_override = window_height;
      ui.frame();
      games->apply_games(as_games(games_fixtures::games({"k1", "k2", "k3"})),
                         GameCountsView(QVariantMap{{"casual", 12}, {"private", 10}}));
      shown = games;
    } else {
      auto* lobby = new LobbyScreen(ui.root());
      lobby->window_height_override = window_height;
      // The "h" given last is the player_id of the host's seat, so the lobby is seen by its own
      // host.
      lobby->bind(
          LobbyView(lobby_fixtures::lobby(lobby_fixtures::seat("h", "Hana", true), QVariant(), {{"code", code}})), "h");
      shown = lobby;
    }
    ui.frames(3);
    // The two screens use the same path for the rail, so one check serves both.
    auto* rail = shown->find_as<Control>(QStringLiteral("Frame/Row/Rail"));
    QVERIFY(rail && rail->isVisible());
    const QStringList cut = cut_labels(rail, window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // The walk above would also pass if the ID label were missing or empty. This finds it by name
    // and joins its lines again, so a wrapped ID still has to equal the code character by
    // character.
    if (screen == "lobby")
      QCOMPARE(qobject_cast<Label*>(NodePath::find_descendant(rail, QStringLiteral("Code")))
                   ->visible_lines()
                   .join(QString()),
               code);
  }

  // The island behind the browser and the lobby reaches every edge of the
  // window, whatever its shape: no band of bare page under or beside it.
  void the_island_covers_the_whole_screen_data() {
    // Five shapes for both screens: two of 16:9, one lower, one very wide and one square. A fit
    // that looks at one side alone would leave a band in some of them.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("window");
    for (const QString screen : {"games", "lobby"}) {
      for (const QSize size :
           {QSize(1600, 900), QSize(1920, 1080), QSize(1280, 600), QSize(2560, 1080), QSize(1024, 1024)})
        QTest::addRow("%s %dx%d", qPrintable(screen), size.width(), size.height()) << screen << size;
    }
  }
  void the_island_covers_the_whole_screen() {
    QFETCH(QString, screen);
    QFETCH(QSize, window);
    TestViewport ui(window);
    Control* backdrop = nullptr;
    if (screen == "games") {
      auto* games = new GamesScreen(ui.root());
      games->set_backdrop(backdrop_board());
      backdrop = games->backdrop();
    } else {
      auto* lobby = new LobbyScreen(ui.root());
      lobby->set_backdrop(backdrop_board());
      backdrop = lobby->backdrop();
    }
    ui.frames(3);
    auto* world = backdrop->find_as<Control>(QStringLiteral("%1/World").arg(BoardTerracesView::NODE_NAME));
    QVERIFY(world);
    // The world may be zoomed and moved by the items above it, so its own size says nothing about
    // what it covers. Mapping its rectangle to the scene gives the area as drawn.
    const QRectF drawn = world->mapRectToScene(QRectF(QPointF(0, 0), world->size()));
    const QRectF screen_rect(QPointF(0, 0), QSizeF(window));
    QVERIFY2(
        drawn.contains(screen_rect),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
    // Zoomed no more than it takes: one side of the island meets the window's.
    const double slack =
        qMin(qMin(-drawn.left(), drawn.right() - window.width()), qMin(-drawn.top(), drawn.bottom() - window.height()));
    // Slack is the smallest overhang on the four sides. In a 1600 x 900 window, an island drawn
    // from (-160, 0) at 1920 x 900 overhangs by 160, 160, 0 and 0, so the slack is 0. One drawn
    // from (-160, -90) at 1920 x 1080 covers the window too, but its slack of 90 shows it zoomed
    // too far.
    QVERIFY2(slack < 2.0, qPrintable(QString::number(slack)));
    // The window changes shape: the island follows.
    ui->resize(window.height(), window.width());
    // Width and height are swapped, so 1600 x 900 becomes 900 x 1600 and the side that limits the
    // zoom can change. The square row keeps its shape.
    ui.frames(2);
    const QRectF again = world->mapRectToScene(QRectF(QPointF(0, 0), world->size()));
    QVERIFY2(again.contains(QRectF(0, 0, window.height(), window.width())),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(again.x())
                            .arg(again.y())
                            .arg(again.width())
                            .arg(again.height())
                            .arg(backdrop->size().width())
                            .arg(backdrop->size().height())));
  }

  void fresh_games_lead_and_gone_ones_fade() {
    Browser b;
    b.screen->apply_games(as_games(games({"a", "b"})));
    QCOMPARE(b.ids(), (QStringList{"a", "b"}));
    // Both cards are remembered before the second list, to tell an updated card from a rebuilt
    // one.
    GameCard* a = b.screen->card_for("a");
    GameCard* kept = b.screen->card_for("b");
    b.screen->apply_games(as_games(games({"b", "c", "d"})));
    // The server sent b, c, d, but b was already on show. New games go in front in the server's
    // order and the kept one follows, giving c, d, b.
    QCOMPARE(b.ids(), (QStringList{"c", "d", "b"}));
    QCOMPARE(b.screen->card_for("b"), kept);
    QVERIFY(!b.screen->card_for("a"));
    // The card has left the lookup but is still alive while it fades. The QPointer turns null when
    // it is deleted, so the test can ask about it without touching freed memory.
    QPointer<GameCard> fading(a);
    QVERIFY(fading->property("closing").toBool());
    // A fading card can still be seen, so its Join is turned off at once: a late press must not
    // ask for a game that is gone.
    QVERIFY(fading->join_button()->is_disabled());
    // The grid: the Host card and the empty state first, then the cards in order.
    const QList<Control*> children = b.screen->cards_container()->child_controls();
    QCOMPARE(children[0]->objectName(), QString("HostGame"));
    QCOMPARE(children[1]->objectName(), QString("Empty"));
    QCOMPARE(children[2]->objectName(), QString("Card-c"));
    QCOMPARE(children[4]->objectName(), QString("Card-b"));
    b.ui.frame(100);
    QVERIFY(fading);
    // After 100 ms the fade is about halfway. The wide range leaves room for its curve, yet rules
    // out a card that vanished at once or has not begun to fade.
    QVERIFY(fading->modulate().alphaF() > 0.3 && fading->modulate().alphaF() < 0.7);
    b.ui.frame(120);
    // After 220 ms in all the fade is over. A deferred delete waits for an event loop, which the
    // test doesn't return to here, so the posted deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fading);
  }

  // The shell frees a browser as it moves on, often with cards shown and the
  // focus in the join modal: taking it apart (the grid sorting again as its
  // cards hide, the field losing the focus) must not reach its freed members.
  void freeing_a_shown_browser_with_cards_and_the_modal() {
    Browser b;
    b.screen->apply_games(as_games(games({"a", "b", "c"})));
    JoinModal* modal = b.screen->open_join_by_id();
    b.ui.frame();
    // The focus must really be in the modal's field, or the teardown below would not go through
    // the loss of focus this test is about.
    QVERIFY(modal->id_field()->has_focus());
    QPointer<GamesScreen> screen(b.screen);
    b.ui.root()->remove_child(b.screen);
    // Leaving the tree, hiding and the deferred delete come in this order, with cards and the
    // modal still open, so the signals they raise run while the screen is being taken apart.
    b.screen->hide();
    b.screen->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen);
    // One more frame after the delete: a pointer to the screen left behind in the viewport would
    // be followed here.
    b.ui.frame();
  }

  void the_same_list_twice_creates_nothing() {
    Browser b;
    b.screen->apply_games(as_games(games({"a", "b", "c"})));
    QList<GameCard*> cards{b.screen->card_for("a"), b.screen->card_for("b"), b.screen->card_for("c")};
    QVariantList again = games({"a", "b", "c"});
    QVariantMap renamed = again[1].toMap();
    renamed["host"] = QVariantMap{{"username", "Renamed"}};
    // toMap() returns a copy, so the changed record has to be put back into the list.
    again[1] = renamed;
    b.screen->apply_games(as_games(again));
    QCOMPARE(b.ids(), (QStringList{"a", "b", "c"}));
    // The same pointers in the same order show that the cards were rebound and not rebuilt. The
    // new host name below shows that the kept card did take the new record.
    QCOMPARE((QList<GameCard*>{b.screen->card_for("a"), b.screen->card_for("b"), b.screen->card_for("c")}), cards);
    QCOMPARE(b.screen->card_for("b")->host_name(), QString("Renamed"));
    // Five children are the Host card, the empty state and three cards.
    QCOMPARE(b.screen->cards_container()->child_controls().size(), 5);
  }

  void a_mode_switch_takes_the_servers_order() {
    Browser b;
    b.screen->apply_games(as_games(games({"a", "b"})));
    b.screen->select_mode("private");
    QVERIFY(!b.screen->loaded());
    QVERIFY(b.screen->games().isEmpty());
    // Between the switch and the answer the list is unknown, not empty, so the screen must not
    // claim that there are no games.
    QVERIFY(!b.screen->is_empty_state());
    b.screen->apply_games(as_games(games({"z", "b", "y"})));
    // Game b was also in the casual list. Had the old list still counted, b would be taken as kept
    // and the order would be z, y, b.
    QCOMPARE(b.ids(), (QStringList{"z", "b", "y"}));
    QCOMPARE(b.screen->header_title()->text(), QString("Private games"));
  }

  void ranked_and_the_same_mode_change_nothing() {
    Browser b;
    // start_polling asks at once, so it runs before the spy is made and that first request is not
    // counted.
    b.screen->start_polling();
    QSignalSpy list(b.screen, &GamesScreen::list_requested);
    // Three ways to change nothing: a mode that is turned off, the mode already chosen, and a name
    // that is no mode.
    b.screen->select_mode("ranked");
    b.screen->select_mode("casual");
    b.screen->select_mode("other");
    QCOMPARE(list.count(), 0);
    QCOMPARE(b.screen->mode(), QString("casual"));
    QVERIFY(b.screen->mode_button("ranked")->is_disabled());
    QVERIFY(!b.screen->rail_controls().contains(b.screen->mode_button("ranked")));
  }

  void empty_list_text_and_counts() {
    Browser b;
    b.screen->apply_games(as_games(QVariantList{}),
                          GameCountsView(QVariantMap{{"casual", 0}, {"private", 4}, {"ranked", QVariant()}}));
    QVERIFY(b.screen->is_empty_state());
    QVERIFY(b.screen->empty_state()->isVisible());
    QCOMPARE(b.screen->empty_state()->find_as<Label>("Column/EmptyTitle")->text(),
             QString("No open casual games right now."));
    QCOMPARE(b.screen->empty_state()->find_as<Label>("Column/EmptyHint")->text(),
             QString("Host one and send its ID to a friend, or play the bot while you wait."));
    QCOMPARE(b.screen->header_count()->text(), QString("0 open"));
    QCOMPARE(b.screen->header_count()->font_color(), UiTokens::TEXT_MUTE);
    QCOMPARE(b.screen->mode_count("private"), QString("4"));
    QCOMPARE(b.screen->mode_count("ranked"), QString());
    // An invalid count means unknown: it reads as -1 and shows no text, whereas a real 0 shows "0
    // open".
    QCOMPARE(b.screen->count_for("ranked"), -1);
    // Counts can arrive without a list. The header follows the new number, text and colour alike,
    // though the list on show is still empty.
    b.screen->apply_counts(GameCountsView(QVariantMap{{"casual", 3}}));
    QCOMPARE(b.screen->header_count()->text(), QString("3 open"));
    QCOMPARE(b.screen->header_count()->font_color(), UiTokens::OK_MENU_TEXT);
    // Counts without the current mode make it unknown again, so the header goes blank and doesn't
    // keep its old "3 open".
    b.screen->apply_counts(GameCountsView(QVariantMap{}));
    QCOMPARE(b.screen->header_count()->text(), QString());
    b.screen->apply_games(as_games(games({"a"})));
    QVERIFY(!b.screen->empty_state()->isVisible());
  }

  void texts_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("quick");
    QTest::addColumn<QString>("empty");
    QTest::newRow("casual") << "casual"
                            << "Casual games"
                            << "Random casual game"
                            << "No open casual games right now.";
    QTest::newRow("private") << "private"
                             << "Private games"
                             << "Not for private games"
                             << "No open private games right now.";
    // An unknown mode falls back to the casual texts.
    QTest::newRow("not a mode") << "weird"
                                << "Casual games"
                                << "Random casual game"
                                << "No open casual games right now.";
  }
  void texts() {
    QFETCH(QString, mode);
    QTEST(GamesScreen::title_text(mode), "title");
    QTEST(GamesScreen::quick_sub_text(mode), "quick");
    QTEST(GamesScreen::empty_text(mode), "empty");
    QCOMPARE(GamesScreen::count_text(-1), QString());
    QCOMPARE(GamesScreen::count_text(0), QString("0 open"));
  }

  void focus_moves_off_a_card_that_goes() {
    Browser b;
    b.screen->apply_games(as_games(games({"a", "b", "c"})));
    FocusLinks::give(b.screen->card_for("b")->join_button(), false);
    // The focused card stood at index 1, and the focus stays at that place in the list: c has
    // moved up into it. When the next list is too short for index 1 the last card takes over, and
    // with no card left the Host card does.
    b.screen->apply_games(as_games(games({"a", "c"})));
    QVERIFY(b.screen->card_for("c")->join_button()->has_focus());  // now at index 1
    b.screen->apply_games(as_games(games({"a"})));
    QVERIFY(b.screen->card_for("a")->join_button()->has_focus());  // the last card
    b.screen->apply_games(as_games(QVariantList{}));
    QVERIFY(b.screen->host_card()->has_focus());
  }

  void private_mode_turns_quick_play_off() {
    Browser b;
    QVERIFY(!b.screen->quick_button()->is_disabled());
    // Quick Play holds the focus when the mode changes, so the button is turned off while it is
    // the focused control.
    FocusLinks::give(b.screen->quick_button(), false);
    QVERIFY(b.ui.click(b.screen->mode_button("private")));
    QCOMPARE(b.screen->mode(), QString("private"));
    QVERIFY(b.screen->quick_button()->is_disabled());
    QCOMPARE(b.screen->quick_button()->focus_mode(), Control::FOCUS_NONE);
    // QColor keeps its alpha as an integer, so 0.45 comes back slightly rounded and can't be
    // compared exactly.
    QVERIFY(qAbs(b.screen->quick_button()->modulate().alphaF() - 0.45) < 0.01);
    QCOMPARE(b.screen->quick_button()->find_as<Label>("Content/Caption")->text(), QString("Not for private games"));
    QVERIFY(!b.screen->rail_controls().contains(b.screen->quick_button()));
    QSignalSpy quick(b.screen, &GamesScreen::quick_requested);
    // activate() skips the pointer, so this checks that the button itself refuses while disabled,
    // not merely that a click can't reach it.
    b.screen->quick_button()->activate();
    QCOMPARE(quick.count(), 0);
    // The Host card opens the host step and asks for nothing until it submits.
    QSignalSpy host(b.screen, &GamesScreen::host_requested);
    QVERIFY(b.ui.click(b.screen->host_card()));
    QCOMPARE(host.count(), 0);
    QCOMPARE(b.screen->join_modal()->step(), JoinModal::STEP_HOST);
    // The keys are typed with no click in between, so the host step must have put the focus into
    // its password field by itself.
    b.ui.type("pw");
    b.ui.press(Qt::Key_Return);
    QCOMPARE(host.count(), 1);
    QCOMPARE(host.at(0).at(0).toString(), QString("private"));
    QCOMPARE(host.at(0).at(1).toString(), QString("pw"));
  }

  void cards_join_or_ask_for_a_password() {
    Browser b;
    // Two cards, one open and one with a password, take the two paths out of the same Join press.
    b.screen->apply_games(as_games(QVariantList{game("a"), game("p", "Pia", {{"has_password", true}})}));
    QSignalSpy join(b.screen, &GamesScreen::join_requested);
    b.screen->activate_card("a");
    QCOMPARE(join.count(), 1);
    QCOMPARE(join.at(0).at(0).toString(), QString("a"));
    QVERIFY(b.ui.click(b.screen->card_for("p")->join_button()));
    // The count is still 1: the locked game asks for its password first and sends no join request
    // yet.
    QCOMPARE(join.count(), 1);
    QCOMPARE(b.screen->join_modal()->step(), JoinModal::STEP_PASSWORD);
    QCOMPARE(b.screen->join_modal()->header_title(), QString("Pia's game"));
    QSignalSpy host(b.screen, &GamesScreen::host_requested);
    b.screen->join_modal()->close();
    QVERIFY(b.screen->card_for("p")->join_button()->has_focus());  // back to the opener
    // Casual hosting has no password step, so the request goes out at once, unlike in
    // private_mode_turns_quick_play_off.
    b.screen->host_card()->activate();
    QCOMPARE(host.count(), 1);
    QCOMPARE(host.at(0).at(0).toString(), QString("casual"));
  }

  void join_by_id_relays_the_code() {
    Browser b;
    QSignalSpy notice(b.screen, &GamesScreen::join_by_id_requested);
    QSignalSpy code(b.screen, &GamesScreen::id_join_requested);
    QVERIFY(b.ui.click(b.screen->join_id_button()));
    // The notice comes as the modal opens, before an ID is known. The code has a signal of its
    // own, sent on submit.
    QCOMPARE(notice.count(), 1);
    // Lower case without the hyphen is typed on purpose: the relayed code must be in capitals and
    // grouped as ABCD-2345.
    b.ui.type("abcd2345");
    b.ui.press(Qt::Key_Return);
    QCOMPARE(code.count(), 1);
    QCOMPARE(code.at(0).at(0).toString(), QString("ABCD-2345"));
  }

  void cancel_closes_the_modal_first() {
    Browser b;
    QSignalSpy back(b.screen, &GamesScreen::back_requested);
    // The focus is given to the browser before the modal opens, so there is a place for it to
    // return to. It lands on the casual mode button, which is checked after the modal has closed.
    b.screen->focus_first();
    b.screen->open_join_by_id();
    b.ui.press(Qt::Key_Escape);
    QVERIFY(!b.screen->join_modal()->is_open());
    // One press does one thing: the first Escape closes the modal and must not also leave the
    // browser.
    QCOMPARE(back.count(), 0);
    QVERIFY(b.screen->mode_button("casual")->has_focus());
    b.ui.press(Qt::Key_Escape);
    QCOMPARE(back.count(), 1);
  }

  void polls_every_ten_seconds() {
    Browser b;
    QSignalSpy list(b.screen, &GamesScreen::list_requested);
    // Twice the period passes in one step, so a clock that ran from the start would show up here.
    b.ui.frame(20000);
    QCOMPARE(list.count(), 0);  // never before start_polling
    b.screen->start_polling();
    QCOMPARE(list.count(), 1);
    // 9990 ms after the first request is just short of the period, and the 20 ms that follow carry
    // it past 10000.
    b.ui.frame(9990);
    QCOMPARE(list.count(), 1);
    b.ui.frame(20);
    QCOMPARE(list.count(), 2);
    b.ui.frame(5000);
    b.screen->select_mode("private");  // asks at once and restarts the period
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.last().at(0).toString(), QString("private"));
    b.ui.frame(6000);
    // The old period had run for about 5000 ms before the switch, so without a restart these 6000
    // ms would have brought another request. Counted from the switch, 6000 + 4100 = 10100 ms
    // brings the next one.
    QCOMPARE(list.count(), 3);
    b.ui.frame(4100);
    QCOMPARE(list.count(), 4);
    // The poll asks for the mode chosen by then, not for the one it was started with.
    QCOMPARE(list.last().at(0).toString(), QString("private"));
  }

  void mine_detail_data() {
    QTest::addColumn<QVariantMap>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("action");
    const QVariantMap opponent{{"username", "Ola"}, {"avatar", "mage"}};
    QTest::newRow("active") << own("m1",
                                   {{"round", 2}, {"phase", "round_end"}, {"team", "red"}, {"opponent", opponent}})
                            << "vs Ola"
                            << "Round 2 · Round End · You play Red"
                            << "Resume";
    // Parts of the detail that are not known drop out together with their separators, so it ends
    // up empty. Without an opponent the title falls back to "Your lobby", even for a match in
    // play.
    QTest::newRow("active, nothing known") << own("m1", {{"round", QVariant()}}) << "Your lobby"
                                           << ""
                                           << "Resume";
    QTest::newRow("lobby alone") << own("m1", {{"status", "waiting"}}) << "Your lobby"
                                 << "Waiting for a player · WXYZ-1234"
                                 << "Open lobby";
    // A lobby with an opponent takes that name as its title, and the detail no longer says that it
    // waits for a player.
    QTest::newRow("lobby with someone") << own("m1", {{"status", "waiting"}, {"opponent", opponent}}) << "vs Ola"
                                        << "Lobby · WXYZ-1234"
                                        << "Open lobby";
  }
  void mine_detail() {
    QFETCH(QVariantMap, entry);
    const OwnMatchView view(entry);
    // The three texts are static functions of the record, so the rows need no screen.
    QTEST(GamesScreen::mine_title(view), "title");
    QTEST(GamesScreen::mine_detail(view), "detail");
    QTEST(GamesScreen::mine_action(view), "action");
  }

  void strip_shows_three_and_keeps_its_spinner() {
    Browser b;
    QVERIFY(!b.screen->mine_strip()->isVisible());
    // The entry with an empty ID is skipped and takes up no place: m1, m2 and m3 fill the three
    // rows and m4 is left over.
    const QVariantList four{own("m1"), own(""), own("m2"), own("m3"), own("m4")};
    b.screen->apply_mine(as_mine(four));
    QCOMPARE(b.screen->mine_buttons().size(), 3);
    QVERIFY(b.screen->mine_strip()->isVisible());
    QVERIFY(b.screen->mine_button("m3"));
    QVERIFY(!b.screen->mine_button("m4"));
    b.screen->set_resuming("m2");
    Button* second = b.screen->mine_button("m2");
    // The spinner stands in for the button's text while the match resumes, so the text is empty
    // and comes back when the resuming ID is cleared.
    QCOMPARE(second->text(), QString());
    QVERIFY(second->find_as<Control>("Spinner")->isVisible());
    b.screen->apply_mine(as_mine(four));  // the same content: nothing is rebuilt
    // The same pointer means that the row was kept. A rebuild at each poll would lose the focus
    // and restart the spinner, so equal content must leave the row alone.
    QCOMPARE(b.screen->mine_button("m2"), second);
    QVERIFY(second->find_as<Control>("Spinner")->isVisible());
    b.screen->set_resuming("");
    QCOMPARE(second->text(), QString("Resume"));
    QSignalSpy resume(b.screen, &GamesScreen::resume_requested);
    // The strip is laid out in a frame before the click, which goes by the button's place on the
    // window.
    b.ui.frame();
    QVERIFY(b.ui.click(second));
    QCOMPARE(resume.count(), 1);
    QCOMPARE(resume.at(0).at(0).value<OwnMatchView>().game_id(), QString("m2"));
  }

  void grid_arrows_in_rows_of_four() {
    Browser b({1400, 900});
    b.screen->apply_games(as_games(games({"a", "b", "c", "d", "e", "f"})));
    b.ui.frames(2);
    const QList<Control*> stops = b.screen->card_controls();
    // Seven stops are the Host card at 0 and cards a to f at 1 to 6. In rows of four that puts 0
    // to 3 above and 4 to 6 below.
    QCOMPARE(stops.size(), 7);
    QCOMPARE(b.screen->cards_container()->row_count(), 2);
    // Down from the fourth stop, which has nothing below it, goes to the seventh.
    QCOMPARE(b.neighbour(stops[3], Control::SIDE_BOTTOM), stops[6]);
    QCOMPARE(b.neighbour(stops[0], Control::SIDE_BOTTOM), stops[4]);
    // At the edge of the grid a stop links to itself, so the arrow key leaves the focus where it
    // is.
    QCOMPARE(b.neighbour(stops[5], Control::SIDE_BOTTOM), stops[5]);  // last row stays
    QCOMPARE(b.neighbour(stops[4], Control::SIDE_TOP), stops[0]);
    // Up from the first row leaves the grid. With no strip on show it goes to the button for
    // joining by ID.
    QCOMPARE(b.neighbour(stops[1], Control::SIDE_TOP), static_cast<Control*>(b.screen->join_id_button()));
    // Left from the first column goes to the rail, to the button of the chosen mode.
    QCOMPARE(b.neighbour(stops[0], Control::SIDE_LEFT), static_cast<Control*>(b.screen->mode_button("casual")));
    QCOMPARE(b.neighbour(stops[3], Control::SIDE_RIGHT), stops[3]);
    QCOMPARE(b.neighbour(stops[6], Control::SIDE_RIGHT), stops[6]);
    // With the strip shown, up from the first row goes to its first button.
    b.screen->apply_mine(as_mine(QVariantList{own("m1")}));
    QCOMPARE(b.neighbour(stops[2], Control::SIDE_TOP), static_cast<Control*>(b.screen->mine_button("m1")));
    // The keyboard follows the links, and the grid scrolls the card into view.
    FocusLinks::give(stops[3], false);
    // A real key press follows the link from stop 3 to stop 6, card f, which stands in the second
    // row.
    b.ui.press(Qt::Key_Down);
    QVERIFY(stops[6]->has_focus());
    b.ui.frame();
    // The scroll area's rectangle is the part of the grid that shows, so the whole card has to lie
    // in it, not just its Join button.
    const QRectF seen = b.screen->find_as<Control>("Frame/Row/Content/Column/Scroll")->global_rect();
    QVERIFY(seen.contains(b.screen->card_for("f")->global_rect()));
  }

  void rail_arrows_skip_what_cannot_focus() {
    Browser b;
    Control* casual = b.screen->mode_button("casual");
    // The rail's links run through the buttons that can take the focus, so the disabled ranked
    // button has no place among them.
    QCOMPARE(b.neighbour(casual, Control::SIDE_BOTTOM), static_cast<Control*>(b.screen->mode_button("private")));
    QCOMPARE(b.neighbour(b.screen->bot_button(), Control::SIDE_RIGHT), static_cast<Control*>(b.screen->host_card()));
    QCOMPARE(b.screen->focus_controls().first(), static_cast<Control*>(b.screen->back_button()));
  }

  void fitted_buttons_grow_with_their_text() {
    Browser b;
    Button* id = b.screen->join_id_button();
    // The size is copied before the font grows, as the comparison at the end needs the old width.
    const QSizeF before = id->custom_minimum_size();
    QCOMPARE(before.height(), 54.0);
    auto* name = id->find_as<Label>("Content/Name");
    name->set_font_size(60);  // as a much larger text size would
    b.ui.frame();
    const double content_h = id->find_as<Control>("Content")->combined_minimum_size().height();
    // The minimum height follows the content plus 8 once the content outgrows the usual 54.
    QCOMPARE(id->custom_minimum_size().height(), content_h + 8);
    QVERIFY(id->custom_minimum_size().width() > before.width());
    // A mode button keeps its width and takes the taller height.
    Button* casual = b.screen->mode_button("casual");
    casual->find_as<Label>("Content/Names/Name")->set_font_size(80);
    b.ui.frame();
    // 63 is the mode button's usual desktop height, the one phone_form_and_back reads.
    QVERIFY(casual->custom_minimum_size().height() > 63.0);
  }

  void phone_form_and_back() {
    Browser b({1400, 900});
    b.screen->apply_games(as_games(games({"a", "b", "c"})));
    b.screen->apply_mine(as_mine(QVariantList{own("m1")}));
    FocusLinks::give(b.screen->card_for("c")->join_button(), false);
    // The override and the window change together, before the frames that lay the screen out
    // again. On the way back both are set once more.
    b.screen->window_height_override = 500;
    b.ui->resize(1200, 500);
    b.ui.frames(2);
    QVERIFY(b.screen->phone());
    QCOMPARE(b.screen->card_size(), QSizeF(240, 356));
    // The Host card stands in the same grid as the game cards, so it has to take their new size:
    // 356 high in place of 390.
    QCOMPARE(b.screen->host_card()->custom_minimum_size(), QSizeF(240, 356));
    QCOMPARE(b.screen->cards_container()->row_count(), 1);
    // In the phone form the rail's buttons share a height of 66, where the desktop has 63 for a
    // mode and 54 for joining by ID.
    QCOMPARE(b.screen->mode_button("casual")->custom_minimum_size().height(), 66.0);
    QCOMPARE(b.screen->join_id_button()->custom_minimum_size().height(), 66.0);
    // Changing form must not lose the focus, nor draw a ring that was not there: it was given with
    // false above.
    QVERIFY(b.screen->card_for("c")->join_button()->has_focus());
    QVERIFY(!FocusLinks::ring_shown(b.screen->card_for("c")->join_button()));
    b.screen->window_height_override = 900;
    b.ui->resize(1400, 900);
    b.ui.frames(2);
    QVERIFY(!b.screen->phone());
    QCOMPARE(b.screen->card_size(), QSizeF(240, 390));
    // The list, like the focus, outlives both changes of form, with no new answer from the server.
    QCOMPARE(b.ids(), (QStringList{"a", "b", "c"}));
    QCOMPARE(b.screen->cards_container()->row_count(), 1);  // four cells fit one desktop row
    QCOMPARE(b.screen->mode_button("casual")->custom_minimum_size().height(), 63.0);
  }
};

QTEST_MAIN(TestGamesScreen)
#include "test_games_screen.moc"
