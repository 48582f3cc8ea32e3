'use strict';
// The stand-in's tutorial: a script over one Match that sets the board up
// for each chapter, names the step it has reached in the state's `tutorial`
// record (`step`, `chapter`, `expect`), lets the player do only what the
// step expects (anything else is refused with a short reason), and plays the
// opponent's turns itself. "tutorial_play_on", "resign" or the script's last
// step end it; from then on the match goes on against the ordinary bot.
//
// It is a test peer written to the client's lesson steps, not the real
// server's script.

const C = require('./catalog');

const PLAYER = 'blue';
const TUTOR = 'red';
const ACKS = ['reveal_phase_complete', 'end_round_complete'];

// ---- What the player is asked for ------------------------------------------------

const place = (type, lane, column) => () => ({ action_type: 'place_card', action_data: { card_type: type, lane, column } });
const simple = (type) => () => ({ action_type: type, action_data: {} });
const ready = simple('team_ready');
const revealAck = simple('reveal_phase_complete');
const roundAck = simple('end_round_complete');
const endTurn = simple('end_turn');

// The id of a team's card of a type on a cell ('' when there is none).
function idOf(match, team, type, lane, column) {
  const card = match.state.cards.find((c) => c.team === team && c.card_type === type && c.lane === lane && c.column === column);
  return card ? card.id : '';
}

const move = (type, from, to) => (m) => ({
  action_type: 'move_card',
  action_data: { card_id: idOf(m, PLAYER, type, ...from), target_lane: to[0], target_column: to[1] },
});
const attackUnit = (type, from, targetType, at) => (m) => ({
  action_type: 'attack',
  action_data: { attacker_id: idOf(m, PLAYER, type, ...from), target_id: idOf(m, TUTOR, targetType, ...at) },
});
const attackStructure = (type, from, structure) => (m) => ({
  action_type: 'attack', action_data: { attacker_id: idOf(m, PLAYER, type, ...from), target_id: structure },
});
const stance = (which, type, at) => (m) => ({ action_type: which, action_data: { card_id: idOf(m, PLAYER, type, ...at) } });

// ---- What the opponent does on its turns -------------------------------------------

const tutorMove = (type, from, to) => (m) => ['move_card', { card_id: idOf(m, TUTOR, type, ...from), target_lane: to[0], target_column: to[1] }];
const tutorStance = (which, type, at) => (m) => [which, { card_id: idOf(m, TUTOR, type, ...at) }];
const tutorAttack = (type, from, targetType, at) => (m) => ['attack', {
  attacker_id: idOf(m, TUTOR, type, ...from), target_id: idOf(m, PLAYER, targetType, ...at),
}];
const tutorEndTurn = () => ['end_turn', {}];

// ---- The boards ----------------------------------------------------------------------

// Clears the board and gives both sides the chapter's cards: the player's
// hand, the opponent's face-down placements (it is ready at once) and the
// structures' health.
function setBoard(match, { hand, tutor, bystanders = [], health = {} }) {
  const s = match.state;
  s.cards = [];
  s.trash = [];
  s.structures = match.constructor.initialStructures();
  for (const [key, hp] of Object.entries(health)) s.structures[key].current_health = hp;
  for (const team of C.TEAMS) {
    for (const type of Object.keys(C.DECK)) match.decks[team][type] = 0;
  }
  s.hands[PLAYER] = { knight: 0, archer: 0, mage: 0, dragon: 0, militia: 0, bluff: 0, ...hand };
  s.hands[TUTOR] = { knight: 0, archer: 0, mage: 0, dragon: 0, militia: 0, bluff: 0 };
  // Bystanders crowd a cell for the stack lesson; they never act, so the
  // script's turns and the round's end go as written.
  placeTutor(match, [...tutor, ...bystanders]);
  for (const [type, lane, column] of bystanders) {
    const card = match.state.cards.find((c) => c.team === TUTOR && c.card_type === type && c.lane === lane && c.column === column);
    if (card) card.can_act = false;
  }
}

function placeTutor(match, cards) {
  const s = match.state;
  for (const [type, lane, column] of cards) {
    s.hands[TUTOR][type] = (s.hands[TUTOR][type] || 0) + 1;
    s.points[TUTOR] = Math.max(s.points[TUTOR], C.CARD_STATS[type].points);
    match.placeCard(TUTOR, { card_type: type, lane, column }, true);
  }
  if (!s.ready_teams.includes(TUTOR)) s.ready_teams.push(TUTOR);
}

const BOARDS = {
  // Round 1: a Militia by tower B on 7B, in the Knight's lane; on its turn it
  // steps up to 6B, into the Knight's reach.
  1: { round: 1, hand: { knight: 1, militia: 2, bluff: 2 }, tutor: [['militia', 7, 'B']] },
  // Round 2: a Knight on 6C that will charge the player's Militia.
  2: { round: 2, hand: { knight: 1, archer: 1, militia: 2, bluff: 4 }, tutor: [['knight', 6, 'C']] },
  // Round 3: tower A worn down, a Militia to shield it and an Archer behind;
  // a Knight standing by on 7A makes the cell a stack to look into.
  3: {
    round: 3, hand: { knight: 2, archer: 2, militia: 2, bluff: 2 },
    tutor: [['militia', 7, 'A'], ['archer', 9, 'A']], bystanders: [['knight', 7, 'A']], health: { red_tower_A: 5 },
  },
};

// ---- The script -----------------------------------------------------------------------

// Every step in the order the script reaches it: the key, its chapter, what
// the player is asked for (or the opponent's moves), a board to set up when
// the step begins a chapter, and what to do once the player did it.
const STEPS = [
  { key: 'place_knight', chapter: 1, board: 1, expect: place('knight', 4, 'B') },
  { key: 'ready', chapter: 1, expect: ready },
  { key: 'reveal', chapter: 1, expect: revealAck },
  { key: 'bot_turn_1', chapter: 1, tutor: [tutorMove('militia', [7, 'B'], [6, 'B']), tutorEndTurn] },
  { key: 'move_knight', chapter: 1, expect: move('knight', [4, 'B'], [5, 'B']) },
  { key: 'attack_militia', chapter: 1, expect: attackUnit('knight', [5, 'B'], 'militia', [6, 'B']) },
  { key: 'continue_1', chapter: 1, expect: roundAck },

  { key: 'round2_place_archer', chapter: 2, board: 2, expect: place('archer', 4, 'A') },
  { key: 'round2_place_militia_3c', chapter: 2, expect: place('militia', 3, 'C') },
  { key: 'round2_place_militia_4c', chapter: 2, expect: place('militia', 4, 'C') },
  { key: 'round2_place_bluff_1', chapter: 2, expect: place('bluff', 5, 'A') },
  { key: 'round2_place_bluff_2', chapter: 2, expect: place('bluff', 5, 'B') },
  { key: 'round2_place_bluff_3', chapter: 2, expect: place('bluff', 5, 'C') },
  { key: 'round2_place_bluff_4', chapter: 2, expect: place('bluff', 2, 'B') },
  { key: 'round2_ready', chapter: 2, expect: ready },
  { key: 'round2_reveal', chapter: 2, expect: revealAck },
  { key: 'move_archer', chapter: 2, expect: move('archer', [4, 'A'], [5, 'A']) },
  { key: 'attack_tower_1', chapter: 2, expect: attackStructure('archer', [5, 'A'], 'red_tower_A') },
  { key: 'bot_turn_2', chapter: 2, tutor: [tutorMove('knight', [6, 'C'], [4, 'C']), tutorEndTurn] },
  { key: 'attack_knight', chapter: 2, expect: attackUnit('militia', [4, 'C'], 'knight', [4, 'C']) },
  // The lesson ends the round here, though the Militia on 3C could still act.
  { key: 'end_turn_1', chapter: 2, expect: endTurn, closesRound: true },
  { key: 'continue_2', chapter: 2, expect: roundAck },

  { key: 'round3_place_archer', chapter: 3, board: 3, expect: place('archer', 5, 'A') },
  { key: 'round3_place_knight', chapter: 3, expect: place('knight', 4, 'A') },
  { key: 'round3_ready', chapter: 3, expect: ready },
  { key: 'round3_reveal', chapter: 3, expect: revealAck },
  { key: 'bot_turn_3', chapter: 3, tutor: [tutorStance('defend', 'militia', [7, 'A'])] },
  { key: 'attack_shield', chapter: 3, expect: attackUnit('archer', [5, 'A'], 'militia', [7, 'A']) },
  { key: 'end_turn_2', chapter: 3, expect: endTurn },
  { key: 'bot_turn_4', chapter: 3, tutor: [tutorMove('archer', [9, 'A'], [8, 'A']), tutorEndTurn] },
  { key: 'move_knight_2', chapter: 3, expect: move('knight', [4, 'A'], [6, 'A']) },
  { key: 'attack_tower_2', chapter: 3, expect: attackStructure('knight', [6, 'A'], 'red_tower_A') },
  { key: 'continue_3', chapter: 3, expect: roundAck, then: (m) => placeTutor(m, [['dragon', 5, 'B']]) },
  { key: 'round4_place_militia', chapter: 3, expect: place('militia', 5, 'B') },
  { key: 'round4_place_archer', chapter: 3, expect: place('archer', 4, 'B') },
  { key: 'round4_place_knight', chapter: 3, expect: place('knight', 4, 'B') },
  { key: 'round4_ready', chapter: 3, expect: ready },
  { key: 'round4_reveal', chapter: 3, expect: revealAck },
  { key: 'watch', chapter: 3, expect: stance('watch', 'archer', [4, 'B']) },
  { key: 'bot_turn_5', chapter: 3, tutor: [tutorAttack('dragon', [5, 'B'], 'militia', [5, 'B']), tutorEndTurn] },
  { key: 'finish_dragon', chapter: 3, expect: attackUnit('knight', [4, 'B'], 'dragon', [5, 'B']) },
  { key: 'end_turn_3', chapter: 3, expect: endTurn },
  { key: 'done', chapter: 3 },
];

// Who opens each round's battle in the lessons.
const STARTERS = { 1: TUTOR, 2: PLAYER, 3: TUTOR, 4: PLAYER };

function cellText(lane, column) {
  return C.cellName(lane, column);
}

// A short description of what the step waits for, for the refusal.
function wanted(match, step, expect) {
  if (step.tutor) return `wait for ${match.nameOf(TUTOR)}'s turn to end`;
  if (!expect) return 'the lesson is over';
  const d = expect.action_data;
  const unit = (id) => {
    const card = match.state.cards.find((c) => c.id === id);
    return card ? `the ${C.capitalise(card.card_type)} on ${cellText(card.lane, card.column)}` : 'that unit';
  };
  switch (expect.action_type) {
    case 'place_card': return `place the ${C.capitalise(d.card_type)} on ${cellText(d.lane, d.column)}`;
    case 'team_ready': return 'press Ready';
    case 'reveal_phase_complete': return 'let the reveal finish';
    case 'end_round_complete': return 'continue to the next round';
    case 'end_turn': return 'end your turn';
    case 'move_card': return `move ${unit(d.card_id)} to ${cellText(d.target_lane, d.target_column)}`;
    case 'watch': return `set ${unit(d.card_id)} to watch`;
    case 'defend': return `set ${unit(d.card_id)} to defend`;
    case 'attack': {
      const st = match.state.structures[d.target_id];
      const target = st ? `the ${st.structure_type} on ${cellText(st.lane, st.column)}` : unit(d.target_id);
      return `attack ${target} with ${unit(d.attacker_id)}`;
    }
    default: return expect.action_type;
  }
}

// The same action: the type and every field the step asks for.
function matches(expect, actionType, data) {
  if (!expect || expect.action_type !== actionType) return false;
  return Object.entries(expect.action_data).every(([k, v]) => data[k] === v);
}

class TutorialScript {
  constructor(match, { chapter = 1 } = {}) {
    this.match = match;
    this.index = STEPS.findIndex((s) => s.board === (BOARDS[chapter] ? chapter : 1));
    this.over = false;
    this.tutorMoves = [];
    match.starterFor = (round) => (this.over ? null : STARTERS[round]);
  }

  static get STEPS() { return STEPS; }

  get step() { return STEPS[this.index]; }

  // Round and board of the starting chapter, and its first step.
  start() {
    const m = this.match;
    m.batch(() => {
      m.beginRound(BOARDS[this.step.board].round);
      this.enter(this.index);
      m.changed();
    });
  }

  // Moves to a step: sets up its board, computes its expectation and writes the record.
  enter(index) {
    const m = this.match;
    this.index = index;
    const step = this.step;
    if (step.board && m.state.round_number === BOARDS[step.board].round) setBoard(m, BOARDS[step.board]);
    const expect = step.expect ? step.expect(m) : null;
    this.expect = expect;
    this.tutorMoves = step.tutor ? [...step.tutor] : [];
    if (step.key === 'done') this.over = true;
    m.state.tutorial = { step: step.key, chapter: step.chapter, expect };
  }

  // One action of a seat; {} or { error }.
  act(team, actionType, actionData) {
    const m = this.match;
    if (this.over || team !== PLAYER) return m.act(team, actionType, actionData);
    const data = actionData && typeof actionData === 'object' && !Array.isArray(actionData) ? actionData : {};
    if (actionType === 'tutorial_play_on' || actionType === 'resign') {
      this.over = true;
      return m.act(team, actionType, data);
    }
    if (!matches(this.expect, actionType, data)) {
      // Acknowledgements come after the client's animations: one the step
      // does not wait for is harmless, never an error.
      if (ACKS.includes(actionType)) return {};
      return { error: `Not now: ${wanted(m, this.step, this.expect)}` };
    }
    return m.batch(() => {
      const step = this.step;
      const answer = actionType === 'place_card' ? m.placeCard(team, data, true) : m.act(team, actionType, data);
      if (answer.error) return answer;
      if (step.closesRound && m.state.phase === 'battle') m.endRound();
      if (step.then) step.then(m);
      this.enter(this.index + 1);
      m.changed();
      return {};
    });
  }

  // The opponent's next move on its scripted turn, one a call; true when it acted.
  tick() {
    if (this.over || !this.tutorMoves.length) return false;
    const m = this.match;
    return m.batch(() => {
      const [type, data] = this.tutorMoves.shift()(m);
      const answer = m.act(TUTOR, type, data);
      if (answer.error) this.tutorMoves = [];  // a move that no longer fits: the turn is over anyway
      if (!this.tutorMoves.length) this.enter(this.index + 1);
      m.changed();
      return true;
    });
  }
}

module.exports = { TutorialScript, STEPS, PLAYER, TUTOR };
