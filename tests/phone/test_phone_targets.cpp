/*
 * Drives the phone's target list and move pill with synthetic presses and compares the list with
 * the desktop panels' own helper functions, so wording and order on the two screens cannot drift
 * apart unnoticed. A list test edits a fixture match state, binds it to a list placed in a
 * PhoneViewHost, sends mouse events through the host and counts the resulting signals with a
 * QSignalSpy. Where it matters whether the press or the release acts, the count is read between
 * the two. A slot ending in _data fills the table for the slot of the same name, which Qt Test
 * runs once per row.
 */
#include <QSignalSpy>
#include <QtTest>

#include "PhoneViewHost.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"
#include "panels/TargetPanel.h"
#include "panels/UnitPanel.h"
#include "phone/MobileTargetList.h"
#include "phone/MobileTargetPill.h"
#include "state/MatchStateView.h"
#include "support/StateEdits.h"

// The phone's aiming aids: the target list in the drawer's big area (rows
// grouped and worded as the desktop target panel words them, a tap picks,
// a finger that travels scrolls, Cancel), and the move pill in the slot
// beside the action row.
namespace {

using state_edits::target;
using state_edits::with_card;

// The red units in reach of blue-11, the dragon on 4A: the mage beside it,
// the archer, dragon and militia further up, and an entry that is no record.
QVariantList enemies_in_reach() {
  // The columns run 5, 4, 6, 5, so the input is not sorted by distance and a list that merely kept
  // the input order could be told from one that groups it. The trailing string stands for an entry
  // of the wrong type.
  return {target("red-10", 5, "A", {{"damage", 7}, {"defeats", true}, {"overwatch_damage", 4}}),
          target("red-12", 4, "B", {{"damage", 6}, {"defeats", true}}),
          target("red-14", 6, "C", {{"damage", 2}, {"counter_damage", 2}}),
          target("red-8", 5, "C", {{"damage", 7}, {"guard_counter_damage", 3}, {"counter_damage", 5}}), "not a record"};
}

QVariantMap many_targets(const QVariantMap& battle) {
  return with_card(battle, "blue-11", {{"legal_targets", enemies_in_reach()}});
}

}  // namespace

class TestPhoneTargets : public QObject {
  Q_OBJECT

  struct Listed {
    // The constructor body hands the new list to this host, so the host has to exist first. The
    // struct keeps a plain pointer to the list and does not delete it.
    PhoneViewHost host;
    MobileTargetList* list = nullptr;
    // Kept as a member so that a test can change it and call bind() again, as the flick test does
    // for blue-13.
    QVariantMap state;
    explicit Listed(const QVariantMap& s, const QString& attacker = QStringLiteral("blue-11")) : state(s) {
      list = host.place(new MobileTargetList());
      bind(attacker);
    }
    // Builds a fresh MatchStateView from state on each call, so an edit to state reaches the list
    // at the next bind and not before. The attacker's id may be missing from the state; the
    // bad-targets table binds blue-99 on purpose.
    void bind(const QString& attacker) {
      const MatchStateView match(state);
      list->bind(match, match.card(attacker));
      host.settle();
    }
  };

private slots:
  // The rows say what the desktop target panel says, in its order.
  void rows_are_worded_as_the_desktop_list() {
    Listed l(many_targets(PhoneViewHost::battle()));
    const MatchStateView match(l.state);
    const CardView attacker = match.card("blue-11");
    QCOMPARE(l.list->title(), TargetPanel::title_text(attacker));
    // The literal is checked as well as the helper, so a wrong title that came from the shared
    // helper itself would still fail here.
    QCOMPARE(l.list->title(), QStringLiteral("Dragon \u00b7 4A attacks"));

    // The groups are flattened into one run of ids, because the list hands out its rows as one
    // sequence without saying which group a row belongs to.
    QStringList labels, ids;
    for (const UnitPanel::TargetGroup& group : UnitPanel::grouped_targets(attacker, match)) {
      labels << group.label;
      for (const TargetView& t : group.rows) ids << t.target_id();
    }
    QCOMPARE(l.list->group_labels(), labels);
    QStringList shown;
    for (PanelContainer* row : l.list->rows()) {
      const QString id = row->property(MobileTargetList::TAG_TARGET_ID).toString();
      shown << id;
      QCOMPARE(row->objectName(), MobileTargetList::row_name(id));
      // A row carries just the target's id, so the record is looked up again among the attacker's
      // legal targets. An id that matches none gives a default TargetView, and the text checks
      // below then compare against that.
      const TargetView t = [&] {
        for (const TargetView& v : attacker.legal_targets())
          if (v.target_id() == id) return v;
        return TargetView();
      }();
      const TargetPanel::Subject subject = TargetPanel::subject_of(match, t);
      QCOMPARE(row->find_as<Label>("Line/Name")->text(), TargetPanel::target_name(subject));
      QCOMPARE(row->find_as<Label>("Line/Preview")->text(), UnitPanel::preview_text(t));
      QCOMPARE(row->find_as<Label>("Line/Health")->text(), TargetPanel::target_hp(subject));
      QCOMPARE(row->property(MobileTargetList::TAG_TEAM).toString(), QStringLiteral("red"));
      // The 0.01 absorbs floating-point error from scaling mock pixels; a row may be taller than
      // ROW_H but not shorter.
      QVERIFY(row->size().height() >= MobileShell::mpx(MobileTargetList::ROW_H) - 0.01);
    }
    // The loop above looks at the rows that exist, so a missing, extra or reordered row would pass
    // it. This comparison of the whole id sequence is what catches those, and an empty list too.
    QCOMPARE(shown, ids);
  }

  // A finger's tap on a row picks that target once; a finger that travels
  // further than the slop picks nothing.
  void a_tap_picks_one_target_data() {
    // The distance is added to the press point as it stands, without MobileShell::mpx, so 12 and
    // 13 are view pixels. The last distance that still picks is 12; 13 is already a drag.
    QTest::addColumn<double>("moved");
    QTest::addColumn<int>("picks");
    QTest::newRow("still") << 0.0 << 1;
    QTest::newRow("12 px") << 12.0 << 1;
    QTest::newRow("13 px") << 13.0 << 0;
  }
  void a_tap_picks_one_target() {
    QFETCH(double, moved);
    QFETCH(int, picks);
    Listed l(many_targets(PhoneViewHost::battle()));
    QSignalSpy picked(l.list, &MobileTargetList::target_picked);
    PanelContainer* row = l.list->row_of("red-12");
    QVERIFY(row);
    const QPointF at = row->global_rect().center();
    l.host.push(QEvent::MouseButtonPress, at);
    // The pick belongs to the release. At the press it is still open whether the finger will
    // travel, so a signal here would be too early.
    QCOMPARE(picked.count(), 0);
    // Sideways, so the list does not take the press over as a scroll.
    l.host.push(QEvent::MouseButtonRelease, at + QPointF(moved, 0));
    l.host.settle();
    QCOMPARE(picked.count(), picks);
    // With no pick expected the spy holds no first call to read. When there is one, its arguments
    // are the target's id and then its team.
    if (picks) {
      QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("red-12"));
      QCOMPARE(picked.at(0).at(1).toString(), QStringLiteral("red"));
    }
  }

  // A vertical flick over the rows scrolls the list and picks nothing.
  void a_flick_scrolls_and_picks_nothing() {
    // Four records in reach plus six ghosts make ten rows, so that the content is taller than the
    // list.
    QVariantList more = enemies_in_reach();
    for (int i = 0; i < 6; ++i) more << target(QStringLiteral("ghost-%1").arg(i), 6, "A", {{"damage", 1}});
    const QVariantMap state = with_card(PhoneViewHost::battle(), "blue-11", {{"legal_targets", more}});
    Listed l(state);
    // A precondition for the rest: if the rows all fitted, the flick would have nothing to scroll
    // and the test would say nothing about it.
    QVERIFY(l.list->scroll()->max_scroll().y() > 0);
    QSignalSpy picked(l.list, &MobileTargetList::target_picked);
    const QPointF at = l.list->rows().at(2)->global_rect().center();
    l.host.push(QEvent::MouseButtonPress, at);
    // Six moves of 10 px take the finger 60 px up, well past the 12 px a tap may travel, and the
    // release comes at the last point. An upward finger pulls later rows into view, so the scroll
    // offset grows from 0.
    for (int step = 1; step <= 6; ++step) l.host.push(QEvent::MouseMove, at - QPointF(0, 10 * step));
    l.host.push(QEvent::MouseButtonRelease, at - QPointF(0, 60));
    l.host.settle();
    QCOMPARE(picked.count(), 0);
    QVERIFY(l.list->scroll()->scroll().y() > 0);

    // The same attacker again keeps the place; another starts at the top.
    const double kept = l.list->scroll()->scroll().y();
    l.bind("blue-11");
    QCOMPARE(l.list->scroll()->scroll().y(), kept);
    // blue-13 gets the same long target list, so the 0 expected below has to come from the change
    // of attacker and not from a list too short to hold the old offset.
    l.state = with_card(l.state, "blue-13", {{"legal_targets", more}});
    l.bind("blue-13");
    QCOMPARE(l.list->scroll()->scroll().y(), 0.0);
  }

  // Cancel acts on the press, and its touch area reaches past the drawn capsule.
  void cancel_acts_on_its_press_data() {
    QTest::addColumn<double>("above");  // mock px above the capsule's top
    QTest::addColumn<int>("cancels");
    // The value is negated on its way down the screen: -19 gives y = top + mpx(19), inside the
    // capsule, while 2 gives y = top - mpx(2), just outside the drawn shape.
    QTest::newRow("centre") << -19.0 << 1;
    QTest::newRow("2 above") << 2.0 << 1;
  }
  void cancel_acts_on_its_press() {
    QFETCH(double, above);
    QFETCH(int, cancels);
    Listed l(many_targets(PhoneViewHost::battle()));
    QSignalSpy cancelled(l.list, &MobileTargetList::cancel_pressed);
    QSignalSpy picked(l.list, &MobileTargetList::target_picked);
    auto* cancel = l.list->find_as<Control>("Header/Cancel");
    // Stops the test with a clear failure if the node path no longer matches, before the pointer
    // is used.
    QVERIFY(cancel);
    const QRectF r = cancel->global_rect();
    l.host.push(QEvent::MouseButtonPress, {r.center().x(), r.top() - MobileShell::mpx(above)});
    // Read before the release is sent, so a Cancel that waited for the release would count 0 here.
    // The same number after the release shows that the gesture is not counted twice.
    QCOMPARE(cancelled.count(), cancels);
    l.host.push(QEvent::MouseButtonRelease, {r.center().x(), r.top() - MobileShell::mpx(above)});
    QCOMPARE(cancelled.count(), cancels);
    QCOMPARE(picked.count(), 0);
    QVERIFY(r.height() >= MobileShell::mpx(MobileTargetPill::CANCEL_H) - 0.01);
  }

  // ---- Records it must survive -----------------------------------------------
  void bad_targets_give_a_sensible_list_data() {
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("attacker");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("names");   // the rows' names
    QTest::addColumn<QStringList>("health");  // the rows' health texts

    const QVariantMap battle = PhoneViewHost::battle();
    QTest::newRow("no legal targets") << with_card(battle, "blue-11", {{"legal_targets", QVariantList{}}}) << "blue-11"
                                      << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("targets not a list") << with_card(battle, "blue-11", {{"legal_targets", "everyone"}}) << "blue-11"
                                        << QStringList{} << QStringList{} << QStringList{};
    // The target record is sound but its card is not in the state. The row stays, with the label
    // worked out from the record's own cell (5A is one column from the attacker on 4A), the name
    // Hidden and no health.
    QTest::newRow("target card gone")
        << with_card(battle, "blue-11", {{"legal_targets", QVariantList{target("red-99", 5, "A", {{"damage", 2}})}}})
        << "blue-11" << QStringList{"NEXT TILE \u00b7 5A"} << QStringList{"Hidden"} << QStringList{""};
    // The kind is added after the helper has built the record, and it is what turns the fallback
    // name from Hidden into Structure. Column 4 equals the attacker's, hence SAME TILE.
    QVariantMap tower = target("no-such-tower", 4, "A");
    tower.insert("kind", "structure");
    QTest::newRow("structure gone") << with_card(battle, "blue-11", {{"legal_targets", QVariantList{tower}}})
                                    << "blue-11" << QStringList{"SAME TILE \u00b7 4A"} << QStringList{"Structure"}
                                    << QStringList{""};
    QTest::newRow("only junk entries") << with_card(battle, "blue-11",
                                                    {{"legal_targets", QVariantList{1, "two", QVariantList{}}}})
                                       << "blue-11" << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("attacker gone") << battle << "blue-99" << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("empty state") << QVariantMap() << "blue-11" << QStringList{} << QStringList{} << QStringList{};
  }
  void bad_targets_give_a_sensible_list() {
    QFETCH(QVariantMap, state);
    QFETCH(QString, attacker);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, names);
    QFETCH(QStringList, health);
    Listed l(state, attacker);
    // The wording is left open because the attacker differs between rows, but even a missing
    // attacker must leave some title.
    QVERIFY(!l.list->title().isEmpty());
    QCOMPARE(l.list->group_labels(), labels);
    QStringList shown_names, shown_health;
    for (PanelContainer* row : l.list->rows()) {
      shown_names << row->find_as<Label>("Line/Name")->text();
      shown_health << row->find_as<Label>("Line/Health")->text();
      // The targets that get a row in this table cannot be found in the state, so there is no team
      // to tag them with.
      QCOMPARE(row->property(MobileTargetList::TAG_TEAM).toString(), QString());
    }
    QCOMPARE(shown_names, names);
    QCOMPARE(shown_health, health);
    QSignalSpy picked(l.list, &MobileTargetList::target_picked);
    for (PanelContainer* row : l.list->rows()) l.host.tap(row);
    // A row without a card behind it can still be picked: one tap on each gives one signal each.
    // An id with no row makes tap_row return false.
    QCOMPARE(picked.count(), names.size());
    QVERIFY(!l.list->tap_row("nobody"));
  }

  // Six characters (slash, colon, dot, at sign, quote and percent) each become an underscore. The
  // slash matters most, since find_as takes paths such as Line/Name in which it separates the
  // steps.
  void row_names_are_safe_node_names() {
    QCOMPARE(MobileTargetList::row_name("red/7:a.b@c\"d%e"), QStringLiteral("Target_red_7_a_b_c_d_e"));
    QCOMPARE(MobileTargetList::row_name("red-8"), TargetPanel::row_name("red-8"));
  }

  // ---- The move pill ---------------------------------------------------------------
  void pill_names_the_moving_unit() {
    const MatchStateView match(PhoneViewHost::battle());
    QCOMPARE(MobileTargetPill::move_title(match.card("blue-4")), QStringLiteral("Move \u00b7 Knight"));
    // A default CardView stands for a unit that could not be found; the title must still read as a
    // sentence part.
    QCOMPARE(MobileTargetPill::move_title(CardView()), QStringLiteral("Move \u00b7 Hidden"));

    PhoneViewHost host;
    auto* slot = new Control(host.view.root());
    slot->setObjectName("TargetSlot");
    slot->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    // The slot is mpx(42) tall, and the other 8 mock px are the gap left between its lower edge
    // and y = 585.
    const double top = 585 - MobileShell::mpx(8 + 42);
    slot->set_rect({400, top, 500, MobileShell::mpx(42)});
    auto* pill = new MobileTargetPill(slot);
    host.settle();
    // A new pill stays hidden until show_pill(true, ...) is called, even though its slot is
    // already laid out.
    QVERIFY(!pill->isVisible());
    pill->show_pill(true, MobileTargetPill::move_title(match.card("blue-4")));
    host.settle();
    QVERIFY(pill->pill()->isVisible());
    QCOMPARE(pill->name_text(), QStringLiteral("Move \u00b7 Knight"));
    QCOMPARE(pill->hint_text(), QStringLiteral("tap a blue tile"));
    const QRectF drawn = pill->pill()->global_rect();
    // In a slot wider than its words, the pill is narrower than the 500 on offer, keeps to the
    // right edge and is centred in height.
    QCOMPARE(drawn.right(), slot->global_rect().right());
    QVERIFY(qAbs(drawn.height() - MobileShell::mpx(MobileTargetPill::H)) < 0.01);
    QVERIFY(qAbs(drawn.center().y() - slot->global_rect().center().y()) < 0.01);
    QVERIFY(drawn.width() < 500);

    // Cancel, pressed through its own touch area.
    QSignalSpy cancelled(pill, &MobileTargetPill::cancel_pressed);
    host.push(QEvent::MouseButtonPress, pill->cancel_button_node()->global_rect().center());
    QCOMPARE(cancelled.count(), 1);
    host.push(QEvent::MouseButtonRelease, pill->cancel_button_node()->global_rect().center());

    // A narrow slot gives a pill exactly as wide, its words cut.
    slot->set_rect({400, top, 240, MobileShell::mpx(42)});
    host.settle();
    QCOMPARE(pill->pill()->global_rect().width(), 240.0);
    QCOMPARE(pill->pill()->global_rect().right(), slot->global_rect().right());
    pill->show_pill(false);
    QVERIFY(!pill->isVisible());
  }
};

// QTEST_MAIN supplies main() and runs the private slots. The class with Q_OBJECT is defined in a
// .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestPhoneTargets)
#include "test_phone_targets.moc"
