'use strict';
// The stand-in's tutorial script: played through as the player who does
// exactly what each step expects, it walks every key in order with the
// opponent's turns between; anything else is refused with a reason; each
// chapter can be started on its own board; and playing on ends the script.
const { test } = require('node:test');
const assert = require('node:assert');

const { createMatch } = require('./index');
const { STEPS } = require('./tutorial');

function tutorialGame(chapter) {
  const game = {
    game_id: `tutorial-${chapter}`,
    host: { player_id: 'p1', username: 'Learner' },
    guest: { player_id: 'bot-1', username: 'Rodazo Zav', is_bot: true },
  };
  return createMatch(game, { kind: 'tutorial', chapter, stepMs: 0 });
}

const record = (m) => m.stateFor('blue').tutorial;

// Plays the script as an obedient player; the keys seen, in order.
function playThrough(m, seen = []) {
  for (let guard = 0; guard < 200; guard++) {
    const t = record(m);
    if (!seen.length || seen[seen.length - 1] !== t.step) seen.push(t.step);
    if (t.step === 'done') return seen;
    if (t.expect) {
      const answer = m.act('blue', t.expect.action_type, t.expect.action_data);
      assert.deepStrictEqual(answer, {}, `${t.step}: ${JSON.stringify(answer)}`);
    } else {
      assert.ok(m.script.tick(), `${t.step}: the opponent acts`);
    }
  }
  assert.fail('the script never ended');
  return seen;
}

test('chapter 1 walks every key in order to the end', () => {
  const m = tutorialGame(1);
  const first = m.stateFor('blue');
  assert.strictEqual(first.phase, 'preparation');
  assert.strictEqual(first.round_number, 1);
  assert.deepStrictEqual(first.tutorial, {
    step: 'place_knight', chapter: 1,
    expect: { action_type: 'place_card', action_data: { card_type: 'knight', lane: 4, column: 'B' } },
  });
  assert.strictEqual(first.players.red.username, 'Rodazo Zav');
  const seen = playThrough(m);
  assert.deepStrictEqual(seen, STEPS.map((s) => s.key));
  assert.strictEqual(seen.length, 43);
  const last = m.stateFor('blue');
  assert.strictEqual(last.tutorial.expect, null);
  assert.strictEqual(last.structures.red_tower_A.is_destroyed, true);
  assert.notStrictEqual(last.phase, 'game_over');
});

test('every expectation names the ids and cells the lesson reads', () => {
  const m = tutorialGame(1);
  const checked = new Set();
  for (let guard = 0; guard < 200; guard++) {
    const state = m.stateFor('blue');
    const t = state.tutorial;
    if (t.step === 'done') break;
    if (!t.expect) {
      assert.ok(state.phase === 'battle' && state.current_turn === 'red', `${t.step}: the opponent's turn`);
      m.script.tick();
      continue;
    }
    const d = t.expect.action_data;
    const card = (id) => state.cards.find((c) => c.id === id);
    switch (t.expect.action_type) {
      case 'place_card':
        assert.ok(Number.isInteger(d.lane) && typeof d.column === 'string' && d.card_type, t.step);
        break;
      case 'move_card':
        assert.strictEqual(card(d.card_id).team, 'blue', t.step);
        assert.ok(Number.isInteger(d.target_lane) && typeof d.target_column === 'string', t.step);
        break;
      case 'attack': {
        assert.strictEqual(card(d.attacker_id).team, 'blue', t.step);
        const target = card(d.target_id) || state.structures[d.target_id];
        assert.ok(target && target.team === 'red', `${t.step}: the target is the opponent's`);
        break;
      }
      case 'watch':
        assert.strictEqual(card(d.card_id).card_type, 'archer', t.step);
        break;
      default:
        assert.deepStrictEqual(d, {}, t.step);
    }
    checked.add(t.expect.action_type);
    m.act('blue', t.expect.action_type, d);
  }
  assert.deepStrictEqual([...checked].sort(), ['attack', 'end_round_complete', 'end_turn', 'move_card', 'place_card',
    'reveal_phase_complete', 'team_ready', 'watch']);
});

test('anything but the expected action is refused with a reason', () => {
  const m = tutorialGame(1);
  const before = m.stateFor('blue').state_version;
  const cases = [
    ['place_card', { card_type: 'knight', lane: 3, column: 'B' }, /place the Knight on 4B/],
    ['place_card', { card_type: 'militia', lane: 4, column: 'B' }, /place the Knight on 4B/],
    ['team_ready', {}, /place the Knight on 4B/],
    ['pass_round', {}, /Not now/],
    ['place_card', 'knight', /Not now/],
  ];
  for (const [type, data, reason] of cases) {
    const answer = m.act('blue', type, data);
    assert.match(answer.error || '', reason, `${type} ${JSON.stringify(data)}`);
  }
  // A stray acknowledgement is harmless.
  assert.deepStrictEqual(m.act('blue', 'reveal_phase_complete', {}), {});
  assert.strictEqual(m.stateFor('blue').state_version, before);
  assert.strictEqual(m.stateFor('blue').tutorial.step, 'place_knight');

  // During the opponent's turn the player waits.
  m.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' });
  m.act('blue', 'team_ready', {});
  m.act('blue', 'reveal_phase_complete', {});
  assert.strictEqual(record(m).step, 'bot_turn_1');
  assert.match(m.act('blue', 'end_turn', {}).error, /wait for Rodazo Zav's turn/);
  while (record(m).step === 'bot_turn_1') assert.ok(m.script.tick(), 'the opponent acts');
  assert.strictEqual(record(m).step, 'move_knight');
  assert.match(m.act('blue', 'move_card', { card_id: record(m).expect.action_data.card_id, target_lane: 6, target_column: 'B' }).error,
    /move the Knight on 4B to 5B/);
});

test('each chapter starts on its own board and first key', () => {
  const firsts = { 1: ['place_knight', 1], 2: ['round2_place_archer', 2], 3: ['round3_place_archer', 3] };
  for (const [chapter, [key, round]] of Object.entries(firsts)) {
    const m = tutorialGame(Number(chapter));
    const state = m.stateFor('blue');
    assert.strictEqual(state.tutorial.step, key);
    assert.strictEqual(state.tutorial.chapter, Number(chapter));
    assert.strictEqual(state.round_number, round);
    assert.ok(state.ready_teams.includes('red'), 'the opponent has placed');
    const seen = playThrough(m);
    const from = STEPS.findIndex((s) => s.key === key);
    assert.deepStrictEqual(seen, STEPS.slice(from).map((s) => s.key));
  }
});

test('playing on ends the script and the bot takes over', () => {
  const m = tutorialGame(1);
  m.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' });
  assert.deepStrictEqual(m.act('blue', 'tutorial_play_on', {}), {});
  // Still a tutorial match, but no lesson is named any more: a client that
  // comes back to it has nothing to teach and nothing to count.
  assert.deepStrictEqual(record(m), { step: '', chapter: 1, expect: null });
  // Now the ordinary rules hold: a legal placement the script never asked for.
  assert.deepStrictEqual(m.act('blue', 'place_card', { card_type: 'militia', lane: 2, column: 'A' }), {});
  assert.deepStrictEqual(m.act('blue', 'team_ready', {}), {});
  m.runDue();
  assert.strictEqual(m.stateFor('blue').phase, 'reveal');
});

test('the stack lesson finds a stack: the shielding Militia shares 7A with a Knight that never acts', () => {
  const m = tutorialGame(3);
  for (let guard = 0; guard < 200 && record(m).step !== 'attack_shield'; guard++) {
    const t = record(m);
    if (t.expect) m.act('blue', t.expect.action_type, t.expect.action_data);
    else m.script.tick();
  }
  const state = m.stateFor('blue');
  assert.strictEqual(state.tutorial.step, 'attack_shield');
  const onCell = state.cards.filter((c) => c.lane === 7 && c.column === 'A');
  // With the tower, three things share the cell: a stack.
  assert.strictEqual(onCell.length, 2);
  const target = state.cards.find((c) => c.id === state.tutorial.expect.action_data.target_id);
  assert.strictEqual(target.card_type, 'militia');
  assert.ok(target.defensive_stance);
  const bystander = onCell.find((c) => c.id !== target.id);
  assert.strictEqual(bystander.can_act, false);
  // It keeps out of the script to its end.
  assert.deepStrictEqual(playThrough(m).slice(-1), ['done']);
});
