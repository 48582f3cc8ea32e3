// The hand: which cards it shows and in what order, their counts and costs,
// the faded look of what the coins do not pay for, clicks that arm a type
// only in preparation, drags of the hand payload, the face-down hand that
// never arms, and units dragged back onto the hand.

#include <QtTest>

#include "PanelHost.h"
#include "engine/DragDrop.h"
#include "foundation/uikit/LongPress.h"
#include "panels/HandCard.h"
#include "panels/HandPanel.h"

namespace {

// Builds the least state the hand needs. A map in blue_hand is a known hand of type to count,
// while a number or a null stands for a hidden one. Only blue's values vary; red stays at 4 cards
// and 0 coins, so a mix-up of the teams would show in the counts or the dimming.
QVariantMap hand_state(const QVariant& blue_hand, int coins = 10, const QString& phase = "preparation", int size = 0) {
  return {{"phase", phase},
          {"hands", QVariantMap{{"blue", blue_hand}, {"red", 4}}},
          {"hand_sizes", QVariantMap{{"blue", size}, {"red", 4}}},
          {"points", QVariantMap{{"blue", coins}, {"red", 0}}}};
}

// Keeps the order in which cards() gives them, so one comparison checks both which cards exist and
// where they stand.
QStringList names_of(const HandPanel* hand) {
  QStringList out;
  for (HandCard* card : hand->cards()) out << card->objectName();
  return out;
}

QStringList counts_of(const HandPanel* hand) {
  QStringList out;
  for (HandCard* card : hand->cards()) out << card->count_text();
  return out;
}

// A hand inside its own host window, built anew for each test so that no armed type or card
// carries over.
struct Screen {
  PanelHost host{QSize(1000, 300)};
  HandPanel* hand = new HandPanel();
  Screen() { host.place(hand, {10, 10}, 900); }
  // Settling after the binding matters: the tests read card rectangles to aim the pointer, and
  // these must come from the new layout.
  void bind(const QVariantMap& state) {
    hand->bind_state(MatchStateView(state));
    host.settle();
  }
  HandCard* card(const QString& type) const { return hand->card_for(type); }
  QPointF middle(const Control* c) const { return c->global_rect().center(); }
  // Leaves the button down, so a test can look at the drag midway and must call release itself. A
  // short step of 12 pixels comes before the long move. Moves name no button of their own but
  // report the left one as held, as Qt does.
  void drag(const QPointF& from, const QPointF& to) {
    host.view.push_pointer(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    host.view.push_pointer(QEvent::MouseMove, from + QPointF(12, 0), Qt::NoButton, Qt::LeftButton);
    host.view.push_pointer(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  }
  // Qt reports the buttons still held after the event, hence NoButton as the last argument.
  void release(const QPointF& at) {
    host.view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    host.settle();
  }
};

}  // namespace

class TestHandPanel : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs this after each test and each data row, also after a failed one. DragDrop is a
  // single shared instance, so a drag left open would otherwise reach into the next test.
  void cleanup() { DragDrop::instance().cancel(); }

  // A QVariantMap sorts its keys alphabetically (archer, bluff, dragon, knight and so on). The
  // expected order of bluff, militia, knight, archer, mage, dragon can therefore come only from
  // the panel, not from the way a row is written.
  void rows_data() {
    QTest::addColumn<QVariant>("hand");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QStringList>("texts");
    // The dragon is in the map with a count of 0 and gets no card; the size of 3 is the one bluff
    // and the two knights.
    QTest::newRow("hand order, no empty types") << QVariant(QVariantMap{{"knight", 2}, {"bluff", 1}, {"dragon", 0}})
                                                << 3 << QStringList{"Card_bluff", "Card_knight"}
                                                << QStringList{"\u00d71", "\u00d72"} << QStringList{"Bluff", "Knight"};
    QTest::newRow("all six, in hand order")
        << QVariant(QVariantMap{{"dragon", 1}, {"mage", 1}, {"archer", 1}, {"knight", 1}, {"militia", 3}, {"bluff", 2}})
        << 9 << QStringList{"Card_bluff", "Card_militia", "Card_knight", "Card_archer", "Card_mage", "Card_dragon"}
        << QStringList{"\u00d72", "\u00d73", "\u00d71", "\u00d71", "\u00d71", "\u00d71"}
        << QStringList{"Bluff", "Militia", "Knight", "Archer", "Mage", "Dragon"};
    QTest::newRow("unknown types and negative counts are not shown")
        << QVariant(QVariantMap{{"ghost", 3}, {"archer", -1}, {"mage", 2.0}}) << 5 << QStringList{"Card_mage"}
        << QStringList{"\u00d72"} << QStringList{"Mage"};
    // An empty map is a known hand and gives no cards at all, unlike the null further down, which
    // is a hidden hand and gives one face-down card.
    QTest::newRow("a known hand without cards shows none")
        << QVariant(QVariantMap{}) << 0 << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("a hidden hand shows one face-down card")
        << QVariant(5) << 5 << QStringList{"Card_hidden"} << QStringList{"\u00d75"} << QStringList{"Hidden"};
    QTest::newRow("a hidden hand of none still shows it")
        << QVariant() << 0 << QStringList{"Card_hidden"} << QStringList{"\u00d70"} << QStringList{"Hidden"};
  }
  void rows() {
    QFETCH(QVariant, hand);
    QFETCH(int, size);
    QFETCH(QStringList, names);
    QFETCH(QStringList, counts);
    QFETCH(QStringList, texts);
    Screen s;
    s.bind(hand_state(hand, 10, "preparation", size));
    QCOMPARE(names_of(s.hand), names);
    QCOMPARE(counts_of(s.hand), counts);
    QStringList shown;
    for (HandCard* card : s.hand->cards()) shown << card->name_text();
    QCOMPARE(shown, texts);
    // These lookups fix the node names on the path, so renaming a node inside the panel or the
    // card breaks them. The face-down card has to own the cost node too, though its cost text is
    // empty.
    for (const QString& name : names)
      QVERIFY(s.host.view.root()->find(QStringLiteral("Hand/VBox/Cards/%1/VBox/ArtWell/Cost/Value").arg(name)));
    // A rebinding replaces the cards rather than adding to them.
    s.bind(hand_state(hand, 10, "preparation", size));
    QCOMPARE(names_of(s.hand), names);
  }

  void cards_keep_their_least_size() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    QCOMPARE(s.card("knight")->custom_minimum_size(), HandCard::CARD_SIZE);
    // The minimum is compared exactly but the laid-out size only from below, as the layout may
    // make a card larger than its minimum.
    QVERIFY(s.card("knight")->size().width() >= 127 && s.card("knight")->size().height() >= 156);
  }

  void costs_and_dimming() {
    Screen s;
    // With 3 coins the knight (cost 3) can just be paid, the mage (cost 4) is one coin short and
    // the bluff is free.
    s.bind(hand_state(QVariantMap{{"knight", 1}, {"mage", 1}, {"bluff", 1}}, 3));
    HandCard* knight = s.card("knight");
    HandCard* mage = s.card("mage");
    QCOMPARE(knight->cost_text(), QString("3"));
    QCOMPARE(mage->cost_text(), QString("4"));
    QCOMPARE(s.card("bluff")->cost_text(), QString("0"));
    // Exactly the coins held: opaque; one more: faded.
    QCOMPARE(knight->modulate().alphaF(), 1.0f);
    // The tolerance covers the rounding of the stored alpha value.
    QVERIFY(qAbs(mage->modulate().alphaF() - HandCard::DIM_ALPHA) < 0.01);
    // The faded card still drags.
    DragPayload started;
    connect(&DragDrop::instance(), &DragDrop::drag_started, this,
            [&](const QVariant& p) { started = DragPayload::of(p); });
    s.drag(s.middle(mage), s.middle(mage) + QPointF(40, -60));
    // The lambda writes to the local payload by reference, and the test object outlives this
    // function. Without the disconnect, a later drag would write to a variable that no longer
    // exists.
    disconnect(&DragDrop::instance(), &DragDrop::drag_started, this, nullptr);
    // The payload starts out empty, so this also fails when drag_started was never sent.
    QCOMPARE(started, (DragPayload{.kind = "hand", .team = "blue", .card_type = "mage"}));
    // During the drag the source card is both lifted and lit; the release has to take the lift
    // away again.
    QVERIFY(mage->is_lifted());
    QVERIFY(mage->is_hot());
    s.release(s.middle(mage) + QPointF(40, -60));
    QVERIFY(!mage->is_lifted());
  }

  void clicks_arm_only_in_preparation_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("emits");
    QTest::newRow("preparation") << "preparation" << true;
    QTest::newRow("reveal") << "reveal" << false;
    QTest::newRow("battle") << "battle" << false;
    QTest::newRow("round end") << "round_end" << false;
  }
  void clicks_arm_only_in_preparation() {
    QFETCH(QString, phase);
    QFETCH(bool, emits);
    Screen s;
    // Two archers and 10 coins leave the phase as the only thing that differs between the rows.
    s.bind(hand_state(QVariantMap{{"archer", 2}}, 10, phase));
    QSignalSpy clicked(s.hand, &HandPanel::card_clicked);
    s.host.press(s.card("archer"));
    QCOMPARE(clicked.count(), emits ? 1 : 0);
    // Read only when a click is expected, because the spy's list is empty in the other phases and
    // has no first entry.
    if (emits) QCOMPARE(clicked.first().first().toString(), QString("archer"));
  }

  void a_press_that_drags_is_no_click() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    QSignalSpy clicked(s.hand, &HandPanel::card_clicked);
    HandCard* knight = s.card("knight");
    s.drag(s.middle(knight), s.middle(knight) + QPointF(0, -80));
    QVERIFY(DragDrop::instance().is_dragging());
    // The preview is a plain control of the card's size with a second HandCard as its first child.
    // The fading sits on that copy, not on the wrapper.
    Control* preview = DragDrop::instance().preview();
    QVERIFY(preview);
    QCOMPARE(preview->size_value(), knight->size_value());
    auto* copy = qobject_cast<HandCard*>(preview->child_controls().value(0));
    QVERIFY(copy);
    QCOMPARE(copy->modulate().alphaF(), float(HandCard::PREVIEW_ALPHA));
    // The preview lies under the pointer, so it must ignore the mouse or it would be hit instead
    // of the drop target below it.
    QCOMPARE(preview->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    s.release(s.middle(knight) + QPointF(0, -80));
    QCOMPARE(clicked.count(), 0);
    // The next plain press is a click again.
    s.host.press(knight);
    QCOMPARE(clicked.count(), 1);
  }

  void the_lift_after_a_long_press_is_no_click() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    QSignalSpy clicked(s.hand, &HandPanel::card_clicked);
    const QPointF at = s.middle(s.card("knight"));
    // This detector is handed its events directly, beside the ones pushed into the view, so the
    // test decides exactly when the hold is over.
    LongPress detector;
    detector.enabled = true;
    // The finger goes down on the card and stays still until the long press fires.
    s.host.view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    PointerPrefilter::Event touch{QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true, nullptr};
    detector.handle(touch);
    // Passing a time HOLD_MS ahead makes the long press fire at once, without any waiting.
    detector.tick(Clock::now() + LongPress::HOLD_MS);
    QVERIFY(LongPress::claimed());
    // Then it lifts: no click.
    s.release(at);
    QCOMPARE(clicked.count(), 0);
    // Differs from the touch above only in its fifth value. The claim is read without a detector
    // object, so it is shared state; left standing, it would outlast this test.
    PointerPrefilter::Event mouse{QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, false, nullptr};
    detector.handle(mouse);  // any next left press ends the claim
    QVERIFY(!LongPress::claimed());
    s.host.press(at);
    QCOMPARE(clicked.count(), 1);
  }

  void a_refresh_keeps_the_drag_of_a_card_still_held() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"knight", 1}, {"archer", 2}}));
    HandCard* archer = s.card("archer");
    s.drag(s.middle(archer), s.middle(archer) + QPointF(0, -80));
    QVERIFY(DragDrop::instance().is_dragging());
    // The opponent acts meanwhile: the state comes again, with a mage more.
    s.bind(hand_state(QVariantMap{{"knight", 1}, {"archer", 2}, {"mage", 1}}));
    QVERIFY(DragDrop::instance().is_dragging());
    // Compares addresses: the drag goes on because the refresh kept the very same card object, not
    // an equal new one.
    QCOMPARE(DragDrop::instance().source(), archer);
    QCOMPARE(names_of(s.hand), (QStringList{"Card_knight", "Card_archer", "Card_mage"}));
    QVERIFY(archer->is_lifted());
    // The middle is worked out again here, since the added mage may have changed the layout.
    s.release(s.middle(archer) + QPointF(0, -80));
    QVERIFY(!DragDrop::instance().is_dragging());
    // A type no longer held takes its drag with it.
    s.drag(s.middle(archer), s.middle(archer) + QPointF(0, -80));
    QVERIFY(DragDrop::instance().is_dragging());
    // The archer card is dropped in this binding, so its pointer must not be used from here on.
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    QCOMPARE(names_of(s.hand), (QStringList{"Card_knight"}));
    QVERIFY(!DragDrop::instance().is_dragging());
  }

  void a_face_down_hand_never_arms() {
    Screen s;
    s.bind(hand_state(QVariant(), 10, "preparation", 0));
    // The face-down card is filed under the empty type, so an empty string finds it.
    HandCard* hidden = s.hand->card_for(QString());
    QVERIFY(hidden);
    QCOMPARE(hidden->cost_text(), QString());
    QCOMPARE(hidden->hover_subject(), HoverTarget::hidden());
    QCOMPARE(hidden->modulate().alphaF(), 1.0f);
    QSignalSpy clicked(s.hand, &HandPanel::card_clicked);
    s.host.hover(hidden);
    QVERIFY(!hidden->is_hot());
    s.host.press(hidden);
    s.drag(s.middle(hidden), s.middle(hidden) + QPointF(0, -80));
    QVERIFY(!DragDrop::instance().is_dragging());
    s.release(s.middle(hidden) + QPointF(0, -80));
    QCOMPARE(clicked.count(), 0);
    // Arms a type while the hand is hidden, then binds again. The same card object is still in
    // place afterwards and must not be marked.
    s.hand->set_place_type("knight");
    s.bind(hand_state(QVariant(), 10, "preparation", 0));
    QVERIFY(!hidden->is_selected());
  }

  void known_cards_light_on_hover_and_name_their_subject() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"dragon", 1}}));
    HandCard* dragon = s.card("dragon");
    QCOMPARE(dragon->hover_subject(), HoverTarget::hand("blue", "dragon"));
    s.host.hover(dragon);
    QVERIFY(dragon->is_hot());
    // A point near the window's lower right corner, away from the card, so the light has to go
    // out.
    s.host.move_to({990, 290});
    QVERIFY(!dragon->is_hot());
  }

  void the_armed_type_follows_the_hand() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"mage", 1}, {"knight", 1}}));
    // Marks the card at once, with no binding in between.
    s.hand->set_place_type("mage");
    QVERIFY(s.card("mage")->is_selected());
    QVERIFY(!s.card("knight")->is_selected());
    QSignalSpy clicked(s.hand, &HandPanel::card_clicked);
    // Still held: the new mage card is marked, nothing is emitted.
    s.bind(hand_state(QVariantMap{{"mage", 1}, {"knight", 1}}));
    QVERIFY(s.card("mage")->is_selected());
    QCOMPARE(clicked.count(), 0);
    // Gone: disarmed once, during the binding.
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    QCOMPARE(clicked.count(), 1);
    // An empty type is how the panel tells its listener that nothing is armed any more.
    QCOMPARE(clicked.first().first().toString(), QString());
    QCOMPARE(s.hand->place_type(), QString());
    // A further binding finds nothing armed and so must stay silent; the count remains 1.
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    QCOMPARE(clicked.count(), 1);
  }

  void game_over_leaves_nothing_to_press() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    s.hand->set_place_type("knight");
    s.bind(hand_state(QVariantMap{{"knight", 1}}, 10, "game_over"));
    HandCard* knight = s.card("knight");
    QVERIFY(!knight->is_selected());
    QVERIFY(knight->is_inert());
    QCOMPARE(s.hand->place_type(), QString());
    // Listens to the card and not the panel, so it proves that the card itself sends nothing,
    // rather than that the panel swallows the click. It is made after the binding, which leaves
    // any disarming out of the count.
    QSignalSpy clicked(knight, &HandCard::clicked);
    s.host.press(knight);
    s.drag(s.middle(knight), s.middle(knight) + QPointF(0, -80));
    QVERIFY(!DragDrop::instance().is_dragging());
    s.release(s.middle(knight) + QPointF(0, -80));
    QCOMPARE(clicked.count(), 0);
  }

  // The hand keeps its cards from one refresh to the next; a card kept
  // through a game over presses again in the next match.
  void a_refresh_keeps_the_cards_and_their_use() {
    Screen s;
    s.bind(hand_state(QVariantMap{{"knight", 2}, {"archer", 1}}));
    HandCard* knight = s.card("knight");
    s.bind(hand_state(QVariantMap{{"knight", 1}, {"archer", 1}}));
    // The card is the same object with a new count, so pointers to it stay valid for as long as
    // its type is held.
    QCOMPARE(s.card("knight"), knight);
    QCOMPARE(knight->count_text(), QString("\u00d71"));
    s.bind(hand_state(QVariantMap{{"knight", 1}, {"archer", 1}}, 10, "game_over"));
    QVERIFY(knight->is_inert());
    s.bind(hand_state(QVariantMap{{"knight", 1}, {"archer", 1}}));
    // Inertness has to be undone by the next binding in a playable phase, because the kept card is
    // never rebuilt.
    QVERIFY(!knight->is_inert());
    QSignalSpy clicked(s.hand, &HandPanel::card_clicked);
    s.host.press(knight);
    // A press through the host is already a full click elsewhere in these tests, so this extra
    // release must not add a second one.
    s.release(s.middle(knight));
    QCOMPARE(clicked.count(), 1);
    // The archer gone, its card goes; the order stays the hand's.
    s.bind(hand_state(QVariantMap{{"knight", 1}}));
    QVERIFY(!s.hand->has_type("archer"));
    QCOMPARE(s.hand->cards().size(), 1);
  }

  void returns_data() {
    QTest::addColumn<bool>("accept_returns");
    QTest::addColumn<DragPayload>("payload");
    QTest::addColumn<bool>("accepted");
    // The only payload the hand takes: a unit from the board, of its own team, while returns are
    // open. Each of the other rows breaks one of these conditions.
    const DragPayload own{.kind = "card", .card_id = "blue-4", .team = "blue"};
    QTest::newRow("own unit, returns open") << true << own << true;
    QTest::newRow("own unit, live battle") << false << own << false;
    QTest::newRow("the other team's unit")
        << true << DragPayload{.kind = "card", .card_id = "r", .team = "red"} << false;
    QTest::newRow("a hand card") << true << DragPayload{.kind = "hand", .team = "blue", .card_type = "knight"} << false;
  }
  void returns() {
    QFETCH(bool, accept_returns);
    QFETCH(DragPayload, payload);
    QFETCH(bool, accepted);
    Screen s;
    s.hand->accept_returns = accept_returns;
    s.bind(hand_state(QVariantMap{{"knight", 1}, {"archer", 1}}));
    QCOMPARE(s.hand->accepts_payload(payload.to_variant()), accepted);
    QSignalSpy returned(s.hand, &HandPanel::card_returned);
    // Dropped on a card and on the gap beside the cards: both reach the hand.
    auto* source = new Control(s.host.view.root());
    source->set_rect({950, 250, 20, 20});
    // The archer is the last of the two cards, so 60 pixels right of its edge lies the empty part
    // of the row.
    for (const QPointF& at :
         {s.middle(s.card("knight")), s.card("archer")->global_rect().topRight() + QPointF(60, 40)}) {
      // A drag begins with any payload, even one the hand will refuse; the answer comes only with
      // the drop.
      QVERIFY(DragDrop::instance().begin(source, payload.to_variant(), nullptr, {960, 260}));
      DragDrop::instance().move_to(at);
      QCOMPARE(DragDrop::instance().drop_at(at), accepted);
    }
    QCOMPARE(returned.count(), accepted ? 2 : 0);
    // The signal carries the team first and the unit's id second.
    if (accepted) QCOMPARE(returned.first(), (QVariantList{"blue", "blue-4"}));
  }
};

// Supplies main, so this test needs an executable of its own. The moc include below it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHandPanel)
#include "test_hand_panel.moc"
