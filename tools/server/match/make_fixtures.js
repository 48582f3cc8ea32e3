'use strict';
// Writes the client's packaged match-state fixtures (data/fixtures/*.json):
// six moments of one match between two named players, seen from blue's seat,
// played through Match itself so every id, cell, health and log line agrees.
//
//   node tools/server/match/make_fixtures.js [out-dir]
//
// The opening is scripted; from the first battle on both sides are the bot,
// blue a cautious one that often holds back, with a few scripted beats in
// round 2 so the fixtures show what the board and panels must draw: blue
// shields a tower, red sets a watch and then passes the round, blue has a
// tower or castle in reach at the battle moment, and afterwards walks a unit
// into the watch, which fires and wounds it, so that unit flies home when the
// round ends.
// Seeds are tried in order until the match tells the story the fixtures need
// (those beats, then a red win that topples towers and the blue castle).

const fs = require('node:fs');
const path = require('node:path');
const { Match, seeded } = require('./Match');
const bot = require('./bot');

const START_MS = Date.parse('2026-03-14T18:20:00.000Z');
const SEATS = {
  blue: { player_id: 'p-wren', username: 'Wren', avatar: 'knight', frame: 'gold' },
  red: { player_id: 'p-oskar', username: 'Oskar', avatar: 'archer', frame: null },
};

function playOnce(seed) {
  let now = START_MS;
  const clock = () => now;
  const pass = (ms) => { now += ms; };
  const m = new Match({ gameId: 'g-7k2q', seats: SEATS, seed, now: clock, turnSeconds: 60, prepSeconds: 90 });
  const moments = {};
  const must = (answer) => {
    if (answer.error) throw new Error(answer.error);
  };
  const caution = seeded(seed * 7919);
  const botStep = (team) => {
    let action = bot.nextAction(m.view(team), team);
    if (!action) return false;
    // Blue is the cautious side: it often holds back instead of striking.
    if (team === 'blue' && action.action_type === 'attack' && m.state.round_number >= 2 && caution() < 0.5) {
      action = m.state.active_card_id
        ? { action_type: 'end_turn', action_data: {} }
        : { action_type: 'defend', action_data: { card_id: action.action_data.attacker_id } };
    }
    must(m.act(team, action.action_type, action.action_data));
    pass(4000);
    return true;
  };

  const attacksThisRound = () => m.state.battle_logs.filter((e) => e.kind === 'attack' && e.round === m.state.round_number).length;
  const roundTwoTurnOf = (team) => {
    const s = m.state;
    return s.round_number === 2 && s.phase === 'battle' && s.current_turn === team && !s.active_card_id;
  };
  const idle = (c) => c.can_act !== false && !c.has_moved && !c.has_attacked && !c.defensive_stance && !c.watching;
  const act = (team, type, data) => {
    must(m.act(team, type, data));
    pass(4000);
    return true;
  };

  // Story beats of red: it sets a watch on its first turn of round 2, so the
  // battle shows one, and passes the rest of the round once blows have fallen.
  const redStep = () => {
    const s = m.state;
    if (roundTwoTurnOf('red') && !s.cards.some((c) => c.team === 'red' && c.has_watched)) {
      // The weakest shot, so a unit can walk into it and live.
      const watchers = s.cards.filter((c) => c.team === 'red' && c.card_type !== 'militia' && idle(c));
      const watcher = watchers.sort((a, b) => a.stats.attack - b.stats.attack)[0];
      if (watcher) return act('red', 'watch', { card_id: watcher.id });
    }
    if (roundTwoTurnOf('red') && !s.passed_teams.includes('red') && attacksThisRound() >= 2
        && s.cards.some((c) => c.team === 'red' && c.watching)) {
      return act('red', 'pass_round', {});
    }
    return botStep('red');
  };

  // Story beats of blue: in round 2 a unit by its own tower defends and shields
  // it; after the battle moment a unit steps into red's watch and survives the shot.
  let walkedIntoWatch = false;
  const blueStep = () => {
    const s = m.state;
    if (roundTwoTurnOf('blue') && !Object.values(s.structures).some((st) => st.team === 'blue' && st.shielded_by.length)) {
      const guard = s.cards.find((c) => c.team === 'blue' && idle(c) && ['A', 'B', 'C'].some((col) => {
        const tower = s.structures[`blue_tower_${col}`];
        return col === c.column && !tower.is_destroyed && Math.abs(c.lane - tower.lane) <= 1;
      }));
      if (guard) return act('blue', 'defend', { card_id: guard.id });
    }
    if (roundTwoTurnOf('blue') && moments.battle && !walkedIntoWatch) {
      for (const card of m.view('blue').cards) {
        if (card.team !== 'blue') continue;
        const step = (card.legal_moves || []).find((mv) => mv.overwatch_damage > 0 && !mv.defeated);
        if (!step) continue;
        walkedIntoWatch = true;
        return act('blue', 'move_card', { card_id: card.id, target_lane: step.lane, target_column: step.column });
      }
    }
    return botStep('blue');
  };

  m.start();
  pass(12000);
  must(m.act('red', 'place_card', { card_type: 'knight', lane: 6, column: 'B' }));
  must(m.act('red', 'place_card', { card_type: 'bluff', lane: 5, column: 'C' }));
  must(m.act('red', 'place_card', { card_type: 'archer', lane: 7, column: 'A' }));
  must(m.act('red', 'team_ready', {}));
  pass(9000);
  must(m.act('blue', 'place_card', { card_type: 'knight', lane: 4, column: 'B' }));
  must(m.act('blue', 'place_card', { card_type: 'militia', lane: 4, column: 'C' }));
  pass(6000);
  moments.preparation = m.view('blue');
  must(m.act('blue', 'place_card', { card_type: 'bluff', lane: 5, column: 'A' }));
  must(m.act('blue', 'place_card', { card_type: 'archer', lane: 3, column: 'A' }));
  must(m.act('blue', 'team_ready', {}));
  pass(2000);
  moments.reveal = m.view('blue');

  // From here on both sides play as the bot would, blue's acknowledgements included.
  let guard = 0;
  while (m.state.phase !== 'game_over' && guard++ < 2000) {
    const s = m.state;
    const round = s.round_number;
    if (!moments.battle && roundTwoTurnOf('blue') && attacksThisRound() >= 2 && s.passed_teams.includes('red')
        && Object.values(s.structures).some((st) => st.shielded_by.length)) {
      const view = m.view('blue');
      const inReach = view.cards.some((c) => (c.legal_targets || []).some((t) => t.kind === 'structure'));
      if (inReach) moments.battle = view;
    }
    if (!moments.round_end && s.phase === 'round_end' && round === 2) moments.round_end = m.view('blue');
    const ruined = Object.values(s.structures).some((st) => st.is_destroyed);
    const damaged = Object.values(s.structures).some((st) => !st.is_destroyed && st.current_health < st.max_health);
    if (!moments.title && s.phase === 'battle' && round >= 3 && ruined && damaged
        && ['blue', 'red'].every((t) => s.cards.some((c) => c.team === t))) {
      moments.title = m.view('blue');
    }
    const blueActed = blueStep();
    const redActed = redStep();
    if (!blueActed && !redActed) {
      pass(30000);
      m.tick();
    }
  }
  moments.ruins = m.view('blue');
  return moments;
}

// The round-end marker of the ended round names the cells whose units fly home.
function markerCells(state) {
  const marker = state.battle_logs.find((e) => e.kind === 'round_end' && e.round === state.round_number
    && e.text.includes('The round ends'));
  return marker ? marker.cells : [];
}

function tellsTheStory(moments) {
  const ruins = moments.ruins;
  if (!ruins || ruins.winner !== 'red' || !moments.battle || !moments.round_end || !moments.title) return false;
  const end = moments.round_end;
  const fired = end.cards.some((c) => c.has_watched && !c.watching);
  if (!fired || !markerCells(end).length || !end.passed_teams.length) return false;
  const st = Object.values(ruins.structures);
  return st.some((s) => s.structure_type === 'castle' && s.is_destroyed)
    && st.filter((s) => s.structure_type === 'tower' && s.is_destroyed).length >= 2;
}

// The first seed whose match tells the story, with its moments.
function findStory() {
  for (let seed = 1; seed < 500; seed++) {
    let moments;
    try {
      moments = playOnce(seed);
    } catch (e) {
      continue;
    }
    if (tellsTheStory(moments)) return { seed, moments };
  }
  return null;
}

function main() {
  const out = process.argv[2] || path.join(__dirname, '..', '..', '..', 'data', 'fixtures');
  const story = findStory();
  if (!story) {
    console.error('no seed told the story');
    return 1;
  }
  for (const [name, state] of Object.entries(story.moments)) {
    fs.writeFileSync(path.join(out, `${name}.json`), `${JSON.stringify(state, null, 1)}\n`);
  }
  console.log(`seed ${story.seed}: wrote ${Object.keys(story.moments).length} fixtures to ${out}`);
  return 0;
}

if (require.main === module) process.exit(main());
module.exports = { playOnce, tellsTheStory, findStory };
