'use strict';
// The stand-in server's match logic: rules, per-seat views and a bot, and
// createMatch(), the one entry point the socket layer (../lib/live.js) uses.
const catalog = require('./catalog');
const { Match } = require('./Match');
const bot = require('./bot');
const { TutorialScript } = require('./tutorial');

const ACKS = ['reveal_phase_complete', 'end_round_complete'];

// Lets every bot seat of the match act once; the actions it took.
function stepBots(match) {
  const taken = [];
  for (const team of catalog.TEAMS) {
    if (!match.isBot(team)) continue;
    const action = bot.nextAction(match.view(team), team);
    if (!action) continue;
    // A bot seat is counted as acknowledged already; asking again would only spin.
    if (match.acks.has(team) && ACKS.includes(action.action_type)) continue;
    const answer = match.act(team, action.action_type, action.action_data);
    taken.push({ team, ...action, answer });
  }
  return taken;
}

function seatOf(seat) {
  if (!seat) return { is_bot: true, username: null };
  return {
    player_id: seat.player_id, username: seat.username, avatar: seat.avatar ?? null,
    frame: seat.frame ?? null, is_bot: !!seat.is_bot,
  };
}

// A running match for a game of the store: blue is the host's seat, red the
// guest's (a missing guest is played by the bot). The match starts at once;
// `notify()` runs after every later change. Due timers and bot moves run every
// `stepMs` (0: only when runDue() is called, as tests do).
// With `botGuest` the guest's seat keeps its player but is played by the bot.
function createMatch(game, { kind, chapter, notify, now, stepMs = 500, seed, botGuest = false } = {}) {
  const turnSeconds = Number.parseInt(game.turn_seconds ?? game.turn_timer, 10);
  const tutorial = kind === 'tutorial';
  const match = new Match({
    gameId: game.game_id,
    seats: { blue: seatOf(game.host), red: botGuest ? { ...seatOf(game.guest), is_bot: true } : seatOf(game.guest) },
    // A lesson waits for the player: no preparation or turn clock.
    turnSeconds: tutorial ? 0 : Number.isFinite(turnSeconds) && turnSeconds > 0 ? turnSeconds : 60,
    prepSeconds: tutorial ? 0 : undefined,
    tutorial: tutorial ? { step: '', chapter: chapter || 1, expect: null } : undefined,
    now,
    seed,
    // Live matches tell the battle's opening turn by the "moves first" line,
    // as the client's ribbons expect; the packaged fixtures keep the turn entry.
    quietOpening: true,
  });
  // Started before anyone listens: the socket layer is still storing this
  // match while it is made, and fetches the first state with the join.
  const script = tutorial ? new TutorialScript(match, { chapter }) : null;
  if (script) script.start();
  else match.start();
  if (typeof notify === 'function') match.onChange(notify);

  // While the tutorial's script runs it plays the opponent and nothing
  // times out; once it is over the match goes on as any bot match.
  const runDue = () => {
    if (script && !script.over) {
      script.tick();
      return [];
    }
    match.tick();
    return stepBots(match);
  };
  let timer = null;
  if (stepMs > 0) {
    timer = setInterval(() => {
      runDue();
      if (match.isOver()) clearInterval(timer);
    }, stepMs);
    timer.unref();
  }
  // The socket layer keeps each seat's connection on the game's seats; the
  // state must agree with its presence events, and a bot is always there.
  const presence = () => {
    const out = {};
    for (const [team, seat] of [['blue', game.host], ['red', game.guest]]) {
      out[team] = !seat || seat.is_bot || (team === 'red' && botGuest)
        ? { connected: true, grace_until: null }
        : { connected: seat.connected !== false, grace_until: seat.connected === false ? seat.grace_until || null : null };
    }
    return out;
  };
  return {
    match,
    stateFor: (team) => ({ ...match.view(team), presence: presence() }),
    script,
    act: (team, actionType, actionData) => (script ? script.act(team, actionType, actionData) : match.act(team, actionType, actionData)),
    seatLeft: (team) => match.abandon(team),
    runDue,
    dispose: () => timer && clearInterval(timer),
  };
}

module.exports = { Match, catalog, bot, stepBots, createMatch, TutorialScript };
