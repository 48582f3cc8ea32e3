/*
 * Puts a cards table or a discard pile into a host scene and compares what it shows with fixed
 * rows and titles. Qt Test runs init() before each test and each data row, so no test sees
 * another's scene. The usual path is to place the panel, bind a record to it, settle the host and
 * then read labels by their node path. One test swaps the plain host for a SheetHost to see the
 * pile inside its parchment.
 */
#include <QtTest>

#include "PanelHost.h"
#include "SheetHost.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/TextureRect.h"
#include "panels/CardsTable.h"
#include "panels/DiscardPanel.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"
#include "state/CardCatalog.h"

namespace {

// The pile tests vary just the losses and the cards left; lost_round stays 0, so nothing here
// depends on losses of the current round.
QVariantMap counts(int lost, int left) { return {{"lost", lost}, {"lost_round", 0}, {"remaining", left}}; }

// Gives a braced list the type that rows() and rows_for() are compared with. The call's
// parentheses also keep the commas inside the braces from being read as separate QCOMPARE
// arguments.
QList<QStringList> table(std::initializer_list<QStringList> rows) { return QList<QStringList>(rows); }

// Binds the pile to a state written as a record.
void bind(DiscardPanel* pile, const QVariantMap& state, const QString& viewer) {
  pile->bind_state(MatchStateView(state), viewer);
}

}  // namespace

// The cards table and the discard pile: their rows, portraits, order and Close.
class TestSheetsCards : public QObject {
  Q_OBJECT

  std::unique_ptr<PanelHost> _host;

private slots:
  void init() { _host = std::make_unique<PanelHost>(QSize(1200, 800)); }
  void cleanup() { _host.reset(); }

  void the_table_reads_the_catalogue_in_hand_order() {
    auto* sheet = new CardsTable();
    QVERIFY(sheet->rows().isEmpty());  // built on entering the tree
    _host->place(sheet, {20, 20}, CardsTable::WIDTH - 112, 0);
    // One type per row, then five figures, in line with the headings Head0 to Head5. The last
    // figure sits under RANGE: 1 for the knight, 2 for the archer.
    QCOMPARE(sheet->rows(), table({{"bluff", "0", "0", "0", "0", "0"},
                                   {"militia", "1", "2", "2", "1", "1"},
                                   {"knight", "3", "5", "5", "2", "1"},
                                   {"archer", "3", "4", "4", "1", "2"},
                                   {"mage", "4", "6", "2", "1", "2"},
                                   {"dragon", "6", "7", "6", "3", "2"}}));
    QCOMPARE(sheet->find_as<Label>("Grid/Head0")->text(), QString("CARD"));
    QCOMPARE(sheet->find_as<Label>("Grid/Head5")->text(), QString("RANGE"));
    QCOMPARE(sheet->find_as<Label>("Grid/knight_points")->text(), QString("3"));
    QCOMPARE(sheet->find_as<Label>("Grid/Knight/Label")->text(), QString("Knight"));
    // The spy must be connected before the press, since it records just the signals emitted after
    // it exists.
    QSignalSpy closed(sheet, &CardsTable::close_pressed);
    auto* close = sheet->find_as<Button>("Actions/Close");
    QVERIFY(close);
    QCOMPARE(close->find_as<Label>("Sheet/Label")->text(), QString("Close"));
    _host->press(close);
    QCOMPARE(closed.count(), 1);
  }

  void portraits_follow_the_team_data() {
    QTest::addColumn<QString>("team");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("blue") << "blue" << false;
    // A team name other than red or blue falls back to blue, which the test reads from team() as
    // well as from the unflipped portraits.
    QTest::newRow("green reads blue") << "green" << false;
    QTest::newRow("red mirrors every portrait") << "red" << true;
  }
  void portraits_follow_the_team() {
    QFETCH(QString, team);
    QFETCH(bool, mirrored);
    auto* sheet = new CardsTable();
    // The sheet builds its rows on entering the tree, so the team is set before place() and the
    // first build already has it.
    sheet->set_team(team);
    _host->place(sheet, {20, 20}, CardsTable::WIDTH - 112, 0);
    QCOMPARE(sheet->team(), mirrored ? QString("red") : QString("blue"));
    for (const QString& type : HandPanel::HAND_ORDER) {
      // The row's node is the type with its first letter raised: "knight" is found at
      // Grid/Knight/Portrait.
      auto* art = sheet->find_as<TextureRect>("Grid/" + type.left(1).toUpper() + type.mid(1) + "/Portrait");
      QVERIFY2(art, qPrintable(type));
      QVERIFY2(!art->texture().isNull(), qPrintable(type));
      QCOMPARE(art->flip_h(), mirrored);
    }
  }

  void the_pile_lists_lost_types_in_order_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("battle") << ":/data/fixtures/battle.json";
    QTest::newRow("round end") << ":/data/fixtures/round_end.json";
  }
  void the_pile_lists_lost_types_in_order() {
    QFETCH(QString, fixture);
    const QVariantMap state = GameStateFixture::load_file(fixture);
    // Stops at an empty record, so a fixture that gave no data is reported as that and not as
    // wrong rows further down.
    QVERIFY(!state.isEmpty());
    auto* pile = _host->place(new DiscardPanel(), {20, 20}, DiscardPanel::WIDTH - 112, 0);
    bind(pile, state, "red");
    _host->settle();
    const QList<Control*> columns = pile->find_as<Control>("Columns")->child_controls();
    QCOMPARE(columns.size(), 2);
    QCOMPARE(columns[0]->objectName(), QString("Red"));  // the viewer first
    QCOMPARE(columns[1]->objectName(), QString("Blue"));
    QCOMPARE(pile->rows_for("red"), table({{"knight", "\u00d71", "3 left"}, {"archer", "\u00d71", "2 left"}}));
    QCOMPARE(pile->rows_for("blue"), table({{"militia", "\u00d71", "4 left"}}));
    // The number in a title is the sum over the column's rows: one knight and one archer make 2.
    // The viewer's column says YOU, the other one the player's name in capitals.
    QCOMPARE(pile->find_as<Label>("Columns/Red/Title")->text(), QString("YOU \u00b7 2 LOST"));
    QCOMPARE(pile->find_as<Label>("Columns/Blue/Title")->text(), QString("WREN \u00b7 1 LOST"));
    QVERIFY(pile->find_as<Label>("Columns/Blue/Title")->tooltip_text().isEmpty());
  }

  void knights_before_bluffs_and_empty_columns() {
    auto* pile = _host->place(new DiscardPanel(), {20, 20}, DiscardPanel::WIDTH - 112, 0);
    // Read before the first bind: the pile already has both columns, titled by team, with a count
    // of 0 and the empty notice.
    QCOMPARE(pile->find_as<Label>("Columns/Blue/Title")->text(), QString("BLUE \u00b7 0 LOST"));
    QCOMPARE(pile->find_as<Label>("Columns/Red/Empty")->text(), QString("Nothing lost"));
    // The keys of a QVariantMap are sorted, so bluff comes before knight in the record; the
    // expected order must therefore come from the pile. The mage has 0 lost and gets no row. The
    // title adds 1 + 2 + 0 = 3, and without a players entry even the viewer's column is titled by
    // its team.
    bind(pile,
         {{"card_counts",
           QVariantMap{
               {"blue", QVariantMap{{"bluff", counts(1, 2)}, {"knight", counts(2, 1)}, {"mage", counts(0, 2)}}}}}},
         "blue");
    _host->settle();
    QCOMPARE(pile->rows_for("blue"), table({{"knight", "\u00d72", "1 left"}, {"bluff", "\u00d71", "2 left"}}));
    QCOMPARE(pile->find_as<Label>("Columns/Blue/Title")->text(), QString("BLUE \u00b7 3 LOST"));
    QVERIFY(pile->rows_for("red").isEmpty());
    QVERIFY(pile->find("Columns/Red/Empty"));
    // A team without a column gives an empty list.
    QVERIFY(pile->rows_for("green").isEmpty());
  }

  void a_long_name_is_cut_with_the_whole_title_as_tooltip() {
    auto* pile = _host->place(new DiscardPanel(), {20, 20}, DiscardPanel::WIDTH - 112, 0);
    const QString name = "Bartholomew Featherstonehaugh-Wolfeschlegel";
    bind(pile,
         {{"players",
           QVariantMap{{"blue", QVariantMap{{"username", "Ann"}}}, {"red", QVariantMap{{"username", name}}}}}},
         "blue");
    _host->settle();
    auto* title = pile->find_as<Label>("Columns/Red/Title");
    // The name gives way, not the count: the ellipsis stands before the separator and "0 LOST"
    // stays readable. The tooltip keeps the full name.
    QVERIFY(title->text().endsWith("\u2026 \u00b7 0 LOST"));
    QCOMPARE(title->tooltip_text(), name.toUpper() + " \u00b7 0 LOST");
    QCOMPARE(title->mouse_filter(), Control::MOUSE_FILTER_PASS);
    // Measures the cut text in the title's own font and scaled size, with one pixel of slack over
    // the column width.
    QVERIFY(UiTokens::text_width(title->text(), UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
                                 UiTokens::font_px(DiscardPanel::TITLE_FONT)) <= DiscardPanel::COLUMN_WIDTH + 1);
  }

  void the_sheet_grows_when_a_binding_adds_rows() {
    // The plain host goes before the SheetHost is built. Should a check below return early, _host
    // stays empty, and the reset in cleanup() does nothing on an empty pointer.
    _host.reset();
    SheetHost host({1280, 900});
    auto* pile = new DiscardPanel();
    host.layer->push_panel(pile, DiscardPanel::WIDTH, {.header_text = "Discard pile", .top = DiscardPanel::TOP});
    // Lays the sheet out while the pile is still empty, so the bind below has to make a finished
    // sheet grow.
    host.settle();
    QVariantMap red;
    for (const QString& type : CardCatalog::ORDER) red[type] = counts(1, 1);
    bind(pile, {{"card_counts", QVariantMap{{"red", red}}}}, "blue");
    host.settle();
    QCOMPARE(pile->rows_for("red").size(), 6);
    Parchment* sheet = nullptr;
    // Climbs from the pile to the nearest Parchment around it; qobject_cast gives null for other
    // controls, and the loop also ends at the root.
    for (Control* c = pile->parent_control(); c && !sheet; c = c->parent_control()) sheet = qobject_cast<Parchment*>(c);
    QVERIFY(sheet);
    const QRectF close = pile->find_as<Control>("Actions/Close")->global_rect();
    QVERIFY(sheet->frame());
    QVERIFY2(sheet->frame()->global_rect().contains(close), "the Close button fell off the sheet");
    _host = std::make_unique<PanelHost>(QSize(1200, 800));
  }

  void a_pile_row_shows_the_hover_card_of_its_type() {
    auto* pile = _host->place(new DiscardPanel(), {20, 20}, DiscardPanel::WIDTH - 112, 0);
    bind(pile, {{"card_counts", QVariantMap{{"red", QVariantMap{{"archer", counts(1, 2)}}}}}}, "blue");
    _host->settle();
    auto* row = pile->find_as<Control>("Columns/Red/Archer");
    QVERIFY(row);
    QCOMPARE(row->mouse_filter(), Control::MOUSE_FILTER_STOP);
    auto* hover = new HoverCard();
    _host->view.root()->add_child(hover);
    hover->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    // The card is pinned on the row's Name label, and its key still holds both team and type, so
    // these are found from a control inside the row.
    hover->pin(row->find_as<Control>("Name"), row->global_rect().center());
    QCOMPARE(hover->card_content().key, QString("hand:red:archer"));
    QCOMPARE(hover->card_content().cost, 3);
  }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// meta-object code to be built.
QTEST_MAIN(TestSheetsCards)
#include "test_sheets_cards.moc"
