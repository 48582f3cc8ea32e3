/*
 * Checks the game-over sheet on two levels: the static functions that turn a match state into
 * lines, outcome, look and rematch answer, and the panel itself shown in a SheetHost. Small
 * builders make the states, and most rules stand in data tables whose rows each fix one case. The
 * sheet tests bind a state through show_game_over first and then, where the buttons matter, call
 * bind_rematch with the viewer as player p1. All tests share one in-memory settings store, whose
 * text size changes how the buttons are fitted, so it is reset before each of them.
 */
#include <QtTest>

#include "SheetHost.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/GameOverPanel.h"
#include "support/MemorySettings.h"

namespace {

// Numbers each text by its place in kinds, so an expected line tells exactly which entry was
// picked. For {"move", "attack", "attack"} the texts are "move 0", "attack 1" and "attack 2", and
// the two attacks can be told apart.
QVariantList log_of(const QStringList& kinds) {
  QVariantList out;
  int n = 0;
  for (const QString& k : kinds) out << QVariantMap{{"kind", k}, {"text", QStringLiteral("%1 %2").arg(k).arg(n++)}};
  return out;
}

QVariantMap tower(const QString& team, bool destroyed) {
  return {{"team", team}, {"structure_type", "tower"}, {"is_destroyed", destroyed}};
}

// Builds a finished match whose log is one attack followed by a win. winner and win_team are set
// independently, and an empty one leaves its key out altogether instead of storing an empty
// string. That gives the cases the outcome depends on: both set is a decided match, neither is a
// draw, and only win_team is neither of these.
QVariantMap won(const QString& winner, const QString& win_team) {
  QVariantMap win{{"kind", "win"}, {"text", "The castle falls."}};
  if (!win_team.isEmpty()) win.insert("team", win_team);
  QVariantMap state{
      {"battle_logs", QVariantList{QVariantMap{{"kind", "attack"}, {"text", "Knight hits the castle."}}, win}}};
  if (!winner.isEmpty()) state.insert("winner", winner);
  return state;
}

}  // namespace

// The game-over sheet: which outcome the viewer sees, how the sheet looks for
// it, the lines that finished the match, its figures and the rematch states.
class TestGameOverPanel : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  // One store serves the whole run: opened before the first test and deleted after the last.
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // Runs before each test and each data row. Some tests leave the text size at 130, and the store
  // outlives them, so without this reset later font and width checks would depend on the order of
  // the tests.
  void init() { _store->set_value("text_size", 100); }

  // The rule these rows fix: find the last ending entry, and if it is a win, go back to the
  // nearest attack and show everything from there on. Without an attack belonging to it the win
  // stands alone, and a resign or an abandoned match is always a single line.
  void finishing_lines_are_the_blows_that_ended_the_match_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("attack, counter, destroyed, win") << QStringList{"move", "attack", "counter", "destroyed", "win"}
                                                     << QStringList{"attack 1", "counter 2", "destroyed 3", "win 4"};
    QTest::newRow("another kind before attack and win")
        << QStringList{"watch", "attack", "win"} << QStringList{"attack 1", "win 2"};
    // Only the attack nearest the win counts, so "attack 0" is left out.
    QTest::newRow("two attacks: the last one")
        << QStringList{"attack", "attack", "win"} << QStringList{"attack 1", "win 2"};
    QTest::newRow("a win right after another kind") << QStringList{"move", "win"} << QStringList{"win 1"};
    // The attack at 2 stands directly before the resign but did not cause it, so it is not shown.
    // The earlier win at 1 is passed over as well, because the later ending decides.
    QTest::newRow("resign after an earlier win block")
        << QStringList{"attack", "win", "attack", "resign"} << QStringList{"resign 3"};
    QTest::newRow("abandoned stands alone") << QStringList{"counter", "abandoned"} << QStringList{"abandoned 1"};
    // The search skips what follows the ending: round_end and move at 2 and 3 are ignored, and the
    // block is still found at 0 and 1.
    QTest::newRow("entries after the ending never show")
        << QStringList{"attack", "win", "round_end", "move"} << QStringList{"attack 0", "win 1"};
    QTest::newRow("no ending entry") << QStringList{"attack", "counter"} << QStringList{};
  }
  void finishing_lines_are_the_blows_that_ended_the_match() {
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, lines);
    QVariantList logs = log_of(kinds);
    // An entry that is no map must be skipped without upsetting the rest. It goes in after the
    // texts were numbered, so the expected numbers still hold although each entry has moved by one
    // place.
    logs.prepend(QString("not a record"));
    QCOMPARE(GameOverPanel::finishing_lines(MatchStateView(QVariantMap{{"battle_logs", logs}})), lines);
  }

  // The first rows give a victory and a defeat at both widths. Compact halves the emblem and its
  // offsets: the defeat goes from 380 by 200 to 190 by 100 and its dx from 40 to 20, while the
  // victory's overlap goes from 78 to 39. The scrim stays the same, the tails go, and only compact
  // sets a top padding.
  void outcome_and_look_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("tails");
    QTest::addColumn<double>("scrim");
    QTest::addColumn<double>("top");
    QTest::addColumn<QSizeF>("emblem");  // empty: none
    QTest::addColumn<double>("overlap");
    QTest::addColumn<double>("rise");
    QTest::addColumn<double>("dx");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("pad_top");
    using P = QVariantMap;
    QTest::newRow("victory") << won("blue", "blue") << "blue" << false << "victory"
                             << "Victory"
                             << "teal" << true << 0.72 << 40.0 << QSizeF(300, 300) << 78.0 << 50.0 << 0.0 << false
                             << -1;
    QTest::newRow("defeat") << won("red", "red") << "blue" << false << "defeat"
                            << "Defeat"
                            << "red" << false << 0.76 << 72.0 << QSizeF(380, 200) << 40.0 << 0.0 << 40.0 << true << -1;
    QTest::newRow("defeat, phone") << won("red", "red") << "blue" << true << "defeat"
                                   << "Defeat"
                                   << "red" << false << 0.76 << -1.0 << QSizeF(190, 100) << 20.0 << 0.0 << 20.0 << true
                                   << 36;
    QTest::newRow("victory, phone") << won("red", "red") << "red" << true << "victory"
                                    << "Victory"
                                    << "teal" << false << 0.72 << -1.0 << QSizeF(150, 150) << 39.0 << 25.0 << 0.0
                                    << false << 36;
    // An empty viewer is not the winner, so a decided match counts as lost for them, with the full
    // defeat look.
    QTest::newRow("a viewer of no team loses")
        << won("red", "red") << "" << false << "defeat"
        << "Defeat"
        << "red" << false << 0.76 << 72.0 << QSizeF(380, 200) << 40.0 << 0.0 << 40.0 << true << -1;
    // A draw needs both: no winner in the state and a win entry that names no team.
    QTest::newRow("draw: a win of no team")
        << won("", "") << "blue" << false << "draw"
        << "Draw"
        << "teal" << false << 0.72 << -1.0 << QSizeF() << 0.0 << 0.0 << 0.0 << false << -1;
    // The log names red, but the state has no winner. The outcome is then neutral: the viewer blue
    // is not told of a defeat, and it is no draw either.
    QTest::newRow("a win by red without winner")
        << won("", "red") << "blue" << false << "neutral"
        << "Game over"
        << "teal" << false << 0.72 << -1.0 << QSizeF() << 0.0 << 0.0 << 0.0 << false << -1;
    // A winner key that holds null counts the same as no key. There is no battle_logs key at all,
    // which must also be accepted.
    QTest::newRow("no winner, empty log")
        << P{{"winner", QVariant::fromValue(nullptr)}} << "blue" << false << "neutral"
        << "Game over"
        << "teal" << false << 0.72 << -1.0 << QSizeF() << 0.0 << 0.0 << 0.0 << false << -1;
  }
  void outcome_and_look() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, viewer);
    QFETCH(bool, compact);
    QFETCH(QString, outcome);
    QCOMPARE(GameOverPanel::outcome(MatchStateView(state), viewer), outcome);
    QCOMPARE(GameOverPanel::is_draw(MatchStateView(state)), outcome == "draw");
    const GameOverPanel::Look look = GameOverPanel::look(MatchStateView(state), viewer, compact);
    // look hands over the emblem as a raw pointer. It is taken into ownership at once because a
    // failing check returns from the test, and the emblem would leak. On a draw or a neutral end
    // the pointer is null, which unique_ptr accepts.
    std::unique_ptr<Control> owned(look.emblem);
    QTEST(look.title, "title");
    QTEST(look.color, "color");
    QTEST(look.tails, "tails");
    QTEST(look.scrim, "scrim");
    QTEST(look.top, "top");
    QFETCH(QSizeF, emblem);
    // A default QSizeF is invalid and so reports itself empty, which is how the rows without an
    // emblem are marked.
    QCOMPARE(bool(look.emblem), !emblem.isEmpty());
    if (look.emblem) {
      QCOMPARE(look.emblem->custom_minimum_size(), emblem);
      QCOMPARE(look.emblem->objectName(), QStringLiteral("Emblem"));
      auto* art = look.emblem->find_as<TextureRect>("Art");
      auto* shadow = look.emblem->find_as<TextureRect>("Shadow");
      QVERIFY(art && shadow && art->nearest() && shadow->nearest());
      // The shadow is the art's own rectangle moved down by SHADOW_DY, with no change in size or
      // sideways position.
      QCOMPARE(shadow->rect_in_parent(), art->rect_in_parent().translated(0, GameOverPanel::SHADOW_DY));
      // The shadow has to be painted first to lie under the art. Siblings with equal z are painted
      // in child order, so its index must be lower and its z must not be higher.
      QVERIFY(shadow->z_index() <= art->z_index() && shadow->index_in_parent() < art->index_in_parent());
    }
    QTEST(look.overlap, "overlap");
    QTEST(look.rise, "rise");
    QTEST(look.dx, "dx");
    QTEST(look.grey, "grey");
    QFETCH(int, pad_top);
    // Only the second place, the top, may be set by the look; the other three must stay at -1.
    QCOMPARE(look.padding, (std::array<int, 4>{-1, pad_top, -1, -1}));
  }

  // Blue owns b1, b2 and b3, of which b2 is destroyed, hence 2/3. Its castle bc has another
  // structure_type and is not counted in either number. Red's single tower gives 1/1, and a viewer
  // without a team owns nothing.
  void figures_count_rounds_and_standing_towers_data() {
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("towers");
    QTest::newRow("blue: three towers, one down") << "blue"
                                                  << "2/3";
    QTest::newRow("red: one tower") << "red"
                                    << "1/1";
    QTest::newRow("no team") << ""
                             << "0/0";
  }
  void figures_count_rounds_and_standing_towers() {
    QFETCH(QString, viewer);
    QFETCH(QString, towers);
    // The round number is a double on purpose: the label must read "7" without a decimal part. The
    // junk entry is a string where a map is expected and must be passed over by the tower count.
    const QVariantMap state{
        {"round_number", 7.0},
        {"structures", QVariantMap{{"b1", tower("blue", false)},
                                   {"b2", tower("blue", true)},
                                   {"b3", tower("blue", false)},
                                   {"bc", QVariantMap{{"team", "blue"}, {"structure_type", "castle"}}},
                                   {"r1", tower("red", false)},
                                   {"junk", QString("x")}}}};
    SheetHost host;
    auto* panel = new GameOverPanel();
    host.show_game_over(panel, state, viewer);
    QCOMPARE(panel->find_as<Label>("Stats/Rounds/Value")->text(), QStringLiteral("7"));
    QCOMPARE(panel->find_as<Label>("Stats/Rounds/Caption")->text(), QStringLiteral("ROUNDS"));
    QCOMPARE(panel->find_as<Label>("Stats/Towers/Value")->text(), towers);
    QCOMPARE(panel->find_as<Label>("Stats/Towers/Caption")->text(), QStringLiteral("TOWERS"));
    // A state without a round number counts as round 1, not 0.
    QCOMPARE(GameOverPanel::rounds_of(MatchStateView()), 1);
    // Structures given as a list instead of a map hold no towers.
    QCOMPARE(GameOverPanel::towers_total(MatchStateView(QVariantMap{{"structures", QVariantList{}}}), "blue"), 0);
  }

  // The viewer is p1 in every row and the opponent p2; requested and left hold such ids. A
  // departed opponent outweighs any request, own or theirs. Otherwise an own request gives the
  // waiting text, and one from the opponent gives a note and leaves the button on.
  void rematch_states_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rematch");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("note");
    const QStringList none;
    const QStringList p1{"p1"};
    const QStringList p2{"p2"};
    QTest::newRow("offline") << false << none << none << "Rodazo" << false << "Rematch" << false << false << "";
    QTest::newRow("online, nothing asked")
        << true << none << none << "Rodazo" << false << "Rematch" << true << true << "";
    QTest::newRow("opponent left") << true << none << p2 << "Rodazo" << false << "Rematch" << false << true
                                   << "Rodazo left";
    // Both lists hold p2. The departure decides, so the note says the opponent left and the offer
    // can no longer be accepted.
    QTest::newRow("opponent asked, then left")
        << true << p2 << p2 << "Rodazo" << false << "Rematch" << false << true << "Rodazo left";
    // Waiting turns off only the rematch button. The viewer can still go back, so an opponent who
    // never answers does not hold them on the sheet.
    QTest::newRow("rematch asked: waiting")
        << true << p1 << none << "Rodazo" << false << "Waiting for Rodazo…" << false << true << "";
    QTest::newRow("rematch offered by the opponent")
        << true << p2 << none << "Rodazo" << false << "Rematch" << true << true << "Rodazo wants a rematch";
    QTest::newRow("rematch declined: asked, the opponent left")
        << true << p1 << p2 << "Rodazo" << false << "Rematch" << false << true << "Rodazo left";
    QTest::newRow("offered, no name") << true << p2 << none << "" << false << "Rematch" << true << true
                                      << "The other player wants a rematch";
    // Busy turns both buttons off but leaves text and note as they were.
    QTest::newRow("busy") << true << p2 << none << "Rodazo" << true << "Rematch" << false << false
                          << "Rodazo wants a rematch";
    // The viewer's own id among those who left changes nothing; only the opponent's does.
    QTest::newRow("only I left") << true << none << p1 << "Rodazo" << false << "Rematch" << true << true << "";
  }
  void rematch_states() {
    QFETCH(bool, online);
    QFETCH(QStringList, requested);
    QFETCH(QStringList, left);
    const GameOverPanel::Rematch view{requested, left};
    QFETCH(QString, other);
    QFETCH(bool, busy);
    QFETCH(QString, text);
    QFETCH(bool, rematch);
    QFETCH(bool, back);
    QFETCH(QString, note);
    // The pure function is checked first, then the same values are bound to a real sheet, so a
    // failure shows whether the rule or its display is at fault.
    const GameOverPanel::RematchLook look = GameOverPanel::rematch_look(online, view, "p1", other, busy);
    QCOMPARE(look.rematch_text, text);
    QCOMPARE(look.rematch_enabled, rematch);
    QCOMPARE(look.back_enabled, back);
    QCOMPARE(look.note, note);

    // The same on the shown sheet.
    SheetHost host;
    auto* panel = new GameOverPanel();
    host.show_game_over(panel, won("blue", "blue"), "blue");
    panel->bind_rematch(online, view, "p1", other, busy);
    QCOMPARE(panel->rematch_text(), text);
    QCOMPARE(panel->note_text(), note);
    QCOMPARE(panel->find_as<Label>("Answer/Note")->text(), note);
    auto* ribbon = panel->rematch_button()->find_as<Ribbon>("Sheet");
    // The waiting text has to be tested before the flag: a waiting button is disabled too, but is
    // drawn with WAITING_ALPHA and not with the 0.5 of an ordinary disabled one.
    const double expected_alpha = text != "Rematch" ? GameOverPanel::WAITING_ALPHA : rematch ? 1.0 : 0.5;
    // Compared in whole percent, since a colour stores its alpha with limited precision and 0.5
    // need not come back exactly.
    QCOMPARE(qRound(ribbon->modulate().alphaF() * 100), qRound(expected_alpha * 100));
    QCOMPARE(qRound(panel->back_button()->find_as<Control>("Sheet")->modulate().alphaF() * 100), back ? 100 : 50);
    QCOMPARE(panel->rematch_button()->cursor_shape(), rematch ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // Presses count only on enabled buttons.
    QSignalSpy again(panel, &GameOverPanel::rematch_pressed);
    QSignalSpy leave(panel, &GameOverPanel::back_pressed);
    // Both buttons are clicked in every row, the disabled ones included, and those must stay
    // silent.
    host.click("Rematch");
    host.click("BackToGames");
    QCOMPARE(again.count(), rematch ? 1 : 0);
    QCOMPARE(leave.count(), back ? 1 : 0);
  }

  // Fitting goes in two steps: the font falls to its minimum, and only if the text is still too
  // wide is the name cut.
  void a_long_waiting_name_shrinks_then_shortens() {
    SheetHost host;
    auto* panel = new GameOverPanel();
    host.show_game_over(panel, won("red", "red"), "blue");
    const QString name = "Bartholomew Fitzwilliam of the Eastern Marches";
    panel->bind_rematch(true, {.requested = {"p1"}, .left = {}}, "p1", name);
    QCOMPARE(panel->rematch_font(), GameOverPanel::REMATCH_FONT_MIN);
    const QString shown = panel->rematch_text();
    QVERIFY(shown.startsWith("Waiting for ") && shown.endsWith(QChar(0x2026)));
    // The uncut text ends in an ellipsis as well, so the ending alone proves nothing; the shorter
    // length shows that the name was cut.
    QVERIFY(shown.size() < QStringLiteral("Waiting for %1…").arg(name).size());
    // A cut that falls just after a word must drop the space, so that the ellipsis follows a
    // letter.
    QVERIFY(!shown.contains(QStringLiteral(" …")));
    // The rematch button gets what the row has left after the back button and the gap. The back
    // button keeps its width, and the waiting text alone gives way.
    const int room = GameOverPanel::ROW_MAX - GameOverPanel::back_width() - GameOverPanel::ACTIONS_GAP;
    QVERIFY(Ribbon::sheet_width(shown, GameOverPanel::REMATCH_HEIGHT, GameOverPanel::REMATCH_FONT_MIN) <= room);
    // A short name keeps the full font.
    panel->bind_rematch(true, {.requested = {"p1"}, .left = {}}, "p1", "Rodazo");
    // Binding the same panel again starts from the full font, so the earlier shrinking must not
    // stick.
    QCOMPARE(panel->rematch_text(), QStringLiteral("Waiting for Rodazo…"));
    QCOMPARE(panel->rematch_font(), GameOverPanel::REMATCH_FONT);
  }

  // The rematch is not bound again after the setting changes, so the panel must react to the store
  // by itself. A larger text size widens the back button, which leaves less room in the row, and
  // the rematch font has to come down to fit.
  void a_text_size_change_refits_the_rematch_text() {
    SheetHost host;
    auto* panel = new GameOverPanel();
    host.show_game_over(panel, won("red", "red"), "blue");
    panel->bind_rematch(true, {.requested = {"p1"}, .left = {}}, "p1", "Rodazo Zav");
    const int font = panel->rematch_font();
    const double back = panel->back_button()->size().width();
    _store->set_value("text_size", 130);
    host.settle();
    QVERIFY(panel->rematch_font() < font);
    QVERIFY(panel->back_button()->size().width() > back);
    QCOMPARE(panel->back_button()->size().width(), double(GameOverPanel::back_width()));
    // Checked in global coordinates, since the buttons and the parchment frame have different
    // parents.
    const QRectF frame = host.layer->parchment()->frame()->global_rect();
    QVERIFY(frame.contains(panel->back_button()->global_rect()));
    QVERIFY(frame.contains(panel->rematch_button()->global_rect()));
    QVERIFY(frame.contains(panel->global_rect()));
  }

  // Runs at both text sizes, with the setting changed before each new host is built.
  void buttons_stand_centred_in_their_row() {
    for (int pct : {100, 130}) {
      _store->set_value("text_size", pct);
      SheetHost host;
      auto* panel = new GameOverPanel();
      host.show_game_over(panel, won("blue", "blue"), "blue");
      panel->bind_rematch(true, {}, "p1", "Rodazo");
      host.settle();
      auto* row = panel->find_as<Control>("Answer/Actions");
      const QRectF back = panel->back_button()->global_rect();
      const QRectF again = panel->rematch_button()->global_rect();
      QCOMPARE(back.width(), double(GameOverPanel::back_width()));
      QCOMPARE(back.height(), double(GameOverPanel::BACK_HEIGHT));
      QCOMPARE(again.height(), double(GameOverPanel::REMATCH_HEIGHT));
      QCOMPARE(again.left() - back.right(), double(GameOverPanel::ACTIONS_GAP));
      const QRectF r = row->global_rect();
      // Centred means that the free space left of the back button equals that right of the rematch
      // button. One pixel of difference is allowed for rounding.
      QVERIFY(qAbs((back.left() - r.left()) - (r.right() - again.right())) <= 1.0);
      QVERIFY(again.width() + back.width() + GameOverPanel::ACTIONS_GAP <= GameOverPanel::ROW_MAX);
      QVERIFY(qAbs(back.center().y() - again.center().y()) <= 1.0);
      QVERIFY(host.layer->parchment()->frame()->global_rect().contains(back.united(again)));
    }
  }

  void focus_moves_between_the_two_buttons() {
    SheetHost host;
    auto* panel = new GameOverPanel();
    host.show_game_over(panel, won("blue", "blue"), "blue");
    panel->bind_rematch(true, {}, "p1", "Rodazo");
    // The list starts with the rematch button although the back button stands to its left. Focus
    // therefore begins on the right, and the Left key moves to the back button.
    QCOMPARE(panel->focus_controls(), (QList<Control*>{panel->rematch_button(), panel->back_button()}));
    panel->focus_first(true);
    QVERIFY(panel->rematch_button()->has_focus());
    QVERIFY(host.view.push_key(Qt::Key_Left));
    QVERIFY(panel->back_button()->has_focus());
    QVERIFY(host.view.push_key(Qt::Key_Right));
    QVERIFY(panel->rematch_button()->has_focus());
    // No button lies above, so the focus must stay where it is. Whether the key counts as handled
    // is left open, which is why the result is not checked here.
    host.view.push_key(Qt::Key_Up);
    QVERIFY(panel->rematch_button()->has_focus());
    // Offline, both buttons are off and nothing takes the focus.
    panel->bind_rematch(false, {}, "p1", "Rodazo");
    // Disabling a button that holds the focus must also take the focus away from it.
    QVERIFY(!panel->rematch_button()->has_focus());
  }

  // After the two insertions the log reads: "not this one", "a move", the knight's attack, the
  // win. Going back from the win stops at the knight's attack, so exactly two lines appear and
  // Line2 must not exist.
  void finishing_lines_show_on_the_sheet_wrapped() {
    QVariantMap state = won("blue", "blue");
    QVariantList logs = state["battle_logs"].toList();
    logs.prepend(QVariantMap{{"kind", "attack"}, {"text", "not this one"}});
    logs.insert(1, QVariantMap{{"kind", "move"}, {"text", "a move"}});
    // toMap returns a copy, as toList did above, so the changed entry has to be written back into
    // the list and the list into the state.
    QVariantMap last = logs.last().toMap();
    last["text"] = "Blue's dragon brings the red castle down in a storm of fire and the battle is over at last";
    logs.last() = last;
    state["battle_logs"] = logs;
    SheetHost host;
    auto* panel = new GameOverPanel();
    host.show_game_over(panel, state, "blue");
    QCOMPARE(panel->find_as<Label>("Lines/Line0")->text(), QStringLiteral("Knight hits the castle."));
    auto* second = panel->find_as<Label>("Lines/Line1");
    // The wrapping is done in the text itself, by line breaks put into it, and can therefore be
    // seen in text().
    QVERIFY(second->text().contains('\n'));
    QVERIFY(!panel->find("Lines/Line2"));
    QVERIFY(second->size().width() >= GameOverPanel::INNER_WIDTH);
    // No ending: the lines are hidden.
    panel->bind_state({}, "blue");
    // The same panel is bound again, so lines and greying from the previous state must be undone.
    // An empty state has no winner and is no defeat; the red win that follows is one for blue and
    // turns the greying on.
    QVERIFY(!panel->find_as<Control>("Lines")->isVisible());
    QVERIFY(!panel->greys_board());
    panel->bind_state(MatchStateView(won("red", "red")), "blue");
    QVERIFY(panel->greys_board());
  }
};

QTEST_MAIN(TestGameOverPanel)
#include "test_game_over_panel.moc"
