/*
 * Drives the phone's status sheet and info sheet through a real match screen and checks what a
 * player would see and what a tap does. Status tests feed a battle state with a chosen log to a
 * fresh host, open the sheet by its tab, and read back rows, sizes, colours and signals. Info
 * tests describe a card from the same state the host is bound to, then open, refresh or close the
 * sheet and measure the card it draws. Input and layout take effect over frames, so a test settles
 * the host between changing something directly and measuring it. The settings store is the one
 * thing the tests share, and its text size is put back before a test starts.
 */
#include <QtTest>

#include "ChromeHost.h"
#include "board/HoverTarget.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "match/MatchPhone.h"
#include "match/chrome/BattleLog.h"
#include "panels/HoverCard.h"
#include "panels/StatusPanel.h"
#include "phone/MobileInfoSheet.h"
#include "support/MemorySettings.h"

// The phone's status sheet (the log that fits, newest first, and its links)
// and the info sheet (a cell's stat card, closed by any tap), as a player
// sees them over the frame.
namespace {

// The match screen's own info sheet, over the whole phone screen.
struct InfoHost {
  // Members initialise in declaration order: the sheet pointer is read out of `host.main`, so
  // `host` has to stay declared first, and `state` has to be filled before the constructor body
  // binds it.
  ChromeHost host;
  MobileInfoSheet* sheet = host.main->info_sheet();
  QVariantMap state = ChromeHost::fixture("battle");
  InfoHost() { host.bind(state); }
  // Describes the card from the same state the host shows, so its key and name can be compared
  // directly with what the sheet holds after the match screen opened it.
  HoverCard::Content subject(const QString& card_id) const {
    return HoverCard::describe(HoverTarget::card(card_id, {}), MatchStateView(state));
  }
};

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in `_data` first to supply the
// rows for the test of the same name. The static helpers stay outside the slots section, otherwise
// they would be taken for tests.
class TestPhoneSheets : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  // One log record in the shape the state carries: a sentence and the team whose colour its row
  // takes.
  static QVariantMap entry(const QString& text, const QString& team = QStringLiteral("blue")) {
    return {{"text", text}, {"team", team}};
  }

  // `count` one-line sentences, "Move 1" the oldest.
  static QVariantList moves(int count) {
    QVariantList logs;
    // Odd numbers are blue and even ones red, so a row's colour also proves which sentence it came
    // from: "Move 30" is red and "Move 29" blue.
    for (int i = 1; i <= count; ++i) logs.append(entry(QStringLiteral("Move %1").arg(i), i % 2 ? "blue" : "red"));
    return logs;
  }

  static QVariantMap with_logs(const QVariant& logs) {
    QVariantMap state = ChromeHost::fixture("battle");
    // Replaces just the log; the rest of the battle fixture stays, so the sheet's other blocks
    // still have a full state to draw.
    state["battle_logs"] = logs;
    return state;
  }

  // Binds the state and opens the sheet as the player does: a tap on the tab.
  static void open(ChromeHost& host, const QVariantMap& state, const QString& viewer = QStringLiteral("blue")) {
    host.bind(state, viewer);
    host.press(host.tab);
    // A failed check here returns from this helper and not from the calling test, which runs on
    // with the failure already recorded.
    QVERIFY(host.status->is_open());
  }

  // The control a press at `at` reaches first.
  static Control* topmost(ChromeHost& host, const QPointF& at) {
    // The scene lists the items at a point from the topmost down, so the first one that passes the
    // filter is the one that takes the press. Plain graphics items, hidden controls and controls
    // that ignore the mouse are passed over; null means no control there would take it.
    for (QGraphicsItem* item : host.ui->graphics_scene()->items(at)) {
      auto* control = dynamic_cast<Control*>(item);
      if (control && control->isVisible() && control->mouse_filter() != Control::MOUSE_FILTER_IGNORE) return control;
    }
    return nullptr;
  }

  // Texts of the rows the player can see, newest first. `log_row_count()` differs: it also counts
  // rows that were built but hidden because they did not fit.
  static QStringList shown(const MobileStatus* sheet) {
    QStringList out;
    for (const MobileStatus::Row& row : sheet->log_rows()) out.append(row.text);
    return out;
  }

  static Control* clip(const MobileStatus* sheet) { return sheet->find_as<Control>("Panel/Column/Log/Box/Clip"); }

  // Height of a one-line row, worked out from the font apart from the sheet's own layout, so the
  // fit test has a figure of its own to compare with. A fraction rounds up: 18.2 becomes 19.
  static double line_height() {
    QFont font = UiTokens::body_font();
    font.setPixelSize(UiTokens::font_px(MobileShell::font_base(MobileStatus::LOG_FONT)));
    return std::ceil(QFontMetricsF(font).height());
  }

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  // Runs before each test and each data row. A failed check in the text size test leaves it before
  // its own reset, and the larger text would then change the row counts of the tests after it.
  void init() { _store->set_value("text_size", 100); }

  // ---- The status sheet ---------------------------------------------------------------

  void the_sheet_lays_its_panel_along_the_right_edge() {
    ChromeHost host;
    open(host, ChromeHost::fixture("battle"));
    MobileStatus* sheet = host.status;
    QVERIFY(sheet->is_open());
    const QRectF panel = sheet->panel()->global_rect();
    QCOMPARE(panel.width(), ChromeHost::mpx(MobileStatus::WIDTH));
    QCOMPARE(panel.right(), 1300.0);
    QCOMPARE(panel.height(), 585.0);
    // The dim spans the whole window, the strip under the panel included, so no part of the board
    // stays open to a press.
    QCOMPARE(sheet->dim()->global_rect(), QRectF(0, 0, 1300, 585));
    QCOMPARE(sheet->find_as<Label>("Panel/Column/Header/Title")->text(), QString("Status"));
    QCOMPARE(sheet->discard_link()->text(), QString("Discard ▸"));
    QCOMPARE(sheet->full_log_link()->text(), QString("Full log ▸"));
    // Every touch target is at least the least touch size, and inside the panel.
    for (Control* target : {sheet->close_button(), static_cast<Control*>(sheet->discard_link()),
                            static_cast<Control*>(sheet->full_log_link())}) {
      QVERIFY(target->global_rect().height() >= ChromeHost::mpx(44) - 0.01);
      QVERIFY(panel.contains(target->global_rect()));
    }
    QVERIFY(sheet->status_panel()->compact);
    QCOMPARE(sheet->status_panel()->viewer(), QString("blue"));
    QCOMPARE(sheet->panel()->style().border_color, UiTokens::team_color("blue", "edge"));
    QVERIFY(sheet->find_as<Control>("Panel/Column/Blocks/StatusPanel"));
  }

  void the_viewer_colours_the_sheet_data() {
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("team");
    QTest::newRow("blue") << "blue"
                          << "blue";
    QTest::newRow("red") << "red"
                         << "red";
    // A viewer that is neither team falls back to blue, in the team, the border and the status
    // panel alike.
    QTest::newRow("anything else") << "green"
                                   << "blue";
  }

  void the_viewer_colours_the_sheet() {
    QFETCH(QString, viewer);
    QFETCH(QString, team);
    ChromeHost host;
    open(host, ChromeHost::fixture("battle"), viewer);
    QCOMPARE(host.status->team(), team);
    QCOMPARE(host.status->panel()->style().border_color, UiTokens::team_color(team, "edge"));
    QCOMPARE(host.status->status_panel()->viewer(), team);
  }

  void the_log_builds_at_most_24_rows_newest_first() {
    ChromeHost host;
    open(host, with_logs(moves(30)));
    MobileStatus* sheet = host.status;
    QCOMPARE(sheet->log_row_count(), MobileStatus::MAX_ROWS);
    // The children are the built rows, hidden ones included, so this checks what was built and not
    // what fits. The text is read as a Qt property; a row without one would give an empty string
    // and fail.
    QCOMPARE(sheet->find_as<Control>("Panel/Column/Log/Box/Clip/Rows")
                 ->child_controls()
                 .first()
                 ->property("text")
                 .toString(),
             QString("Move 30"));
    // Of 30 sentences the newest 24 are built, so the oldest row is 30 - 24 + 1 = 7.
    QCOMPARE(
        sheet->find_as<Control>("Panel/Column/Log/Box/Clip/Rows")->child_controls().last()->property("text").toString(),
        QString("Move 7"));
    const QList<MobileStatus::Row> rows = sheet->log_rows();
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.first().text, QString("Move 30"));
    QCOMPARE(rows.first().color, UiTokens::RED);
    QCOMPARE(rows[1].color, UiTokens::BLUE);
  }

  void the_log_skips_sentences_without_text_data() {
    QTest::addColumn<QVariant>("logs");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("children");
    // The three newest entries are an empty sentence, a number and a bare string. They are skipped
    // without leaving gaps, and the two real sentences follow, newest first.
    QTest::newRow("empty newest entries")
        << QVariant(QVariantList{entry("First"), entry("Second", "red"), entry(""), 5, "junk"})
        << QStringList{"Second", "First"} << 2;
    // With nothing to show one child is still built: the "No actions yet" label, which is why the
    // count is 1 and not 0.
    QTest::newRow("no text at all") << QVariant(QVariantList{entry(""), QVariantList{}}) << QStringList{} << 1;
    QTest::newRow("not a list") << QVariant(QVariantMap{{"text", "x"}}) << QStringList{} << 1;
    QTest::newRow("missing") << QVariant() << QStringList{} << 1;
  }

  void the_log_skips_sentences_without_text() {
    QFETCH(QVariant, logs);
    QFETCH(QStringList, rows);
    QFETCH(int, children);
    ChromeHost host;
    QVariantMap state = ChromeHost::fixture("battle");
    // The invalid variant of the "missing" row stands for a state without the key, which is a
    // different case from a key that holds a wrong type.
    if (logs.isValid())
      state["battle_logs"] = logs;
    else
      state.remove("battle_logs");
    open(host, state);
    QCOMPARE(shown(host.status), rows);
    QCOMPARE(host.status->log_row_count(), children);
    auto* empty = host.status->find_as<Label>("Panel/Column/Log/Box/Clip/Rows/Empty");
    QCOMPARE(bool(empty), rows.isEmpty());
    if (empty) {
      QCOMPARE(empty->text(), QString("No actions yet"));
      QCOMPARE(empty->font_color(), UiTokens::TEXT_MUTE);
      QVERIFY(empty->isVisible());
    }
  }

  void only_whole_rows_show_and_the_first_misfit_hides_every_older_row() {
    ChromeHost host;
    // The first open, with a single sentence, is there to lay out the sheet so that the clip's
    // real height can be measured.
    open(host, with_logs(moves(1)));
    const double room = clip(host.status)->size().height();
    const double gap = std::round(ChromeHost::mpx(MobileStatus::LOG_GAP));
    const double line = line_height();
    const int fit = int((room + gap) / (line + gap));
    QVERIFY2(fit >= 3, qPrintable(QString("room for %1 rows").arg(fit)));

    // The newest fit - 1 rows take one line each; then a sentence of many
    // lines that cannot fit in the one line left; then short rows that would.
    QVariantList logs;
    for (int i = 1; i <= 5; ++i) logs.append(entry(QStringLiteral("Old %1").arg(i)));
    logs.append(entry(QString("Red's dragon breathes fire over the whole lane and the tower falls ").repeated(6)));
    QStringList newest;
    // One row fewer than fits, so exactly one line stays free. The long sentence cannot use it,
    // while an "Old" row could: if the sheet went on looking past the misfit, "Old 5" would appear
    // and the comparison below would fail.
    for (int i = 1; i < fit; ++i) logs.append(entry(QStringLiteral("New %1").arg(i)));
    for (int i = fit - 1; i >= 1; --i) newest.append(QStringLiteral("New %1").arg(i));
    open(host, with_logs(logs));
    // The built rows are the fit - 1 new ones, the long one and the 5 old ones; the last six exist
    // but stay hidden.
    QCOMPARE(host.status->log_row_count(), fit - 1 + 1 + 5);
    QCOMPARE(shown(host.status), newest);

    // The rows shown stay inside the clip.
    const QRectF clip_rect = clip(host.status)->global_rect();
    for (Control* row : host.status->find_as<Control>("Panel/Column/Log/Box/Clip/Rows")->child_controls())
      if (row->isVisible()) QVERIFY(row->global_rect().bottom() <= clip_rect.bottom() + 0.5);
  }

  // The exception to the whole-rows rule: the newest sentence is shown even when it overflows, so
  // the log is not blank after a long entry. The clip cuts off what hangs over, and the three
  // older rows are built but hidden.
  void a_newest_sentence_taller_than_the_clip_still_shows_alone() {
    ChromeHost host;
    QVariantList logs = moves(3);
    logs.append(entry(QString("Blue's knight charges across the bridge and strikes ").repeated(40)));
    open(host, with_logs(logs));
    const QList<MobileStatus::Row> rows = host.status->log_rows();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first().text.startsWith("Blue's knight charges"));
    QCOMPARE(host.status->log_row_count(), 4);
    QVERIFY(clip(host.status)->clip_contents());
  }

  void the_text_size_refits_the_log_without_a_rebind() {
    ChromeHost host;
    open(host, with_logs(moves(24)));
    const int normal = host.status->log_rows().size();
    // Both bounds matter. With all 24 rows visible the number would be limited by the log and not
    // by the height, and a larger font might not lower it.
    QVERIFY(normal > 2);
    QVERIFY(normal < 24);
    // No state is bound after this, so the sheet has to notice the setting itself and fit its rows
    // again.
    _store->set_value("text_size", 130);
    host.settle();
    const int large = host.status->log_rows().size();
    QVERIFY2(large < normal, qPrintable(QString("%1 rows at 130 %, %2 at 100 %").arg(large).arg(normal)));
    _store->set_value("text_size", 100);
    host.settle();
    QCOMPARE(host.status->log_rows().size(), normal);
  }

  void a_tap_on_the_dim_or_the_cross_closes_the_sheet_once() {
    ChromeHost host;
    open(host, ChromeHost::fixture("battle"));
    MobileStatus* sheet = host.status;
    QSignalSpy closed(sheet, &MobileStatus::closed);
    // A press on the dim over the board reaches nothing below it.
    const QPointF on_dim = host.main->find_as<Control>("Layout")->global_rect().center();
    QCOMPARE(topmost(host, on_dim), static_cast<Control*>(sheet->dim()));
    host.ui->push_pointer(QEvent::MouseButtonPress, on_dim, Qt::LeftButton, Qt::LeftButton);
    host.settle();
    // The press alone leaves the sheet open; it is the release that closes it.
    QVERIFY(sheet->is_open());
    host.ui->push_pointer(QEvent::MouseButtonRelease, on_dim, Qt::LeftButton, Qt::NoButton);
    host.settle();
    QVERIFY(!sheet->is_open());
    QCOMPARE(closed.count(), 1);
    // Closing a sheet that is already closed emits nothing, so the count stays at 1.
    sheet->close();
    QCOMPARE(closed.count(), 1);

    host.shell->open_status();
    host.settle();
    host.press(sheet->panel()->global_rect().center());  // the panel keeps the sheet open
    QVERIFY(sheet->is_open());
    host.press(sheet->close_button());
    QVERIFY(!sheet->is_open());
    QCOMPARE(closed.count(), 2);
    host.shell->open_status();
    sheet->tap_dim();
    QCOMPARE(closed.count(), 3);
  }

  void the_discard_link_opens_the_pile() {
    ChromeHost host;
    open(host, ChromeHost::fixture("battle"));
    MobileStatus* sheet = host.status;
    // The spies are attached before the tap because they record just what is emitted from then on.
    // The pair also proves that the two links do not set off each other's signal.
    QSignalSpy discard(sheet, &MobileStatus::discard_pressed);
    QSignalSpy full_log(sheet, &MobileStatus::full_log_pressed);
    QSignalSpy closed(sheet, &MobileStatus::closed);
    host.press(sheet->discard_link());
    QCOMPARE(discard.count(), 1);
    QCOMPARE(full_log.count(), 0);
    // The match screen closes the sheet for the pile.
    QVERIFY(!sheet->is_open());
    QCOMPARE(closed.count(), 1);
  }

  void the_full_log_link_opens_the_full_log() {
    ChromeHost host;
    open(host, ChromeHost::fixture("battle"));
    MobileStatus* sheet = host.status;
    QSignalSpy discard(sheet, &MobileStatus::discard_pressed);
    QSignalSpy full_log(sheet, &MobileStatus::full_log_pressed);
    host.press(sheet->full_log_link());
    QCOMPARE(full_log.count(), 1);
    QCOMPARE(discard.count(), 0);
    QVERIFY(!sheet->is_open());
    QVERIFY(host.main->battle_log()->is_full_open());
  }

  // ---- The info sheet -------------------------------------------------------------

  void a_held_cell_shows_its_card_and_any_tap_closes_it() {
    InfoHost s;
    QVERIFY(s.sheet);
    const HoverCard::Content knight = s.subject("blue-4");
    QVERIFY(!knight.key.isEmpty());
    // 8B holds the blue knight alone: the match screen opens its card there.
    QVERIFY(s.host.main->phone()->open_info_at(8, "B"));
    s.host.settle();
    QVERIFY(s.sheet->is_open());
    QCOMPARE(s.sheet->content().key, knight.key);
    QCOMPARE(s.sheet->content().name, knight.name);
    QVERIFY(s.sheet->content().art.isNull());
    QCOMPARE(s.sheet->find_as<Label>("Card/VBox/Header/Title/Name")->text(), knight.name);
    QCOMPARE(s.sheet->find_as<Label>("Card/VBox/Header/Title/Sub")->text(), knight.sub);
    auto* hint = s.sheet->find_as<Label>("Card/VBox/Hint");
    QVERIFY(hint);
    QCOMPARE(hint->text(), QString("Tap anywhere to close"));
    QCOMPARE(hint->font_color(), UiTokens::TEXT_MUTE);
    QVERIFY(hint->isVisible());
    // The card stays in the frame's overlay area, at most at its overlay scale.
    const QRectF card = s.sheet->card_rect();
    QVERIFY(s.host.shell->overlay_rect().adjusted(-1, -1, 1, 1).contains(card));
    QVERIFY(s.sheet->shown_scale() <= s.host.shell->overlay_scale() + 1e-9);
    QVERIFY(card.width() > 0);

    // Any press closes it and reaches nothing below: not even the menu button.
    QCOMPARE(topmost(s.host, s.host.bar->menu_button()->global_rect().center()), s.sheet->find_as<Control>("Dim"));
    QSignalSpy menu(s.host.bar, &MobileTopBar::menu_pressed);
    s.host.press(s.host.bar->menu_button());
    QVERIFY(!s.sheet->is_open());
    QCOMPARE(menu.count(), 0);
    // Closing also clears the subject and its signature, so nothing of the old card is left for
    // the next opening to be compared with.
    QVERIFY(s.sheet->content().key.isEmpty());
    QVERIFY(s.sheet->signature().isEmpty());
  }

  void the_card_keeps_inside_its_area_data() {
    QTest::addColumn<double>("fit");
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<QString>("where");
    // The area runs from y 68 to 518. This anchor starts at 450 and leaves 382 above it; the next
    // one leaves 12 above and, from its bottom at 120, 398 below.
    QTest::newRow("above the anchor") << 1.0 << QRectF(600, 450, 80, 60) << "above";
    QTest::newRow("below the anchor") << 1.0 << QRectF(600, 80, 80, 40) << "below";
    // The anchor spans 250 to 310, leaving 182 above and 208 below, too little at this scale, so
    // the card is centred in the area's height, around y = 293.
    QTest::newRow("no room either side: centred") << 2.5 << QRectF(600, 250, 80, 60) << "centred";
    // The anchor's x also lies past the area's right edge at 1144, so the card has to be pushed
    // back in sideways.
    QTest::newRow("a zero-height anchor: centred") << 1.0 << QRectF(1250, 300, 40, 0) << "centred";
    // A scale of 0 is raised to 0.01, which keeps the card's rectangle from collapsing to nothing.
    // The anchor starts left of the area, whose left edge is 144.
    QTest::newRow("a fit scale of 0 draws at 0.01") << 0.0 << QRectF(20, 300, 40, 40) << "tiny";
  }

  void the_card_keeps_inside_its_area() {
    QFETCH(double, fit);
    QFETCH(QRectF, anchor);
    QFETCH(QString, where);
    InfoHost s;
    const QRectF area(144, 68, 1000, 450);
    s.sheet->set_fit(fit, area);
    s.sheet->open_on(s.subject("blue-4"), anchor);
    s.host.settle();
    const QRectF card = s.sheet->card_rect();
    const double scale = s.sheet->shown_scale();
    QVERIFY(card.left() >= area.left() - 0.01);
    QVERIFY(card.right() <= area.right() + 1);
    QVERIFY(card.top() >= area.top() - 0.01);
    QVERIFY(card.bottom() <= area.bottom() + 1);
    const double gap = MobileInfoSheet::GAP * scale;
    if (where == "above") QVERIFY(std::abs(card.bottom() - (anchor.top() - gap)) <= 1.0);
    if (where == "below") QVERIFY(std::abs(card.top() - (anchor.bottom() + gap)) <= 1.0);
    if (where == "centred") QVERIFY(std::abs(card.center().y() - area.center().y()) <= 1.0);
    if (where == "tiny") QCOMPARE(scale, 0.01);
    if (fit > 1.0) QVERIFY(scale < fit);  // reduced to fit the area
    // The fit scale is a ceiling, with 0.01 as its floor: the sheet may shrink the card to fit the
    // area but does not enlarge it.
    QVERIFY(scale <= std::max(0.01, fit) + 1e-9);
  }

  void a_refresh_rebuilds_only_a_changed_subject() {
    InfoHost s;
    s.sheet->set_fit(1.0, QRectF(144, 68, 1000, 450));
    HoverCard::Content knight = s.subject("blue-4");
    s.sheet->open_on(knight, QRectF(600, 450, 80, 60));
    s.host.settle();
    Control* column = s.sheet->find_as<Control>("Card/VBox");
    QVERIFY(column);
    s.sheet->refresh(knight, QRectF(300, 450, 80, 60));
    s.host.settle();
    // The same pointer means the column was kept: an unchanged subject moves the card without
    // building it again. Its centre follows the new anchor, 300 + 80 / 2 = 340.
    QCOMPARE(s.sheet->find_as<Control>("Card/VBox"), column);
    QVERIFY(std::abs(s.sheet->card_rect().center().x() - 340.0) <= 1.0);
    // One changed field is enough to count as a new subject, and the rebuilt card gains its
    // "Spent" mark.
    knight.spent = true;
    s.sheet->refresh(knight, QRectF(300, 450, 80, 60));
    s.host.settle();
    QVERIFY(s.sheet->find_as<Control>("Card/VBox/Header/Title/Spent"));
    QVERIFY(s.sheet->content().spent);
    s.sheet->close();
    // A refresh updates an open sheet but does not open a closed one, so a state arriving after
    // the player's tap cannot bring the card back.
    s.sheet->refresh(knight, QRectF(300, 450, 80, 60));
    QVERIFY(!s.sheet->is_open());
  }

  void a_face_down_card_shows_its_name_and_the_hint_only() {
    InfoHost s;
    s.sheet->set_fit(1.0, QRectF(144, 68, 1000, 450));
    s.sheet->open_on(HoverCard::describe(HoverTarget::hidden(), MatchStateView(s.state)), QRectF(600, 450, 80, 60));
    s.host.settle();
    // A hidden card has no header, so its name sits directly in the column; exactly two children
    // means that no other detail of the card is given away.
    const QList<Control*> column = s.sheet->find_as<Control>("Card/VBox")->child_controls();
    QCOMPARE(column.size(), 2);
    QCOMPARE(column[0]->objectName(), QString("Name"));
    QCOMPARE(column[1]->objectName(), QString("Hint"));
  }
};

// Supplies the program's `main`. The moc include after it is needed because the class with
// `Q_OBJECT` is declared in this source file and not in a header.
QTEST_MAIN(TestPhoneSheets)
#include "test_phone_sheets.moc"
