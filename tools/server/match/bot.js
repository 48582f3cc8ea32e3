'use strict';
// A simple opponent: it reads only its own view of the state (what a client
// would see) and picks one legal action at a time, or null when it has
// nothing to do.

const C = require('./catalog');

// Cards it likes to put down, best first, and how many of each per round.
const PLACE_ORDER = ['dragon', 'knight', 'archer', 'mage', 'militia', 'bluff'];
const PLACE_PER_ROUND = 4;

function nextAction(view, team) {
  if (!view || view.winner || view.phase === 'game_over') return null;
  if (view.phase === 'reveal') return { action_type: 'reveal_phase_complete', action_data: {} };
  if (view.phase === 'round_end') return { action_type: 'end_round_complete', action_data: {} };
  if (view.phase === 'preparation') return prepare(view, team);
  if (view.phase === 'battle' && view.current_turn === team) return fight(view, team);
  return null;
}

function prepare(view, team) {
  if ((view.ready_teams || []).includes(team)) return null;
  const placedNow = (view.cards || []).filter((c) => c.team === team && !c.is_revealed).length;
  const hand = view.hands && view.hands[team];
  const coins = (view.points && view.points[team]) || 0;
  const cells = view.legal_placements || [];
  if (placedNow < PLACE_PER_ROUND && hand && typeof hand === 'object' && cells.length) {
    const type = PLACE_ORDER.find((t) => (hand[t] || 0) > 0 && C.CARD_STATS[t].points <= coins
      && (t !== 'bluff' || placedNow > 0));
    if (type) {
      // Front-most cell first (towards the enemy), spreading over the lanes.
      const fwd = C.forward(team);
      const sorted = [...cells].sort((a, b) => (b.lane - a.lane) * fwd || a.column.localeCompare(b.column));
      const lane = C.LANES[(placedNow + view.round_number) % C.LANES.length];
      const cell = sorted.find((c) => c.column === lane) || sorted[0];
      return { action_type: 'place_card', action_data: { card_type: type, lane: cell.lane, column: cell.column } };
    }
  }
  return { action_type: 'team_ready', action_data: {} };
}

function fight(view, team) {
  const mine = (view.cards || []).filter((c) => c.team === team && c.can_act !== false);
  const active = mine.find((c) => c.id === view.active_card_id);
  const pool = active ? [active] : mine;
  // An attack that lands: structures and defeats first.
  let best = null;
  for (const card of pool) {
    for (const t of card.legal_targets || []) {
      if (t.attacker_defeated) continue;
      const score = (t.kind === 'structure' ? 20 : 0) + (t.defeats ? 10 : 0) + (t.damage || 0) - (t.counter_damage || 0);
      if (!best || score > best.score) best = { score, card, t };
    }
  }
  if (best) return { action_type: 'attack', action_data: { attacker_id: best.card.id, target_id: best.t.target_id } };
  // Otherwise advance, never into a watcher's killing shot.
  const fwd = C.forward(team);
  let step = null;
  for (const card of pool) {
    if (card.has_moved) continue;
    for (const m of card.legal_moves || []) {
      if (m.defeated) continue;
      const gain = (m.lane - card.lane) * fwd - (m.overwatch_damage || 0);
      if (gain > 0 && (!step || gain > step.gain)) step = { gain, card, m };
    }
  }
  if (step) {
    return { action_type: 'move_card', action_data: { card_id: step.card.id, target_lane: step.m.lane, target_column: step.m.column } };
  }
  if (active) return { action_type: 'end_turn', action_data: {} };
  // Nothing to hit and nowhere to go: hold the cell, watching where the match allows it.
  const idle = mine.find((c) => !c.has_moved && !c.has_attacked);
  if (idle) {
    const watch = (view.variants || []).includes('overwatch') && !idle.has_watched && idle.card_type !== 'militia';
    return { action_type: watch ? 'watch' : 'defend', action_data: { card_id: idle.id } };
  }
  return { action_type: 'pass_round', action_data: {} };
}

module.exports = { nextAction };
