'use strict';
// One match of the stand-in server: two seats (either may be a bot), the
// phases preparation → reveal → battle → round end, the actions the client
// sends, turn timers and per-seat views of the state. No sockets here: the
// server wiring calls act(), tick() and view() and sends what they give.
//
// It judges only enough for the client to be exercised; see README.md beside this file.

const C = require('./catalog');

const PHASE_TEXTS = {
  preparation: 'Preparation phase begins',
  reveal: 'Reveal phase begins',
  battle: 'Battle phase begins',
};
const ROUND_END_TEXT = 'The round ends';
const WAIT_REVEAL = 'Wait until both players complete reveal';
const WAIT_ROUND_END = 'Wait until both players complete round end';
const ACK_TIMEOUT_MS = 20000; // an acknowledgement that never comes does not stall the match
const WARN_BEFORE_MS = 10000;

function clone(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

function iso(ms) {
  return new Date(ms).toISOString();
}

// A small seeded generator, so a match (and its draws) can be replayed.
function seeded(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13; s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5; s >>>= 0;
    return s / 4294967296;
  };
}

class Match {
  // options: gameId, seats {blue, red} of {player_id, username, avatar, frame, is_bot},
  // turnSeconds, prepSeconds, variants, tutorial, seed, now (ms clock),
  // quietOpening (the battle's opening turn is told by its "moves first" line alone).
  constructor(options = {}) {
    this.gameId = options.gameId || 'game-1';
    this.seats = { blue: { ...(options.seats && options.seats.blue) }, red: { ...(options.seats && options.seats.red) } };
    this.turnSeconds = options.turnSeconds ?? 60;
    this.quietOpening = options.quietOpening === true;
    this.prepSeconds = options.prepSeconds ?? 90;
    // Who opens a round's battle; by default blue in odd rounds, red in even ones.
    this.starterFor = typeof options.starter === 'function' ? options.starter : null;
    // While above zero, changes are counted but listeners hear of them once, at flush().
    this.holding = 0;
    this.heldChange = false;
    this.now = options.now || (() => Date.now());
    this.random = seeded(options.seed ?? 7);
    this.nextCard = 1;
    this.acks = new Set();
    this.ackDeadline = 0;
    this.emptyHandovers = 0;
    this.rematch = { game_id: this.gameId, state_version: 0, requested: [], left: [] };
    this.listeners = [];
    const decks = {};
    const hands = {};
    for (const team of C.TEAMS) {
      decks[team] = {};
      hands[team] = {};
      for (const [type, n] of Object.entries(C.DECK)) {
        hands[team][type] = C.OPENING_HAND[type] || 0;
        decks[team][type] = n - hands[team][type];
      }
    }
    this.decks = decks;
    this.state = {
      state_version: 0,
      phase: 'waiting',
      round_number: 0,
      current_turn: null,
      active_card_id: null,
      cards: [],
      structures: Match.initialStructures(),
      hands,
      hand_sizes: {},
      points: { blue: 0, red: 0 },
      ready_teams: [],
      passed_teams: [],
      battle_logs: [],
      timers: null,
      players: {},
      winner: null,
      variants: options.variants ? [...options.variants] : ['overwatch'],
      territory: {},
      round_summary: null,
      round_damage: {},
      card_counts: {},
      trash: [],
      presence: { blue: { connected: true, grace_until: null }, red: { connected: true, grace_until: null } },
    };
    if (options.tutorial) this.state.tutorial = clone(options.tutorial);
    for (const team of C.TEAMS) {
      const seat = this.seats[team];
      this.state.players[team] = { username: seat.username ?? null, avatar: seat.avatar ?? null, frame: seat.frame ?? null };
    }
    this.refresh();
  }

  static initialStructures() {
    const structures = {};
    for (const team of C.TEAMS) {
      structures[`${team}_castle`] = {
        lane: C.CASTLE_TILE[team], column: null, team, structure_type: 'castle',
        current_health: C.CASTLE_HEALTH, max_health: C.CASTLE_HEALTH, is_destroyed: false, shielded_by: [],
      };
      for (const column of C.LANES) {
        structures[`${team}_tower_${column}`] = {
          lane: C.TOWER_TILE[team], column, team, structure_type: 'tower',
          current_health: C.TOWER_HEALTH, max_health: C.TOWER_HEALTH, is_destroyed: false, shielded_by: [],
        };
      }
    }
    return structures;
  }

  // Called with no arguments after every change of the state.
  onChange(listener) {
    this.listeners.push(listener);
  }

  isBot(team) {
    return !!(this.seats[team] && this.seats[team].is_bot);
  }

  teamOf(playerId) {
    return C.TEAMS.find((t) => this.seats[t].player_id === playerId) || '';
  }

  // ---- lifecycle -------------------------------------------------------------

  start() {
    if (this.state.phase !== 'waiting') return false;
    this.beginRound(1);
    this.changed();
    return true;
  }

  beginRound(round) {
    const s = this.state;
    s.round_number = round;
    s.phase = 'preparation';
    s.current_turn = null;
    s.active_card_id = null;
    s.ready_teams = [];
    s.passed_teams = [];
    s.round_damage = {};
    s.round_summary = null;
    this.emptyHandovers = 0;
    this.acks.clear();
    for (const team of C.TEAMS) {
      s.points[team] = Math.min(s.points[team] + C.COINS_PER_ROUND, C.COIN_CAP);
      if (round > 1) this.draw(team, C.DRAW_PER_ROUND);
      for (const type of Object.keys(C.DECK)) {
        const count = this.countOf(team, type);
        count.lost_round = 0;
      }
    }
    for (const card of s.cards) {
      card.can_act = true;
      card.has_moved = false;
      card.has_attacked = false;
      card.has_defended = false;
      card.has_watched = false;
      card.watching = false;
      if (card.defensive_stance) {
        card.defensive_stance = false;
        card.current_health = Math.min(card.current_health, card.max_health);
      }
    }
    for (const st of Object.values(s.structures)) st.shielded_by = [];
    this.log({ kind: 'phase', text: PHASE_TEXTS.preparation, team: null, round });
    this.setTimer('prep', null, this.prepSeconds);
  }

  draw(team, n) {
    for (let i = 0; i < n; i++) {
      const pool = Object.entries(this.decks[team]).filter(([, k]) => k > 0);
      const total = pool.reduce((a, [, k]) => a + k, 0);
      if (!total) return;
      let pick = Math.floor(this.random() * total);
      for (const [type, k] of pool) {
        if (pick < k) {
          this.decks[team][type] -= 1;
          this.state.hands[team][type] = (this.state.hands[team][type] || 0) + 1;
          break;
        }
        pick -= k;
      }
    }
  }

  countOf(team, type) {
    const counts = this.state.card_counts;
    counts[team] = counts[team] || {};
    counts[team][type] = counts[team][type] || { lost: 0, lost_round: 0, remaining: 0 };
    return counts[team][type];
  }

  // ---- actions ---------------------------------------------------------------

  // One action of a seat; { } on success or { error } with the reason.
  act(team, actionType, actionData = {}) {
    if (!C.TEAMS.includes(team)) return { error: 'Not seated in this game' };
    const data = actionData && typeof actionData === 'object' && !Array.isArray(actionData) ? actionData : {};
    const s = this.state;
    // Acknowledgements come after animations, so they may arrive late: never an error.
    if (actionType === 'reveal_phase_complete') return this.acknowledge(team, 'reveal');
    if (actionType === 'end_round_complete') return this.acknowledge(team, 'round_end');
    if (s.phase === 'game_over') return { error: 'The game is over' };
    if (s.phase === 'waiting') return { error: 'The match has not started' };
    if (actionType === 'resign') return this.finish(C.other(team), 'resign', `${this.nameOf(team)} resigns`);
    if (actionType === 'tutorial_play_on') {
      if (!s.tutorial) return { error: 'Not a tutorial match' };
      // The record stays (it is still a tutorial match) but names no step:
      // a client that comes back to the match, with a coach that never saw
      // the player play on, finds no lesson to show and none to count, where
      // "done" would tell it the whole tutorial was played through.
      s.tutorial.step = '';
      s.tutorial.expect = null;
      return this.ok();
    }
    if (s.phase === 'reveal') return { error: WAIT_REVEAL };
    if (s.phase === 'round_end') return { error: WAIT_ROUND_END };
    const handlers = {
      place_card: () => this.placeCard(team, data),
      move_card: () => this.moveCard(team, data),
      return_to_hand: () => this.returnToHand(team, data),
      team_ready: () => this.teamReady(team),
      attack: () => this.attack(team, data),
      defend: () => this.stance(team, data, 'defend'),
      watch: () => this.stance(team, data, 'watch'),
      end_turn: () => this.endTurn(team),
      pass_round: () => this.passRound(team),
    };
    // Own keys only: an action type is the client's text, and names such as
    // "toString" would otherwise find the object's inherited members.
    if (!Object.hasOwn(handlers, actionType)) return { error: `Unknown action: ${actionType}` };
    return handlers[actionType]();
  }

  ok() {
    this.changed();
    return {};
  }

  card(id) {
    return this.state.cards.find((c) => c.id === id) || null;
  }

  // With anyCell (a script's own placements) the territory and stack rules are not asked.
  placeCard(team, data, anyCell = false) {
    const s = this.state;
    if (s.phase !== 'preparation') return { error: 'Cards are placed in the preparation phase' };
    if (s.ready_teams.includes(team)) return { error: 'You are ready already' };
    const type = data.card_type;
    // As with action types: only the catalogue's own names, and only as text.
    if (typeof type !== 'string' || !Object.hasOwn(C.CARD_STATS, type)) return { error: 'Unknown card type' };
    const stats = C.CARD_STATS[type];
    if ((s.hands[team][type] || 0) <= 0) return { error: `No ${type} in your hand` };
    if (stats.points > s.points[team]) return { error: 'Not enough coins' };
    const lane = data.lane;
    const column = data.column;
    if (!anyCell && !this.placements(team).some((p) => p.lane === lane && p.column === column)) {
      return { error: `You cannot place on ${C.cellName(lane, column)}` };
    }
    s.hands[team][type] -= 1;
    s.points[team] -= stats.points;
    s.cards.push({
      id: `${team}-${this.nextCard++}`, card_type: type, team, lane, column, stats: { ...stats },
      current_health: stats.defense, max_health: Math.max(stats.defense, 1),
      can_act: true, has_moved: false, has_attacked: false, has_defended: false, has_watched: false,
      watching: false, defensive_stance: false, engaged_by: null, is_revealed: false, placed_round: s.round_number,
    });
    return this.ok();
  }

  // A card placed this preparation may still be moved to another free placement.
  moveCard(team, data) {
    const s = this.state;
    const card = this.card(data.card_id);
    if (!card || card.team !== team) return { error: 'No such unit' };
    if (s.phase === 'preparation') {
      if (card.placed_round !== s.round_number || s.ready_teams.includes(team)) {
        return { error: 'Only cards placed this round can be moved now' };
      }
      if (!this.placements(team).some((p) => p.lane === data.target_lane && p.column === data.target_column)) {
        return { error: `You cannot place on ${C.cellName(data.target_lane, data.target_column)}` };
      }
      card.lane = data.target_lane;
      card.column = data.target_column;
      return this.ok();
    }
    if (s.phase !== 'battle') return { error: 'Units move in the battle phase' };
    const check = this.canCommand(team, card);
    if (check) return { error: check };
    const move = this.movesOf(card).find((m) => m.lane === data.target_lane && m.column === data.target_column);
    if (!move) return { error: `${C.capitalise(card.card_type)} cannot move to ${C.cellName(data.target_lane, data.target_column)}` };
    const from = { lane: card.lane, column: card.column };
    card.lane = move.lane;
    card.column = move.column;
    card.has_moved = true;
    s.active_card_id = card.id;
    this.log({ kind: 'move', text: `${this.unitName(card)} moves ${C.cellName(from.lane, from.column)} → ${C.cellName(move.lane, move.column)}`, team, round: s.round_number, cells: [from, { lane: move.lane, column: move.column }], card_ids: [card.id] });
    this.emptyHandovers = 0;
    this.watcherFires(card);
    this.afterUnitAction(card);
    return this.ok();
  }

  returnToHand(team, data) {
    const s = this.state;
    if (s.phase !== 'preparation') return { error: 'Cards return to the hand only in preparation' };
    const card = this.card(data.card_id);
    if (!card || card.team !== team) return { error: 'No such card' };
    if (card.placed_round !== s.round_number || s.ready_teams.includes(team)) return { error: 'That card is committed' };
    s.cards.splice(s.cards.indexOf(card), 1);
    s.hands[team][card.card_type] = (s.hands[team][card.card_type] || 0) + 1;
    s.points[team] += card.stats.points;
    return this.ok();
  }

  teamReady(team) {
    const s = this.state;
    if (s.phase !== 'preparation') return { error: 'Ready is for the preparation phase' };
    if (!s.ready_teams.includes(team)) s.ready_teams.push(team);
    if (C.TEAMS.every((t) => s.ready_teams.includes(t))) this.beginReveal();
    return this.ok();
  }

  beginReveal() {
    const s = this.state;
    s.phase = 'reveal';
    s.timers = null;
    this.log({ kind: 'phase', text: PHASE_TEXTS.reveal, team: null, round: s.round_number });
    for (const card of [...s.cards]) {
      card.is_revealed = true;
      if (card.card_type !== 'bluff') continue;
      s.cards.splice(s.cards.indexOf(card), 1);
      s.hands[card.team].bluff = (s.hands[card.team].bluff || 0) + 1;
      this.log({ kind: 'return', text: `${C.capitalise(card.team)}'s bluff on ${C.cellName(card.lane, card.column)} returns to the hand`, team: card.team, round: s.round_number, cells: [{ lane: card.lane, column: card.column }], card_ids: [card.id] });
    }
    this.waitForAcks();
  }

  waitForAcks() {
    this.acks.clear();
    for (const team of C.TEAMS) if (this.isBot(team)) this.acks.add(team);
    this.ackDeadline = this.now() + ACK_TIMEOUT_MS;
    this.maybeLeaveAckPhase();
  }

  acknowledge(team, phase) {
    if (this.state.phase !== phase) return {}; // a late or repeated acknowledgement is harmless
    this.acks.add(team);
    if (this.maybeLeaveAckPhase()) this.changed();
    return {};
  }

  maybeLeaveAckPhase(force = false) {
    if (!force && !C.TEAMS.every((t) => this.acks.has(t))) return false;
    if (this.state.phase === 'reveal') this.beginBattle();
    else if (this.state.phase === 'round_end') this.beginRound(this.state.round_number + 1);
    else return false;
    return true;
  }

  beginBattle() {
    const s = this.state;
    s.phase = 'battle';
    this.log({ kind: 'phase', text: PHASE_TEXTS.battle, team: null, round: s.round_number });
    const starter = (this.starterFor && this.starterFor(s.round_number)) || (s.round_number % 2 === 1 ? 'blue' : 'red');
    this.log({ kind: 'phase', text: `${this.nameOf(starter)} moves first`, team: starter, round: s.round_number });
    this.giveTurn(starter, true);
  }

  canCommand(team, card) {
    const s = this.state;
    if (s.phase !== 'battle') return 'Units act in the battle phase';
    if (s.current_turn !== team) return 'Not your turn';
    if (card.can_act === false) return 'That unit is done this round';
    if (s.active_card_id && s.active_card_id !== card.id) return 'Another unit is acting this turn';
    return '';
  }

  attack(team, data) {
    const s = this.state;
    const attacker = this.card(data.attacker_id);
    if (!attacker || attacker.team !== team) return { error: 'No such unit' };
    const check = this.canCommand(team, attacker);
    if (check) return { error: check };
    const target = this.targetsOf(attacker).find((t) => t.target_id === data.target_id);
    if (!target) return { error: 'That target is out of reach' };
    s.active_card_id = attacker.id;
    attacker.has_attacked = true;
    this.emptyHandovers = 0;
    this.watcherFires(attacker);
    if (this.card(attacker.id) && !this.isOver()) this.strike(attacker, target);
    if (!this.isOver()) this.afterUnitAction(attacker);
    return this.ok();
  }

  strike(attacker, target) {
    const s = this.state;
    const cells = [{ lane: attacker.lane, column: attacker.column }, { lane: target.lane, column: target.column }];
    if (target.kind === 'structure') {
      const st = s.structures[target.target_id];
      this.damageStructure(target.target_id, attacker.stats.attack);
      this.log({ kind: 'attack', text: `${this.unitName(attacker)} hits the ${C.capitalise(st.team)} ${st.structure_type} for ${attacker.stats.attack}`, team: attacker.team, round: s.round_number, cells, card_ids: [attacker.id, null], amount: attacker.stats.attack });
      if (st.is_destroyed) this.structureFell(target.target_id);
      return;
    }
    const victim = this.card(target.target_id);
    victim.current_health -= attacker.stats.attack;
    this.log({ kind: 'attack', text: `${this.unitName(attacker)} hits ${this.unitName(victim)} for ${attacker.stats.attack}`, team: attacker.team, round: s.round_number, cells, card_ids: [attacker.id, victim.id], amount: attacker.stats.attack });
    if (victim.current_health <= 0) {
      this.destroyCard(victim);
      return;
    }
    if (target.counter_damage > 0) {
      attacker.current_health -= target.counter_damage;
      this.log({ kind: 'counter', text: `${this.unitName(victim)} hits back for ${target.counter_damage}`, team: victim.team, round: s.round_number, cells: [cells[1], cells[0]], card_ids: [victim.id, attacker.id], amount: target.counter_damage });
      if (attacker.current_health <= 0) this.destroyCard(attacker);
    }
  }

  damageStructure(key, amount) {
    const st = this.state.structures[key];
    st.current_health = Math.max(0, st.current_health - amount);
    this.state.round_damage[key] = (this.state.round_damage[key] || 0) + amount;
    if (st.current_health <= 0) {
      st.is_destroyed = true;
      st.shielded_by = [];
    }
  }

  structureFell(key) {
    const s = this.state;
    const st = s.structures[key];
    this.log({ kind: 'destroyed', text: `The ${C.capitalise(st.team)} ${st.structure_type} falls`, team: C.other(st.team), round: s.round_number, cells: [{ lane: st.lane, column: st.column }], card_ids: [null] });
    if (st.structure_type === 'castle') this.finish(C.other(st.team), 'win', `${this.nameOf(C.other(st.team))} wins: the ${C.capitalise(st.team)} castle falls`);
  }

  destroyCard(card) {
    const s = this.state;
    const index = s.cards.indexOf(card);
    if (index < 0) return;
    s.cards.splice(index, 1);
    s.trash.push({ id: card.id, current_health: card.current_health, team: card.team, card_type: card.card_type });
    const count = this.countOf(card.team, card.card_type);
    count.lost += 1;
    count.lost_round += 1;
    for (const other of s.cards) if (other.engaged_by === card.id) other.engaged_by = null;
    for (const st of Object.values(s.structures)) st.shielded_by = st.shielded_by.filter((id) => id !== card.id);
    if (s.active_card_id === card.id) s.active_card_id = null;
    this.log({ kind: 'destroyed', text: `${this.unitName(card)} is destroyed`, team: C.other(card.team), round: s.round_number, cells: [{ lane: card.lane, column: card.column }], card_ids: [card.id] });
  }

  // A watching enemy in the unit's lane fires once at the first unit that
  // comes within its range, before that unit acts.
  watcherFires(unit) {
    const s = this.state;
    const watcher = this.watcherOver(unit, unit.lane);
    if (!watcher) return;
    watcher.watching = false;
    unit.current_health -= watcher.stats.attack;
    this.log({ kind: 'attack', text: `${this.unitName(watcher)} fires on ${this.unitName(unit)} for ${watcher.stats.attack}`, team: watcher.team, round: s.round_number, cells: [{ lane: watcher.lane, column: watcher.column }, { lane: unit.lane, column: unit.column }], card_ids: [watcher.id, unit.id], amount: watcher.stats.attack });
    if (unit.current_health <= 0) this.destroyCard(unit);
  }

  watcherOver(unit, tile) {
    if (!this.state.variants.includes('overwatch')) return null;
    return this.state.cards.find((w) => w.team !== unit.team && w.watching && w.column === unit.column
      && Math.abs(w.lane - tile) <= w.stats.range) || null;
  }

  stance(team, data, which) {
    const s = this.state;
    const card = this.card(data.card_id);
    if (!card || card.team !== team) return { error: 'No such unit' };
    const check = this.canCommand(team, card);
    if (check) return { error: check };
    if (card.has_moved || card.has_attacked) return { error: `Already moved or attacked: ${C.capitalise(which)} takes the unit's whole turn` };
    if (which === 'watch') {
      if (!s.variants.includes('overwatch')) return { error: 'This match plays without Watch' };
      if (card.has_watched) return { error: 'Already watched this round' };
      card.has_watched = true;
      card.watching = true;
      this.log({ kind: 'watch', text: `${this.unitName(card)} watches ${C.cellName(card.lane, card.column)}`, team, round: s.round_number, cells: [{ lane: card.lane, column: card.column }], card_ids: [card.id] });
    } else {
      card.has_defended = true;
      card.defensive_stance = true;
      card.current_health += C.DEFEND_BONUS;
      const shielded = this.shieldedBy(card);
      if (shielded) s.structures[shielded].shielded_by.push(card.id);
      this.log({ kind: 'defend', text: `${this.unitName(card)} defends${shielded ? ` and shields the ${s.structures[shielded].structure_type}` : ''}`, team, round: s.round_number, cells: [{ lane: card.lane, column: card.column }], card_ids: [card.id] });
    }
    this.emptyHandovers = 0;
    s.active_card_id = card.id;
    this.finishTurn(team);
    return this.ok();
  }

  // The own tower a defender shields (its tile or one either side in its
  // lane), or the own castle from the tile next to it.
  shieldedBy(card) {
    const s = this.state;
    const tower = `${card.team}_tower_${card.column}`;
    const t = s.structures[tower];
    if (t && !t.is_destroyed && Math.abs(card.lane - t.lane) <= 1) return tower;
    const castle = `${card.team}_castle`;
    const c = s.structures[castle];
    if (c && !c.is_destroyed && Math.abs(card.lane - c.lane) === 1) return castle;
    return '';
  }

  afterUnitAction(card) {
    if (this.isOver()) return;
    const alive = this.card(card.id);
    if (!alive || (alive.has_moved && alive.has_attacked)) this.finishTurn(card.team);
  }

  endTurn(team) {
    const s = this.state;
    if (s.phase !== 'battle') return { error: 'Turns are taken in the battle phase' };
    if (s.current_turn !== team) return { error: 'Not your turn' };
    if (!s.active_card_id) this.emptyHandovers += 1;
    this.finishTurn(team);
    return this.ok();
  }

  // The acting unit is spent and the turn passes on.
  finishTurn(team) {
    const s = this.state;
    const active = s.active_card_id ? this.card(s.active_card_id) : null;
    if (active) active.can_act = false;
    s.active_card_id = null;
    this.handOver(team);
  }

  passRound(team) {
    const s = this.state;
    if (s.phase !== 'battle') return { error: 'Passing is for the battle phase' };
    if (s.current_turn !== team) return { error: 'Not your turn' };
    if (s.active_card_id) {
      const active = this.card(s.active_card_id);
      if (active) active.can_act = false;
      s.active_card_id = null;
    }
    if (!s.passed_teams.includes(team)) s.passed_teams.push(team);
    this.log({ kind: 'pass', text: `${this.nameOf(team)} passes the round`, team, round: s.round_number });
    this.handOver(team);
    return this.ok();
  }

  canStillAct(team) {
    const s = this.state;
    return !s.passed_teams.includes(team) && s.cards.some((c) => c.team === team && c.can_act !== false);
  }

  handOver(team) {
    const next = C.other(team);
    // Both sides declined to act in a row: nothing more will happen this round.
    if (this.emptyHandovers >= 2) return this.endRound();
    if (this.canStillAct(next)) return this.giveTurn(next);
    if (this.canStillAct(team)) return this.giveTurn(team);
    return this.endRound();
  }

  // With quietOpening the opening turn of a battle is told by the "moves
  // first" line alone; a turn entry follows only when the turn goes elsewhere.
  giveTurn(team, opening = false) {
    const s = this.state;
    const asked = team;
    if (!this.canStillAct(team)) {
      if (this.canStillAct(C.other(team))) team = C.other(team);
      else return this.endRound();
    }
    s.current_turn = team;
    s.active_card_id = null;
    if (!opening || !this.quietOpening || team !== asked) this.log({ kind: 'turn', text: `${this.nameOf(team)}'s turn`, team, round: s.round_number });
    this.setTimer('turn', team, this.turnSeconds);
  }

  endRound() {
    const s = this.state;
    const round = s.round_number;
    s.phase = 'round_end';
    s.current_turn = null;
    s.active_card_id = null;
    s.timers = null;
    // Wounded units withdraw to their hands to heal; the others hold their cells.
    const withdrawn = s.cards.filter((c) => c.current_health < c.max_health);
    const cells = withdrawn.map((c) => ({ lane: c.lane, column: c.column }));
    for (const card of withdrawn) {
      s.cards.splice(s.cards.indexOf(card), 1);
      s.hands[card.team][card.card_type] = (s.hands[card.team][card.card_type] || 0) + 1;
    }
    for (const card of s.cards) card.engaged_by = null;
    this.log({ kind: 'round_end', text: `${ROUND_END_TEXT}: round ${round} is over`, team: null, round, cells });
    if (withdrawn.length) {
      this.log({ kind: 'round_end', text: withdrawn.length === 1 ? '1 wounded unit withdraws to the hand' : `${withdrawn.length} wounded units withdraw to the hand`, team: null, round, cells });
    }
    const starter = (round + 1) % 2 === 1 ? 'blue' : 'red';
    s.round_summary = {
      round, starting_team: starter, highlights: this.highlights(round), points: null,
      lost_to_cap: 0,
    };
    if (round >= C.MAX_ROUNDS) return this.decideOnCastles();
    this.waitForAcks();
    return undefined;
  }

  highlights(round) {
    const s = this.state;
    const out = [];
    for (const [key, amount] of Object.entries(s.round_damage)) {
      const st = s.structures[key];
      if (!st || amount <= 0) continue;
      out.push({
        kind: st.structure_type,
        title: `${C.capitalise(st.team)} ${st.structure_type}${st.is_destroyed ? ' destroyed' : ' damaged'}`,
        detail: st.is_destroyed ? 'In ruins' : `${st.current_health}/${st.max_health} left`,
        cells: [{ lane: st.lane, column: st.column }],
        amount,
      });
    }
    const lost = C.TEAMS.map((t) => Object.values(s.card_counts[t] || {}).reduce((a, c) => a + c.lost_round, 0));
    if (lost[0] + lost[1] > 0) {
      out.push({ kind: 'units', title: 'Units lost', detail: `Blue ${lost[0]} · Red ${lost[1]}`, cells: [], amount: lost[0] + lost[1] });
    }
    if (!out.length) out.push({ kind: 'quiet', title: `Round ${round}`, detail: 'No structure was hit', cells: [] });
    return out;
  }

  decideOnCastles() {
    const s = this.state;
    const hp = (t) => s.structures[`${t}_castle`].current_health;
    if (hp('blue') === hp('red')) return this.finish(null, 'win', 'The castles stand even: the match is a draw');
    const winner = hp('blue') > hp('red') ? 'blue' : 'red';
    return this.finish(winner, 'win', `${this.nameOf(winner)} wins on castle health`);
  }

  finish(winner, kind, text) {
    const s = this.state;
    s.phase = 'game_over';
    s.winner = winner;
    s.current_turn = null;
    s.active_card_id = null;
    s.timers = null;
    this.log({ kind, text, team: winner, round: s.round_number });
    return this.ok();
  }

  // A seat that leaves a running match loses it.
  abandon(team) {
    if (!C.TEAMS.includes(team) || this.isOver() || this.state.phase === 'waiting') return false;
    this.finish(C.other(team), 'abandoned', `${this.nameOf(team)} left the match`);
    return true;
  }

  isOver() {
    return this.state.phase === 'game_over';
  }

  // ---- time ------------------------------------------------------------------

  setTimer(kind, team, seconds) {
    if (!seconds || seconds <= 0) {
      this.state.timers = null;
      return;
    }
    const now = this.now();
    const deadline = now + seconds * 1000;
    this.deadlineMs = deadline;
    this.state.timers = {
      kind, team, seconds, deadline: iso(deadline), warn_at: iso(deadline - Math.min(WARN_BEFORE_MS, seconds * 500)),
    };
  }

  // Runs what the clock has made due; true when the state changed.
  tick() {
    const s = this.state;
    const now = this.now();
    if ((s.phase === 'reveal' || s.phase === 'round_end') && now >= this.ackDeadline) {
      this.maybeLeaveAckPhase(true);
      this.changed();
      return true;
    }
    if (!s.timers || now < this.deadlineMs) return false;
    if (s.timers.kind === 'prep' && s.phase === 'preparation') {
      for (const team of C.TEAMS) if (!s.ready_teams.includes(team)) s.ready_teams.push(team);
      this.beginReveal();
    } else if (s.timers.kind === 'turn' && s.phase === 'battle') {
      this.log({ kind: 'turn', text: `${this.nameOf(s.current_turn)} ran out of time`, team: s.current_turn, round: s.round_number });
      const active = s.active_card_id ? this.card(s.active_card_id) : null;
      if (active) active.can_act = false;
      else this.emptyHandovers += 1;
      s.active_card_id = null;
      this.handOver(s.current_turn);
    } else {
      return false;
    }
    this.changed();
    return true;
  }

  // ---- presence and rematch ----------------------------------------------------

  // A seat's connection; a gone seat is held for graceSeconds.
  setConnected(team, connected, graceSeconds = 90) {
    if (!C.TEAMS.includes(team)) return null;
    const graceUntil = connected ? null : iso(this.now() + graceSeconds * 1000);
    this.state.presence[team] = { connected, grace_until: graceUntil };
    this.changed();
    return { game_id: this.gameId, team, connected, grace_until: graceUntil, server_time: iso(this.now()) };
  }

  // The rematch record after a request; `start` tells when both asked.
  requestRematch(playerId) {
    if (!this.isOver()) return { error: 'The match is not over' };
    if (!this.teamOf(playerId)) return { error: 'Not seated in this game' };
    if (this.rematch.left.length) return { error: 'The other player left' };
    if (!this.rematch.requested.includes(playerId)) this.rematch.requested.push(playerId);
    for (const team of C.TEAMS) {
      const id = this.seats[team].player_id;
      if (this.isBot(team) && id && !this.rematch.requested.includes(id)) this.rematch.requested.push(id);
    }
    this.rematch.state_version += 1;
    const start = C.TEAMS.every((t) => this.rematch.requested.includes(this.seats[t].player_id));
    return { rematch: clone(this.rematch), start };
  }

  leaveRematch(playerId) {
    if (!this.rematch.left.includes(playerId)) this.rematch.left.push(playerId);
    this.rematch.state_version += 1;
    return clone(this.rematch);
  }

  // ---- rules the views and the bot share ---------------------------------------

  territory() {
    const s = this.state;
    const out = {};
    for (let lane = 1; lane <= 9; lane++) {
      for (const column of C.LANES) {
        const here = s.cards.filter((c) => c.lane === lane && c.column === column);
        const blue = here.some((c) => c.team === 'blue');
        const red = here.some((c) => c.team === 'red');
        let owner = lane < 5 ? 'blue' : lane > 5 ? 'red' : 'contested';
        if (blue && red) owner = 'contested';
        else if (blue) owner = 'blue';
        else if (red) owner = 'red';
        out[`${lane}_${column}`] = owner;
      }
    }
    return out;
  }

  placements(team) {
    const s = this.state;
    const territory = this.territory();
    const out = [];
    for (let lane = 1; lane <= 9; lane++) {
      for (const column of C.LANES) {
        const owner = territory[`${lane}_${column}`];
        if (owner !== team && owner !== 'contested') continue;
        const mine = s.cards.filter((c) => c.lane === lane && c.column === column && c.team === team).length;
        if (mine < C.STACK_LIMIT) out.push({ lane, column });
      }
    }
    return out;
  }

  engagedBy(card) {
    const enemy = this.state.cards.find((c) => c.team !== card.team && c.lane === card.lane && c.column === card.column);
    return enemy ? enemy.id : null;
  }

  // Cells a unit may move to now, along its lane.
  movesOf(card) {
    const s = this.state;
    const out = [];
    if (card.has_moved || card.defensive_stance || card.watching) return out;
    const range = (card.stats && card.stats.movement) || 0;
    const engaged = !!this.engagedBy(card);
    const directions = engaged ? [-C.forward(card.team)] : [C.forward(card.team), -C.forward(card.team)];
    for (const dir of directions) {
      for (let step = 1; step <= range; step++) {
        const lane = card.lane + dir * step;
        if (lane < 1 || lane > 9) break;
        const here = s.cards.filter((c) => c.lane === lane && c.column === card.column);
        const enemies = here.some((c) => c.team !== card.team);
        if (engaged && enemies) break; // stepping back needs a free cell
        if (here.filter((c) => c.team === card.team).length >= C.STACK_LIMIT) {
          if (enemies) break;
          continue;
        }
        const watcher = this.watcherOver(card, lane);
        const shot = watcher ? watcher.stats.attack : 0;
        out.push({ lane, column: card.column, overwatch_damage: shot, defeated: shot >= card.current_health });
        if (enemies) break; // entering an enemy's cell engages it and ends the way
      }
    }
    return out;
  }

  // What a unit may attack now, with the damage preview the client shows.
  targetsOf(card) {
    const s = this.state;
    if (card.has_attacked || card.defensive_stance || card.watching || !card.stats) return [];
    const range = card.stats.range;
    const out = [];
    const watcher = this.watcherOver(card, card.lane);
    const shot = watcher ? watcher.stats.attack : 0;
    const diesFirst = shot >= card.current_health;
    for (const enemy of s.cards) {
      if (enemy.team === card.team || enemy.column !== card.column) continue;
      if (Math.abs(enemy.lane - card.lane) > range) continue;
      const damage = diesFirst ? 0 : card.stats.attack;
      const defeats = damage >= enemy.current_health;
      const hitsBack = enemy.defensive_stance && !defeats && Math.abs(enemy.lane - card.lane) <= enemy.stats.range;
      const guardKey = Object.keys(s.structures).find((k) => s.structures[k].shielded_by.includes(enemy.id));
      // A shielding defender's structure hits back for it, unless the blow defeats it.
      const guard = guardKey && !diesFirst && !defeats
        ? C.STRUCTURE_STATS[s.structures[guardKey].structure_type].attack : 0;
      out.push({
        target_id: enemy.id, kind: 'card', lane: enemy.lane, column: enemy.column, damage, defeats,
        counter_damage: (hitsBack && !diesFirst ? enemy.stats.attack : 0) + guard, guard_counter_damage: guard,
        overwatch_damage: shot, attacker_defeated: diesFirst,
      });
    }
    if (!this.engagedBy(card)) {
      for (const [key, st] of Object.entries(s.structures)) {
        if (st.team === card.team || st.is_destroyed || st.shielded_by.length) continue;
        if (st.structure_type === 'tower' && st.column !== card.column) continue;
        if (Math.abs(st.lane - card.lane) > range) continue;
        const damage = diesFirst ? 0 : card.stats.attack;
        out.push({
          target_id: key, kind: 'structure', lane: st.lane, column: st.column, damage,
          defeats: damage >= st.current_health, counter_damage: 0, guard_counter_damage: 0,
          overwatch_damage: shot, attacker_defeated: diesFirst,
        });
      }
    }
    return out;
  }

  // ---- views ---------------------------------------------------------------

  // The state as one seat sees it: the other side's hand and face-down cards
  // hidden, the viewer's legal moves, targets, placements and the enemy's reach.
  view(viewer) {
    const s = this.state;
    const v = clone(s);
    const now = this.now();
    v.server_time = iso(now);
    v.territory = this.territory();
    const opponent = C.other(viewer);
    if (opponent) v.hands[opponent] = v.hand_sizes[opponent];
    const myTurn = s.phase === 'battle' && s.current_turn === viewer;
    v.cards = s.cards.map((card) => {
      const out = clone(card);
      delete out.placed_round;
      out.engaged_by = this.engagedBy(card);
      if (card.team !== viewer && !card.is_revealed) {
        out.card_type = null;
        delete out.stats;
        out.current_health = null;
        out.max_health = null;
      }
      if (card.team === viewer && myTurn && card.can_act !== false
          && (!s.active_card_id || s.active_card_id === card.id)) {
        out.legal_moves = this.movesOf(card);
        out.legal_targets = this.targetsOf(card);
      } else {
        out.legal_moves = [];
        out.legal_targets = [];
      }
      return out;
    });
    v.legal_placements = s.phase === 'preparation' && !s.ready_teams.includes(viewer) && viewer ? this.placements(viewer) : [];
    v.enemy_reach = s.phase === 'battle' ? this.reachOf(opponent) : [];
    if (v.round_summary) {
      v.round_summary.points = C.TEAMS.includes(viewer) ? s.points[viewer] : null;
      // What the next round's coins would push over the cap.
      v.round_summary.lost_to_cap = C.TEAMS.includes(viewer)
        ? Math.max(0, s.points[viewer] + C.COINS_PER_ROUND - C.COIN_CAP) : 0;
    }
    return v;
  }

  reachOf(team) {
    const s = this.state;
    const cells = new Map();
    const mark = (lane, column, key) => {
      const id = `${lane}_${column}`;
      if (!cells.has(id)) cells.set(id, { lane, column, move: false, attack: false });
      cells.get(id)[key] = true;
    };
    for (const card of s.cards) {
      if (card.team !== team || !card.is_revealed || card.can_act === false) continue;
      const probe = { ...card, has_moved: false, has_attacked: false };
      for (const m of this.movesOf(probe)) mark(m.lane, m.column, 'move');
      const range = card.stats.range;
      for (let lane = Math.max(1, card.lane - range); lane <= Math.min(9, card.lane + range); lane++) {
        if (lane !== card.lane) mark(lane, card.column, 'attack');
      }
    }
    return [...cells.values()];
  }

  // ---- helpers -----------------------------------------------------------------

  nameOf(team) {
    const seat = this.state.players[team];
    return (seat && seat.username) || C.capitalise(team || '');
  }

  unitName(card) {
    return `${C.capitalise(card.team)} ${C.capitalise(card.card_type || 'unit')}`;
  }

  log(entry) {
    this.state.battle_logs.push({ kind: entry.kind, text: entry.text, team: entry.team ?? null, round: entry.round ?? null, cells: entry.cells || [], card_ids: entry.card_ids || [], amount: entry.amount ?? 0 });
  }

  changed() {
    const s = this.state;
    for (const card of s.cards) card.engaged_by = this.engagedBy(card);
    for (const team of C.TEAMS) {
      s.hand_sizes[team] = Object.values(s.hands[team]).reduce((a, n) => a + n, 0);
      for (const type of Object.keys(C.DECK)) this.countOf(team, type).remaining = this.decks[team][type];
    }
    s.state_version += 1;
    if (this.holding > 0) {
      this.heldChange = true;
      return;
    }
    for (const listener of this.listeners) listener();
  }

  // Runs fn with the listeners held, then tells them once if anything
  // changed, so a scripted step (an action and what follows from it) goes
  // out as one state.
  batch(fn) {
    this.holding += 1;
    let out;
    try {
      out = fn();
    } finally {
      this.holding -= 1;
    }
    if (this.holding === 0 && this.heldChange) {
      this.heldChange = false;
      this.changed();
    }
    return out;
  }

  refresh() {
    this.state.territory = this.territory();
    for (const team of C.TEAMS) {
      this.state.hand_sizes[team] = Object.values(this.state.hands[team]).reduce((a, n) => a + n, 0);
      for (const type of Object.keys(C.DECK)) this.countOf(team, type).remaining = this.decks[team][type];
    }
  }
}

module.exports = { Match, WAIT_REVEAL, WAIT_ROUND_END, ROUND_END_TEXT, PHASE_TEXTS, seeded };
