/*
 * Drives a BattleLog inside a Viewport and checks its rows, its latest line, its full drawer, and
 * the hover and pin that light board cells. Tests of the whole widget build their own Screen, bind
 * a state made of plain QVariant maps, then act through pointer events or the log's own calls.
 * Results are read back from the log's getters and from a spy on cells_lit, where the number of
 * emissions matters as much as their content. Because a bind may keep rows or build them anew,
 * some checks compare row pointers as well as texts.
 */
#include <QtTest>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Viewport.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "match/chrome/BattleLog.h"
#include "panels/StatusPanel.h"

namespace {

// Team and round are QVariants so that a test can pass a null, a real such as 3.0 or an unknown
// team name and see what the row makes of it.
QVariantMap entry(const QString& text, const QVariant& team, const QVariant& round, const QVariantList& cells = {},
                  const QString& kind = "attack") {
  return {{"kind", kind}, {"text", text}, {"team", team}, {"round", round}, {"cells", cells}};
}

// The column may be null: the castle line in sample() names lanes 9 and 10 without one.
QVariantMap cell(int lane, const QVariant& column) { return {{"lane", lane}, {"column", column}}; }

}  // namespace

// The battle log: its rows, the newest line, the full drawer and the lights.
class TestBattleLog : public QObject {
  Q_OBJECT

  struct Screen {
    // Members are built from the top down and destroyed from the bottom up, so the manual clock is
    // in place before the viewport exists and outlives it.
    ManualClockScope clock;
    Viewport view;
    ColorRect* board = nullptr;
    BattleLog* log = nullptr;
    QSignalSpy* lit = nullptr;
    Screen() {
      view.set_canvas_size({1280, 900});
      board = new ColorRect(UiTokens::WATER, view.root());
      // The board covers y 0 to 300 and the log starts at y 720, so the point {600, 100} used by
      // the tests lies on the board and outside the log's own rectangle.
      board->set_rect({0, 0, 1280, 300});
      log = new BattleLog(view.root());
      log->set_rect({100, 720, 560, 150});
      lit = new QSignalSpy(log, &BattleLog::cells_lit);
    }
    // A destructor's body runs before the members are destroyed, so the spy is deleted while the
    // viewport and the log it watches still exist.
    ~Screen() { delete lit; }
    void move_to(const QPointF& at) { view.push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    // The press reports the button as held and the release reports none held, as real mouse events
    // do. Deferred work is flushed at the end, so a check right after a click sees its outcome.
    void click(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
      view.push_pointer(QEvent::MouseButtonPress, at, button, button);
      view.push_pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
      FrameClock::instance().flush_deferred();
    }
    // Gives the row's centre in global coordinates at the time of the call. The row must exist,
    // since row_for() can return null and the result is used unchecked.
    QPointF row_at(int index) const { return log->row_for(index)->global_rect().center(); }
    // Before the first emission this gives {"none"}, which differs from the empty list that a
    // "lights out" emission carries. A test expecting QVariantList() therefore fails if nothing
    // was emitted at all.
    QVariantList last_lit() const {
      return lit->isEmpty() ? QVariantList{"none"} : CellView::records_of(lit->last().at(0).value<QList<CellView>>());
    }
  };

  static QVariantMap state_of(const QVariantList& logs) { return {{"phase", "battle"}, {"battle_logs", logs}}; }

  // Tests rely on these positions: 0 and 2 have cells with columns, 1 has neither team nor cells
  // and so cannot light, and 3 is the newest line, with cells that have no column.
  static QVariantList sample() {
    return {entry("Blue's knight moves to 4A", "blue", 2, {cell(3, "A"), cell(4, "A")}),
            entry("Round 2 begins", QVariant(), 2, {}, "phase"),
            entry("Red's archer hits the tower on 2B for 3", "red", 2, {cell(5, "B"), cell(2, "B")}),
            entry("Blue's dragon hits the castle", "blue", 2, {cell(9, QVariant()), cell(10, QVariant())})};
  }

private slots:
  void rows_data() {
    QTest::addColumn<QVariant>("entry");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QColor>("bar");
    QTest::addColumn<QString>("text");
    QTest::newRow("attack in round 2") << QVariant(entry("Hit", "blue", 2)) << "R2" << UiTokens::BLUE << "Hit";
    // A round that arrives as 3.0 must read "R3", not "R3.0".
    QTest::newRow("round as a real") << QVariant(entry("Hit", "red", 3.0)) << "R3" << UiTokens::RED << "Hit";
    // The round is 2 here, yet the tag stays empty: the kind "legacy" decides that, not a missing
    // round.
    QTest::newRow("legacy keeps no tag") << QVariant(entry("Old", "red", 2, {}, "legacy")) << "" << UiTokens::RED
                                         << "Old";
    QTest::newRow("null round") << QVariant(entry("Phase", QVariant(), QVariant(), {}, "phase")) << ""
                                << UiTokens::TEXT_MUTE << "Phase";
    QTest::newRow("odd team") << QVariant(entry("Who", "green", 1)) << "R1" << UiTokens::TEXT_MUTE << "Who";
    // A plain string in place of a map must still give a row, with an empty tag, an empty text and
    // the muted bar.
    QTest::newRow("not a record") << QVariant("text") << "" << UiTokens::TEXT_MUTE << "";
  }
  void rows() {
    QFETCH(QVariant, entry);
    QFETCH(QString, tag);
    QFETCH(QColor, bar);
    QFETCH(QString, text);
    // The row is built without a log or a viewport, so the test owns it and the unique_ptr frees
    // it. The fetched variable entry hides the helper function of the same name inside this test.
    std::unique_ptr<HBoxContainer> row(BattleLog::row_view(LogEntryView(entry)));
    QCOMPARE(row->find_as<Label>("Round")->text(), tag);
    // The minimum width holds for an empty tag too, so texts start at the same place with or
    // without a round.
    QVERIFY(row->find_as<Label>("Round")->custom_minimum_size().width() >= 30);
    QCOMPARE(row->find_as<ColorRect>("Bar")->color(), bar);
    QCOMPARE(row->find_as<ColorRect>("Bar")->combined_minimum_size().width(), 4.0);
    QCOMPARE(row->find_as<Label>("Text")->text(), text);
    QCOMPARE(row->find_as<Label>("Text")->autowrap(), Label::AUTOWRAP_WORD);
    QCOMPARE(row->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    QCOMPARE(BattleLog::team_color_of(LogEntryView(entry)), bar);
  }

  void the_latest_line_is_the_newest_with_text() {
    Screen s;
    QVariantList logs = sample();
    // Adds index 4 with an empty text and index 5 with no text key at all. Both must be passed
    // over, which leaves index 3 as the latest line.
    logs << entry("", "red", 2) << QVariantMap{{"kind", "turn"}, {"team", "red"}};
    s.log->bind_state(MatchStateView(state_of(logs)));
    const QList<LogEntryView> entries = MatchStateView(state_of(logs)).battle_logs();
    QCOMPARE(BattleLog::latest_index(entries), 3);
    QCOMPARE(BattleLog::latest_sentence(entries), QString("Blue's dragon hits the castle"));
    Control* row = s.log->row_for(3);
    QVERIFY(row);
    QCOMPARE(row->property("entry_index").toInt(), 3);
    // The single latest line hides its round and does not wrap. A sentence too long for it ends in
    // an ellipsis, and the tooltip carries the whole of it.
    QVERIFY(!row->find_as<Control>("Round")->isVisible());
    auto* text = row->find_as<Label>("Text");
    QCOMPARE(text->text_overrun(), Label::OVERRUN_ELLIPSIS);
    QVERIFY(text->clip_text());
    QCOMPARE(text->autowrap(), Label::AUTOWRAP_OFF);
    QCOMPARE(text->tooltip_text(), QString("Blue's dragon hits the castle"));
    QCOMPARE(UiTokens::font_size_of(text), UiTokens::font_px(15));
    // The latest list holds that one row only; the last entry has no text, so -1 finds none.
    QCOMPARE(s.log->find_as<Control>("Margin/VBox/Latest/Clip/List")->child_controls().size(), 1);
    QCOMPARE(s.log->row_for(-1), nullptr);
    QVERIFY(s.log->find_as<Control>("Margin/VBox/Latest/Clip")->isVisible());
    QVERIFY(!s.log->find_as<Control>("Margin/VBox/Latest/Empty")->isVisible());
  }

  void an_empty_log_shows_empty_and_keeps_the_status_bound() {
    Screen s;
    auto* status = new StatusPanel();
    s.log->set_status_panel(status);
    QCOMPARE(s.log->status(), status);
    QCOMPARE(s.log->find_as<Control>("Margin/VBox/Status"), status);
    // The log list is a string here, not a list, and must count as empty. The viewer "red" is
    // passed on to the status panel, which then puts its Red child first.
    s.log->bind_state(MatchStateView(QVariantMap{{"phase", "battle"}, {"battle_logs", "lost"}}), "red");
    QVERIFY(s.log->find_as<Control>("Margin/VBox/Latest/Empty")->isVisible());
    QVERIFY(!s.log->find_as<Control>("Margin/VBox/Latest/Clip")->isVisible());
    QCOMPARE(status->viewer(), QString("red"));
    QCOMPARE(status->child_controls().first()->objectName(), QString("Red"));
    QVERIFY(s.log->lit_cells().isEmpty());
  }

  void hover_lights_once_per_change() {
    Screen s;
    s.log->bind_state(MatchStateView(state_of(sample())));
    s.log->open_full();
    QVERIFY(s.log->is_full_open());
    s.move_to(s.row_at(0));
    QCOMPARE(s.lit->count(), 1);
    QCOMPARE(s.last_lit(), (QVariantList{cell(3, "A"), cell(4, "A")}));
    QCOMPARE(s.log->lit_index(), 0);
    // Binding the same state again touches nothing.
    s.log->bind_state(MatchStateView(state_of(sample())));
    // Three pixels further is still the same line, so neither this move nor the bind before it may
    // add an emission.
    s.move_to(s.row_at(0) + QPointF(3, 0));
    QCOMPARE(s.lit->count(), 1);
    // A line without cells never lights.
    s.move_to(s.row_at(1));
    QCOMPARE(s.lit->count(), 2);
    QCOMPARE(s.last_lit(), QVariantList());
    QCOMPARE(s.log->lit_index(), -1);
    s.move_to(s.row_at(0));
    QCOMPARE(s.lit->count(), 3);
    QCOMPARE(s.last_lit(), (QVariantList{cell(3, "A"), cell(4, "A")}));
    s.move_to({600, 100});
    QCOMPARE(s.lit->count(), 4);
    QCOMPARE(s.last_lit(), QVariantList());
  }

  void a_click_pins_and_any_other_press_unpins() {
    Screen s;
    s.log->bind_state(MatchStateView(state_of(sample())));
    s.log->open_full();
    // The three points are taken once, while the drawer is open, and reused for every click below.
    // They hold only as long as the rows do not move.
    const QPointF first = s.row_at(0), third = s.row_at(2), plain = s.row_at(1);
    s.click(third);
    QCOMPARE(s.log->pinned_index(), 2);
    s.move_to({600, 100});
    QCOMPARE(s.log->lit_index(), 2);  // stays lit without the pointer
    // A press on the board unpins.
    const int before = s.lit->count();
    // The pointer already rests on the board, so the one extra emission comes from dropping the
    // pin and not from a change of hover.
    s.click({600, 100});
    QCOMPARE(s.log->pinned_index(), -1);
    QCOMPARE(s.lit->count(), before + 1);
    QCOMPARE(s.last_lit(), QVariantList());
    // A second click on the pinned line unpins it; a click on another moves the pin.
    s.click(third);
    QCOMPARE(s.log->pinned_index(), 2);
    s.click(third);
    QCOMPARE(s.log->pinned_index(), -1);
    s.click(third);
    s.click(first);
    QCOMPARE(s.log->pinned_index(), 0);
    // A right click on a line unpins without pinning; a line without cells never pins.
    s.click(third, Qt::RightButton);
    QCOMPARE(s.log->pinned_index(), -1);
    s.click(plain);
    QCOMPARE(s.log->pinned_index(), -1);
  }

  // A new state keeps every row up to the first line that differs from the
  // one the row was built from (a snapshot carries the whole log, read anew
  // each time) and builds the rest; the rows then read as the new log.
  void a_new_state_rebuilds_only_the_rows_it_changed_data() {
    // "kept" counts the drawer rows, from the top, that must survive as the same objects.
    // "latest_kept" says the same of the single row outside the drawer, which depends only on the
    // newest line that has text.
    QTest::addColumn<QVariantList>("next");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("latest_kept");
    QVariantList changed = sample();
    // With index 2 changed, rows 0 and 1 are kept and row 3 is rebuilt although its own text is
    // the same. The latest row, still index 3, is kept.
    changed[2] = entry("Red's archer hits the tower on 2B for 4", "red", 2, {cell(5, "B"), cell(2, "B")});
    QVariantList first = sample();
    first[0] = entry("Blue's knight moves to 5A", "blue", 2, {cell(3, "A"), cell(5, "A")});
    QTest::newRow("the same log read anew") << sample() << 4 << true;
    QTest::newRow("a line added") << (sample() << entry("Red's mage casts", "red", 3)) << 4 << false;
    QTest::newRow("an empty line added") << (sample() << entry("", "red", 3)) << 4 << true;
    QTest::newRow("the third line changed") << changed << 2 << true;
    QTest::newRow("the first line changed") << first << 0 << true;
    QTest::newRow("the last line gone") << sample().mid(0, 3) << 3 << false;
  }
  void a_new_state_rebuilds_only_the_rows_it_changed() {
    QFETCH(QVariantList, next);
    QFETCH(int, kept);
    QFETCH(bool, latest_kept);
    Screen s;
    s.log->bind_state(MatchStateView(state_of(sample())));
    // Taken while the drawer is closed, so this is the row in the latest list. The QPointer turns
    // null if that row is deleted by the second bind.
    const QPointer<Control> latest = s.log->row_for(-1);
    s.log->open_full();
    QList<QPointer<Control>> before;
    for (Control* row : s.log->full_scroll()->find_as<Control>("List")->child_controls()) before << row;
    QCOMPARE(before.size(), 4);

    s.log->bind_state(MatchStateView(state_of(next)));
    const QList<Control*> rows = s.log->full_scroll()->find_as<Control>("List")->child_controls();
    // The null test comes first because rows.value(i) gives null past the end. With the last line
    // gone, a deleted row 3 would otherwise equal the missing one and count as kept.
    for (int i = 0; i < before.size(); ++i)
      QCOMPARE(!before[i].isNull() && before[i].data() == rows.value(i), i < kept);
    QStringList shown, wanted;
    for (Control* row : rows)
      shown << row->property("entry_index").toString() + ":" + row->find_as<Label>("Text")->text();
    // Entries without text get no row but still use up an index, so index and text are compared
    // together, as in "3:Blue's dragon hits the castle".
    for (int i = 0; i < next.size(); ++i)
      if (!next[i].toMap().value("text").toString().isEmpty())
        wanted << QString::number(i) + ":" + next[i].toMap().value("text").toString();
    QCOMPARE(shown, wanted);

    s.log->close_full();
    Control* newest = s.log->find_as<Control>("Margin/VBox/Latest/Clip/List")->child_controls().value(0);
    // Needed before the next comparison: a missing new row and a deleted old one are both null and
    // would pass as the same row.
    QVERIFY(newest);
    QCOMPARE(newest == latest.data(), latest_kept);
    // section(':', 1) returns all that follows the first colon, so a colon inside the sentence
    // would not cut it short.
    QCOMPARE(newest->find_as<Label>("Text")->text(), wanted.last().section(':', 1));
  }

  void a_pin_follows_its_line_into_the_next_state() {
    Screen s;
    s.log->bind_state(MatchStateView(state_of(sample())));
    s.log->open_full();
    s.click(s.row_at(2));
    QCOMPARE(s.log->pinned_index(), 2);
    // With the pointer off the line, the cells checked below can be lit by the pin alone and not
    // by hover.
    s.move_to({600, 100});
    // The same line, two entries further down.
    QVariantList moved = sample();
    moved.prepend(entry("Preparation phase begins", QVariant(), 1, {}, "phase"));
    moved.prepend(entry("Match starts", QVariant(), 1, {}, "phase"));
    s.log->bind_state(MatchStateView(state_of(moved)));
    // Two entries went in ahead of it, so index 2 becomes 4; the pin is matched to the line, not
    // to its old number.
    QCOMPARE(s.log->pinned_index(), 4);
    QCOMPARE(CellView::records_of(s.log->lit_cells()), (QVariantList{cell(5, "B"), cell(2, "B")}));
    // Gone: the pin drops and the board's lights clear.
    QVariantList gone = sample();
    gone.removeAt(2);
    s.log->bind_state(MatchStateView(state_of(gone)));
    QCOMPARE(s.log->pinned_index(), -1);
    QCOMPARE(s.last_lit(), QVariantList());
  }

  void the_full_log_follows_its_end_until_the_reader_scrolls_up() {
    Screen s;
    QVariantList logs;
    for (int i = 0; i < 40; ++i) logs << entry(QString("Line %1").arg(i), i % 2 ? "red" : "blue", 1 + i / 10);
    s.log->bind_state(MatchStateView(state_of(logs)));
    s.log->open_full();
    ScrollContainer* scroll = s.log->full_scroll();
    // Without this, a list too short to scroll would pass the next check as 0 equal to 0.
    QVERIFY(scroll->max_scroll().y() > 0);
    QCOMPARE(scroll->scroll().y(), scroll->max_scroll().y());
    logs << entry("Line 40", "blue", 5);
    s.log->bind_state(MatchStateView(state_of(logs)));
    QCOMPARE(scroll->scroll().y(), scroll->max_scroll().y());
    // Scrolled up: new lines leave the view where it is.
    scroll->set_scroll({0, 120});
    logs << entry("Line 41", "red", 5);
    s.log->bind_state(MatchStateView(state_of(logs)));
    QCOMPARE(scroll->scroll().y(), 120.0);
    // A negative index counts back from the last entry, so -1 is entry 41 here.
    QCOMPARE(s.log->row_for(-1)->find_as<Label>("Text")->text(), QString("Line 41"));
    QCOMPARE(s.log->row_for(-1)->find_as<Label>("Round")->text(), QString("R5"));
    // Closing leaves the newest line below.
    s.log->close_full();
    QVERIFY(!s.log->is_full_open());
    QCOMPARE(s.log->row_for(-1)->find_as<Label>("Text")->text(), QString("Line 41"));
  }

  void links_open_close_and_discard() {
    Screen s;
    s.log->bind_state(MatchStateView(state_of(sample())));
    QSignalSpy discard(s.log, &BattleLog::discard_pressed);
    auto* toggle = s.log->find_as<Button>("Margin/VBox/Latest/Toggle");
    QCOMPARE(toggle->text(), QString("Log ▸"));
    QCOMPARE(s.log->find_as<Button>("Margin/VBox/Latest/Discard")->text(), QString("Discard ▸"));
    s.click(toggle->global_rect().center());
    QVERIFY(s.log->is_full_open());
    s.click(s.log->less_link()->global_rect().center());
    QVERIFY(!s.log->is_full_open());
    s.click(s.log->find_as<Button>("Margin/VBox/Latest/Discard")->global_rect().center());
    QCOMPARE(discard.count(), 1);
    // The phone moves the drawer into its own host.
    auto* host = new Control(s.view.root());
    host->set_rect({0, 0, 400, 500});
    s.log->move_full_to(host);
    QCOMPARE(s.log->full_drawer()->parent_control(), host);
    // The drawer fills its new host at once; no flush comes between the move and this check.
    QCOMPARE(s.log->full_drawer()->size(), QSizeF(400, 500));
    s.log->set_less_touch(66);
    QVERIFY(s.log->less_link()->combined_minimum_size().width() >= 66);
  }
};

QTEST_MAIN(TestBattleLog)
#include "test_battle_log.moc"
