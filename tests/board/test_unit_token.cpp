// The unit token: what it shows for a card (figure, mirroring, base or shadow,
// dial, badges, spent and locked looks), where it puts its parts, and how it
// takes the pointer: a press without a drag selects, a drag carries the unit,
// a locked token takes nothing.

#include <QtTest>

#include "board/BoardHosts.h"
#include "board/LifeDial.h"
#include "board/ShieldBadge.h"
#include "board/StateBadge.h"
#include "board/TinySwordsPack.h"
#include "board/UnitToken.h"
#include "core/Clock.h"
#include "engine/DragDrop.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "foundation/uikit/LongPress.h"

namespace {

// A board cell as a token sees it: it takes selections and drops, may open its
// stack, and notes the presses that reach it.
class FakeCell : public Control, public SelectHost, public DropHost {
public:
  // The parent places the cell in the item tree, which is how a token inside it can reach it as
  // its select and drop host.
  explicit FakeCell(QGraphicsItem* parent) : Control(parent) {}
  void request_select(const DragPayload& payload) override { selected << payload; }
  // The answer decides where a right press ends: true lets the token keep it, false lets it travel
  // on to gui_input() below. The count goes up either way, so a test can tell "asked and declined"
  // from "not asked".
  bool request_inspect() override {
    ++inspected;
    return inspect;
  }
  // Only board cards and hand cards are welcome. The drop test relies on a kind such as "other"
  // being refused, to show that the token passes on this answer and does not make up its own.
  bool accepts_payload(const QVariant& payload) override {
    const QString kind = DragPayload::of(payload).kind;
    return kind == DragPayload::CARD || kind == DragPayload::HAND;
  }
  void receive_payload(const QVariant& payload) override { dropped << DragPayload::of(payload); }

  QList<DragPayload> selected;
  QList<DragPayload> dropped;
  int inspected = 0;
  bool inspect = true;
  // Counts presses that got past the token. Zero after a press on the token means the token
  // consumed it.
  int presses = 0;

protected:
  // Only presses are counted and accepted here; moves and releases leave the counters alone.
  void gui_input(QEvent* event) override {
    if (event->type() == QEvent::GraphicsSceneMousePress) {
      ++presses;
      event->accept();
    }
  }
};

// Builds a face-up, ready card with 4 of 5 health. Entries in `more` go in last and replace a
// default of the same key, so {"card_type", QVariant()} leaves the key present with a null value.
// A key cannot be removed this way; tests that need it missing call remove() on the result.
QVariantMap card(const QString& type, const QString& team,
                 std::initializer_list<std::pair<QString, QVariant>> more = {}) {
  QVariantMap c{{"id", "c7"},          {"team", team},    {"card_type", type},
                {"current_health", 4}, {"max_health", 5}, {"can_act", true}};
  for (const auto& [k, v] : more) c.insert(k, v);
  return c;
}

// Averages the HSV saturation of a figure's solid pixels, so that two renderings of the same
// figure can be compared as a ratio. The image is converted to non-premultiplied ARGB first, which
// gives each pixel its own colour next to its alpha.
double mean_saturation(const QPixmap& pm) {
  const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Transparent background and soft edges would pull the mean towards values that say nothing
      // about the figure, so pixels below alpha 200 are left out of both the sum and the count.
      if (c.alpha() < 200) continue;
      sum += c.hsvSaturationF();
      ++n;
    }
  // An image without solid pixels gives 0 instead of a division by zero.
  return n ? sum / n : 0;
}

// A bound token in a cell in a viewport, with shorthands for the pointer. The cell covers (50, 50)
// to (250, 250) and the token sits at (60, 40) inside it, so a 72 x 72 knight spans 110 to 182
// across and 90 to 162 down, with its middle at (146, 126). The cell reaches past the token on all
// sides, so whatever the token lets through lands on the cell.
struct Scene {
  Viewport view;
  FakeCell* cell = nullptr;
  UnitToken* token = nullptr;

  explicit Scene(const QVariantMap& c) {
    view.set_canvas_size({300, 300});
    // Cell and token are owned through their parent items, so the raw pointers are only borrowed
    // and must not be deleted here.
    cell = new FakeCell(view.root());
    cell->set_rect({50, 50, 200, 200});
    token = new UnitToken(cell);
    token->bind_card(CardView(c));
    token->set_position({60, 40});
  }
  // Read afresh on each call, because binding another card can change the token's size and so its
  // middle.
  QPointF middle() const { return token->global_rect().center(); }
  // The two button arguments follow Qt's mouse events: the button that changed, then the buttons
  // held afterwards. A press names its button twice, a move changes none while the left one stays
  // down, and a release leaves none held.
  void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    view.push_pointer(QEvent::MouseButtonPress, at, button, button);
  }
  void move(const QPointF& at) { view.push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void release(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    view.push_pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
};

}  // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills a table first,
// and the slot of the same name without that ending then runs once for each row.
class TestUnitToken : public QObject {
  Q_OBJECT

private slots:
  // Runs after each test and each data row, also when a check failed and the test returned early.
  // Both things reset here are shared by the whole process: a test that turns bases off or ends in
  // mid-drag would otherwise change the ones that follow.
  void cleanup() {
    UnitToken::show_bases = true;
    DragDrop::instance().cancel();
  }

  void shows_the_figure_of_its_card_data();
  void shows_the_figure_of_its_card();
  void red_faces_left_with_badges_mirrored_data();
  void red_faces_left_with_badges_mirrored();
  void spent_only_when_can_act_is_false_data();
  void spent_only_when_can_act_is_false();
  void badges_follow_the_card_data();
  void badges_follow_the_card();
  void dial_shows_health_only_with_a_maximum();
  void stands_on_its_base();
  void without_bases_stands_on_a_tinted_shadow();

  void press_without_drag_selects();
  void press_drag_release_selects_nothing();
  void long_press_release_selects_nothing();
  void drag_carries_the_payload_with_a_faded_copy();
  void drop_on_a_token_is_a_drop_on_its_cell();
  void locked_token_swallows_presses_and_refuses_drags();
  void right_press_asks_the_cell_to_inspect();
  void unbound_token_neither_drags_nor_selects();
};

// Expected size and dial for each kind of card. All rows carry health 4 of 5, so where no dial is
// expected the reason is the missing figure and not missing health data.
void TestUnitToken::shows_the_figure_of_its_card_data() {
  QTest::addColumn<QVariantMap>("card");
  QTest::addColumn<QSizeF>("size");
  QTest::addColumn<bool>("dial");
  QTest::newRow("knight: its region at 0.75") << card("knight", "blue") << QSizeF(72, 72) << true;
  QTest::newRow("militia") << card("militia", "red") << QSizeF(96, 120) << true;
  QTest::newRow("dragon at full size") << card("dragon", "red") << QSizeF(104, 100) << true;
  QTest::newRow("mage") << card("mage", "blue") << QSizeF(59, 76) << true;
  // c7 takes shade 1 (26 x 42) at 1.5; face-down and figureless cards show no dial.
  QTest::newRow("face-down: a shade") << card("", "red") << QSizeF(39, 63) << false;
  // The null replaces the type that card() put in, so this row covers a key that is present but
  // null, apart from the empty text of the row above.
  QTest::newRow("null type: a shade") << card("", "red", {{"card_type", QVariant()}}) << QSizeF(39, 63) << false;
  QTest::newRow("bluff: a shade") << card("bluff", "blue") << QSizeF(39, 63) << false;
  QTest::newRow("unknown type: a shade") << card("wizard", "blue") << QSizeF(39, 63) << false;
}

void TestUnitToken::shows_the_figure_of_its_card() {
  QFETCH(QVariantMap, card);
  QFETCH(QSizeF, size);
  QFETCH(bool, dial);
  UnitToken token;
  // Before a bind the token already has a size. The unbound token test depends on this to have a
  // middle to press on.
  QCOMPARE(token.token_size(), UnitToken::STAND_IN_SIZE);
  token.bind_card(CardView(card));
  QCOMPARE(token.token_size(), size);
  // token_size() is what the token reports and size_value() what the control really occupies; a
  // bind has to bring both to the figure's size.
  QCOMPARE(token.size_value(), size);
  for (const char* name : {"Shadow", "Base", "Sprite", "Shield", "Engaged", "Watch", "LifeDial"})
    QVERIFY2(token.find(name), name);
  auto* sprite = token.find_as<TextureRect>("Sprite");
  QCOMPARE(sprite->size_value(), size);
  QVERIFY(!sprite->texture().isNull());
  QCOMPARE(token.life_dial().isEmpty(), !dial);
  QCOMPARE(token.card_id(), QString("c7"));
  // The team comes from the card data even for a face-down card, so hovering a shade still names
  // its card and side.
  QCOMPARE(token.hover_subject(), HoverTarget::card("c7", card.value("team").toString()));
}

void TestUnitToken::red_faces_left_with_badges_mirrored_data() {
  QTest::addColumn<QString>("team");
  QTest::addColumn<bool>("left");
  QTest::newRow("blue knight faces right") << "blue" << false;
  QTest::newRow("red knight faces left") << "red" << true;
}

void TestUnitToken::red_faces_left_with_badges_mirrored() {
  QFETCH(QString, team);
  QFETCH(bool, left);
  UnitToken token;
  // Both badges are switched on at once so that their sides can be compared on one token.
  token.bind_card(CardView(card("knight", team, {{"defensive_stance", true}, {"watching", true}})));
  QCOMPARE(token.is_facing_left(), left);
  auto* sprite = token.find_as<TextureRect>("Sprite");
  QCOMPARE(sprite->flip_h(), left);
  const double middle = sprite->position().x() + sprite->size_value().width() / 2;
  auto* shield = token.find_as<Control>("Shield");
  auto* watch = token.find_as<Control>("Watch");
  // Visibility is asked relative to the token, since this token stands alone without a viewport
  // around it.
  QVERIFY(shield->isVisibleTo(&token) && watch->isVisibleTo(&token));
  const double shield_x = shield->position().x() + shield->size_value().width() / 2;
  const double watch_x = watch->position().x() + watch->size_value().width() / 2;
  // Blue: shield on the right (in front), watch on the left; red the other way.
  QCOMPARE(shield_x < middle, left);
  QCOMPARE(watch_x > middle, left);
  // The foot stays on the stand point whichever way the figure faces.
  const QPointF stand = token.base_rect().topLeft() + TinySwordsPack::BASE_TOP_SMALL;
  // The foot is at x 50 of the unscaled figure, which is 37.5 px from the left edge at 0.75.
  // Mirrored within a width of 72 it is 72 - 37.5 = 34.5 px from the left, so a red knight's
  // sprite starts 3 px further right than a blue one's to keep the same foot point.
  const double foot_x = left ? 72 - 50 * 0.75 : 50 * 0.75;  // mirrored within the figure's width
  // The foot is 83 px down in the unscaled figure, or 62.25 px at 0.75. Sprites are placed on
  // whole pixels, so the expected position is rounded after the subtraction and not before.
  QCOMPARE(sprite->position(), QPointF(std::round(stand.x() - foot_x), std::round(stand.y() - 83 * 0.75)));
}

void TestUnitToken::spent_only_when_can_act_is_false_data() {
  QTest::addColumn<QVariant>("can_act");
  QTest::addColumn<bool>("spent");
  QTest::newRow("false: spent") << QVariant(false) << true;
  QTest::newRow("true") << QVariant(true) << false;
  // An invalid QVariant is this table's mark for "no such key"; the test removes can_act for it.
  QTest::newRow("missing") << QVariant() << false;
  // Only a real boolean false counts as spent. A number that would convert to false leaves the
  // unit ready.
  QTest::newRow("0 is not a bool") << QVariant(0) << false;
}

void TestUnitToken::spent_only_when_can_act_is_false() {
  QFETCH(QVariant, can_act);
  QFETCH(bool, spent);
  QVariantMap c = card("archer", "blue");
  // card() sets can_act to true by default, so the missing case needs the key taken out and not
  // just left alone.
  if (can_act.isValid())
    c.insert("can_act", can_act);
  else
    c.remove("can_act");
  UnitToken token;
  token.bind_card(CardView(c));
  QCOMPARE(token.is_spent(), spent);
  const QPixmap shown = token.find_as<TextureRect>("Sprite")->texture();
  const QPixmap plain = TinySwordsPack::unit_texture("blue", "archer").pixmap();
  // Both means come from the same figure, so its own colours cancel out and only the fading
  // remains. A spent unit should land near 0.3, and the limit of 0.45 leaves room for pixel
  // rounding; a ready one has to match at 1.
  const double ratio = mean_saturation(shown) / mean_saturation(plain);
  // Spent keeps 0.3 of the colour; a ready unit keeps all of it.
  QVERIFY2(spent ? ratio < 0.45 : qFuzzyCompare(ratio, 1.0), qPrintable(QString::number(ratio)));
  // The hit flash always takes the figure as drawn.
  QCOMPARE(token.flash_source().texture.toImage(), plain.toImage());
}

// An empty watch text stands for no watch badge. The rows with text or null in place of the
// expected value fix how strictly card fields are read: "true" is not a stance, and an empty or
// null engaged_by is nobody.
void TestUnitToken::badges_follow_the_card_data() {
  QTest::addColumn<QVariantMap>("card");
  QTest::addColumn<bool>("shield");
  QTest::addColumn<bool>("engaged");
  QTest::addColumn<QString>("watch");
  QTest::newRow("plain") << card("knight", "blue") << false << false << "";
  QTest::newRow("defending") << card("knight", "blue", {{"defensive_stance", true}}) << true << false << "";
  QTest::newRow("defending as text is not defending")
      << card("knight", "blue", {{"defensive_stance", "true"}}) << false << false << "";
  QTest::newRow("engaged") << card("knight", "red", {{"engaged_by", "c9"}}) << false << true << "";
  QTest::newRow("engaged by empty text: no badge")
      << card("knight", "red", {{"engaged_by", ""}}) << false << false << "";
  QTest::newRow("engaged by null: no badge")
      << card("knight", "red", {{"engaged_by", QVariant()}}) << false << false << "";
  QTest::newRow("watching") << card("archer", "blue", {{"watching", true}}) << false << false << "watching";
  // The badge turns to "fired" once watching is over and has_watched is set.
  QTest::newRow("watched and fired") << card("archer", "blue", {{"watching", false}, {"has_watched", true}}) << false
                                     << false << "fired";
}

void TestUnitToken::badges_follow_the_card() {
  QFETCH(QVariantMap, card);
  QFETCH(bool, shield);
  QFETCH(bool, engaged);
  QFETCH(QString, watch);
  UnitToken token;
  token.bind_card(CardView(card));
  QCOMPARE(token.is_defending(), shield);
  QCOMPARE(token.find_as<Control>("Shield")->isVisibleTo(&token), shield);
  // Checked for each row, so the shield must know its team even while hidden.
  QCOMPARE(token.find_as<ShieldBadge>("Shield")->team(), card.value("team").toString());
  QCOMPARE(token.is_engaged(), engaged);
  QCOMPARE(token.find_as<Control>("Engaged")->isVisibleTo(&token), engaged);
  QCOMPARE(token.watch_state(), watch);
  auto* badge = token.find_as<StateBadge>("Watch");
  QCOMPARE(badge->isVisibleTo(&token), !watch.isEmpty());
  // On a fresh token the hidden badge still has its starting kind, "watching"; only its visibility
  // tells that there is nothing to show.
  QCOMPARE(badge->kind(), watch.isEmpty() ? QString("watching") : watch);
  if (watch == "fired") QCOMPARE(badge->sign_color(), StateBadge::FIRED);
}

// One token is bound again and again, so anything left over from an earlier bind would show up in
// a later check.
void TestUnitToken::dial_shows_health_only_with_a_maximum() {
  UnitToken token;
  token.bind_card(CardView(card("mage", "red", {{"current_health", 1.9}, {"max_health", 2}})));
  QCOMPARE(token.life_dial().value("value").toInt(), 1);  // a real is cut to its integer part
  QCOMPARE(token.life_dial().value("max").toInt(), 2);
  // Puts a counted value on the dial, as if health had been counted down to 0. The binds below
  // have to drop it.
  token.life_dial_node()->show_value(0);
  token.bind_card(CardView(card("mage", "red", {{"current_health", 2}})));
  QVariantMap c = card("mage", "red");
  c.remove("max_health");
  token.bind_card(CardView(c));
  QVERIFY(token.life_dial().isEmpty());  // no maximum: no dial
  token.bind_card(CardView(card("mage", "red")));
  // The 4 is card()'s default health, back after both the counted 0 and the bind that had no dial.
  QCOMPARE(token.life_dial().value("value").toInt(), 4);  // a new bind clears a counted value
}

void TestUnitToken::stands_on_its_base() {
  UnitToken token;
  token.bind_card(CardView(card("dragon", "blue")));
  QVERIFY(token.has_base());
  QVERIFY(!token.find_as<Control>("Shadow")->isVisibleTo(&token));
  // The large base hangs 11 px below the token's box, centred under it.
  const QRectF base = token.base_rect();
  // For a 104 x 100 dragon the base's bottom is at 100 + 11 = 111 and its top at 87, and centring
  // puts its left edge at 52 - 30 = 22. The dial then goes to (22 + 57.6, 87 + 15.84), rounded to
  // (80, 103).
  QCOMPARE(base.size(), QSizeF(60, 24));
  QCOMPARE(base.bottom(), token.size_value().height() + UnitToken::BASE_DROP);
  QCOMPARE(base.center().x(), token.size_value().width() / 2);
  // The dial sits on the base at 0.96 and 0.66 of its size.
  QCOMPARE(token.life_dial_node()->position(),
           QPointF(std::round(base.x() + 60 * 0.96), std::round(base.y() + 24 * 0.66)));
  // Selected: the ring is the base grown by 6 x 4.
  token.set_selected(true);
  auto* ring = token.find_as<Control>("Ring");
  QVERIFY(ring->isVisibleTo(&token));
  // The growth applies to each side: a 60 x 24 base at (22, 87) gets a 72 x 32 ring at (16, 83).
  QCOMPARE(ring->rect_in_parent(), base.adjusted(-6, -4, 6, 4));
  QVERIFY(token.find_as<Control>("Pip")->isVisibleTo(&token));
  token.set_selected(false);
  QVERIFY(!ring->isVisibleTo(&token));
}

void TestUnitToken::without_bases_stands_on_a_tinted_shadow() {
  // Set before the token is bound, so the bind lays it out without a base. cleanup() turns bases
  // on again.
  UnitToken::show_bases = false;
  UnitToken token;
  token.bind_card(CardView(card("knight", "red")));
  QVERIFY(!token.has_base());
  QVERIFY(token.base_rect().isEmpty());
  auto* shadow = token.find_as<TextureRect>("Shadow");
  QVERIFY(shadow->isVisibleTo(&token));
  QColor red = UnitToken::RED;
  // The expected colour gets its alpha through the same QColor call with a float, so both sides
  // carry the same stored rounding.
  red.setAlphaF(0.55f);
  QCOMPARE(shadow->self_modulate(), red);
  token.set_selected(true);
  // Without a base the shadow also shows the selection: gold at 0.8 replaces the team colour at
  // 0.55, and deselecting must bring the team colour back.
  QColor gold = UnitToken::SELECTED;
  gold.setAlphaF(0.8f);
  QCOMPARE(shadow->self_modulate(), gold);
  token.set_selected(false);
  QCOMPARE(shadow->self_modulate(), red);
  // The stand point is the box's bottom middle; the dial 14 px left and 3 below it.
  const QPointF stand(token.size_value().width() / 2, token.size_value().height());
  // For a 72 x 72 knight the stand point is (36, 72), which puts the dial at (22, 75).
  QCOMPARE(token.life_dial_node()->position(), QPointF(std::round(stand.x() - 14), std::round(stand.y() + 3)));
  UnitToken hidden;
  // With neither type nor team there is no side to tint for, so the shadow takes the neutral
  // colour.
  hidden.bind_card(CardView(card("", "")));
  QColor grey = UnitToken::HIDDEN;
  grey.setAlphaF(0.55f);
  QCOMPARE(hidden.find_as<TextureRect>("Shadow")->self_modulate(), grey);
}

void TestUnitToken::press_without_drag_selects() {
  Scene s(card("knight", "blue"));
  s.press(s.middle());
  s.release(s.middle());
  QCOMPARE(s.cell->selected.size(), 1);
  QCOMPARE(s.cell->selected.first(), s.token->payload());
  QCOMPARE(s.cell->presses, 0);  // the token took the press
}

void TestUnitToken::press_drag_release_selects_nothing() {
  Scene s(card("knight", "blue"));
  s.press(s.middle());
  // 30 px is enough to start a drag yet stays on the knight, at x 176 of a span that ends at 182.
  // The release therefore still lands on the token, and the drag alone accounts for the missing
  // selection.
  s.move(s.middle() + QPointF(30, 0));
  QVERIFY(DragDrop::instance().is_dragging());
  s.release(s.middle() + QPointF(30, 0));
  QVERIFY(!DragDrop::instance().is_dragging());
  QVERIFY(s.cell->selected.isEmpty());
}

void TestUnitToken::long_press_release_selects_nothing() {
  Scene s(card("knight", "blue"));
  auto* detector = new LongPress(&s.view);
  detector->enabled = true;
  // A finger goes down on the token and stays still until the long press fires.
  s.view.push_pointer(QEvent::MouseButtonPress, s.middle(), Qt::LeftButton, Qt::LeftButton, true);
  // The detector is handed a time HOLD_MS ahead of now, so the hold is complete without the test
  // having to wait.
  detector->tick(Clock::now() + LongPress::HOLD_MS);
  QVERIFY(LongPress::claimed());
  // Its lift selects nothing.
  s.view.push_pointer(QEvent::MouseButtonRelease, s.middle(), Qt::LeftButton, Qt::NoButton, true);
  QVERIFY(s.cell->selected.isEmpty());
  // The next press ends the claim, and its release selects.
  s.press(s.middle());
  // The claim is static and outlives the lift that ended the long press. It must go with the next
  // press, or that press's release would be swallowed too.
  QVERIFY(!LongPress::claimed());
  s.release(s.middle());
  QCOMPARE(s.cell->selected.size(), 1);
}

void TestUnitToken::drag_carries_the_payload_with_a_faded_copy() {
  Scene s(card("militia", "red"));
  DragPayload started;
  // Captures the payload at the moment the drag starts. The lambda writes to a local variable
  // through a reference, so the connection must not outlive this function.
  connect(&DragDrop::instance(), &DragDrop::drag_started, this,
          [&](const QVariant& p) { started = DragPayload::of(p); });
  s.press(s.middle());
  s.move(s.middle() + QPointF(20, 20));
  QCOMPARE(started, DragPayload::card("c7", "red"));
  Control* preview = DragDrop::instance().preview();
  QVERIFY(preview);
  QCOMPARE(preview->size_value(), s.token->size_value());
  QCOMPARE(preview->modulate().alphaF(), 0.85f);
  // The copy is centred on the pointer, so if it took the pointer itself it would hide the drop
  // targets beneath.
  QCOMPARE(preview->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  QCOMPARE(preview->global_rect().center(), s.middle() + QPointF(20, 20));
  DragDrop::instance().cancel();
  // DragDrop is a singleton and this test object lives on through the other tests. A connection
  // left in place would write to the dead `started` on the next drag.
  disconnect(&DragDrop::instance(), &DragDrop::drag_started, this, nullptr);
}

void TestUnitToken::drop_on_a_token_is_a_drop_on_its_cell() {
  Scene s(card("knight", "blue"));
  QVERIFY(s.token->accepts_payload(DragPayload::hand("blue", "archer").to_variant()));
  QVERIFY(!s.token->accepts_payload(DragPayload{.kind = "other"}.to_variant()));
  // Drag another token onto this one: the cell under it takes the drop.
  auto* other = new UnitToken(s.view.root());
  // The id c8 tells the dragged unit from the target's c7 when the drop is checked.
  other->bind_card(CardView(card("archer", "blue", {{"id", "c8"}})));
  other->set_position({0, 200});
  const QPointF from = other->global_rect().center();
  s.view.push_pointer(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // A short move first, with the left button held, gets the drag going from the other token; the
  // next one carries it onto the target.
  s.view.push_pointer(QEvent::MouseMove, from + QPointF(10, 0), Qt::NoButton, Qt::LeftButton);
  s.view.push_pointer(QEvent::MouseMove, s.middle(), Qt::NoButton, Qt::LeftButton);
  s.view.push_pointer(QEvent::MouseButtonRelease, s.middle(), Qt::LeftButton, Qt::NoButton);
  QCOMPARE(s.cell->dropped.size(), 1);
  // The cell receives the dragged card, not the one that was dropped on.
  QCOMPARE(s.cell->dropped.first().card_id, QString("c8"));
  // A token without a cell above it refuses drops.
  QVERIFY(!other->accepts_payload(DragPayload{.kind = "card"}.to_variant()));
}

void TestUnitToken::locked_token_swallows_presses_and_refuses_drags() {
  Scene s(card("knight", "blue"));
  s.token->set_locked_out(true);
  QCOMPARE(s.token->modulate(), QColor::fromRgbF(1, 1, 1, 0.35f));
  // The same gesture that starts a drag in press_drag_release_selects_nothing(), so only the lock
  // can stop it here.
  s.press(s.middle());
  s.move(s.middle() + QPointF(30, 0));
  QVERIFY(!DragDrop::instance().is_dragging());
  s.release(s.middle() + QPointF(30, 0));
  s.press(s.middle(), Qt::RightButton);
  s.release(s.middle(), Qt::RightButton);
  QVERIFY(s.cell->selected.isEmpty());
  QCOMPARE(s.cell->inspected, 0);
  // Neither the left nor the right press falls through to the cell. A locked token consumes them,
  // where an unlocked one passes on an unanswered right press.
  QCOMPARE(s.cell->presses, 0);
  s.token->set_locked_out(false);
  QCOMPARE(s.token->modulate(), QColor(Qt::white));
  s.press(s.middle());
  s.move(s.middle() + QPointF(30, 0));
  // The test ends in mid-drag; cleanup() cancels it.
  QVERIFY(DragDrop::instance().is_dragging());
}

void TestUnitToken::right_press_asks_the_cell_to_inspect() {
  Scene s(card("knight", "blue"));
  s.press(s.middle(), Qt::RightButton);
  s.release(s.middle(), Qt::RightButton);
  QCOMPARE(s.cell->inspected, 1);
  QCOMPARE(s.cell->presses, 0);  // answered: the press ends at the token
  // The same press again with the cell declining, so the only difference is the answer.
  s.cell->inspect = false;
  s.press(s.middle(), Qt::RightButton);
  s.release(s.middle(), Qt::RightButton);
  QCOMPARE(s.cell->inspected, 2);
  QCOMPARE(s.cell->presses, 1);  // not answered: it goes on to the cell
  QVERIFY(s.cell->selected.isEmpty());
}

void TestUnitToken::unbound_token_neither_drags_nor_selects() {
  // Built by hand, because Scene binds a card at once and this test starts from a token without
  // one.
  Viewport view;
  view.set_canvas_size({200, 200});
  auto* cell = new FakeCell(view.root());
  cell->set_rect({0, 0, 200, 200});
  auto* token = new UnitToken(cell);
  token->set_position({50, 50});
  QVERIFY(token->payload().is_empty());
  QVERIFY(token->card_id().isEmpty());
  const QPointF at = token->global_rect().center();
  view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  // With an empty payload there is nothing to carry, so moving far enough starts no drag.
  view.push_pointer(QEvent::MouseMove, at + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
  QVERIFY(!DragDrop::instance().is_dragging());
  view.push_pointer(QEvent::MouseButtonRelease, at + QPointF(20, 0), Qt::LeftButton, Qt::NoButton);
  // A second gesture without movement, to cover the path that would select on a bound token.
  view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  QVERIFY(cell->selected.isEmpty());
  // A drag forbidden by its holder (the reveal's ghosts, motion copies) never starts.
  token->bind_card(CardView(card("knight", "blue")));
  // The token now has a payload, so the refusal below can only come from this switch.
  token->set_drag_enabled(false);
  view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  view.push_pointer(QEvent::MouseMove, at + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
  QVERIFY(!DragDrop::instance().is_dragging());
}

// Supplies main() with the application object that pixmaps need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUnitToken)
#include "test_unit_token.moc"
