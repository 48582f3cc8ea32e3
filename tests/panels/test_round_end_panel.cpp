/*
 * Feeds hand-made match states to the round-end panel and checks the texts, node tree, geometry
 * and signals that come out. The first two tests call static text functions and need no host. The
 * others build a panel, bind a state where its content matters, pass it to
 * SheetHost::show_round_end and then look nodes up by path, so node names and nesting are part of
 * what is checked. The round and the starter come from round_summary, with battle_logs as the
 * fallback. Text size lives in one settings store that outlasts the single tests.
 */
#include <QtTest>

#include "SheetHost.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/RichText.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/RoundEndPanel.h"
#include "panels/SheetButtons.h"
#include "support/MemorySettings.h"

namespace {

// Leaves the round key out when no round is given. A round of 0 is a valid QVariant and is kept,
// so a case can tell round 0 from no round.
QVariantMap entry(const QString& kind, const QString& text, const QVariant& round = QVariant()) {
  QVariantMap e{{"kind", kind}, {"text", text}};
  if (round.isValid()) e.insert("round", round);
  return e;
}

// The detail key is written even when its text is empty, while cells and amount appear only when
// given. An amount of 0 would still be written, since the check is for a valid QVariant and not
// for its value.
QVariantMap highlight(const QString& kind, const QString& title, const QString& detail = QString(),
                      const QVariantList& cells = {}, const QVariant& amount = QVariant()) {
  QVariantMap h{{"kind", kind}, {"title", title}, {"detail", detail}};
  if (!cells.isEmpty()) h.insert("cells", cells);
  if (amount.isValid()) h.insert("amount", amount);
  return h;
}

QVariantMap cell(int lane, const QString& column) { return {{"lane", lane}, {"column", column}}; }

}  // namespace

// The round-end sheet as a player sees it: its header and caption, the
// highlights, who starts next, the points and the counted-down Continue.
class TestRoundEndPanel : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // QtTest calls this before each test function and each data row. Several tests leave the size at
  // 130, and without this reset the next one would measure its sheet at that size.
  void init() { _store->set_value("text_size", 100); }

  void header_and_caption_name_the_rounds_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<int>("ended");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("caption");
    // The header names the coming round and the caption the one just ended: 3 gives "Round 4" over
    // "Round 3 complete".
    QTest::newRow("summary round 3") << QVariantMap{{"round_summary", QVariantMap{{"round", 3}}}} << 3 << "Round 4"
                                     << "Round 3 complete";
    // Round 0 is a real round and must not be taken for "none", which is -1. The header is then 0
    // + 1.
    QTest::newRow("summary round 0") << QVariantMap{{"round_summary", QVariantMap{{"round", 0}}}} << 0 << "Round 1"
                                     << "Round 0 complete";
    QTest::newRow("summary round as a real")
        << QVariantMap{{"round_summary", QVariantMap{{"round", 2.0}}}} << 2 << "Round 3"
        << "Round 2 complete";
    // The marker is the text "The round ends.", and its round counts even when a later round_end
    // entry carries a higher one: the result is 2, not 3. The string between them is passed over.
    const QVariantList marked{entry("round_end", "The round ends.", 2), QString("not a record"),
                              entry("round_end", "Blue starts round 4.", 3)};
    QTest::newRow("log: the marked entry wins") << QVariantMap{{"battle_logs", marked}} << 2 << "Round 3"
                                                << "Round 2 complete";
    // Neither text is the marker, so the last round_end entry decides: 3, not 2.
    const QVariantList unmarked{entry("round_end", "Blue starts.", 2), entry("round_end", "Red starts.", 3)};
    QTest::newRow("log: no marker, the last round") << QVariantMap{{"battle_logs", unmarked}} << 3 << "Round 4"
                                                    << "Round 3 complete";
    // A null round is treated like a missing one and must not turn into round 0, which would read
    // "Round 1".
    QTest::newRow("summary round null falls back to the log")
        << QVariantMap{{"round_summary", QVariantMap{{"round", QVariant::fromValue(nullptr)}}},
                       {"battle_logs", unmarked}}
        << 3 << "Round 4"
        << "Round 3 complete";
    // The second marker has no round of its own, so it must not wipe out the 2 found before it.
    const QVariantList unnumbered{entry("round_end", "The round ends.", 2), entry("round_end", "The round ends.")};
    QTest::newRow("log: a later marker without a round keeps the earlier one's")
        << QVariantMap{{"battle_logs", unnumbered}} << 2 << "Round 3"
        << "Round 2 complete";
    // The attack entry carries round 2, but only round_end entries count. The result is -1, which
    // gives the fixed header and an empty caption.
    QTest::newRow("nothing usable") << QVariantMap{{"battle_logs", QVariantList{entry("attack", "Hit", 2)}}} << -1
                                    << "Round over"
                                    << "";
    QTest::newRow("summary not a record") << QVariantMap{{"round_summary", QString("x")}} << -1 << "Round over"
                                          << "";
  }
  void header_and_caption_name_the_rounds() {
    QFETCH(QVariantMap, state);
    QFETCH(int, ended);
    QFETCH(QString, header);
    QFETCH(QString, caption);
    QCOMPARE(RoundEndPanel::ended_round(MatchStateView(state)), ended);
    QCOMPARE(RoundEndPanel::header_text(MatchStateView(state)), header);
    QCOMPARE(RoundEndPanel::caption_text(MatchStateView(state)), caption);
  }

  void starter_text_names_who_starts_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("text");
    // Blue has a user name and red has an empty record. The rows below use this record, or leave
    // it out, to switch between "You", the user name and the team word.
    const QVariantMap players{{"blue", QVariantMap{{"username", "Rodazo Zav"}}}, {"red", QVariantMap{}}};
    QTest::newRow("the viewer, players named")
        << QVariantMap{{"round_summary", QVariantMap{{"starting_team", "red"}}}, {"players", players}} << "red"
        << "You start";
    // Without a players record even the viewer's own team is called by its word, so red reads "Red
    // starts" and not "You start".
    QTest::newRow("the viewer, players not named")
        << QVariantMap{{"round_summary", QVariantMap{{"starting_team", "red"}}}} << "red"
        << "Red starts";
    QTest::newRow("the opponent by user name")
        << QVariantMap{{"round_summary", QVariantMap{{"starting_team", "blue"}}}, {"players", players}} << "red"
        << "Rodazo Zav starts";
    QTest::newRow("the opponent without a name")
        << QVariantMap{{"round_summary", QVariantMap{{"starting_team", "blue"}}}} << "red"
        << "Blue starts";
    // With "green" as the starting team the summary names no usable team, and the log's own
    // sentence is shown word for word. The attack entry and "Points are counted." follow the
    // marker too, and neither may be taken for the starter line.
    const QVariantList tail{entry("round_end", "The round ends.", 1), entry("attack", "Hit"),
                            entry("round_end", "Points are counted."), entry("round_end", "Red starts round 2.")};
    QTest::newRow("no team: the log's starter line")
        << QVariantMap{{"round_summary", QVariantMap{{"starting_team", "green"}}}, {"battle_logs", tail}} << "blue"
        << "Red starts round 2.";
    // Here the starter line stands before the marker and nothing comes after it, so the result is
    // empty. The marker's own text must not be shown as a starter line.
    const QVariantList lone{entry("round_end", "Red starts."), entry("round_end", "The round ends.", 1)};
    QTest::newRow("no team: marker alone gives nothing") << QVariantMap{{"battle_logs", lone}} << "blue"
                                                         << "";
  }
  void starter_text_names_who_starts() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, viewer);
    QFETCH(QString, text);
    QCOMPARE(RoundEndPanel::starter_text(MatchStateView(state), viewer), text);
  }

  void highlights_show_as_rows_with_icons() {
    const QVariantMap state{
        {"round_summary",
         QVariantMap{
             {"round", 2},
             {"starting_team", "blue"},
             {"points", 12},
             {"lost_to_cap", 0},
             {"highlights", QVariantList{highlight("tower", "Red's north tower fell", "Knight at 7A", {cell(7, "A")}),
                                         QString("skipped"), highlight("castle", "Castle hit", "", {}, 4),
                                         highlight("castle", "Castle hit again"), highlight("units", "3 units lost"),
                                         highlight("tower", "A second tower"), highlight("gold", "Something else")}}}}};
    SheetHost host;
    auto* panel = new RoundEndPanel();
    panel->bind_state(MatchStateView(state), "blue");
    host.show_round_end(panel, state);
    // Seven items go in and the string is dropped, which leaves six. The dropped item takes no row
    // number either: the castle hit that follows it is Line1, and the gold entry is Line5.
    QCOMPARE(RoundEndPanel::highlight_titles(MatchStateView(state)).size(), 6);

    // The first fallen tower is framed; the row inside keeps the icon and words.
    auto* framed = panel->find_as<PanelContainer>("Highlights/Line0");
    QVERIFY(framed);
    QCOMPARE(framed->style().bg_color, RoundEndPanel::HIGHLIGHT_FILL);
    QCOMPARE(framed->find_as<Label>("Row/Icon")->text(), QStringLiteral("✕"));
    QCOMPARE(framed->find_as<Label>("Row/Words/Title")->text(), QStringLiteral("Red's north tower fell"));
    QCOMPARE(framed->find_as<Label>("Row/Words/Detail")->text(), QStringLiteral("Knight at 7A"));
    // The sign is U+2212, the true minus, so a plain hyphen would not match. An amount of 4 gives
    // the sign and "4", and the castle hit without an amount in Line2 shows the sign alone.
    QCOMPARE(panel->find_as<Label>("Highlights/Line1/Icon")->text(), QString(QChar(0x2212)) + "4");
    QVERIFY(!panel->find("Highlights/Line1/Words/Detail"));  // empty detail, no label
    QCOMPARE(panel->find_as<Label>("Highlights/Line2/Icon")->text(), QString(QChar(0x2212)));
    QCOMPARE(panel->find_as<Label>("Highlights/Line3/Icon")->text(), QStringLiteral("⚔"));
    QVERIFY(!qobject_cast<PanelContainer*>(panel->find("Highlights/Line4")));  // a later tower is plain
    QCOMPARE(panel->find_as<Label>("Highlights/Line4/Icon")->text(), QStringLiteral("✕"));
    // "gold" has no icon of its own, so the row falls back to a dot and is still shown.
    QCOMPARE(panel->find_as<Label>("Highlights/Line5/Icon")->text(), QStringLiteral("·"));
    QVERIFY(panel->find_as<Control>("Rule")->isVisible());

    QCOMPARE(panel->find_as<Label>("Actions/Foot/StarterRow/Starter")->text(), QStringLiteral("Blue starts"));
    auto* dot = panel->find_as<Panel>("Actions/Foot/StarterRow/Dot");
    QVERIFY(dot->isVisible());
    QCOMPARE(dot->style().bg_color, UiTokens::PARCHMENT_BLUE);
    // A lost_to_cap of 0 adds nothing to the line; the part about the cap appears only for a loss,
    // as in the 15 · 3 case of the next test.
    QCOMPARE(panel->find_as<RichText>("Actions/Foot/Points")->plain_text(), QStringLiteral("Your points 12"));

    // The coach finds the panel by name under the layer's sheet.
    QCOMPARE(NodePath::find_descendant(host.layer->parchment(), "RoundEnd"), panel);
  }

  void points_line_and_dot_follow_the_summary_data() {
    QTest::addColumn<QVariantMap>("summary");
    QTest::addColumn<QString>("points");  // "" when hidden
    QTest::addColumn<bool>("dot");
    QTest::newRow("points only") << QVariantMap{{"points", 12}, {"lost_to_cap", 0}, {"starting_team", "red"}}
                                 << "Your points 12" << true;
    // Points are cut to a whole number and not rounded: 15.7 shows as 15. The summary names no
    // starting team, so the dot is hidden.
    QTest::newRow("points lost to the cap")
        << QVariantMap{{"points", 15.7}, {"lost_to_cap", 3}} << "Your points 15 · 3 lost to cap" << false;
    // Null hides the line just as a missing key does, and must not read as 0 points.
    QTest::newRow("points null") << QVariantMap{{"points", QVariant::fromValue(nullptr)}} << "" << false;
    QTest::newRow("no points") << QVariantMap{{"starting_team", "blue"}} << "" << true;
  }
  void points_line_and_dot_follow_the_summary() {
    QFETCH(QVariantMap, summary);
    QFETCH(QString, points);
    QFETCH(bool, dot);
    SheetHost host;
    auto* panel = new RoundEndPanel();
    const QVariantMap state{{"round_summary", summary}};
    panel->bind_state(MatchStateView(state), "red");
    host.show_round_end(panel, state);
    auto* line = qobject_cast<RichText*>(NodePath::find_descendant(panel, "Points"));
    QCOMPARE(line->isVisible(), !points.isEmpty());
    if (!points.isEmpty()) {
      QCOMPARE(line->plain_text(), points);
      // A label narrower than its minimum width would cut the text even though plain_text() still
      // returns all of it, so the width is checked apart from the words.
      QVERIFY2(line->size().width() >= line->custom_minimum_size().width(), "the points line is not cut");
      QFont f = UiTokens::body_font(UiTokens::FONT_BODY);
      f.setPixelSize(UiTokens::font_px(RoundEndPanel::POINTS_FONT));
      // One line is about 1.0 times the font height and two lines about 2.0, so a limit of 1.6
      // leaves room for rounding and still fails on a wrap.
      QVERIFY2(line->size().height() < 1.6 * QFontMetricsF(f).height(), "one line");
    }
    QCOMPARE(qobject_cast<Control*>(NodePath::find_descendant(panel, "Dot"))->isVisible(), dot);
    // No highlights: neither the list nor its rule shows.
    QVERIFY(!panel->find_as<Control>("Highlights")->isVisible());
    QVERIFY(!panel->find_as<Control>("Rule")->isVisible());
  }

  void continue_counts_down_without_changing_its_width() {
    for (int pct : {100, 130}) {
      // The size is set before the host and panel exist, so both are laid out at it from the
      // start.
      _store->set_value("text_size", pct);
      SheetHost host;
      auto* panel = new RoundEndPanel();
      host.show_round_end(panel, {});
      Button* go = panel->continue_button();
      auto* ribbon = go->find_as<Ribbon>("Sheet");
      const double width = go->size().width();
      QVERIFY(width >= panel->continue_min_width());
      // Digits differ in width in many fonts. The width taken before the first count must hold
      // exactly for every second, or the button would twitch while it counts.
      for (int s = 5; s >= 0; --s) {
        panel->set_seconds(s);
        QCOMPARE(ribbon->text(), QStringLiteral("Continue · %1").arg(s));
        // The text changes at once, but the layout is given time to settle before the width is
        // read, so a late resize would be caught.
        host.settle();
        QCOMPARE(go->size().width(), width);
      }
      // Seconds below zero are held at 0, so a late tick cannot show a negative count.
      panel->set_seconds(-2);
      QCOMPARE(panel->continue_text(), QStringLiteral("Continue · 0"));
      // Manual mode drops the count from the label, and the set_seconds(4) below must not bring it
      // back. The button keeps its width even though the text is now shorter.
      panel->set_manual(true);
      QCOMPARE(ribbon->text(), QStringLiteral("Continue"));
      panel->set_seconds(4);
      QCOMPARE(ribbon->text(), QStringLiteral("Continue"));
      host.settle();
      QCOMPARE(go->size().width(), width);
      // Continue stands at the right end of the sheet's inner width.
      const QRectF frame = host.layer->parchment()->frame()->global_rect();
      QVERIFY(frame.contains(go->global_rect()));
      QCOMPARE(go->global_rect().right(), panel->global_rect().right());
    }
  }

  void at_large_text_the_foot_stands_above_continue() {
    // The viewer is blue, so the starter is shown by user name, and the loss of 2 lengthens the
    // points line. Together they give the foot wide content that competes with Continue for room.
    const QVariantMap state{
        {"players", QVariantMap{{"red", QVariantMap{{"username", "Rodazo Zav"}}}}},
        {"round_summary", QVariantMap{{"starting_team", "red"}, {"points", 9}, {"lost_to_cap", 2}}}};
    for (int pct : {100, 130}) {
      _store->set_value("text_size", pct);
      SheetHost host;
      auto* panel = new RoundEndPanel();
      panel->bind_state(MatchStateView(state), "blue");
      host.show_round_end(panel, state);
      // The path itself tells the two layouts apart: the foot is a child of Actions when it shares
      // the row with Continue, and a child of the panel when it stands above.
      auto* foot = panel->find_as<Control>(pct == 100 ? "Actions/Foot" : "Foot");
      QVERIFY2(foot, "the foot beside Continue at 100 %, above it at 130 %");
      const QRectF go = panel->continue_button()->global_rect();
      QVERIFY(host.layer->parchment()->frame()->global_rect().contains(go));
      QCOMPARE(go.right(), panel->global_rect().right());
      // The inner width is the same at both text sizes, so larger text has to be taken up by
      // height and by moving the foot, not by a wider sheet.
      QCOMPARE(panel->global_rect().width(), double(RoundEndPanel::WIDTH - 2 * Parchment::PAD_SIDE));
      if (pct == 130) QVERIFY(go.top() >= foot->global_rect().bottom());
    }
  }

  void chapter_form_offers_play_on_and_next() {
    SheetHost host;
    auto* panel = new RoundEndPanel();
    // The chapter has to be set before show_round_end builds the panel. The second text replaces
    // the label of Continue and the third names the extra PlayOn button.
    panel->set_chapter("Chapter 1 complete: First steps", "Next", "Let Me Play");
    host.show_round_end(panel, {{"round_summary", QVariantMap{{"round", 1}}}});
    QVERIFY(panel->is_chapter());
    QCOMPARE(panel->chapter_text(), QStringLiteral("Chapter 1 complete: First steps"));
    QCOMPARE(panel->play_on_text(), QStringLiteral("Let Me Play"));
    QCOMPARE(panel->find_as<Label>("Actions/PlayOn/Sheet/Label")->text(), QStringLiteral("Let Me Play"));
    auto* ribbon = panel->find_as<Ribbon>("Actions/Continue/Sheet");
    QCOMPARE(ribbon->text(), QStringLiteral("Next"));
    // Neither the countdown nor manual mode may touch the label in the chapter form: it stays
    // "Next", with no seconds added.
    panel->set_seconds(3);
    panel->set_manual(true);
    QCOMPARE(ribbon->text(), QStringLiteral("Next"));
    QCOMPARE(ribbon->font_size(), RoundEndPanel::CHOICE_FONT);
    // In the chapter form the foot is a child of the panel even at text size 100, where the plain
    // form keeps it inside Actions.
    QVERIFY(panel->find("Foot") && panel->find("Chapter"));
    // A long chapter line breaks into lines inside the sheet.
    SheetHost other;
    auto* longer = new RoundEndPanel();
    longer->set_chapter("Chapter 3 complete: Towers, rivers and the long road to the enemy castle", "Next",
                        "Let Me Play");
    other.show_round_end(longer, {});
    auto* line = longer->find_as<Label>("Chapter");
    // Wrapping writes line breaks into the label's text, so code that compares this text with the
    // original title must allow for them.
    QVERIFY(line->text().contains('\n'));
    QVERIFY(other.layer->parchment()->frame()->global_rect().contains(line->global_rect()));
    QVERIFY(line->global_rect().width() <= longer->global_rect().width());
    // A chapter set after the build changes nothing.
    panel->set_chapter("Other", "Go", "Stop");
    QCOMPARE(panel->chapter_text(), QStringLiteral("Chapter 1 complete: First steps"));

    QSignalSpy play(panel, &RoundEndPanel::play_on_pressed);
    QSignalSpy go(panel, &RoundEndPanel::continue_pressed);
    // Each button must raise its own signal and not the other's, so both counts are checked after
    // each click.
    host.click("PlayOn");
    QCOMPARE(play.count(), 1);
    QCOMPARE(go.count(), 0);
    host.click("Continue");
    QCOMPARE(go.count(), 1);
    QCOMPARE(play.count(), 1);
  }

  void pressing_continue_emits_once_and_the_button_never_takes_focus() {
    SheetHost host;
    auto* panel = new RoundEndPanel();
    host.show_round_end(panel, {});
    QSignalSpy go(panel, &RoundEndPanel::continue_pressed);
    Button* button = panel->continue_button();
    auto* ribbon = button->find_as<Ribbon>("Sheet");
    const QPointF at = button->global_rect().center();
    host.move_to(at);
    QCOMPARE(SheetButtons::tint(ribbon), RoundEndPanel::CONTINUE_HOVER);
    // Taken while the pointer already hovers, so the comparison after the press measures the shift
    // from pressing alone.
    const double top = ribbon->global_rect().top();
    host.view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(ribbon->global_rect().top(), top + RoundEndPanel::CONTINUE_PRESS_DY);
    // The press only moves the ribbon; the signal comes with the release, and the ribbon is back
    // at its old height by then.
    QCOMPARE(go.count(), 0);
    // The last argument lists the buttons still held, which is none once the left one is released.
    host.view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(ribbon->global_rect().top(), top);
    QCOMPARE(go.count(), 1);
    // Moves the pointer off the button, which must bring the tint back to 1.0, even after a click.
    host.move_to({5, 5});
    QCOMPARE(SheetButtons::tint(ribbon), 1.0);
    QVERIFY(!panel->continue_button()->has_focus());
    QCOMPARE(panel->continue_button()->focus_mode(), Control::FOCUS_NONE);
  }

  void pointing_at_a_highlight_lights_its_cells() {
    const QVariantList cells{cell(7, "A"), cell(8, "A")};
    const QVariantMap state{
        {"round_summary", QVariantMap{{"highlights", QVariantList{highlight("units", "Lost two units", "", cells),
                                                                  highlight("other", "Nothing to light")}}}}};
    SheetHost host;
    auto* panel = new RoundEndPanel();
    panel->bind_state(MatchStateView(state));
    host.show_round_end(panel, state);
    QSignalSpy lit(panel, &RoundEndPanel::cells_lit);
    auto* first = panel->find_as<Control>("Highlights/Line0");
    auto* second = panel->find_as<Control>("Highlights/Line1");
    host.move_to(first->global_rect().center());
    // The counts are exact, so a row that emitted twice for one entry would fail here.
    QCOMPARE(lit.count(), 1);
    QCOMPARE(lit.at(0).at(0).toList(), cells);
    host.move_to(second->global_rect().center());
    // Going from the first row to the second adds one signal, not one for leaving and one for
    // entering. Its list is empty, which tells a listener that no cells are lit any more.
    QCOMPARE(lit.count(), 2);
    QCOMPARE(lit.at(1).at(0).toList(), QVariantList());
    host.move_to({5, 5});
    QCOMPARE(lit.count(), 2);  // a row without cells lights nothing
  }

  void long_titles_wrap_at_the_text_width() {
    const QString title =
        "Blue's knight broke through the southern lane and brought down the tower at the river crossing";
    const QVariantMap state{{"round_summary", QVariantMap{{"highlights", QVariantList{highlight("units", title)}}}}};
    // Kept outside the loop so that the pass at 130 can compare with the one at 100; the sizes
    // must stay in this order.
    int lines_at_100 = 0;
    for (int pct : {100, 130}) {
      _store->set_value("text_size", pct);
      SheetHost host;
      auto* panel = new RoundEndPanel();
      panel->bind_state(MatchStateView(state));
      host.show_round_end(panel, state);
      auto* label = panel->find_as<Label>("Highlights/Line0/Words/Title");
      const QStringList lines = label->text().split('\n');
      QVERIFY(lines.size() >= 2);
      QFont f = label->text_font();
      // Measures with the size the label is drawn at, scaled by the text setting. TEXT_WIDTH does
      // not scale, which is why the same title needs more lines at 130.
      f.setPixelSize(UiTokens::font_px(RoundEndPanel::TITLE_FONT));
      for (const QString& l : lines) QVERIFY(QFontMetricsF(f).horizontalAdvance(l) <= RoundEndPanel::TEXT_WIDTH);
      // Joining the lines with spaces must give back the title, so each break replaces one space
      // and no word is split or lost.
      QCOMPARE(lines.join(' '), title);
      if (pct == 100)
        lines_at_100 = int(lines.size());
      else
        QVERIFY(lines.size() > lines_at_100);
      // The sheet grows with its content: nothing stands below its foot.
      const QRectF frame = host.layer->parchment()->frame()->global_rect();
      QVERIFY(frame.contains(panel->global_rect()));
    }
  }

  void a_text_size_change_refits_the_shown_sheet() {
    const QString title = "Blue's knight broke through the southern lane and brought down the tower";
    // Built by hand because highlight() would add an empty detail key; here the record has no
    // detail at all.
    const QVariantMap state{
        {"round_summary", QVariantMap{{"highlights", QVariantList{QVariantMap{{"kind", "units"}, {"title", title}}}}}}};
    SheetHost host;
    auto* panel = new RoundEndPanel();
    panel->bind_state(MatchStateView(state));
    host.show_round_end(panel, state);
    const int lines = int(panel->find_as<Label>("Highlights/Line0/Words/Title")->text().count('\n'));
    const double width = panel->continue_button()->size().width();
    const double height = host.layer->parchment()->frame_height();
    // The sheet is already on screen, so this change has to reach it through the setting; the
    // panel is neither rebuilt nor bound again by the test.
    _store->set_value("text_size", 130);
    host.settle();
    // Looks the label up again instead of keeping a pointer from before the change, so the check
    // holds whether the row was kept or replaced.
    QVERIFY(panel->find_as<Label>("Highlights/Line0/Words/Title")->text().count('\n') > lines);
    QVERIFY(panel->continue_button()->size().width() > width);
    // The ribbon's minimum width must follow the new text size as well, or the button would keep
    // the fit of the old one.
    QCOMPARE(panel->continue_button()->find_as<Ribbon>("Sheet")->min_width(), double(panel->continue_min_width()));
    QVERIFY(host.layer->parchment()->frame_height() > height);
    QVERIFY(host.layer->parchment()->frame()->global_rect().contains(panel->global_rect()));
  }

  void caption_label_sits_above_the_header() {
    SheetHost host;
    const QVariantMap state{{"round_summary", QVariantMap{{"round", 3}}}};
    auto* panel = new RoundEndPanel();
    // The test binds nothing to the panel itself: caption and header come from the state given to
    // show_round_end. The caption is then looked up through the host, not under the panel.
    host.show_round_end(panel, state);
    auto* caption = host.find<Label>("RoundCaption");
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Round 3 complete"));
    QVERIFY(caption->find("Runs"));
    Ribbon* header = host.layer->parchment()->header();
    QCOMPARE(header->text(), QStringLiteral("Round 4"));
    QCOMPARE(header->ribbon_height(), Ribbon::HEIGHT_ROUND);
    // The caption ends exactly 4 units above the header ribbon, so a change in either one's height
    // has to move the other.
    QCOMPARE(header->global_rect().top() - caption->global_rect().bottom(), 4.0);
    QCOMPARE(host.layer->parchment()->stack_rect().top(), double(RoundEndPanel::TOP));
  }

  void rebinding_rebuilds_the_rows() {
    SheetHost host;
    auto* panel = new RoundEndPanel();
    panel->bind_state(MatchStateView(
        QVariantMap{{"round_summary", QVariantMap{{"highlights", QVariantList{highlight("units", "One")}}}}}));
    host.show_round_end(panel, {});
    const double before = host.layer->parchment()->frame_height();
    // This second bind happens while the sheet is showing, so the panel has to replace its rows in
    // place.
    panel->bind_state(MatchStateView(QVariantMap{
        {"round_summary", QVariantMap{{"highlights", QVariantList{highlight("units", "One"), highlight("units", "Two"),
                                                                  highlight("units", "Three")}}}}}));
    // Runs pending events first, so that work put off by the rebind is done before the rows are
    // counted. Three children, and not four, shows that the old "One" row is gone and was not
    // merely added to.
    QCoreApplication::processEvents();
    QCOMPARE(panel->find_as<Control>("Highlights")->child_controls().size(), 3);
    QCOMPARE(panel->find_as<Label>("Highlights/Line2/Words/Title")->text(), QStringLiteral("Three"));
    QVERIFY(host.layer->parchment()->frame_height() > before);
  }
};

QTEST_MAIN(TestRoundEndPanel)
#include "test_round_end_panel.moc"
