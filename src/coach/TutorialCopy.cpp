/*
 * Holds the tutorial's wording and layout rules in tables built on first use, and answers
 * questions about them by lesson id. lessons() is the source of the shared text, which STEPS()
 * turns into records; MOBILE() holds the phone's differences, and step() lays them over the shared
 * record. ribbon_line, more_text and points read that merged result through LessonView, while
 * open_targets and sub_steps go to MOBILE() directly. STEP_OF_KEY ties the server's step names to
 * the same ids, and CHAPTERS() and TUTORIAL_CHAPTERS() split them into ranges, so renumbering a
 * lesson touches all of these tables.
 */
#include "coach/TutorialCopy.h"

#include "coach/LessonView.h"
#include "core/Rec.h"
#include "state/TutorialView.h"

namespace {

using L = TutorialCopy;

// One lesson as written: the heading, its points, the call to action while
// the server waits for it, the armed form of that call, what the lesson
// points at and what the panel must leave uncovered.
struct Lesson {
  // The number by which STEP_OF_KEY, MOBILE, CHAPTERS and TUTORIAL_CHAPTERS refer to a lesson; its
  // place in the list plays no part. It must be unique, since STEPS() inserts by id and a second
  // lesson with the same id would replace the first.
  int id;
  QString title;
  // One entry per point. The order matters: the first point doubles as the ribbon line of a lesson
  // that has neither a ribbon text nor a prompt.
  QStringList body;
  // Empty where the lesson asks the player for nothing, as in lessons 1 to 8.
  QString prompt;
  // Set in lessons 35, 41 and 55, where End turn takes two presses; this is the wording for the
  // second one.
  QString prompt_armed;
  // Target specs in the form TargetSpec reads. Each entry is a target of its own; two nodes that
  // belong in one rectangle are joined into a single entry with either().
  QStringList targets;
  // A cell may stand both here and among the targets, as 7A does in lesson 39.
  QStringList keep_clear;
};

// The path of a cell from its short name: "4B" gives the node Cell_4B below the cells layer, the
// same path as cell(4, "B"). The castle cells "0" and "10" carry no lane letter.
QString c(const char* name) { return L::CELLS + QStringLiteral("Cell_") + QLatin1String(name); }
QString label(int n) { return L::tile_label(n); }
// Joins two node paths into one union spec, which resolves to the rectangle around both. With
// cells 1A and 9A that is the whole strip of lane A between them, and with 1A and 5C the block
// across all three lanes. Pass plain paths only: a token in first place would take the whole text
// as its own, and one in second place would be read as a node path that names nothing.
QString either(const QString& a, const QString& b) { return a + QLatin1Char('|') + b; }

// The entries are filled by position: id, title, body, prompt, prompt_armed, targets, keep_clear.
// The two prompts share a type, and so do the last two lists, so a swapped pair still compiles and
// only shows on screen. Empty braces keep the place of a field a lesson does not use.
QList<Lesson> lessons() {
  // The start of a hand card's node path; the card type is added to it, as in "knight" for lesson
  // 7 and "bluff" for lesson 24.
  const QString hand_card = L::HAND + QStringLiteral("/VBox/Cards/Card_");
  return {
      // ---- Chapter 1: Take the Reins ---------------------------------------------------------
      {1,
       QStringLiteral("Welcome to Duneholme"),
       {QStringLiteral("You play blue. Your castle is on the left."),
        QStringLiteral("Bring the red castle on the right down to zero to win.")},
       {},
       {},
       {c("0"), c("10")},
       {}},
      {2,
       QStringLiteral("Three lanes"),
       {QStringLiteral("The board has three lanes: A, B and C."),
        QStringLiteral("A unit stays in the lane you place it in.")},
       {},
       {},
       {either(c("1A"), c("9A")), either(c("1B"), c("9B")), either(c("1C"), c("9C"))},
       {}},
      {3,
       QStringLiteral("Tiles and cells"),
       {QStringLiteral("Tiles run 0 to 10, from your castle to red's."),
        QStringLiteral("A cell is a tile and a lane: 4B is tile 4 in lane B.")},
       {},
       {},
       {either(label(1), label(9)), c("0"), c("10")},
       {}},
      {4,
       QStringLiteral("Towers"),
       {QStringLiteral("Your towers stand on tile 3, red's on tile 7."),
        QStringLiteral("There is one in every lane, and it is tough."),
        QStringLiteral("Knock one down to open its lane.")},
       {},
       {},
       {either(c("3A"), c("3C")), either(c("7A"), c("7C"))},
       {}},
      {5,
       QStringLiteral("Where you can place"),
       {QStringLiteral("You place on your tiles, 1 to 4, and on tile 5."),
        QStringLiteral("Cards go down face-down. Red sees only their backs.")},
       {},
       {},
       {either(c("1A"), c("5C"))},
       {}},
      {6,
       QStringLiteral("Coins"),
       {QStringLiteral("Every card costs coins. You get 10 each round."),
        QStringLiteral("Coins you do not spend carry over to the next round.")},
       {},
       {},
       {L::COINS},
       {}},
      {7,
       QStringLiteral("Reading a card"),
       {QStringLiteral("The corner shows what the card costs; the badge how many you hold."),
        QStringLiteral("Attack, health, movement and range are listed on the card."),
        QStringLiteral("Cards opens the table of every card.")},
       {},
       {},
       {hand_card + QStringLiteral("knight"), L::HOVER_CARD, L::CARDS_BUTTON},
       {}},
      {8,
       QStringLiteral("Your army"),
       {QStringLiteral("Your plate shows how many cards you have left."),
        QStringLiteral("A unit that falls is gone for good."),
        QStringLiteral("Survivors that end a round wounded go back to your hand.")},
       {},
       {},
       {L::CARD_COUNT, L::HAND},
       {}},
      {9,
       QStringLiteral("Place your Knight"),
       {QStringLiteral("The Knight hits hard and walks two tiles."),
        QStringLiteral("Put it on 4B, close to the middle.")},
       QStringLiteral("Drag the Knight onto 4B"),
       {},
       {c("4B")},
       {}},
      {10,
       QStringLiteral("Ready"),
       {QStringLiteral("When your cards are down, press Ready."),
        QStringLiteral("Once both sides are ready, every card turns face-up.")},
       QStringLiteral("Press Ready"),
       {},
       {L::PRIMARY, L::PLATE},
       {}},
      {11,
       QStringLiteral("The reveal"),
       {QStringLiteral("All cards turn over at once."),
        QStringLiteral("Red has a Militia on 7B, by its tower, in your Knight's lane.")},
       {},
       {},
       {L::PHASE_CHIP, c("7B")},
       {}},
      {12,
       QStringLiteral("Taking turns"),
       {QStringLiteral("In battle the sides take turns, one unit a turn."),
        QStringLiteral("A unit can move and attack in the same turn."),
        QStringLiteral("The badge on End turn shows the units still free to act.")},
       {},
       {},
       {L::PRIMARY},
       {}},
      {13,
       QStringLiteral("Red's turn"),
       {QStringLiteral("Red's Militia stepped up from 7B to 6B."),
        QStringLiteral("It stands in your Knight's lane, two tiles ahead.")},
       {},
       {},
       {either(c("6B"), c("7B"))},
       {}},
      {14,
       QStringLiteral("Move up"),
       {QStringLiteral("Pick your Knight, press Move, then pick a lit cell."), QStringLiteral("Step forward to 5B.")},
       QStringLiteral("Pick the Knight, press Move, then click 5B"),
       {},
       {L::CONTEXT, c("5B")},
       {c("6B")}},
      {15,
       QStringLiteral("Get ready to strike"),
       {QStringLiteral("Attack shows what your Knight can hit from where it stands.")},
       QStringLiteral("Press Attack"),
       {},
       {L::ATTACK_CARD},
       {c("6B")}},
      {16,
       QStringLiteral("Strike"),
       {QStringLiteral("The Militia on 6B is in reach."),
        QStringLiteral("Your Knight's 5 damage is more than it can take.")},
       QStringLiteral("Click the Militia on 6B"),
       {},
       {L::CONTEXT, c("6B")},
       {c("6B")}},
      {17,
       QStringLiteral("Gone"),
       {QStringLiteral("The Militia fell. Red's losses show on its status."),
        QStringLiteral("A unit at zero health leaves the board.")},
       {},
       {},
       {L::STATUS + QStringLiteral("/Red"), c("6B")},
       {}},
      {18,
       QStringLiteral("Spent units"),
       {QStringLiteral("A unit that has acted greys out for the round."),
        QStringLiteral("When nobody can act, the round ends.")},
       {},
       {},
       {L::ROUND_END},
       {}},
      {19,
       QStringLiteral("Round one done"),
       {QStringLiteral("That is a full round: place, reveal, battle."),
        QStringLiteral("Next carries on to bluffs; Let Me Play plays on by yourself.")},
       QStringLiteral("Press Next to go on to round two"),
       {},
       {L::ROUND_END, L::DISCARD},
       {}},
      // ---- Chapter 2: Call the Bluff ---------------------------------------------------------
      {20,
       QStringLiteral("Round two"),
       {QStringLiteral("You can save at most 15 coins; the rest is lost."),
        QStringLiteral("The sides take turns starting the battle.")},
       {},
       {},
       {L::COINS},
       {}},
      {21,
       QStringLiteral("An Archer"),
       {QStringLiteral("The Archer shoots two tiles far."), QStringLiteral("Put it on 4A.")},
       QStringLiteral("Drag the Archer onto 4A"),
       {},
       {c("4A")},
       {}},
      {22,
       QStringLiteral("Guard the tower"),
       {QStringLiteral("A Militia costs one coin."), QStringLiteral("Put one on 3C, beside your tower.")},
       QStringLiteral("Drag a Militia onto 3C"),
       {},
       {c("3C")},
       {}},
      {23,
       QStringLiteral("A second Militia"),
       {QStringLiteral("Put another Militia on 4C, one tile ahead.")},
       QStringLiteral("Drag a Militia onto 4C"),
       {},
       {c("4C")},
       {}},
      {24,
       QStringLiteral("Bluffs"),
       {QStringLiteral("A Bluff is free and looks like any other card until the reveal."),
        QStringLiteral("Then it goes back to your hand."), QStringLiteral("Place four: on 5A, 5B, 5C and 2B.")},
       QStringLiteral("Click the Bluff, then the outlined tile"),
       {},
       {hand_card + QStringLiteral("bluff"), c("5A")},
       {}},
      {25,
       QStringLiteral("Keep them guessing"),
       {QStringLiteral("Mix real cards with bluffs."), QStringLiteral("Red cannot tell which lane you really push."),
        QStringLiteral("Spread out: a lane left empty is an open road.")},
       {},
       {},
       {L::OWN_CARDS},
       {}},
      {26,
       QStringLiteral("Ready again"),
       {QStringLiteral("Your cards are down.")},
       QStringLiteral("Press Ready"),
       {},
       {L::PRIMARY, L::PLATE},
       {}},
      {27,
       QStringLiteral("Round two revealed"),
       {QStringLiteral("Your bluffs went back to your hand."), QStringLiteral("Red brought a Knight to 6C.")},
       {},
       {},
       {L::PHASE_CHIP},
       {}},
      {28,
       QStringLiteral("The status panel"),
       {QStringLiteral("It shows both sides' castle and towers, and the units each has lost."),
        QStringLiteral("The latest battle event is listed below it.")},
       {},
       {},
       {L::BATTLE_LOG},
       {}},
      {29,
       QStringLiteral("Enemy reach"),
       {QStringLiteral("Hold Alt to see every cell red can reach next turn."),
        QStringLiteral("Red's Knight on 6C can get as far as your Militia.")},
       {},
       {},
       {L::REACH_HINT, c("6C")},
       {}},
      {30,
       QStringLiteral("Hit the tower"),
       {QStringLiteral("Pick the Archer, press Move and pick 5A."),
        QStringLiteral("From there tower A on 7A is in range: press Attack and pick it.")},
       QStringLiteral("Pick the Archer, press Move, click 5A, then press Attack and click tower A"),
       {},
       {c("5A"), c("7A")},
       {c("7A")}},
      {31,
       QStringLiteral("Towers hit back"),
       {QStringLiteral("A tower fires at units that come close."),
        QStringLiteral("Weigh the damage you take against the damage you deal.")},
       {},
       {},
       {c("7A"), L::CELL_OF + QStringLiteral("archer")},
       {}},
      {32,
       QStringLiteral("Red's turn"),
       {QStringLiteral("Red's Knight charged your Militia on 4C."),
        QStringLiteral("Engaged units can only fight or step back.")},
       {},
       {},
       {either(c("3C"), c("4C"))},
       {}},
      {33,
       QStringLiteral("Passing"),
       {QStringLiteral("Pass gives up the rest of the round."),
        QStringLiteral("If red has no unit left to act, the turn comes straight back to you.")},
       {},
       {},
       {L::PASS, L::TURN},
       {}},
      {34,
       QStringLiteral("Fight back"),
       {QStringLiteral("Your Militia on 4C shares the cell with red's Knight."),
        QStringLiteral("Even a small hit wears it down.")},
       QStringLiteral("Pick the Militia on 4C, press Attack, then click red's Knight"),
       {},
       {c("4C")},
       {c("4C")}},
      {35,
       QStringLiteral("End your turn"),
       {QStringLiteral("End turn hands the turn over."),
        QStringLiteral("Press it twice: once to arm it, once to confirm.")},
       QStringLiteral("Press End turn"),
       QStringLiteral("Press End turn again to confirm"),
       {L::PRIMARY},
       {}},
      {36,
       QStringLiteral("Round two done"),
       {QStringLiteral("You hit a tower and held your lane."),
        QStringLiteral("Next carries on to defence; Let Me Play plays on by yourself.")},
       QStringLiteral("Press Next to go on to round three"),
       {},
       {L::ROUND_END},
       {}},
      // ---- Chapter 3: Shields Up, Towers Down ------------------------------------------------
      {37,
       QStringLiteral("Round three"),
       {QStringLiteral("Tower A is weak. Go for it."),
        QStringLiteral("Place the Archer on 5A and the Knight on 4A, then press Ready.")},
       QStringLiteral("Drag the Archer onto 5A and the Knight onto 4A, then press Ready"),
       {},
       {L::COINS, c("5A"), c("4A")},
       {}},
      {38,
       QStringLiteral("Red defends"),
       {QStringLiteral("Red's Militia on 7A took a defensive stance."),
        QStringLiteral("While it stands, it shields tower A from your attacks.")},
       {},
       {},
       {c("7A")},
       {}},
      {39,
       QStringLiteral("Look at the stack"),
       {QStringLiteral("Several things share 7A."),
        QStringLiteral("With the Archer in attack mode, open 7A to see each of them.")},
       QStringLiteral("Pick the Archer, press Attack, then click 7A"),
       {},
       {L::CELL_OF + QStringLiteral("archer"), L::ATTACK_CARD, c("7A")},
       {c("7A")}},
      {40,
       QStringLiteral("Break the shield"),
       {QStringLiteral("The tower cannot be hit while the Militia shields it."),
        QStringLiteral("Take out the Militia first.")},
       QStringLiteral("Pick the defending Militia in the stack"),
       {},
       {L::STACK},
       {}},
      {41,
       QStringLiteral("Shield down"),
       {QStringLiteral("The Militia fell, so tower A stands alone."),
        QStringLiteral("Towers hit back at whoever attacks from close by.")},
       QStringLiteral("Press End turn"),
       QStringLiteral("Press End turn again to confirm"),
       {L::PRIMARY, c("7A")},
       {}},
      {42,
       QStringLiteral("Red's turn"),
       {QStringLiteral("Red's Archer stepped to 8A."), QStringLiteral("Nothing of yours was in its range.")},
       {},
       {},
       {c("8A")},
       {}},
      {43,
       QStringLiteral("Tower down"),
       {QStringLiteral("Pick the Knight, press Move and pick 6A."),
        QStringLiteral("Then press Attack and pick tower A to finish it.")},
       QStringLiteral("Pick the Knight, press Move, click 6A, then press Attack and click tower A"),
       {},
       {c("6A"), c("7A")},
       {c("7A")}},
      {44,
       QStringLiteral("The lane is open"),
       {QStringLiteral("Tower A is gone: lane A is open."),
        QStringLiteral("It leads straight to red's castle. Its pip on the status panel is out.")},
       {},
       {},
       {either(c("6A"), c("8A")), L::STATUS + QStringLiteral("/Red/Health/Towers/A")},
       {}},
      {45,
       QStringLiteral("The castle"),
       {QStringLiteral("The castle is the last thing standing."),
        QStringLiteral("Bring it to zero and the match is yours. Lose yours and it is over.")},
       {},
       {},
       {c("10")},
       {}},
      {46,
       QStringLiteral("On to round four"),
       {QStringLiteral("One last lesson: watching.")},
       QStringLiteral("Press Continue to go on to round four"),
       {},
       {L::ROUND_END},
       {}},
      {47,
       QStringLiteral("Meet them"),
       {QStringLiteral("Red has a card on 5B."), QStringLiteral("Place a Militia there to engage it.")},
       QStringLiteral("Drag a Militia onto 5B"),
       {},
       {c("5B")},
       {}},
      {48,
       QStringLiteral("Cover from behind"),
       {QStringLiteral("An Archer on 4B can shoot into 5B.")},
       QStringLiteral("Drag the Archer onto 4B"),
       {},
       {c("4B")},
       {}},
      {49,
       QStringLiteral("Back it up"),
       {QStringLiteral("Add the Knight on 4B too.")},
       QStringLiteral("Drag the Knight onto 4B"),
       {},
       {c("4B")},
       {}},
      {50,
       QStringLiteral("Ready"),
       {QStringLiteral("Your line in lane B is set.")},
       QStringLiteral("Press Ready"),
       {},
       {L::PRIMARY},
       {}},
      {51,
       QStringLiteral("A Dragon"),
       {QStringLiteral("Red's card on 5B is a Dragon."),
        QStringLiteral("Your Militia engaged it: the two are locked in until one falls.")},
       {},
       {},
       {c("5B")},
       {c("5B")}},
      {52,
       QStringLiteral("Watch"),
       {QStringLiteral("A watching unit fires first at the next enemy that acts in its range."),
        QStringLiteral("Set the Archer on 4B to watch.")},
       QStringLiteral("Pick the Archer on 4B, then press Watch"),
       {},
       {c("4B"), L::WATCH_CARD},
       {}},
      {53,
       QStringLiteral("Red's turn"),
       {QStringLiteral("Your Archer fired first, then the Dragon struck."),
        QStringLiteral("Your Militia fell, but the Dragon is badly hurt.")},
       {},
       {},
       {c("5B"), c("4B")},
       {c("5B")}},
      {54,
       QStringLiteral("Finish it"),
       {QStringLiteral("Your Knight on 4B can reach the Dragon.")},
       QStringLiteral("Pick the Knight on 4B, press Attack, then click the Dragon"),
       {},
       {c("4B"), c("5B")},
       {c("5B")}},
      {55,
       QStringLiteral("Close the turn"),
       {QStringLiteral("Your other units could still act: the badge on End turn counts them."),
        QStringLiteral("This lesson asks nothing more of them, so end the turn.")},
       QStringLiteral("Press End turn"),
       QStringLiteral("Press End turn again to confirm"),
       {L::PRIMARY},
       {}},
      {56,
       QStringLiteral("Before you go"),
       {QStringLiteral("Guard your towers and bluff where you are weak."),
        QStringLiteral("Hit where red is thin, and check its reach before you move.")},
       {},
       {},
       {},
       {}},
      {57,
       QStringLiteral("You are ready"),
       {QStringLiteral("That is the whole game."),
        QStringLiteral("Play this match on against Rodazo Zav, or leave for the title.")},
       {},
       {},
       {L::CHOICE},
       {}},
  };
}

// Wraps each text in its own QVariant, the shape in which LessonView::texts walks a list and
// checks its entries one by one.
QVariantList texts(const QStringList& list) {
  QVariantList out;
  for (const QString& s : list) out << s;
  return out;
}

// Turns a lesson into the keyed record that LessonView reads. Title, body and targets are written
// even when empty, so lesson 56 has a targets field with nothing in it.
QVariantMap record_of(const Lesson& l) {
  QVariantMap r{{L::F_TITLE, l.title}, {L::F_BODY, texts(l.body)}, {L::F_TARGETS, texts(l.targets)}};
  // The remaining fields are written only when they hold something, so that a missing key means
  // the lesson has no such text. LessonView::has_prompt_armed, for one, asks whether the field is
  // there. Lesson 35 gets both prompts, lesson 9 only the first, lesson 1 neither.
  if (!l.prompt.isEmpty()) r.insert(L::F_PROMPT, l.prompt);
  if (!l.prompt_armed.isEmpty()) r.insert(L::F_PROMPT_ARMED, l.prompt_armed);
  if (!l.keep_clear.isEmpty()) r.insert(L::F_KEEP_CLEAR, texts(l.keep_clear));
  return r;
}

// One line of a phone step's task list: the text to show, and the SUB_ value naming the condition
// that completes it.
QVariantMap sub(const QString& text, const QString& done) { return {{L::F_SUB_TEXT, text}, {L::F_SUB_DONE, done}}; }

}  // namespace

// The chapters as the player sees them, with a title and a level. This is a coarser split than
// CHAPTERS(), whose rows choose the phone layout. The ranges include both ends and follow on from
// each other without a gap: 19 closes the first and 20 opens the second. chapter_number_of relies
// on that, so moving one border means moving its neighbour too.
const QVariantList& TutorialCopy::TUTORIAL_CHAPTERS() {
  static const QVariantList rows = {
      QVariantMap{{K_CHAPTER, 1},
                  {K_TITLE, QStringLiteral("Take the Reins")},
                  {K_LEVEL, QStringLiteral("Basics")},
                  {K_FIRST, 1},
                  {K_END, 19}},
      QVariantMap{{K_CHAPTER, 2},
                  {K_TITLE, QStringLiteral("Call the Bluff")},
                  {K_LEVEL, QStringLiteral("Advanced")},
                  {K_FIRST, 20},
                  {K_END, 36}},
      QVariantMap{{K_CHAPTER, 3},
                  {K_TITLE, QStringLiteral("Shields Up, Towers Down")},
                  {K_LEVEL, QStringLiteral("Expert")},
                  {K_FIRST, 37},
                  {K_END, DONE_STEP}},
  };
  return rows;
}

// The server's step names in playing order, each with the lesson shown for it. Several names may
// share a lesson: the four bluff placements all lead to 24, and move_archer and attack_tower_1
// both to 30. Lessons without a name here, such as 1 to 8 or 12, are not reached through a server
// step; info_between is what lists the informational ones lying between two ids.
const QList<QPair<QString, int>>& TutorialCopy::STEP_OF_KEY() {
  static const QList<QPair<QString, int>> keys = {
      {QStringLiteral("place_knight"), 9},
      {QStringLiteral("ready"), 10},
      {QStringLiteral("reveal"), 11},
      {QStringLiteral("bot_turn_1"), 13},
      {QStringLiteral("move_knight"), 14},
      {QStringLiteral("attack_militia"), 16},
      {QStringLiteral("continue_1"), 19},
      {QStringLiteral("round2_place_archer"), 21},
      {QStringLiteral("round2_place_militia_3c"), 22},
      {QStringLiteral("round2_place_militia_4c"), 23},
      {QStringLiteral("round2_place_bluff_1"), 24},
      {QStringLiteral("round2_place_bluff_2"), 24},
      {QStringLiteral("round2_place_bluff_3"), 24},
      {QStringLiteral("round2_place_bluff_4"), 24},
      {QStringLiteral("round2_ready"), 26},
      {QStringLiteral("round2_reveal"), 27},
      {QStringLiteral("move_archer"), 30},
      {QStringLiteral("attack_tower_1"), 30},
      {QStringLiteral("bot_turn_2"), 32},
      {QStringLiteral("attack_knight"), 34},
      {QStringLiteral("end_turn_1"), 35},
      {QStringLiteral("continue_2"), 36},
      {QStringLiteral("round3_place_archer"), 37},
      {QStringLiteral("round3_place_knight"), 37},
      {QStringLiteral("round3_ready"), 37},
      {QStringLiteral("round3_reveal"), 37},
      {QStringLiteral("bot_turn_3"), 38},
      {QStringLiteral("attack_shield"), 40},
      {QStringLiteral("end_turn_2"), 41},
      {QStringLiteral("bot_turn_4"), 42},
      {QStringLiteral("move_knight_2"), 43},
      {QStringLiteral("attack_tower_2"), 43},
      {QStringLiteral("continue_3"), 46},
      {QStringLiteral("round4_place_militia"), 47},
      {QStringLiteral("round4_place_archer"), 48},
      {QStringLiteral("round4_place_knight"), 49},
      {QStringLiteral("round4_ready"), 50},
      {QStringLiteral("round4_reveal"), 50},
      {QStringLiteral("watch"), 52},
      {QStringLiteral("bot_turn_5"), 53},
      {QStringLiteral("finish_dragon"), 54},
      {QStringLiteral("end_turn_3"), 55},
      {QStringLiteral("done"), DONE_STEP},
  };
  return keys;
}

// The shared records by lesson id, built once on the first call and handed out by reference from
// then on. An id without a lesson reads as an empty record through value().
const QHash<int, QVariantMap>& TutorialCopy::STEPS() {
  static const QHash<int, QVariantMap> steps = [] {
    QHash<int, QVariantMap> out;
    // Inserting by id makes the order of lessons() irrelevant to lookups.
    for (const Lesson& l : lessons()) out.insert(l.id, record_of(l));
    return out;
  }();
  return steps;
}

// The phone layout taps where the desktop clicks and drags, keeps its hand in
// the drawer, and shows one line at a time in its ribbon.
const QHash<int, QVariantMap>& TutorialCopy::MOBILE() {
  using V = QVariantList;
  // Reads the literal as UTF-8, so phone texts may hold characters beyond ASCII, unlike the cell
  // names passed to c(), which are read as Latin-1.
  static const auto S = [](const char* text) { return QString::fromUtf8(text); };
  // Each entry lists only what differs from the shared lesson. Its targets go under
  // F_TARGETS_MOBILE, which step() writes over F_TARGETS, while F_TARGETS_OPEN and F_SUB_STEPS are
  // read by open_targets and sub_steps. An empty list is not the same as a missing one: lesson 57
  // gives empty phone targets in order to clear the shared target, whereas lesson 9 gives none and
  // keeps cell 4B. Entries may stand in any order.
  static const QHash<int, QVariantMap> overrides = {
      {1, {{F_RIBBON, S("You play blue, from the left: bring red's castle on the right to zero")}}},
      {2, {{F_RIBBON, S("Three lanes, A, B and C: a unit stays in its lane")}}},
      {6, {{F_TARGETS_MOBILE, V{M_COINS}}}},
      {7,
       {{F_BODY, V{S("Hold a card in the drawer to open it."), S("The corner shows what it costs."),
                   S("The badge shows how many you hold."), S("Attack, health, movement and range are listed below."),
                   S("Cards opens the table of every card.")}},
        {F_PROMPT, S("Hold the Knight card to open it")},
        {F_TARGETS_MOBILE, V{M_HAND_TILE + S("knight"), CARDS_BUTTON}},
        {F_TARGETS_OPEN, V{M_CARD_VIEW, CARDS_BUTTON}}}},
      {8,
       {{F_RIBBON, S("Your plate counts your cards; the fallen are gone for good")},
        {F_TARGETS_MOBILE, V{M_CARD_COUNT, M_DRAWER}}}},
      {9, {{F_PROMPT, S("Drag the Knight onto 4B, or tap it, then 4B")}}},
      {10, {{F_TARGETS_MOBILE, V{M_PRIMARY, M_OPPONENT}}}},
      {11, {{F_TARGETS_MOBILE, V{M_PHASE_CHIP}}}},
      {12, {{F_TARGETS_MOBILE, V{M_PRIMARY + QLatin1Char('|') + M_PRIMARY_BADGE}}}},
      {13, {{F_RIBBON, S("Red's Militia stepped up to 6B, in your Knight's lane")}}},
      {14,
       {{F_PROMPT, S("Tap the Knight, Move, then 5B")},
        {F_TARGETS_MOBILE, V{UNIT_OF + S("knight"), M_MOVE_TILE, c("5B")}},
        {F_SUB_STEPS,
         V{sub(S("Tap your Knight"), SUB_SELECTED), sub(S("Tap Move"), SUB_MOVE_MODE), sub(S("Tap 5B"), SUB_MOVED)}}}},
      {15,
       {{F_BODY, V{S("Attack, in the drawer, shows what your Knight can hit."), S("Tap it to choose a target.")}},
        {F_PROMPT, S("Tap Attack")},
        {F_TARGETS_MOBILE, V{M_ATTACK_TILE}}}},
      {16,
       {{F_BODY, V{S("The Militia on 6B is in reach."), S("Your Knight's 5 damage is more than it can take."),
                   S("Tap it in the list or on the board.")}},
        {F_PROMPT, S("Tap the Militia on 6B")},
        {F_TARGETS_MOBILE, V{TARGET_OF + S("militia"), c("6B")}}}},
      {17,
       {{F_BODY, V{S("The Militia fell and left the board."), S("A unit at zero health is gone."),
                   S("Red's losses show on its status."), S("The status tab opens both sides' status.")}},
        {F_TARGETS_MOBILE, V{M_STATUS_TAB, c("6B")}}}},
      {18,
       {{F_RIBBON, S("A unit that has acted greys out until the round ends")},
        {F_BODY, V{S("A unit that has acted greys out for the round."), S("When nobody can act, the round ends."),
                   S("Survivors go back to your hand.")}}}},
      {19,
       {{F_RIBBON, S("Round one done: tap Next to go on to bluffs")},
        {F_MORE, S("That was a full round: place, reveal, battle. Let Me Play plays on by yourself.")},
        {F_TARGETS_MOBILE, V{ROUND_END}}}},
      {20, {{F_RIBBON, S("Round two: you can save at most 15 coins")}, {F_TARGETS_MOBILE, V{M_COINS}}}},
      {24,
       {{F_TITLE, S("Bluffs")},
        {F_BODY, V{S("A Bluff is free and looks real until the reveal."), S("Then it goes back to your hand."),
                   S("Place four: on 5A, 5B, 5C and 2B."), S("Tap the Bluff once, then each tile in turn.")}},
        {F_PROMPT, S("Tap the Bluff, then the outlined tile")},
        {F_TARGETS_MOBILE, V{M_HAND_TILE + S("bluff"), c("5A")}}}},
      {25, {{F_RIBBON, S("Mix real cards with bluffs: red cannot tell which lane you push")}}},
      {26, {{F_TARGETS_MOBILE, V{M_PRIMARY, M_OPPONENT}}}},
      {27, {{F_TARGETS_MOBILE, V{M_PHASE_CHIP}}}},
      {28,
       {{F_TITLE, S("The status sheet")},
        {F_BODY, V{S("The status tab on the right opens the status sheet."),
                   S("It shows both sides' castle and towers, and the units each has lost."),
                   S("The latest battle events are listed below it.")}},
        {F_PROMPT, S("Tap the status tab")},
        {F_TARGETS_MOBILE, V{M_STATUS_TAB}},
        {F_TARGETS_OPEN, V{M_STATUS}}}},
      {29,
       {{F_BODY, V{S("Tap the eye to see every cell red can reach next turn.")}},
        {F_TARGETS_MOBILE, V{M_REACH, c("6C")}}}},
      {30,
       {{F_PROMPT, S("Tap the Archer, Move, then 5A, then Attack and tower A")},
        {F_SUB_STEPS,
         V{sub(S("Tap the Archer, Move, then 5A"), SUB_MOVED), sub(S("Tap Attack, then tower A"), SUB_SENT)}}}},
      {34, {{F_PROMPT, S("Tap your Militia on 4C, then Attack, then red's Knight")}}},
      {33, {{F_RIBBON, S("Pass gives up the rest of the round")}, {F_TARGETS_MOBILE, V{M_PASS, M_TURN}}}},
      {35,
       {{F_BODY, V{S("End turn hands the turn over."), S("It sits at the bottom right."), S("Tap it once to arm it."),
                   S("Tap it again to confirm.")}},
        {F_PROMPT, S("Tap End turn")},
        {F_PROMPT_ARMED, S("Tap End turn again to confirm")},
        {F_TARGETS_MOBILE, V{M_PRIMARY}}}},
      {36,
       {{F_RIBBON, S("Round two done: tap Next to go on to defence")},
        {F_MORE, S("You hit a tower and held your lane. Let Me Play plays on by yourself.")},
        {F_TARGETS_MOBILE, V{ROUND_END}}}},
      {37, {{F_TARGETS_MOBILE, V{M_COINS, c("5A"), c("4A")}}}},
      {39,
       {{F_BODY, V{S("Several things share 7A."), S("With the Archer attacking, tap 7A to open the stack."),
                   S("It lists each of them.")}},
        {F_PROMPT, S("Tap the Archer, then Attack, then 7A")},
        {F_TARGETS_MOBILE, V{UNIT_OF + S("archer"), M_ATTACK_TILE, c("7A")}},
        {F_SUB_STEPS, V{sub(S("Tap your Archer"), SUB_SELECTED), sub(S("Tap Attack"), SUB_ATTACK_MODE),
                        sub(S("Tap 7A"), SUB_STACK)}}}},
      {40, {{F_RIBBON, S("Tap the defending Militia in the stack: it shields the tower")}}},
      {41,
       {{F_PROMPT, S("Tap End turn")},
        {F_PROMPT_ARMED, S("Tap End turn again to confirm")},
        {F_TARGETS_MOBILE, V{M_PRIMARY, c("7A")}}}},
      {43,
       {{F_PROMPT, S("Tap the Knight, Move, then 6A, then Attack and tower A")},
        {F_SUB_STEPS,
         V{sub(S("Tap the Knight, Move, then 6A"), SUB_MOVED), sub(S("Tap Attack, then tower A"), SUB_SENT)}}}},
      {44, {{F_TARGETS_MOBILE, V{either(c("6A"), c("8A")), M_RED_TOWERS + S("A")}}}},
      {50, {{F_TARGETS_MOBILE, V{M_PRIMARY}}}},
      {52,
       {{F_BODY, V{S("A watching unit fires first at the next enemy that acts in its range."),
                   S("Tap the Archer on 4B, then Watch."), S("Tap Watch again to send the order.")}},
        {F_PROMPT, S("Tap the Archer on 4B, then Watch twice")},
        {F_TARGETS_MOBILE, V{c("4B"), M_WATCH_TILE}},
        {F_SUB_STEPS, V{sub(S("Tap your Archer on 4B"), SUB_SELECTED), sub(S("Tap Watch"), SUB_ARMED),
                        sub(S("Tap Watch again"), SUB_SENT)}}}},
      {54,
       {{F_PROMPT, S("Tap the Knight on 4B, then Attack, then the Dragon")},
        {F_TARGETS_MOBILE, V{c("4B"), TARGET_OF + S("dragon"), c("5B")}}}},
      {55,
       {{F_PROMPT, S("Tap End turn")},
        {F_PROMPT_ARMED, S("Tap End turn again to confirm")},
        {F_TARGETS_MOBILE, V{M_PRIMARY}}}},
      {56, {{F_RIBBON, S("Guard your towers, bluff where you are weak, check red's reach")}}},
      {57, {{F_TITLE, S("You are ready")}, {F_TARGETS_MOBILE, V{}}}},
  };
  return overrides;
}

// The form each stretch of the tutorial takes on phones: the placing steps
// keep the drawer's hand in reach beside a left column, the battle steps put
// the column on the right where the drawer's unit view stays clear, and the
// steps that look at a sheet or the round end make room for it.
const QList<TutorialCopy::ChapterRule>& TutorialCopy::CHAPTERS() {
  // The rows run from step 1 to step 57 without gaps or overlaps. A lesson added or renumbered has
  // to fall into one of them, or it gets a default rule instead of a layout.
  static const QList<ChapterRule> rows = [] {
    using E = RuleExcept;
    QList<ChapterRule> r;
    // Appends a row and returns a reference to it for the fields that only some rows set. The
    // reference points into the list, and the next append may move the list's storage, so finish
    // with one row before calling this again. The code below keeps to that order: intro is last
    // used before place1 is made.
    auto row = [&r](const QString& name, int first, int last, const QString& form,
                    const QString& side) -> ChapterRule& {
      // Fields not given here, such as docked, drop, over and tile_taps, keep the values
      // ChapterRule starts with.
      ChapterRule rule;
      rule.name = name;
      rule.first = first;
      rule.last = last;
      rule.form = form;
      rule.side = side;
      r << rule;
      return r.last();
    };
    // Shared by steps 7 and 8, whose phone targets lie in the drawer: the Knight's hand tile in
    // one, the drawer itself in the other. They take the docked setting of the placing rows, while
    // the rest of the intro keeps the default.
    E docked;
    docked.docked = true;
    ChapterRule& intro = row(QStringLiteral("Intro"), 1, 8, FORM_PANEL, SIDE_LEFT);
    // The keys are step ids, not positions within the row. A key outside the row's own range would
    // never be looked up, because chapter_rule first picks the row by step and then searches only
    // that row's exceptions.
    intro.except = {{7, docked}, {8, docked}};
    ChapterRule& place1 = row(QStringLiteral("Round 1, placing"), 9, 10, FORM_PANEL, SIDE_LEFT);
    place1.docked = true;
    // tile_taps names step ids as well. Across the table these are the steps whose task puts a
    // unit on a tile, by placing it or by moving it.
    place1.tile_taps = {9};
    // A ribbon has no side, so the side stays empty. The assignment goes through the returned
    // reference and so changes the row inside the list, not a copy.
    row(QStringLiteral("Round 1, reveal"), 11, 11, FORM_RIBBON, {}).drop = true;
    // Step 14 moves the Knight to 5B and is listed; step 16 only picks an enemy to attack and is
    // not.
    row(QStringLiteral("Round 1, battle"), 12, 16, FORM_PANEL, SIDE_RIGHT).tile_taps = {14};
    // Lessons 18 and 19 point at the round end, so the whole stretch is marked as lying over it.
    // The rows for steps 36 and 46 do the same.
    row(QStringLiteral("Round 1, end"), 17, 19, FORM_RIBBON, {}).over = OVER_ROUND_END;
    ChapterRule& place2 = row(QStringLiteral("Round 2, placing"), 20, 26, FORM_PANEL, SIDE_LEFT);
    place2.docked = true;
    // Step 24 covers four server steps, one for each Bluff, so its single entry here serves all
    // four tiles.
    place2.tile_taps = {21, 22, 23, 24};
    row(QStringLiteral("Round 2, reveal"), 27, 27, FORM_RIBBON, {}).drop = true;
    ChapterRule& battle2 = row(QStringLiteral("Round 2, battle"), 28, 35, FORM_PANEL, SIDE_RIGHT);
    battle2.tile_taps = {30};
    // Step 28 has the player open the status sheet from the tab on the right, so the panel moves
    // to the left for this one step. The form is not set and stays the row's panel.
    E status;
    status.side = SIDE_LEFT;
    status.over = OVER_STATUS;
    // Step 33 becomes a ribbon in the middle of a panel row.
    E pass;
    pass.form = FORM_RIBBON;
    // An empty text is a set value and replaces the row's side. Leaving the field alone would let
    // SIDE_RIGHT through from the row, and a ribbon has no side.
    pass.side = QString();
    pass.drop = true;
    // Asking chapter_rule for step 33 therefore gives a ribbon without a side and with drop set,
    // while step 30, which has no entry, gets the row's panel on the right.
    battle2.except = {{28, status}, {33, pass}};
    row(QStringLiteral("Round 2, end"), 36, 36, FORM_RIBBON, {}).over = OVER_ROUND_END;
    // Round three takes placing, Ready and the reveal in one lesson: all four of its server steps
    // from round3_place_archer to round3_reveal lead to 37. So one row stands where rounds one and
    // two have separate ones for placing and reveal.
    row(QStringLiteral("Round 3, placing"), 37, 37, FORM_RIBBON, {}).tile_taps = {37};
    ChapterRule& battle3 = row(QStringLiteral("Round 3, battle"), 38, 45, FORM_PANEL, SIDE_RIGHT);
    battle3.tile_taps = {43};
    // Step 40 is played inside the opened stack on 7A, where the player picks the defending
    // Militia. The panel gives way to a ribbon over the stack, again with the side cleared on
    // purpose.
    E stack;
    stack.form = FORM_RIBBON;
    stack.side = QString();
    stack.over = OVER_STACK;
    battle3.except = {{40, stack}};
    row(QStringLiteral("Round 4, continue"), 46, 46, FORM_RIBBON, {}).over = OVER_ROUND_END;
    ChapterRule& place4 = row(QStringLiteral("Round 4, placing"), 47, 50, FORM_PANEL, SIDE_LEFT);
    place4.docked = true;
    place4.tile_taps = {47, 48, 49};
    // No tile_taps here: steps 51 to 55 watch, attack and end the turn, but place or move nothing.
    row(QStringLiteral("Round 4, battle"), 51, 55, FORM_PANEL, SIDE_RIGHT);
    ChapterRule& wrap = row(QStringLiteral("Wrap-up"), 56, 57, FORM_PANEL, SIDE_LEFT);
    // Step 56 keeps the row's panel on the left and only adds the tucked setting.
    E tucked;
    tucked.tucked = true;
    // Step 57 offers the choice to play on or leave, and is a dialog instead of a column, so the
    // row's side is cleared as well.
    E end;
    end.form = FORM_DIALOG;
    end.side = QString();
    wrap.except = {{56, tucked}, {57, end}};
    return r;
  }();
  return rows;
}

// The row a step falls into, without its exceptions applied. Rows are tried from the top and the
// first that holds the step wins, so if two ever overlapped, the later one would be ignored for
// the shared steps. The row is returned as a copy.
TutorialCopy::ChapterRule TutorialCopy::chapter_row(int step) {
  for (const ChapterRule& row : CHAPTERS())
    if (row.holds(step)) return row;
  return {};
}

// The layout rule to use for a step: its row, with the fields named in that step's exception
// written over it. Name, range and tile_taps cannot be overridden, since RuleExcept values are
// applied only to the six fields below. Use this and not chapter_row when the form of a single
// step matters.
TutorialCopy::ChapterRule TutorialCopy::chapter_rule(int step) {
  ChapterRule rule = chapter_row(step);
  const auto it = rule.except.constFind(step);
  if (it == rule.except.constEnd()) return rule;
  // Refers into the copy's own except table. The lines below change other fields of the same copy
  // and leave that table alone, so the reference stays valid.
  const RuleExcept& e = it.value();
  // Each test asks whether the exception holds a value, not what the value is. An empty side or a
  // false flag is therefore applied like any other, and only unset fields fall back to the row.
  if (e.form) rule.form = *e.form;
  if (e.side) rule.side = *e.side;
  if (e.docked) rule.docked = *e.docked;
  if (e.drop) rule.drop = *e.drop;
  if (e.over) rule.over = *e.over;
  if (e.tucked) rule.tucked = *e.tucked;
  return rule;
}

// The node path of a board cell from its parts: tile 4 and "B" end in Cell_4B, and tile 10 with an
// empty letter ends in Cell_10, red's castle. Neither part is checked, so a cell that is not on
// the board yields a path that simply finds no node.
QString TutorialCopy::cell(int tile, const QString& letter) {
  return CELLS + QStringLiteral("Cell_%1%2").arg(tile).arg(letter);
}

// The path of a tile's number label, not of a cell: tile 1 ends in Tile_1. Lesson 3 joins the
// labels of 1 and 9 to cover the row of numbers between the castles.
QString TutorialCopy::tile_label(int tile) { return TILE_LABELS + QStringLiteral("Tile_%1").arg(tile); }

// The lesson shown for a server step name, or -1 for a name that is not in the table. The
// comparison is exact, with upper and lower case kept apart. The way back is not unique, as 24
// stands for four names.
int TutorialCopy::step_of_key(const QString& key) {
  for (const auto& [k, step] : STEP_OF_KEY())
    if (k == key) return step;
  return -1;
}

// The lesson for the server's current step. A step that is not text and a name the table does not
// know both give -1, so a caller cannot tell the two apart. With "attack_tower_2" the result is
// 43.
int TutorialCopy::server_step(const QVariantMap& tutorial) {
  const TutorialView view(tutorial);
  return view.has_step_text() ? step_of_key(view.step()) : -1;
}

// Passed on as the tutorial record gives it, without a check against TUTORIAL_CHAPTERS().
// tutorial_chapter answers a number that is not in the table with an empty row.
int TutorialCopy::server_chapter(const QVariantMap& tutorial) { return TutorialView(tutorial).chapter(); }

// The table row of a chapter by its number, or an empty map. The number is compared with the
// stored field, so the order of the rows does not matter.
QVariantMap TutorialCopy::tutorial_chapter(int number) {
  for (const QVariant& row : TUTORIAL_CHAPTERS())
    if (Rec::whole(row.toMap(), K_CHAPTER) == number) return row.toMap();
  return {};
}

// Only an exact first lesson counts: 20 gives the second chapter, 21 gives an empty map. To find
// the chapter a lesson lies in, use chapter_number_of.
QVariantMap TutorialCopy::chapter_starting_at(int id) {
  for (const QVariant& row : TUTORIAL_CHAPTERS())
    if (Rec::whole(row.toMap(), K_FIRST) == id) return row.toMap();
  return {};
}

// The chapter whose range holds the lesson, or 0 for none. Zero is free for that purpose because
// the chapters are numbered from 1.
int TutorialCopy::chapter_number_of(int id) {
  for (const QVariant& row : TUTORIAL_CHAPTERS()) {
    const QVariantMap r = row.toMap();
    // Both ends belong to the chapter, so 19 still gives 1 and 20 already gives 2.
    if (Rec::whole(r, K_FIRST) <= id && id <= Rec::whole(r, K_END)) return int(Rec::whole(r, K_CHAPTER));
  }
  return 0;
}

QString TutorialCopy::chapter_title(int number) { return Rec::text(tutorial_chapter(number), K_TITLE); }

QString TutorialCopy::chapter_level(int number) { return Rec::text(tutorial_chapter(number), K_LEVEL); }

// Fills the chapter number and its level into the eyebrow text. An unknown number gives no text at
// all, so the heading never shows the template with a blank in it.
QString TutorialCopy::chapter_eyebrow(int number) {
  const QVariantMap row = tutorial_chapter(number);
  // The first arg() call fills the lowest-numbered marker in the template, so the number goes in
  // before the level. chapter_complete_text depends on the same order for its number and title.
  return row.isEmpty() ? QString() : CHAPTER_EYEBROW.arg(number).arg(Rec::text(row, K_LEVEL));
}

QString TutorialCopy::chapter_complete_text(int number) {
  const QVariantMap row = tutorial_chapter(number);
  return row.isEmpty() ? QString() : CHAPTER_COMPLETE.arg(number).arg(Rec::text(row, K_TITLE));
}

// The record of a lesson as one layout shows it. The desktop gets the shared record as it is, and
// so does the phone for a lesson without an override, such as 3. An unknown id gives an empty
// record. Callers that need the phone's texts must pass mobile, or they get the desktop wording.
QVariantMap TutorialCopy::step(int id, bool mobile) {
  const QVariantMap shared = STEPS().value(id);
  if (!mobile || !MOBILE().contains(id)) return shared;
  const QVariantMap over = MOBILE().value(id);
  // Writing to this copy leaves the shared table as it was, because the map detaches from it on
  // the first insert.
  QVariantMap merged = shared;
  // Only the fields named in MOBILE_FIELDS are taken over here. A new kind of override field has
  // to be added to that list, or be read from MOBILE() directly as open_targets and sub_steps do.
  for (const QString& field : MOBILE_FIELDS)
    if (over.contains(field)) merged.insert(field, over.value(field));
  // Phone targets have a key of their own but end up under the shared one, so readers call
  // targets() for both layouts. The test is for the key and not for content: lesson 57's empty
  // list replaces the shared target, while lesson 9, which lacks the key, keeps its cell.
  if (over.contains(F_TARGETS_MOBILE)) merged.insert(F_TARGETS, over.value(F_TARGETS_MOBILE));
  return merged;
}

// The lesson's points after the phone override. When an override gives a body it replaces the
// shared list as a whole; the two are not mixed point by point.
QStringList TutorialCopy::points(int id, bool mobile) { return LessonView(step(id, mobile)).body(); }

QString TutorialCopy::body_text(int id, bool mobile) { return points(id, mobile).join(QLatin1Char('\n')); }

// Chooses the single line a ribbon shows: the ribbon text if there is one, else the prompt, else
// the first point. Lesson 10 has no ribbon text and shows "Press Ready"; lesson 3 has no prompt
// either and shows "Tiles run 0 to 10, from your castle to red's." The shared lessons never carry
// a ribbon text, so on the desktop the choice starts at the prompt.
QString TutorialCopy::ribbon_line(int id, bool mobile) {
  const LessonView lesson(step(id, mobile));
  // The presence of the field decides, so a ribbon text that is present but empty would be shown
  // as an empty line instead of falling through to the prompt.
  if (lesson.has(F_RIBBON)) return lesson.ribbon();
  if (!lesson.prompt().isEmpty()) return lesson.prompt();
  const QStringList body = lesson.body();
  return body.isEmpty() ? QString() : body.first();
}

// What the ribbon line leaves unsaid, one point per line. A text written for this purpose, as
// lesson 19 has on the phone, is used alone; otherwise the lesson's points are.
QString TutorialCopy::more_text(int id, bool mobile) {
  const LessonView lesson(step(id, mobile));
  if (lesson.has(F_MORE)) return lesson.more();
  QStringList body = lesson.body();
  // This condition mirrors the last fallback of ribbon_line: with neither ribbon text nor prompt,
  // the first point is already on the ribbon and would be read twice. For lesson 3 only the point
  // about cell 4B remains, while lesson 10 keeps both of its points because its ribbon shows the
  // prompt. Change the two methods together.
  if (!lesson.has(F_RIBBON) && lesson.prompt().isEmpty() && !body.isEmpty()) body.removeFirst();
  return body.join(QLatin1Char('\n'));
}

// The lessons between two ids that is_info or is_watch accepts, in rising order, with both given
// ids left out. For 16 and 19 it looks at 17 and 18. When nothing lies between the two, or they
// come in the wrong order, the list is empty.
QList<int> TutorialCopy::info_between(int after, int before) {
  QList<int> out;
  for (int id = after + 1; id < before; ++id)
    if (is_info(id) || is_watch(id)) out << id;
  return out;
}

QString TutorialCopy::click_only_toast(bool mobile) { return mobile ? CLICK_ONLY_TOAST_MOBILE : CLICK_ONLY_TOAST; }

// Reads the override itself, because step() has no rule of its own for this key. Only lessons 7
// and 28 set it, for the card view and the status sheet that the player opens there; the others
// give an empty list.
QStringList TutorialCopy::open_targets(int id) { return LessonView(MOBILE().value(id)).texts(F_TARGETS_OPEN); }

// The task list of a phone step, in the order its parts are to be done. Lessons 14, 30, 39, 43 and
// 52 have one. The desktop gets an empty list even for these, as the wording speaks of taps; its
// prompt holds the whole task in one sentence.
QVariantList TutorialCopy::sub_steps(int id, bool mobile) {
  if (!mobile) return {};
  return LessonView(MOBILE().value(id)).sub_steps();
}
