// The context panel: which of the hand, the units list, the unit panel and
// the target panel it shows for a phase, turn, selection and mode; the unit it
// binds; the relayed signals; the team frame and the drop highlight; drops of
// units onto the shown hand.

#include <QtTest>

#include "PanelHost.h"
#include "engine/DragDrop.h"
#include "panels/ActionTile.h"
#include "panels/ContextPanel.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"
#include "panels/PlayerBanner.h"
#include "panels/TargetPanel.h"
#include "panels/UnitPanel.h"
#include "panels/UnitsPanel.h"
#include "state/CardCatalog.h"

namespace {

// Lays the entries of more over a copy of base. Since base comes by value, the caller's map stays
// as it was, and on a shared key the entry from more wins because insert replaces. So
// with(battle(), {{"phase", "preparation"}}) is the battle fixture with its phase swapped and all
// else kept.
QVariantMap with(QVariantMap base, const QVariantMap& more) {
  for (auto it = more.begin(); it != more.end(); ++it) base.insert(it.key(), it.value());
  return base;
}

// Built anew in each test, so no binding carries over from one data row to the next. The panel
// spans x 10 to 1310 and starts at y 120 in a 1400 by 400 host. That leaves free the strip above
// it, where a second unit panel can stand, and the strip to its right, where the drag source sits
// at x 1350.
struct Screen {
  PanelHost host{QSize(1400, 400)};
  ContextPanel* context = new ContextPanel();
  Screen() { host.place(context, {10, 120}, 1300, ContextPanel::ROW_HEIGHT); }
  // Binds the state, then settles the host, so that sizes and visibility read afterwards belong to
  // this binding. The defaults mean nothing selected, no unit in move mode and no attack mode. It
  // may be called repeatedly on one Screen, which is how tests check that an earlier binding
  // leaves nothing behind.
  void bind(const QVariantMap& state, const QString& viewer, const QString& selected = {}, const QString& move_id = {},
            bool attacking = false) {
    context->bind_state(MatchStateView(state), viewer, selected, move_id, attacking);
    host.settle();
  }
};

}  // namespace

class TestContextPanel : public QObject {
  Q_OBJECT

private slots:
  // The drag lives in a shared instance, not in the Screen. Qt Test runs this after each test and
  // each data row, also when a check has failed and returned early, so a drag left open there
  // cannot reach the next test.
  void cleanup() { DragDrop::instance().cancel(); }

  // The rows pin an order of precedence: the phase decides first, then whose turn it is, then the
  // active unit over the selection, and attack mode last. The first row shows this: with a
  // selected unit and attack mode on, preparation still gives the hand. unit_name stays empty
  // wherever no single unit is bound.
  void modes_data() {
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("attacking");
    QTest::addColumn<QString>("showing");
    QTest::addColumn<QString>("unit_name");  // the unit panel's or target panel's unit, by its title
    // The battle fixture: blue's turn, nothing active; blue-11 and blue-13 can act.
    QTest::newRow("preparation, unit selected, attack mode") << QVariantMap{{"phase", "preparation"}} << "blue"
                                                             << "blue-11" << true << "hand"
                                                             << "";
    QTest::newRow("reveal") << QVariantMap{{"phase", "reveal"}} << "blue"
                            << "" << false << "hand"
                            << "";
    QTest::newRow("round end") << QVariantMap{{"phase", "round_end"}} << "blue"
                               << "blue-11" << false << "hand"
                               << "";
    // Red views during blue's turn, so neither red's own selected unit nor the attack flag counts.
    QTest::newRow("their turn, own unit selected") << QVariantMap{} << "red"
                                                   << "red-14" << true << "units"
                                                   << "";
    QTest::newRow("own turn, nothing selected") << QVariantMap{} << "blue"
                                                << "" << false << "units"
                                                << "";
    QTest::newRow("own turn, enemy selected") << QVariantMap{} << "blue"
                                              << "red-12" << false << "units"
                                              << "";
    QTest::newRow("own turn, own unit selected") << QVariantMap{} << "blue"
                                                 << "blue-13" << false << "unit"
                                                 << "blue-13";
    QTest::newRow("an active unit wins over the selection") << QVariantMap{{"active_card_id", "blue-11"}} << "blue"
                                                            << "blue-13" << false << "unit"
                                                            << "blue-11";
    QTest::newRow("an active unit with nothing selected") << QVariantMap{{"active_card_id", "blue-11"}} << "blue"
                                                          << "" << false << "unit"
                                                          << "blue-11";
    // The active id still shuts out the selection even though it matches no unit: blue-13 is a
    // valid choice here, yet the units list appears instead of its unit panel.
    QTest::newRow("an active unit no longer in the state") << QVariantMap{{"active_card_id", "blue-99"}} << "blue"
                                                           << "blue-13" << false << "units"
                                                           << "";
    QTest::newRow("attack mode") << QVariantMap{} << "blue"
                                 << "blue-11" << true << "targets"
                                 << "blue-11";
    // The active unit is the attacker here too, so the title must name blue-13 although blue-11 is
    // selected.
    QTest::newRow("attack mode of the active unit") << QVariantMap{{"active_card_id", "blue-13"}} << "blue"
                                                    << "blue-11" << true << "targets"
                                                    << "blue-13";
    QTest::newRow("attack mode, attacker gone") << QVariantMap{} << "blue"
                                                << "blue-99" << true << "units"
                                                << "";
  }
  // Runs each row through a real binding and checks the answer three ways: by the reported name,
  // by the two flags and by which child is really visible.
  void modes() {
    QFETCH(QVariantMap, changes);
    QFETCH(QString, viewer);
    QFETCH(QString, selected);
    QFETCH(bool, attacking);
    QFETCH(QString, showing);
    QFETCH(QString, unit_name);
    Screen s;
    const QVariantMap state = with(PanelHost::battle(), changes);
    s.bind(state, viewer, selected, QString(), attacking);
    QCOMPARE(s.context->showing(), showing);
    QCOMPARE(s.context->showing_unit(), showing == "unit");
    QCOMPARE(s.context->showing_targets(), showing == "targets");
    int shown = 0;
    // All four panels must exist under Column in every mode; the ones not shown are hidden, not
    // removed. Visibility is asked relative to the context panel, and the count below must come to
    // exactly one, which catches both an empty column and two panels shown together.
    for (const QString name : {"Hand", "Units", "Unit", "Targets"}) {
      auto* panel = s.context->find_as<Control>("Column/" + name);
      QVERIFY(panel);
      if (panel->isVisibleTo(s.context)) {
        ++shown;
        QCOMPARE(panel, s.context->shown_child());
      }
    }
    QCOMPARE(shown, 1);
    // The expected name is looked up from the unit's card_type in the same state. It is tested
    // with contains, so the title may hold more than the name; on failure the real title is
    // printed.
    if (showing == "unit")
      QVERIFY2(s.context->unit()->name_text().contains(
                   CardCatalog::display_name(PanelHost::card(state, unit_name).value("card_type").toString())),
               qPrintable(s.context->unit()->name_text()));
    if (showing == "unit") QVERIFY(s.context->unit()->action_card("move"));
    if (showing == "targets")
      QCOMPARE(s.context->targets()->title(), TargetPanel::title_text(CardView(PanelHost::card(state, unit_name))));
    if (showing == "units") QVERIFY(!s.context->units()->row_names().isEmpty());
    // The banner and the hand are bound whatever is shown.
    QCOMPARE(s.context->banner()->team(), viewer);
    QCOMPARE(s.context->hand()->team, viewer);
  }

  // Compares against a second UnitPanel bound straight to blue-11, rather than against fixed
  // texts. Equal name and chips show that the active unit was bound, not the selected blue-13, and
  // the check survives changes to the fixture's figures.
  void the_bound_unit_is_the_active_one() {
    Screen s;
    const QVariantMap state = with(PanelHost::battle(), {{"active_card_id", "blue-11"}});
    s.bind(state, "blue", "blue-13");
    auto* other = new UnitPanel();
    s.host.place(other, {10, 10}, 1200);
    other->bind(CardView(PanelHost::card(state, "blue-11")), MatchStateView(state), "blue", false, false);
    s.host.settle();
    QCOMPARE(s.context->unit()->name_text(), other->name_text());
    QCOMPARE(s.context->unit()->chip_values(), other->chip_values());
  }

  // Move mode carries a unit id of its own, which must match the bound unit. With blue-11 bound,
  // the id blue-11 arms the move card and blue-13 does not. Both bindings go to the same panel, so
  // the second also proves that an armed card is disarmed again.
  void move_mode_lights_move_only_on_its_unit() {
    Screen s;
    const QVariantMap state = PanelHost::battle();
    s.bind(state, "blue", "blue-11", "blue-11");
    QVERIFY(s.context->unit()->action_card("move")->armed);
    s.bind(state, "blue", "blue-11", "blue-13");
    QVERIFY(!s.context->unit()->action_card("move")->armed);
  }

  // No state is bound first, so the relays must work from construction on and for hidden panels as
  // well. The signals are emitted straight from the children, without any clicks.
  void relays_its_panels_signals() {
    Screen s;
    QSignalSpy picked(s.context, &ContextPanel::unit_picked);
    QSignalSpy target(s.context, &ContextPanel::target_picked);
    QSignalSpy move(s.context, &ContextPanel::move_pressed);
    QSignalSpy attack(s.context, &ContextPanel::attack_pressed);
    QSignalSpy defend(s.context, &ContextPanel::defend_pressed);
    QSignalSpy watch(s.context, &ContextPanel::watch_pressed);
    emit s.context->units()->unit_picked("blue-11", "blue");
    emit s.context->targets()->target_picked("red-12", "red");
    emit s.context->unit()->move_pressed();
    emit s.context->unit()->attack_pressed();
    emit s.context->unit()->defend_pressed();
    emit s.context->unit()->watch_pressed();
    // value(0) gives an empty list when nothing was recorded, so a missing relay fails the
    // comparison instead of reading out of range.
    QCOMPARE(picked.value(0), (QVariantList{"blue-11", "blue"}));
    QCOMPARE(target.value(0), (QVariantList{"red-12", "red"}));
    QCOMPARE(move.count() + attack.count() + defend.count() + watch.count(), 4);
  }

  void the_frame_wears_the_viewers_colours() {
    Screen s;
    // Nothing is bound yet: blue is the look the panel starts with. The binding below is for red
    // while it is blue's turn, so the colours must follow the viewer and not the turn.
    QCOMPARE(s.context->style().border_color, UiTokens::team_color("blue", "edge"));
    QCOMPARE(s.context->style().bg_color, UiTokens::team_color("blue", "panel"));
    s.bind(PanelHost::battle(), "red");
    QCOMPARE(s.context->paint_team(), QString("red"));
    QCOMPARE(s.context->style().border_color, UiTokens::team_color("red", "edge"));
    QCOMPARE(s.context->style().bg_color, UiTokens::team_color("red", "panel"));
    // The banner sits in 46 px and leaves the room to the shown panel.
    QCOMPARE(s.context->banner()->size().height(), double(PlayerBanner::HEIGHT));
    QCOMPARE(s.context->shown_child()->size().height(), double(ContextPanel::ROOM));
  }

  // Covers the drag from start to drop. The highlight depends on the team of the dragged unit,
  // while taking the drop also needs the hand to be on show, so the two are checked separately.
  void a_returning_unit_lights_the_border_and_drops_on_the_hand() {
    Screen s;
    const QVariantMap prep = with(PanelHost::battle(), {{"phase", "preparation"}});
    s.bind(prep, "blue");
    QSignalSpy returned(s.context->hand(), &HandPanel::card_returned);
    // The source sits outside the context panel, as a unit on the board would, so the highlight
    // cannot come from the pointer being over the panel.
    auto* source = new Control(s.host.view.root());
    source->set_rect({1350, 10, 20, 20});
    const DragPayload own{.kind = "card", .card_id = "blue-4", .team = "blue"};
    QVERIFY(DragDrop::instance().begin(source, own.to_variant(), nullptr, {1360, 20}));
    QVERIFY(s.context->drop_highlighted());
    QCOMPARE(s.context->style().border_color, UiTokens::BLUE);
    // Over the banner, where no child takes it, the panel takes it for the hand.
    const QPointF over_banner = s.context->banner()->global_rect().center();
    // The search must end at the context panel itself, neither at the banner nor at the hand. The
    // drop that follows is then passed on, and the hand reports card_returned exactly once.
    QCOMPARE(DragDrop::target_at(s.host.view.scene(), over_banner, own.to_variant()), s.context);
    QVERIFY(DragDrop::instance().drop_at(over_banner));
    QVERIFY(!s.context->drop_highlighted());
    QCOMPARE(returned.count(), 1);
    // The other team's unit never lights it.
    QVERIFY(DragDrop::instance().begin(source, DragPayload{.kind = "card", .card_id = "r", .team = "red"}.to_variant(),
                                       nullptr, {}));
    QVERIFY(!s.context->drop_highlighted());
    // Ends red's drag before blue's begins, so the next highlight can only come from the new
    // payload.
    DragDrop::instance().cancel();
    // Hand hidden in battle: the border still lights, but the panel takes no drop.
    s.bind(PanelHost::battle(), "blue");
    QVERIFY(DragDrop::instance().begin(source, own.to_variant(), nullptr, {1360, 20}));
    QVERIFY(s.context->drop_highlighted());
    // Same payload as the accepted drop above; only the phase differs, and with it the hand's
    // visibility.
    QVERIFY(!s.context->accepts_payload(own.to_variant()));
    DragDrop::instance().cancel();
    QVERIFY(!s.context->drop_highlighted());
  }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestContextPanel)
#include "test_context_panel.moc"
