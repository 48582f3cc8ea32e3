// The coach in the phone layout, on the real phone match screen: which form
// each lesson step takes (the column on the left or right, the ribbon, the
// end dialog), what moves it to the other side, the room the frame gives,
// the column's scrolling body and its fade, and the board targets hidden
// under the phone's sheets.
#include <QtTest>

#include "ChecklistLessons.h"
#include "PhoneCoachScreen.h"
#include "board/BoardView.h"
#include "coach/CoachPhonePanel.h"
#include "coach/CoachPhoneViews.h"
#include "coach/CoachRibbon.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/ScrollContainer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/FramedAvatar.h"
#include "match/MatchPhone.h"
#include "phone/MobileDrawer.h"
#include "phone/MobilePlate.h"
#include "phone/MobileStatus.h"
#include "phone/MobileStatusTab.h"
#include "support/MemorySettings.h"

namespace {

using T = TutorialCopy;
using P = PhoneCoachScreen;

// The labels shown in `c` and below it.
QList<const Label*> labels_in(const Control* c) {
  QList<const Label*> out;
  if (const auto* label = qobject_cast<const Label*>(c); label && label->is_visible_in_tree()) out << label;
  for (const Control* child : c->child_controls()) out << labels_in(child);
  return out;
}

// Where a lesson's words stand in its column: the ones that scroll (the
// chapter box and title, then each point) and the ones that always show
// (the prompt, the checklist's rows, the buttons).
QList<Control*> scrolled_words(CoachPhonePanel* panel) {
  QList<Control*> out;
  for (const QString& name : {QStringLiteral("Chapter"), QStringLiteral("Title")})
    if (auto* c = panel->body_scroll()->content()->find_as<Control>(name); c && c->is_visible_in_tree()) out << c;
  for (Control* point : panel->body()->child_controls())
    if (point->is_visible_in_tree()) out << point;
  return out;
}

// A player can read every word of the column on screen: each part that
// scrolls, brought to the top of the body box as a thumb scrolls it, lies
// whole inside the box and clear of the fade over its bottom (a box too
// short for it cuts it or leaves it under the fade), and every label's lines
// are all drawn; the prompt and the checklist lie whole in the column above
// its buttons.
void reads_whole(P& s, const QByteArray& at) {
  CoachPhonePanel* panel = s.phone()->panel();
  ScrollContainer* scroll = panel->body_scroll();
  Control* box = panel->body_box();
  auto* fade = box->find_as<Control>(QStringLiteral("Fade"));
  QVERIFY2(fade, at);
  const QRectF column = panel->global_rect().adjusted(-0.5, -0.5, 0.5, 0.5);
  QVERIFY2(s.screen_rect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(column.adjusted(0.5, 0.5, -0.5, -0.5)), at);
  const QList<Control*> words = scrolled_words(panel);
  QVERIFY2(!words.isEmpty(), at);
  for (Control* word : words) {
    scroll->set_scroll(QPointF(0, word->mapToItem(scroll->content(), QPointF(0, 0)).y()));
    s.ui.frames(2);
    const QRectF seen = box->global_rect().adjusted(-0.5, -0.5, 0.5, 0.5);
    const QRectF r = word->global_rect();
    const QByteArray what = at + " " + word->objectName().toUtf8() + " " + QByteArray::number(r.height()) +
                            " high in " + QByteArray::number(seen.height() - 1);
    QVERIFY2(seen.contains(r), what);
    if (fade->is_visible_in_tree()) QVERIFY2(r.bottom() <= fade->global_rect().top() + 0.5, what + " under the fade");
    for (const Label* label : labels_in(word))
      QVERIFY2(label->visible_lines().join(' ').simplified() == label->text().simplified(), what);
  }
  scroll->set_scroll(QPointF(0, 0));
  s.ui.frames(2);
  const QRectF footer = panel->find_as<Control>(QStringLiteral("Inner/Column/Footer"))->global_rect();
  for (const QString& name : {QStringLiteral("Prompt"), QStringLiteral("SubSteps")}) {
    auto* part = panel->find_as<Control>(QStringLiteral("Inner/Column/") + name);
    if (!part || !part->is_visible_in_tree()) continue;
    QVERIFY2(column.contains(part->global_rect()) && part->global_rect().bottom() <= footer.top() + 0.5,
             at + " " + name.toUtf8());
  }
  QVERIFY2(column.contains(footer), at);
}

// The status tab still takes the player's tap at its centre while the column shows.
void the_tab_answers(P& s, const QByteArray& at) {
  Control* tab = s.shell()->status_tab();
  QVERIFY2(tab->is_visible_in_tree(), at);
  s.ui.click_at(tab->global_rect().center());
  s.ui.frame();
  QVERIFY2(s.shell()->status_open(), at + " the tab did not take the tap");
  s.main->phone()->close_status();
  s.settle();
  QVERIFY2(!s.shell()->status_open(), at);
}

// The first state of chapter 1 with a Knight in the hand.
QVariantMap knight_in_hand() {
  QVariantMap first = P::at(QStringLiteral("preparation"), QStringLiteral("place_knight"), 1);
  QVariantMap hands = first.value(QStringLiteral("hands")).toMap();
  QVariantMap blue = hands.value(QStringLiteral("blue")).toMap();
  blue.insert(T::CARD_VIEW_TYPE, 1);
  hands.insert(QStringLiteral("blue"), blue);
  first.insert(QStringLiteral("hands"), hands);
  return first;
}

void add_phones() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("pct");
  for (int w : {1300, 1170})
    for (int pct : {100, 130}) QTest::addRow("%d at %d%%", w, pct) << w << pct;
}

}  // namespace

class TestCoachPhone : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() { _store = test_support::open_memory_settings(); }
  void cleanupTestCase() { delete _store; }
  void init() { _store->set_value("text_size", 100); }

  // ---- The form and side of a step ---------------------------------------------------------

  // Every viewed step takes the form its stretch asks for, unless it does
  // not fit: on the narrow phone (under 868 mock px) the right column would
  // squeeze the drawer, so the right-hand stretches become ribbons, and the
  // placing stretches, whose cells would get narrower than 40 mock px beside
  // a docked column, do too. A step that looks at a sheet keeps its column.
  void each_step_takes_its_form_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pct");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("tuck");
    const QString battle = QStringLiteral("battle");
    const QString prep = QStringLiteral("preparation");
    const QString live_battle = QStringLiteral("end_turn_3");
    const QString live_prep = QStringLiteral("round4_ready");
    const QString panel = T::FORM_PANEL;
    const QString ribbon = T::FORM_RIBBON;
    for (int pct : {100, 130}) {
      const auto row = [pct](int width, const char* what) -> QTestData& {
        return QTest::addRow("%d at %d%%: %s", width, pct, what);
      };
      row(1300, "a battle step docks right") << 1300 << pct << battle << live_battle << 12 << panel << "right" << false;
      row(1300, "the status lesson sits left, tucked")
          << 1300 << pct << battle << live_battle << 28 << panel << "left" << true;
      row(1300, "a placing step seen in battle is tucked")
          << 1300 << pct << battle << live_battle << 10 << panel << "left" << true;
      row(1300, "the pass lesson is a ribbon") << 1300 << pct << battle << live_battle << 33 << ribbon << "" << false;
      row(1300, "the round end's lesson is a ribbon")
          << 1300 << pct << battle << live_battle << 17 << ribbon << "" << false;
      row(1300, "the stack lesson is a ribbon") << 1300 << pct << battle << live_battle << 40 << ribbon << "" << false;
      row(1300, "a placing step keeps the drawer open")
          << 1300 << pct << prep << live_prep << 9 << panel << "left" << false;
      row(1300, "an intro step tucks the drawer") << 1300 << pct << prep << live_prep << 5 << panel << "left" << true;
      row(1300, "the reveal is a ribbon") << 1300 << pct << prep << live_prep << 11 << ribbon << "" << false;
      row(1170, "a battle step becomes a ribbon")
          << 1170 << pct << battle << live_battle << 12 << ribbon << "" << false;
      row(1170, "the whole battle stretch goes together")
          << 1170 << pct << battle << live_battle << 51 << ribbon << "" << false;
      row(1170, "the status lesson keeps its column")
          << 1170 << pct << battle << live_battle << 28 << panel << "left" << true;
      row(1170, "a placing step with cells too small is a ribbon")
          << 1170 << pct << prep << live_prep << 9 << ribbon << "" << false;
      row(1170, "the intro keeps its column") << 1170 << pct << prep << live_prep << 5 << panel << "left" << true;
      row(1170, "the round end's lesson is a ribbon")
          << 1170 << pct << battle << live_battle << 19 << ribbon << "" << false;
    }
  }
  void each_step_takes_its_form() {
    QFETCH(int, width);
    QFETCH(int, pct);
    QFETCH(QString, fixture);
    QFETCH(QString, key);
    QFETCH(int, step);
    _store->set_value("text_size", pct);
    P s({width, 585}, P::at(fixture, key, 3));
    QVERIFY(s.coach()->is_mobile());
    QVERIFY(s.coach()->shown());
    QVERIFY(s.view(step));
    QTEST(s.coach()->mobile_form(), "form");
    QTEST(s.coach()->mobile_side(), "side");
    QTEST(s.phone()->tuck(), "tuck");
    QCOMPARE(s.coach()->ribbon_form(), s.coach()->mobile_form() == T::FORM_RIBBON);
    // The frame gives the column its room: its side, and the drawer tucked with it.
    QCOMPARE(s.shell()->coach_side(), s.coach()->mobile_side());
    QCOMPARE(s.shell()->room().tuck > 0.5, s.phone()->tuck());
    // The end is the dialog at every size.
    QCOMPARE(s.phone()->choose_form(T::LAST_STEP), T::FORM_DIALOG);
    if (s.coach()->mobile_form() == T::FORM_PANEL) {
      // The column shows whole on screen, against its edge, and its buttons with it.
      const QRectF column = s.coach()->panel_rect();
      QVERIFY(!column.isEmpty());
      QVERIFY2(s.screen_rect().contains(column), qPrintable(QStringLiteral("column %1,%2 %3x%4")
                                                                .arg(column.x())
                                                                .arg(column.y())
                                                                .arg(column.width())
                                                                .arg(column.height())));
      if (s.coach()->mobile_side() == T::SIDE_LEFT)
        QCOMPARE(column.left(), 0.0);
      else
        QCOMPARE(column.right(), s.screen_rect().right());
      QCOMPARE(column.width(), MobileShell::mpx(CoachPhone::M_WIDTH) * s.shell()->frame_scale());
      // The column's content fits it at the frame's own scale.
      QCOMPARE(s.phone()->panel()->scale_xy().x(), s.shell()->frame_scale());
      for (const QString& name : {QStringLiteral("Back"), QStringLiteral("Next")}) {
        auto* button = s.coach()->find_as<Control>(QStringLiteral("Panel/Inner/Column/Footer/") + name);
        QVERIFY(button);
        if (button->is_visible_in_tree())
          QVERIFY(column.contains(s.coach()->mapFromScene(button->global_rect()).boundingRect()));
      }
    }
  }

  // The last step is the end dialog, whatever the frame and the sheets.
  void the_last_step_is_the_dialog_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pct");
    QTest::addColumn<bool>("status");
    for (int w : {1300, 1170})
      for (int pct : {100, 130}) {
        QTest::addRow("%d at %d%%", w, pct) << w << pct << false;
        QTest::addRow("%d at %d%%, the status sheet open", w, pct) << w << pct << true;
      }
  }
  void the_last_step_is_the_dialog() {
    QFETCH(int, width);
    QFETCH(int, pct);
    QFETCH(bool, status);
    _store->set_value("text_size", pct);
    P s({width, 585}, P::at(QStringLiteral("battle"), QStringLiteral("done"), 3));
    QCOMPARE(s.coach()->viewed_step(), T::LAST_STEP);
    if (status) {
      s.shell()->open_status();
      s.settle();
    }
    QVERIFY(s.coach()->dialog_form());
    QCOMPARE(s.coach()->mobile_side(), QString());
    QCOMPARE(s.shell()->coach_side(), QString());
    QVERIFY(!s.phone()->panel()->isVisible());
    QVERIFY(s.phone()->dialog() && s.phone()->dialog()->isVisible());
    // Its card lies whole on screen.
    auto* card = s.phone()->dialog()->find_as<Control>(QStringLiteral("Card"));
    QVERIFY(card);
    QVERIFY(s.screen_rect().contains(card->global_rect()));
  }

  // The board drawn is the board the frame predicts for the room it gives,
  // and its cells have the width the choice predicted for them: beside a
  // column at either side (the drawer docked or tucked), under a ribbon
  // (where the room is wider than the board's shape) and under a wide
  // ribbon, whose band at the top lowers the room.
  void the_predicted_board_is_the_boards_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("wide");
    const QString panel = T::FORM_PANEL;
    const QString ribbon = T::FORM_RIBBON;
    // The narrower phone has no right column: its right-hand stretches are ribbons.
    QTest::addRow("1300 beside a right column") << 1300 << "battle"
                                                << "end_turn_3" << 12 << panel << false;
    for (int w : {1300, 1170}) {
      QTest::addRow("%d beside a tucked left column", w) << w << "battle"
                                                         << "end_turn_3" << 28 << panel << false;
      QTest::addRow("%d beside a docked left column", w) << w << "preparation"
                                                         << "round4_ready" << (w == 1300 ? 9 : 8) << panel << false;
      QTest::addRow("%d under a ribbon", w) << w << "battle"
                                            << "end_turn_3" << 33 << ribbon << false;
    }
    // Only a frame too narrow for the ribbon at the top gives a wide one.
    QTest::addRow("1000 under a wide ribbon") << 1000 << "preparation"
                                              << "round4_ready" << 11 << ribbon << true;
    QTest::addRow("900 under a wide ribbon") << 900 << "battle"
                                             << "end_turn_3" << 14 << ribbon << true;
  }
  void the_predicted_board_is_the_boards() {
    QFETCH(int, width);
    QFETCH(QString, fixture);
    QFETCH(QString, key);
    QFETCH(int, step);
    P s({width, 585}, P::at(fixture, key, 3));
    QVERIFY(s.view(step));
    s.ui.frames(40, 20);
    QVERIFY(s.shell()->room_settled());
    QTEST(s.coach()->mobile_form(), "form");
    QTEST(s.phone()->wide(), "wide");
    const double scale = s.shell()->frame_scale();
    const QString side = s.phone()->side();
    const double top = s.shell()->coach_top();
    QCOMPARE(top > 0, s.phone()->wide());

    auto* water = s.main->find_as<Control>(T::BOARD);
    QVERIFY(water);
    const QRectF drawn = water->global_rect();
    const QRectF seen_board(drawn.topLeft() / scale, drawn.size() / scale);
    const QRectF board =
        s.shell()->board_rect_for(side, side.isEmpty() ? 0 : CoachPhone::M_WIDTH, s.phone()->tuck(), top);
    const auto text = [](const QRectF& r) {
      return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // The board frame is centred on whole units.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1; };
    QVERIFY2(near(seen_board.left(), board.left()) && near(seen_board.top(), board.top()) &&
                 near(seen_board.width(), board.width()) && near(seen_board.height(), board.height()),
             qPrintable(text(seen_board) + QStringLiteral(" vs ") + text(board)));

    BoardView* view = s.main->board();
    QVERIFY(view);
    const double cell = view->cell_global_rect(4, QStringLiteral("B")).width();
    const double seen = cell / scale / MobileShell::MOCK;
    const double predicted = s.phone()->tile_width_for(side, s.phone()->tuck(), top);
    QVERIFY2(std::abs(seen - predicted) < 0.5, qPrintable(QStringLiteral("%1 vs %2").arg(seen).arg(predicted)));
  }

  // ---- What makes a new choice -------------------------------------------------------------------

  // Opening the status sheet during a column step moves the column left and
  // tucks the drawer; closing it gives the step its own side back.
  void the_status_sheet_moves_the_column_left() {
    P s({1300, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    QVERIFY(s.view(12));
    QCOMPARE(s.coach()->mobile_side(), T::SIDE_RIGHT);
    // The tab lies under the right column; the sheet opens as the tab opens it.
    s.shell()->open_status();
    s.settle();
    QVERIFY(s.shell()->status_open());
    QCOMPARE(s.coach()->mobile_side(), T::SIDE_LEFT);
    QVERIFY(s.phone()->tuck());
    QCOMPARE(s.coach()->panel_rect().left(), 0.0);
    s.shell()->close_status();
    s.settle();
    QCOMPARE(s.coach()->mobile_side(), T::SIDE_RIGHT);
    QVERIFY(!s.phone()->tuck());
  }

  // Opening a card's view from the drawer outside battle moves the column
  // right, clear of the big drawer; the cells the big drawer covers are
  // neither outlined nor cut out of the dim while it is open.
  void the_card_view_moves_the_column_right() {
    // A Knight in the hand: the cards lesson (step 7) is read with its view open.
    P s({1300, 585}, knight_in_hand());
    for (int i = 0; i < 10 && s.coach()->viewed_step() < 9; ++i) {
      // Any card's tile opens its view (a right click stands in for the long press).
      if (s.coach()->viewed_step() == T::CARDS_STEP && !s.coach()->has_next()) {
        s.settle();
        QVERIFY(s.ui.click(s.main->find_as<Control>(T::M_HAND_TILE + T::CARD_VIEW_TYPE), Qt::RightButton));
        s.settle();
      }
      QVERIFY(s.coach()->press_next());
    }
    s.settle();
    QCOMPARE(s.coach()->viewed_step(), 9);
    QCOMPARE(s.coach()->mobile_side(), T::SIDE_LEFT);
    QVERIFY(s.coach()->hidden_target_specs().isEmpty());
    QVERIFY(s.ui.click(s.main->find_as<Control>(T::M_HAND_TILE + QStringLiteral("militia")), Qt::RightButton));
    s.settle();
    QVERIFY(s.shell()->drawer_big());
    QCOMPARE(s.coach()->mobile_side(), T::SIDE_RIGHT);
    QVERIFY(!s.phone()->tuck());
    const QStringList hidden = s.coach()->hidden_target_specs();
    const QRectF drawer = s.shell()->drawer_view()->panel_global_rect();
    for (const QString& spec : s.coach()->target_specs()) {
      if (!spec.startsWith(T::CELLS)) continue;
      const QString cell = spec.mid(T::CELLS.size() + 5);
      const QRectF at = s.main->board()->cell_global_rect(cell.left(1).toInt(), cell.mid(1));
      const bool under = drawer.contains(at.center());
      QCOMPARE(hidden.contains(spec), under);
      QCOMPARE(s.coach()->outlined_specs().contains(spec), !under);
    }
  }

  // A new text size makes a new choice on the next pass.
  void a_new_text_size_chooses_again() {
    P s({1300, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    QVERIFY(s.view(12));
    const QString before = s.phone()->side_key();
    QVERIFY(before.endsWith(QStringLiteral(" 100")));
    _store->set_value("text_size", 130);
    s.settle();
    QVERIFY(s.phone()->side_key().endsWith(QStringLiteral(" 130")));
    QVERIFY(s.phone()->side_key() != before);
  }

  // ---- The column's body ---------------------------------------------------------------------------

  // The body takes the room the other rows leave it: a short body leaves the
  // footer at the column's bottom, a long one scrolls, and the fade over its
  // bottom shows exactly while more of it lies below. Every lesson looked
  // back on that shows as a column can be read there whole, and the status
  // tab beside the column still opens the status sheet.
  void the_body_scrolls_and_fades_data() { add_phones(); }
  void the_body_scrolls_and_fades() {
    QFETCH(int, width);
    QFETCH(int, pct);
    _store->set_value("text_size", pct);
    P s({width, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    bool any_fade = false;
    int columns = 0;
    for (int step = 55; step >= 1; --step) {
      if (s.coach()->viewed_step() != step && !s.view(step)) QFAIL("cannot browse back");
      if (s.coach()->mobile_form() != T::FORM_PANEL) continue;
      ++columns;
      const QByteArray at = "step " + QByteArray::number(step);
      reads_whole(s, at);
      the_tab_answers(s, at);
      if (QTest::currentTestFailed()) return;
      CoachPhonePanel* panel = s.phone()->panel();
      ScrollContainer* scroll = panel->body_scroll();
      const double below = scroll->max_scroll().y() - scroll->scroll().y();
      QCOMPARE(s.coach()->fade_shown(), panel->body()->isVisible() && below > 1);
      // The footer sits inside the column.
      auto* footer = panel->find_as<Control>(QStringLiteral("Inner/Column/Footer"));
      QVERIFY(footer);
      const QRectF column = panel->global_rect();
      QVERIFY2(footer->global_rect().bottom() <= column.bottom() + 0.5, qPrintable(QString::number(step)));
      if (!s.coach()->fade_shown()) continue;
      any_fade = true;
      // Scrolled to its end the body has nothing more below: the fade goes.
      scroll->set_scroll(QPointF(0, scroll->max_scroll().y()));
      s.ui.frames(2);
      QVERIFY(!s.coach()->fade_shown());
      scroll->set_scroll(QPointF(0, 0));
      s.ui.frames(2);
      QVERIFY(s.coach()->fade_shown());
    }
    Q_UNUSED(any_fade);
    QVERIFY(columns >= (width == 1300 ? 40 : 5));
  }

  // The live lessons whose column also holds a prompt or a checklist (the
  // steps broken into taps, the cards lesson with the Knight's view open)
  // can be read there whole too, at both phones and both text sizes, and the
  // status tab beside the column still opens the status sheet.
  void the_live_column_lessons_read_whole_data() { add_phones(); }
  void the_live_column_lessons_read_whole() {
    using namespace checklist_lessons;
    QFETCH(int, width);
    QFETCH(int, pct);
    _store->set_value("text_size", pct);
    const QSize size(width, 585);
    const QList<std::pair<int, QVariantMap>> live{
        {14, lesson("move_knight", 1, "move_card", move_data(KNIGHT, 5, "B"), 40, {{KNIGHT, knight_ready()}})},
        {30, lesson("move_archer", 2, "move_card", move_data(ARCHER, 5, "A"), 40, {{ARCHER, archer_ready()}})},
        {39, lesson("attack_shield", 3, "attack", attack_data(ARCHER, "red-14"), 40, {{ARCHER, archer_ready()}})},
        {43, lesson("move_knight_2", 3, "move_card", move_data(KNIGHT, 6, "A"), 40, {{KNIGHT, knight_ready()}})},
        {52, lesson("watch", 3, "watch", {{"card_id", ARCHER}}, 40, {{ARCHER, archer_ready()}})},
    };
    for (const auto& [step, state] : live) {
      P s(size, state);
      QCOMPARE(s.coach()->viewed_step(), step);
      if (s.coach()->mobile_form() != T::FORM_PANEL) continue;
      const QByteArray at = "live step " + QByteArray::number(step);
      QVERIFY2(!s.coach()->sub_steps_shown().isEmpty(), at);
      reads_whole(s, at);
      the_tab_answers(s, at);
      if (QTest::currentTestFailed()) return;
    }
    // The cards lesson, live, with the Knight's view open in the big drawer.
    P s(size, knight_in_hand());
    while (s.coach()->viewed_step() < T::CARDS_STEP) QVERIFY(s.coach()->press_next());
    s.settle();
    // A right click stands in for the long press that opens a card's view.
    QVERIFY(s.ui.click(s.main->find_as<Control>(T::M_HAND_TILE + T::CARD_VIEW_TYPE), Qt::RightButton));
    s.settle();
    QVERIFY(s.coach()->local_open(T::CARDS_STEP));
    QCOMPARE(s.coach()->mobile_form(), T::FORM_PANEL);
    reads_whole(s, "the cards lesson with the Knight's view open");
    the_tab_answers(s, "the cards lesson with the Knight's view open");
  }

  // ---- The ribbon's buttons ---------------------------------------------------------------------

  // One rule says whether the ribbon's buttons fit, for the choice of form
  // and for the ribbon placed on screen: the two edges and the right padding
  // (10 mock px), Back (36) and Hide (34), More at its label's width with 10
  // each side when the step has More text, Next at its word's width with 14
  // each side on the steps that always offer it, the step count, and 6 per
  // gap (after Back, Hide and each button shown). Steps of every kind, with
  // More folded and unfolded.
  void one_rule_fits_the_ribbons_buttons_data() {
    QTest::addColumn<int>("pct");
    QTest::addColumn<bool>("more");
    QTest::addColumn<bool>("next");
    for (int pct : {100, 130})
      for (bool more : {false, true})
        for (bool next : {false, true})
          // Every step without Next has More text.
          if (more || next)
            QTest::addRow("%d%%%s%s", pct, more ? ", More" : "", next ? ", Next" : "") << pct << more << next;
  }
  void one_rule_fits_the_ribbons_buttons() {
    QFETCH(int, pct);
    QFETCH(bool, more);
    QFETCH(bool, next);
    _store->set_value("text_size", pct);
    P s({1300, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    const auto offers_next = [](int step) {
      return T::is_info(step) || T::is_watch(step) || T::REVEAL_STEPS.contains(step);
    };
    // A step of that kind, one the ribbon shows here when there is one.
    int step = -1;
    for (bool ribbon : {true, false})
      for (int at = T::FIRST_STEP; at < T::LAST_STEP && step < 0; ++at)
        if (!CoachRibbon::more_for(at).isEmpty() == more && offers_next(at) == next &&
            (!ribbon || s.phone()->choose_form(at) == T::FORM_RIBBON))
          step = at;
    QVERIFY2(step > 0, "no step of that kind");

    const auto m = [](double mock) { return MobileShell::mpx(mock); };
    const auto px = [](double mock) { return UiTokens::font_px(MobileShell::font_base(mock)); };
    const QFont& bold = UiTokens::body_font(UiTokens::FONT_BODY_BOLD);
    const auto least = [&](bool open) {
      double used = m(10 + 36 + 34) + UiTokens::text_width(QStringLiteral("%1 / 57").arg(step), bold, px(10));
      int gaps = 2;
      if (more) {
        used += UiTokens::text_width(open ? QStringLiteral("Less ▴") : QStringLiteral("More ▾"), bold, px(13)) + m(20);
        ++gaps;
      }
      if (next) {
        used += UiTokens::text_width(QStringLiteral("Next"), UiTokens::display_font(400), px(15)) + m(28);
        ++gaps;
      }
      return used + gaps * m(6);
    };
    const double folded = least(false);
    QVERIFY(CoachRibbon::buttons_fit(step, folded + 1e-6));
    QVERIFY(!CoachRibbon::buttons_fit(step, folded - 0.01));
    // The phone's choice judges by the very same rule.
    QVERIFY(s.phone()->buttons_fit(step, folded + 1e-6));
    QVERIFY(!s.phone()->buttons_fit(step, folded - 0.01));
    QVERIFY(s.view(step));
    if (!more) return;

    // Unfolded on screen, More reads "Less": the placed ribbon is judged with it.
    QVERIFY2(s.coach()->ribbon_form(), "the step shows a ribbon");
    QVERIFY(s.coach()->press_more());
    s.settle();
    QVERIFY(s.coach()->more_open());
    const double open = least(true);
    QVERIFY(CoachRibbon::buttons_fit(step, open + 1e-6, true));
    QVERIFY(!CoachRibbon::buttons_fit(step, open - 0.01, true));
    QVERIFY(s.phone()->buttons_fit(step, open + 1e-6));
    QVERIFY(!s.phone()->buttons_fit(step, open - 0.01));
  }

  // The coach's phone buttons carry their 2 mock px edge inside their side
  // padding, as the column's do: each is as wide as its word plus that
  // padding on both sides, the width the ribbon's rule counts with.
  void each_button_is_its_word_and_its_padding_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("font");
    QTest::addColumn<double>("pad");
    for (const char* name : {"Next", "Back"})
      QTest::addRow("the column's %s", name)
          << "end_turn_3" << 12 << QStringLiteral("Panel/Inner/Column/Footer/") + name << 15
          << (*name == 'N' ? 14.0 : 12.0);
    QTest::addRow("the ribbon's Next") << "end_turn_3" << 33 << "Ribbon/Rows/Top/Next" << 15 << 14.0;
    QTest::addRow("the dialog's Play on") << "done" << 57 << "Dialog/Card/Column/Actions/PlayOn" << 17 << 22.0;
    QTest::addRow("the dialog's Leave") << "done" << 57 << "Dialog/Card/Column/Actions/Leave" << 17 << 20.0;
  }
  void each_button_is_its_word_and_its_padding() {
    QFETCH(QString, key);
    QFETCH(int, step);
    QFETCH(QString, button);
    QFETCH(int, font);
    QFETCH(double, pad);
    P s({1300, 585}, P::at(QStringLiteral("battle"), key, 3));
    QVERIFY(s.view(step));
    auto* b = s.coach()->find_as<Button>(button);
    QVERIFY2(b, qPrintable(button));
    QVERIFY(b->is_visible_in_tree());
    const double word =
        UiTokens::text_width(b->text(), UiTokens::display_font(400), UiTokens::font_px(MobileShell::font_base(font)));
    const double want = word + 2 * MobileShell::mpx(pad);
    QVERIFY2(std::abs(b->size().width() - want) <= 0.5,
             qPrintable(QStringLiteral("%1 units wide, not %2").arg(b->size().width()).arg(want)));
  }

  // More lights under the pointer; the ribbon going away under the pointer
  // and coming back once the pointer has moved on shows it unlit again.
  void more_is_unlit_when_the_ribbon_comes_back() {
    P s({1300, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    QVERIFY(s.view(33));
    CoachRibbon* ribbon = s.coach()->phone_views()->ribbon();
    QVERIFY(ribbon->isVisible());
    Button* more = ribbon->more_button();
    QVERIFY(more->is_visible_in_tree());
    QWidget* surface = s.ui->viewport();
    QTest::mouseMove(surface, s.ui->mapFromScene(more->global_rect().center()));
    s.ui.frames(2);
    QCOMPARE(more->draw_state(), Button::STATE_HOVER);
    // Back to the step before, a column here: the ribbon hides under the pointer.
    QVERIFY(s.coach()->press_back());
    s.settle();
    QVERIFY(!ribbon->isVisible());
    QTest::mouseMove(surface, s.ui->mapFromScene(s.main->board()->cell_global_rect(2, QStringLiteral("B")).center()));
    s.ui.frames(2);
    QVERIFY(s.coach()->press_next());
    s.settle();
    QVERIFY(ribbon->isVisible());
    QVERIFY(!more->global_rect().contains(s.main->board()->cell_global_rect(2, QStringLiteral("B")).center()));
    QCOMPARE(more->draw_state(), Button::STATE_NORMAL);
  }

  // The ribbon on screen is judged by that rule too: when the opponent's
  // plate grows under a ribbon at the top until its buttons no longer fit,
  // the choice is made afresh (here the ribbon turns wide, below the top
  // bar) rather than the ribbon running under the plate.
  void a_ribbon_whose_buttons_stop_fitting_chooses_again() {
    const QVariantMap first = P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3);
    P s({1000, 585}, first);
    const int step = 11;
    QVERIFY(s.view(step));
    QVERIFY(s.coach()->ribbon_form());
    QVERIFY(!s.phone()->wide());
    auto* plate = s.shell()->opponent_plate();
    const double before = plate->global_rect().left();
    QVERIFY(s.phone()->buttons_fit(step, s.phone()->ribbon_width(false)));

    QVariantMap later = first;
    QVariantMap players = later.value(QStringLiteral("players")).toMap();
    QVariantMap red = players.value(QStringLiteral("red")).toMap();
    red.insert(QStringLiteral("username"), QStringLiteral("Bartholomew Wintergreen"));
    players.insert(QStringLiteral("red"), red);
    later.insert(QStringLiteral("players"), players);
    later.insert(QStringLiteral("state_version"), first.value(QStringLiteral("state_version")).toLongLong() + 1);
    s.push(later);
    QCOMPARE(s.coach()->viewed_step(), step);
    QVERIFY2(plate->global_rect().left() < before, "the plate did not grow");
    QVERIFY(!s.phone()->buttons_fit(step, s.phone()->ribbon_width(false)));

    QVERIFY(s.coach()->ribbon_form());
    QVERIFY(s.phone()->wide());
    QVERIFY(s.phone()->drop());
    const QRectF ribbon = s.phone()->ribbon()->global_rect();
    QVERIFY(ribbon.top() >= s.shell()->top_bar_global_rect().bottom() - 0.5);
    QVERIFY(!ribbon.intersects(s.shell()->opponent_avatar()->global_rect()));
  }

  // ---- Bad input -----------------------------------------------------------------------------------

  // A frame too narrow for any column: the tile-tapping stretches give way to
  // ribbons where their lines fit and stay columns where they do not; nothing
  // the coach shows runs past the screen.
  void a_frame_too_narrow_for_columns_falls_back_data() {
    QTest::addColumn<int>("pct");
    QTest::newRow("100%") << 100;
    QTest::newRow("130%") << 130;
  }
  void a_frame_too_narrow_for_columns_falls_back() {
    QFETCH(int, pct);
    _store->set_value("text_size", pct);
    P s({760, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    for (int step = 55; step >= 1; --step) {
      if (s.coach()->viewed_step() != step && !s.view(step)) QFAIL("cannot browse back");
      const QString form = s.coach()->mobile_form();
      QVERIFY(form == T::FORM_PANEL || form == T::FORM_RIBBON);
      if (form == T::FORM_RIBBON) QVERIFY(s.phone()->ribbon_fits(step));
      if (!s.phone()->ribbon_fits(step)) QCOMPARE(form, T::FORM_PANEL);
      if (form == T::FORM_PANEL && T::chapter_rule(step).over.isEmpty() && !s.phone()->chapter_fits(step))
        QVERIFY(!s.phone()->ribbon_fits(step));
      const QRectF column = s.coach()->panel_rect();
      if (!column.isEmpty()) QVERIFY(s.screen_rect().contains(column));
    }
  }

  // Frames narrower than the coach is laid out for: at 560 units the
  // ribbon's buttons fit only the wide band, at 320 not even the column fits
  // the screen. Every step still takes a form; the column keeps to the screen
  // with its buttons inside, and a ribbon keeps to its band, clear of the
  // opponent's plate and avatar, even where its buttons and Done tag need
  // more than the band gives them.
  void a_frame_too_narrow_for_anything_keeps_on_screen_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pct");
    for (int w : {560, 320})
      for (int pct : {100, 130}) QTest::addRow("%d at %d%%", w, pct) << w << pct;
  }
  void a_frame_too_narrow_for_anything_keeps_on_screen() {
    QFETCH(int, width);
    QFETCH(int, pct);
    _store->set_value("text_size", pct);
    P s({width, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    const QRectF screen = s.screen_rect().adjusted(-0.5, -0.5, 0.5, 0.5);
    const auto text = [](const QRectF& r) {
      return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    int no_band = 0;
    for (int step = 55; step >= 1; --step) {
      if (s.coach()->viewed_step() != step && !s.view(step)) QFAIL("cannot browse back");
      const QString form = s.coach()->mobile_form();
      QVERIFY(form == T::FORM_PANEL || form == T::FORM_RIBBON);
      // Buttons that fit no band leave the step its column.
      if (!s.phone()->buttons_fit(step, s.phone()->ribbon_width(false)) &&
          !s.phone()->buttons_fit(step, s.phone()->ribbon_width(true))) {
        ++no_band;
        QCOMPARE(form, T::FORM_PANEL);
      }
      if (form == T::FORM_PANEL) {
        const QRectF column = s.coach()->panel_rect();
        QVERIFY2(!column.isEmpty() && screen.contains(column), qPrintable(text(column)));
        for (const QString& name : {QStringLiteral("Back"), QStringLiteral("Next")}) {
          auto* button = s.coach()->find_as<Control>(QStringLiteral("Panel/Inner/Column/Footer/") + name);
          QVERIFY(button);
          if (!button->is_visible_in_tree()) continue;
          const QRectF at = s.coach()->mapFromScene(button->global_rect()).boundingRect();
          QVERIFY2(column.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at),
                   qPrintable(name + QStringLiteral(" ") + text(at)));
        }
      } else {
        // The ribbon keeps to its band: clear of the opponent's plate or avatar.
        QVERIFY(s.phone()->ribbon_fits(step));
        const QRectF band = s.shell()->ribbon_rect(s.phone()->drop(), s.phone()->wide());
        const QRectF ribbon = s.coach()->phone_views()->ribbon()->global_rect();
        QVERIFY2(screen.contains(ribbon), qPrintable(text(ribbon)));
        QVERIFY2(
            ribbon.left() >= band.left() - 0.5 && ribbon.right() <= band.right() + 0.5,
            qPrintable(QStringLiteral("step %1: ").arg(step) + text(ribbon) + QStringLiteral(" in ") + text(band)));
      }
    }
    if (width < 400) QVERIFY2(no_band > 0, "the ribbon's buttons fit somewhere");
  }

  // A frame with no height has no scale to lay a ribbon out at: every step
  // takes its column, and the last is still the dialog.
  void a_frame_without_height_gives_every_step_a_column() {
    P s({1300, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    s.shell()->set_anchors(0, 0, 1, 0);
    s.shell()->set_offsets(0, 0, 0, 0);
    s.settle();
    QCOMPARE(s.shell()->size().height(), 0.0);
    QCOMPARE(s.phone()->ribbon_width(false), 0.0);
    QCOMPARE(s.phone()->ribbon_width(true), 0.0);
    for (int step = T::FIRST_STEP; step <= T::LAST_STEP; ++step)
      QCOMPARE(s.phone()->choose_form(step), step == T::LAST_STEP ? T::FORM_DIALOG : T::FORM_PANEL);
    QVERIFY(s.view(33));
    QCOMPARE(s.coach()->mobile_form(), T::FORM_PANEL);
  }

  // A lesson line far too long for any ribbon breaks into more lines than a
  // ribbon has, at any frame width, so such a step keeps its column.
  void a_line_too_long_for_any_ribbon() {
    P s({1300, 585}, P::at(QStringLiteral("battle"), QStringLiteral("end_turn_3"), 3));
    const QString endless =
        QStringLiteral("Tap the Knight, then the cell, then Move, then the cell again ").repeated(6);
    for (bool wide : {false, true}) {
      const double width = CoachRibbon::below_width(s.phone()->ribbon_width(wide));
      QVERIFY(width > 0);
      QVERIFY(CoachRibbon::line_lines(endless, width) > CoachRibbon::R_LINES);
      // A word wider than the line still breaks inside it.
      QVERIFY(CoachRibbon::line_lines(QString(400, QLatin1Char('m')), width) > CoachRibbon::R_LINES);
    }
    QCOMPARE(CoachRibbon::line_lines(QString(), 100), 0);
  }
};

QTEST_MAIN(TestCoachPhone)
#include "test_coach_phone.moc"
