'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { Match, stepBots, createMatch, catalog: C } = require('./index');

const FIXTURES = path.join(__dirname, '..', '..', '..', 'data', 'fixtures');
const T0 = Date.parse('2026-01-01T12:00:00.000Z');

function newMatch(options = {}) {
  const clock = { now: T0 };
  const m = new Match({
    gameId: 'g-test',
    seats: {
      blue: { player_id: 'p-blue', username: 'Ada', is_bot: !!options.blueBot },
      red: { player_id: 'p-red', username: 'Bo', is_bot: options.redBot !== false },
    },
    now: () => clock.now,
    seed: options.seed ?? 3,
    turnSeconds: 60,
    prepSeconds: 90,
  });
  m.clock = clock;
  m.start();
  return m;
}

// A match put straight into blue's battle turn with the given cards.
function battleWith(cards, structures = {}) {
  const m = newMatch({ redBot: false });
  const s = m.state;
  s.phase = 'battle';
  s.current_turn = 'blue';
  s.cards = cards.map(([id, team, type, lane, column, extra = {}]) => ({
    id, team, card_type: type, lane, column, stats: { ...C.CARD_STATS[type] },
    current_health: C.CARD_STATS[type].defense, max_health: C.CARD_STATS[type].defense, can_act: true,
    has_moved: false, has_attacked: false, has_defended: false, has_watched: false, watching: false,
    defensive_stance: false, engaged_by: null, is_revealed: true, placed_round: 0, ...extra,
  }));
  for (const [key, patch] of Object.entries(structures)) Object.assign(s.structures[key], patch);
  return m;
}

const cardIn = (view, id) => view.cards.find((c) => c.id === id);
const cells = (list) => list.map((x) => `${x.lane}${x.column}`).sort();

test('bot against bot plays a whole match to a winner', async (t) => {
  for (const seed of [1, 2, 3, 4, 5]) {
    await t.test(`seed ${seed}`, () => {
      const m = newMatch({ blueBot: true, seed });
      let version = m.state.state_version;
      let steps = 0;
      while (m.state.phase !== 'game_over' && steps++ < 3000) {
        const taken = stepBots(m);
        for (const step of taken) assert.deepEqual(step.answer, {}, `${step.team} ${step.action_type} refused`);
        if (!taken.length) {
          m.clock.now += 61000;
          m.tick();
        }
        assert.ok(m.state.state_version >= version);
        version = m.state.state_version;
      }
      assert.equal(m.state.phase, 'game_over');
      assert.ok(['blue', 'red'].includes(m.state.winner));
      const last = m.state.battle_logs.at(-1);
      assert.equal(last.kind, 'win');
      assert.equal(last.team, m.state.winner);
    });
  }
});

test('every change raises state_version by at least one', () => {
  const m = newMatch();
  const v0 = m.state.state_version;
  assert.deepEqual(m.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' }), {});
  assert.ok(m.state.state_version > v0);
  const v1 = m.state.state_version;
  assert.ok(m.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' }).error);
  assert.equal(m.state.state_version, v1, 'a refused action changes nothing');
});

test('the packaged fixtures are what the generator writes', () => {
  const { findStory } = require('./make_fixtures');
  const story = findStory();
  assert.ok(story, 'some seed tells the story');
  for (const [name, state] of Object.entries(story.moments)) {
    const packaged = JSON.parse(fs.readFileSync(path.join(FIXTURES, `${name}.json`), 'utf8'));
    assert.deepEqual(packaged, JSON.parse(JSON.stringify(state)), `${name}.json is stale: run make_fixtures.js`);
  }
});

test('views have the keys of the packaged fixtures', () => {
  const m = newMatch();
  const view = m.view('blue');
  for (const name of ['preparation', 'reveal', 'battle', 'round_end', 'ruins', 'title']) {
    const fixture = JSON.parse(fs.readFileSync(path.join(FIXTURES, `${name}.json`), 'utf8'));
    assert.deepEqual(Object.keys(view).sort(), Object.keys(fixture).sort(), name);
  }
  const battle = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'battle.json'), 'utf8'));
  const own = battle.cards.find((c) => c.team === 'blue' && c.legal_moves.length);
  const fought = battleWith([['b1', 'blue', 'knight', 4, 'B']]).view('blue');
  assert.deepEqual(Object.keys(fought.cards[0]).sort(), Object.keys(own).sort());
  assert.deepEqual(Object.keys(fought.cards[0].legal_moves[0]).sort(), Object.keys(own.legal_moves[0]).sort());
});

test('a seat sees its own hand and cards, and only the size of the other side', () => {
  const m = newMatch({ redBot: false });
  assert.deepEqual(m.act('red', 'place_card', { card_type: 'knight', lane: 6, column: 'B' }), {});
  assert.deepEqual(m.act('red', 'place_card', { card_type: 'bluff', lane: 6, column: 'C' }), {});
  const blue = m.view('blue');
  assert.equal(typeof blue.hands.red, 'number');
  assert.equal(blue.hands.red, blue.hand_sizes.red);
  assert.equal(typeof blue.hands.blue, 'object');
  for (const card of blue.cards) {
    assert.equal(card.card_type, null);
    assert.equal(card.current_health, null);
    assert.equal(card.stats, undefined);
  }
  assert.ok(blue.legal_placements.length > 0);
  assert.ok(blue.legal_placements.every((p) => p.lane <= 5), 'blue places on its own side and the middle');
  assert.equal(m.view('red').cards[0].card_type, 'knight');
  assert.equal(typeof m.view('red').hands.blue, 'number');

  m.act('red', 'team_ready', {});
  m.act('blue', 'team_ready', {});
  const revealed = m.view('blue');
  assert.equal(revealed.phase, 'reveal');
  assert.deepEqual(revealed.cards.map((c) => c.card_type), ['knight'], 'the bluff went back to its hand');
  assert.equal(revealed.battle_logs.at(-1).kind, 'return');
  assert.equal(revealed.hands.red, m.view('red').hand_sizes.red);
});

test('placing is judged by coins, hand and cell', async (t) => {
  const cases = [
    ['a card not in the hand', { card_type: 'knight', lane: 4, column: 'B' }, 'No knight', (m) => { m.state.hands.blue.knight = 0; }],
    ['a card beyond the coins', { card_type: 'dragon', lane: 4, column: 'B' }, 'Not enough coins', (m) => { m.state.points.blue = 5; }],
    ['the enemy side', { card_type: 'militia', lane: 7, column: 'A' }, 'cannot place on 7A'],
    ['the castle row', { card_type: 'militia', lane: 0, column: '' }, 'cannot place on 0'],
    ['an unknown card', { card_type: 'shade', lane: 4, column: 'B' }, 'Unknown card type'],
    ['after ready', { card_type: 'militia', lane: 4, column: 'B' }, 'ready already', (m) => { m.act('blue', 'team_ready', {}); }],
  ];
  for (const [name, data, error, prepare] of cases) {
    await t.test(name, () => {
      const m = newMatch({ redBot: false });
      if (prepare) prepare(m);
      const answer = m.act('blue', 'place_card', data);
      assert.match(answer.error || '', new RegExp(error));
    });
  }
  await t.test('a good placement costs its points', () => {
    const m = newMatch();
    assert.deepEqual(m.act('blue', 'place_card', { card_type: 'archer', lane: 5, column: 'A' }), {});
    assert.equal(m.state.points.blue, 10 - C.CARD_STATS.archer.points);
    assert.deepEqual(m.act('blue', 'return_to_hand', { card_id: m.state.cards[0].id }), {});
    assert.equal(m.state.points.blue, 10);
  });
});

test('names that are no action or card of the game are refused and change nothing', async (t) => {
  const cases = [
    ...['toString', 'hasOwnProperty', 'valueOf', '__proto__', 'constructor'].map((type) => [`action ${type}`, type, {}, /Unknown action/]),
    ...['constructor', '__proto__', 'toString', ['knight'], 7].map((card) => [`card ${JSON.stringify(card)}`, 'place_card',
      { card_type: card, lane: 4, column: 'B' }, /Unknown card type/]),
  ];
  for (const [name, type, data, error] of cases) {
    await t.test(name, () => {
      const m = newMatch({ redBot: false });
      const before = JSON.stringify(m.state);
      assert.match(m.act('blue', type, data).error || '', error);
      assert.equal(JSON.stringify(m.state), before);
    });
  }
});

test('movement and range follow the catalogue', () => {
  const m = battleWith([
    ['b-kn', 'blue', 'knight', 4, 'B'],
    ['b-ar', 'blue', 'archer', 3, 'A'],
    ['r-mi', 'red', 'militia', 5, 'A'],
    ['r-kn', 'red', 'knight', 6, 'A'],
  ]);
  const view = m.view('blue');
  assert.deepEqual(cells(cardIn(view, 'b-kn').legal_moves), ['2B', '3B', '5B', '6B']);
  assert.deepEqual(cardIn(view, 'b-ar').legal_targets.map((t) => t.target_id), ['r-mi'], 'range 2 reaches 5A, not 6A');
  assert.deepEqual(cardIn(view, 'b-ar').legal_moves.map((x) => `${x.lane}${x.column}`).sort(), ['2A', '4A']);
  assert.deepEqual(cardIn(view, 'r-kn').legal_moves, [], 'only the viewer gets lists');
  assert.ok(view.enemy_reach.some((r) => r.lane === 4 && r.column === 'A' && r.attack));

  assert.match(m.act('blue', 'move_card', { card_id: 'b-kn', target_lane: 7, target_column: 'B' }).error, /cannot move/);
  assert.deepEqual(m.act('blue', 'move_card', { card_id: 'b-kn', target_lane: 6, target_column: 'B' }), {});
  assert.equal(m.state.active_card_id, 'b-kn');
  assert.match(m.act('blue', 'attack', { attacker_id: 'b-ar', target_id: 'r-mi' }).error, /Another unit/);
  assert.deepEqual(m.act('blue', 'end_turn', {}), {});
  assert.equal(m.state.current_turn, 'red');
  assert.equal(m.state.cards.find((c) => c.id === 'b-kn').can_act, false);
  assert.match(m.act('blue', 'end_turn', {}).error, /Not your turn/);
});

test('an engaged unit only steps back and cannot strike structures', () => {
  const m = battleWith([['b-kn', 'blue', 'knight', 6, 'B'], ['r-mi', 'red', 'militia', 6, 'B']]);
  const knight = cardIn(m.view('blue'), 'b-kn');
  assert.equal(knight.engaged_by, 'r-mi');
  assert.deepEqual(cells(knight.legal_moves), ['4B', '5B']);
  assert.deepEqual(knight.legal_targets.map((t) => t.target_id), ['r-mi'], 'the tower on 7B is out of bounds');
});

test('attacks wound units, topple towers and a fallen castle ends the match', () => {
  const m = battleWith(
    [['b-kn', 'blue', 'knight', 7, 'B'], ['b-dr', 'blue', 'dragon', 9, 'A'], ['r-mi', 'red', 'militia', 8, 'B']],
    { red_tower_B: { current_health: 4 }, red_castle: { current_health: 7 } },
  );
  assert.deepEqual(m.act('blue', 'attack', { attacker_id: 'b-kn', target_id: 'red_tower_B' }), {});
  const tower = m.state.structures.red_tower_B;
  assert.equal(tower.current_health, 0);
  assert.equal(tower.is_destroyed, true);
  assert.ok(m.state.battle_logs.some((e) => e.kind === 'destroyed' && e.text.includes('tower')));
  assert.equal(m.state.round_damage.red_tower_B, 5);

  assert.deepEqual(m.act('blue', 'end_turn', {}), {});
  m.state.current_turn = 'blue'; // red lets blue go again
  const preview = cardIn(m.view('blue'), 'b-dr').legal_targets.find((t) => t.target_id === 'red_castle');
  assert.equal(preview.kind, 'structure');
  assert.equal(preview.defeats, true);
  assert.deepEqual(m.act('blue', 'attack', { attacker_id: 'b-dr', target_id: 'red_castle' }), {});
  assert.equal(m.state.phase, 'game_over');
  assert.equal(m.state.winner, 'blue');
  assert.equal(m.state.battle_logs.at(-1).kind, 'win');
  assert.match(m.act('red', 'end_turn', {}).error, /over/);
  assert.deepEqual(m.act('red', 'end_round_complete', {}), {}, 'a late acknowledgement is no error');
});

test('a defender shields its tower, and both hit back', () => {
  const m = battleWith([['b-mi', 'blue', 'militia', 4, 'B'], ['r-kn', 'red', 'knight', 5, 'B']]);
  assert.deepEqual(m.act('blue', 'defend', { card_id: 'b-mi' }), {});
  assert.deepEqual(m.state.structures.blue_tower_B.shielded_by, ['b-mi']);
  assert.equal(m.state.cards[0].current_health, 4, 'defending adds 2 health');
  assert.equal(m.state.current_turn, 'red', 'defending ends the turn');
  const knight = cardIn(m.view('red'), 'r-kn');
  const row = knight.legal_targets.find((t) => t.target_id === 'b-mi');
  assert.deepEqual([row.damage, row.defeats, row.guard_counter_damage, row.counter_damage], [5, true, 0, 0]);
  m.state.cards[0].current_health = 9;
  const tough = cardIn(m.view('red'), 'r-kn').legal_targets.find((t) => t.target_id === 'b-mi');
  assert.deepEqual([tough.guard_counter_damage, tough.counter_damage], [3, 5]);
  assert.ok(!knight.legal_targets.some((t) => t.target_id === 'blue_tower_B'));
  assert.deepEqual(m.act('red', 'attack', { attacker_id: 'r-kn', target_id: 'b-mi' }), {});
  assert.equal(m.state.cards.find((c) => c.id === 'b-mi').current_health, 4);
  assert.equal(m.state.cards.find((c) => c.id === 'r-kn'), undefined, 'the hit back of 5 fells the knight');
  assert.deepEqual(m.state.trash.map((x) => x.id), ['r-kn']);
  const kinds = m.state.battle_logs.map((e) => e.kind);
  assert.deepEqual(kinds.slice(kinds.lastIndexOf('attack'), kinds.lastIndexOf('destroyed') + 1), ['attack', 'counter', 'destroyed']);
});

test('a watcher fires once at the first unit that comes into range', () => {
  const m = battleWith([['b-kn', 'blue', 'knight', 3, 'A'], ['r-ar', 'red', 'archer', 6, 'A', { watching: true, has_watched: true, can_act: false }]]);
  const move = cardIn(m.view('blue'), 'b-kn').legal_moves.find((x) => x.lane === 4);
  assert.deepEqual([move.overwatch_damage, move.defeated], [4, false]);
  assert.deepEqual(m.act('blue', 'move_card', { card_id: 'b-kn', target_lane: 4, target_column: 'A' }), {});
  assert.equal(m.state.cards.find((c) => c.id === 'b-kn').current_health, 1);
  assert.equal(m.state.cards.find((c) => c.id === 'r-ar').watching, false);
});

test('reveal and round end wait for both acknowledgements', () => {
  const m = newMatch({ redBot: false });
  m.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' });
  m.act('blue', 'team_ready', {});
  m.act('red', 'team_ready', {});
  assert.equal(m.state.phase, 'reveal');
  assert.match(m.act('blue', 'end_turn', {}).error, /complete reveal/);
  assert.deepEqual(m.act('blue', 'reveal_phase_complete', {}), {});
  assert.equal(m.state.phase, 'reveal');
  assert.deepEqual(m.act('red', 'reveal_phase_complete', {}), {});
  assert.equal(m.state.phase, 'battle');
  assert.equal(m.state.current_turn, 'blue');
  assert.deepEqual(m.act('blue', 'pass_round', {}), {});
  assert.equal(m.state.phase, 'round_end', 'red has no unit, blue passed');
  assert.match(m.act('red', 'team_ready', {}).error, /complete round end/);
  m.act('blue', 'end_round_complete', {});
  m.clock.now += 21000; // red never answers: the match moves on anyway
  assert.equal(m.tick(), true);
  assert.equal(m.state.phase, 'preparation');
  assert.equal(m.state.round_number, 2);
  assert.equal(m.state.points.blue, 15, '7 left over plus 10, capped');
});

test('timers carry deadline and warn_at against server_time', () => {
  const m = newMatch({ redBot: false });
  const view = m.view('blue');
  assert.equal(view.timers.kind, 'prep');
  const at = (text) => Date.parse(text);
  assert.equal(at(view.timers.deadline) - at(view.server_time), 90000);
  assert.ok(at(view.timers.warn_at) < at(view.timers.deadline));
  assert.ok(at(view.timers.warn_at) > at(view.server_time));
  m.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' });
  m.clock.now += 89000;
  assert.equal(m.tick(), false);
  m.clock.now += 1000;
  assert.equal(m.tick(), true);
  assert.equal(m.state.phase, 'reveal', 'the preparation timer readies everyone');
  m.act('blue', 'reveal_phase_complete', {});
  m.act('red', 'reveal_phase_complete', {});
  const battle = m.view('blue');
  assert.deepEqual([battle.timers.kind, battle.timers.team], ['turn', 'blue']);
  m.clock.now += 60000;
  const before = m.state.state_version;
  assert.equal(m.tick(), true);
  assert.ok(m.state.state_version > before);
  assert.ok(m.state.battle_logs.some((e) => e.text.includes('ran out of time')));
});

test('rematch records gather requests and say when both asked', () => {
  const m = newMatch({ redBot: false });
  assert.match(m.requestRematch('p-blue').error, /not over/);
  m.act('red', 'resign', {});
  assert.equal(m.state.winner, 'blue');
  assert.equal(m.state.battle_logs.at(-1).kind, 'resign');
  const first = m.requestRematch('p-blue');
  assert.deepEqual([first.rematch.requested, first.start], [['p-blue'], false]);
  const second = m.requestRematch('p-red');
  assert.equal(second.start, true);
  assert.ok(second.rematch.state_version > first.rematch.state_version);
  assert.equal(second.rematch.game_id, 'g-test');
  assert.match(m.requestRematch('p-nobody').error, /Not seated/);

  const lone = newMatch();
  lone.act('blue', 'resign', {});
  assert.equal(lone.requestRematch('p-blue').start, true, 'the bot always wants another');
  const left = newMatch({ redBot: false });
  left.act('blue', 'resign', {});
  left.leaveRematch('p-red');
  assert.match(left.requestRematch('p-blue').error, /left/);
});

test('presence holds a gone seat for its grace', () => {
  const m = newMatch();
  const event = m.setConnected('red', false, 60);
  assert.equal(Date.parse(event.grace_until) - Date.parse(event.server_time), 60000);
  assert.deepEqual(m.view('blue').presence.red, { connected: false, grace_until: event.grace_until });
  assert.deepEqual(m.setConnected('red', true).grace_until, null);
});

test('createMatch runs a store game against its bot for the socket layer', () => {
  let now = T0;
  let notified = 0;
  const game = {
    game_id: 'g-store', turn_timer: '45',
    host: { player_id: 'p-1', username: 'Ada', avatar: 'knight', frame: null, is_bot: false },
    guest: { player_id: 'bot-1', username: 'Bot (easy)', avatar: 'dragon', frame: 'steel', is_bot: true },
  };
  const live = createMatch(game, { kind: 'bot', notify: () => { notified += 1; }, now: () => now, stepMs: 0 });
  const first = live.stateFor('blue');
  assert.equal(first.phase, 'preparation');
  assert.equal(first.players.red.username, 'Bot (easy)');
  assert.equal(notified, 0, 'not while it is being made');
  assert.deepEqual(live.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' }), {});
  assert.deepEqual(live.act('blue', 'team_ready', {}), {});
  assert.equal(notified, 2);
  for (let i = 0; i < 10; i++) live.runDue();
  assert.ok(live.match.state.ready_teams.includes('red'), 'the bot placed and readied');
  assert.equal(live.stateFor('blue').phase, 'reveal');
  assert.deepEqual(live.act('blue', 'reveal_phase_complete', {}), {});
  const battle = live.stateFor('blue');
  assert.equal(battle.phase, 'battle');
  assert.equal(battle.timers.seconds, 45);
  game.host.connected = false;
  game.host.grace_until = '2026-01-01T12:01:30.000Z';
  assert.deepEqual(live.stateFor('red').presence, {
    blue: { connected: false, grace_until: '2026-01-01T12:01:30.000Z' }, red: { connected: true, grace_until: null },
  }, 'the seats decide presence; the bot is always there');
  live.seatLeft('blue');
  const over = live.stateFor('red');
  assert.deepEqual([over.phase, over.winner, over.battle_logs.at(-1).kind], ['game_over', 'red', 'abandoned']);
  now += 1000;
  assert.deepEqual(live.runDue(), [], 'nothing more to do');
});
