'use strict';
// The Socket.IO side of a match and the control paths the client's live tests
// lean on: joining, pushed states, a rejected action, frozen acknowledgements,
// a dropped seat with its presence, and a rematch against the bot.
const { test } = require('node:test');
const assert = require('node:assert');
const { io } = require('socket.io-client');

const { startServer: start, call } = require('./support/harness');

function startServer() {
  return start(['--control']);
}

function connect(base, token) {
  return new Promise((resolve, reject) => {
    const socket = io(base, { auth: { token, client_version: '1.0' }, transports: ['websocket'], reconnection: false });
    socket.on('connect', () => resolve(socket));
    socket.on('connect_error', reject);
  });
}

// Two new guests in one casual lobby: the host who made it and a guest seated in it.
async function seatedLobby(base) {
  const host = (await call(base, 'POST', '/api/players', {})).body;
  const guest = (await call(base, 'POST', '/api/players', {})).body;
  const lobby = (await call(base, 'POST', '/api/games', { mode: 'casual' }, host.token)).body;
  await call(base, 'POST', `/api/games/${lobby.game_id}/join`, {}, guest.token);
  return { host, guest, lobby };
}

const ask = (socket, event, data) => new Promise((resolve) => socket.emit(event, data, resolve));
const next = (socket, event) => new Promise((resolve) => socket.once(event, resolve));

// A new guest's bot match, joined over a socket that goes into `sockets`.
async function joinedBotMatch(base, sockets) {
  const me = (await call(base, 'POST', '/api/players', {})).body;
  const { game_id: gameId } = (await call(base, 'POST', '/api/games/bot', {}, me.token)).body;
  const socket = await connect(base, me.token);
  sockets.push(socket);
  const joined = await ask(socket, 'join_game', { game_id: gameId });
  return { me, gameId, socket, joined };
}

test('a bot match over Socket.IO with the control paths', async () => {
  const { child, base } = await startServer();
  const sockets = [];
  try {
    const { me, gameId, socket, joined } = await joinedBotMatch(base, sockets);
    assert.strictEqual(joined.team, 'blue');
    assert.strictEqual(joined.opponent.is_bot, true);
    assert.ok(Number.isInteger(joined.game_state.state_version));
    assert.ok(joined.game_state.server_time);

    const pushed = next(socket, 'game_state');
    await call(base, 'POST', '/__control/push_state', { game_id: gameId, state: { state_version: 1, phase: 'battle' } });
    assert.deepStrictEqual((await pushed).game_state, { state_version: 1, phase: 'battle' });

    await call(base, 'POST', '/__control/reject_action', { text: 'No, thanks.' });
    assert.deepStrictEqual(await ask(socket, 'game_action', { game_id: gameId, action_type: 'team_ready', action_data: {} }),
      { error: 'No, thanks.' });

    await call(base, 'POST', '/__control/freeze_acks', { frozen: true });
    let answered = false;
    const held = ask(socket, 'game_action', { game_id: gameId, action_type: 'team_ready', action_data: {} })
      .then((a) => { answered = true; return a; });
    await new Promise((r) => setTimeout(r, 100));
    assert.strictEqual(answered, false);
    assert.strictEqual((await call(base, 'POST', '/__control/freeze_acks', { frozen: false })).body.released, 1);
    assert.deepStrictEqual(await held, {});

    // Ending the match: the bot's seat always agrees to another one.
    await ask(socket, 'game_action', { game_id: gameId, action_type: 'resign', action_data: {} });
    const started = next(socket, 'match_started');
    const rematch = await call(base, 'POST', `/api/games/${gameId}/rematch`, {}, me.token);
    assert.strictEqual(rematch.status, 200);
    assert.strictEqual(rematch.body.requested.length, 2);
    const { game_id: nextId } = await started;
    assert.notStrictEqual(nextId, gameId);
    const rejoined = await ask(socket, 'join_game', { game_id: nextId });
    assert.strictEqual(rejoined.team, 'blue');
    assert.strictEqual(rejoined.game_state.phase, 'preparation');
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

test('a dropped seat is announced with its grace', async () => {
  const { child, base } = await startServer();
  const sockets = [];
  try {
    const { host, guest, lobby } = await seatedLobby(base);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
    await call(base, 'POST', '/__control/grace', { seconds: 30 });
    const a = await connect(base, host.token);
    const b = await connect(base, guest.token);
    sockets.push(a, b);
    await ask(a, 'join_game', { game_id: lobby.game_id });
    await ask(b, 'join_game', { game_id: lobby.game_id });
    const presence = next(a, 'presence');
    const dropped = await call(base, 'POST', '/__control/drop_seat', { game_id: lobby.game_id, team: 'red' });
    assert.strictEqual(dropped.body.dropped, 1);
    const p = await presence;
    assert.strictEqual(p.team, 'red');
    assert.strictEqual(p.connected, false);
    assert.strictEqual(Date.parse(p.grace_until) - Date.parse(p.server_time), 30000);
    // The gone seat still reads back as a record.
    const mine = await call(base, 'GET', '/api/games/mine', undefined, host.token);
    assert.strictEqual(mine.status, 200);
    const game = await call(base, 'GET', `/__control/game?game_id=${lobby.game_id}`);
    assert.strictEqual(game.body.guest.connected, false);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

test('a guest who left the lobby hears nothing of the match that others then play', async () => {
  const { child, base } = await startServer();
  const sockets = [];
  try {
    const [host, leaver, guest] = await Promise.all([1, 2, 3].map(async () => (await call(base, 'POST', '/api/players', {})).body));
    const lobby = (await call(base, 'POST', '/api/games', { mode: 'casual' }, host.token)).body;
    await call(base, 'POST', `/api/games/${lobby.game_id}/join`, {}, leaver.token);
    const gone = await connect(base, leaver.token);
    const a = await connect(base, host.token);
    sockets.push(gone, a);
    assert.strictEqual((await ask(gone, 'join_game', { game_id: lobby.game_id })).status, 'lobby');
    await ask(a, 'join_game', { game_id: lobby.game_id });
    await call(base, 'POST', `/api/games/${lobby.game_id}/leave`, {}, leaver.token);
    const heard = [];
    gone.onAny((event, data) => heard.push(event === 'game_state' ? Object.keys(data.game_state.hands) : event));

    await call(base, 'POST', `/api/games/${lobby.game_id}/join`, {}, guest.token);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
    const placed = await ask(a, 'game_action',
      { game_id: lobby.game_id, action_type: 'place_card', action_data: { card_type: 'knight', lane: 4, column: 'B' } });
    assert.deepStrictEqual(placed, {});
    // Events reach a socket in order: once this answer is in, anything sent before it is too.
    await ask(gone, 'echo', {});
    assert.deepStrictEqual(heard, []);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

test('game events without a usable record are answered with an error', async () => {
  const { child, base } = await startServer();
  let socket = null;
  try {
    const me = (await call(base, 'POST', '/api/players', {})).body;
    socket = await connect(base, me.token);
    const answers = [];
    const sends = [
      ['join_game'], ['game_action'], ['join_game', null], ['game_action', 5], ['join_game', ['g']],
      ['game_action', { game_id: 7 }], ['join_game', { game_id: 'g_none' }],
    ];
    for (const args of sends) socket.emit(...args, (answer) => answers.push([args[0], answer]));
    // Sent without any callback: nothing to answer, and the server carries on.
    socket.emit('join_game');
    socket.emit('game_action', { game_id: 'g_none' }, 'not a callback');
    // Answers come in order: once this one is in, the others are too.
    await ask(socket, 'echo', {});
    assert.deepStrictEqual(answers, sends.map(([event]) => [event, { error: 'No such game.' }]));
  } finally {
    if (socket) socket.close();
    child.kill();
  }
});

test('a lobby match is announced as active to both seats, and its rematch holds the seat not yet joined', async () => {
  const { child, base } = await startServer();
  const sockets = [];
  try {
    const { host, guest, lobby } = await seatedLobby(base);
    const a = await connect(base, host.token);
    const b = await connect(base, guest.token);
    sockets.push(a, b);
    assert.strictEqual((await ask(a, 'join_game', { game_id: lobby.game_id })).status, 'lobby');
    assert.strictEqual((await ask(b, 'join_game', { game_id: lobby.game_id })).status, 'lobby');
    const records = [];
    const events = [];
    a.onAny((event, data) => {
      events.push(event);
      if (event === 'lobby_state') records.push(data);
    });
    // The host readies first: its own answer still says "waiting".
    const first = await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
    assert.strictEqual(first.body.status, 'waiting');
    const started = next(a, 'match_started');
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
    await started;
    const active = records.at(-1);
    assert.strictEqual(active.status, 'active');
    assert.ok(active.state_version > first.body.state_version, 'the active record has a raised version');
    assert.ok(events.lastIndexOf('lobby_state') < events.indexOf('match_started'),
      'the active record comes before the match start');

    assert.strictEqual((await ask(a, 'join_game', { game_id: lobby.game_id })).team, 'blue');
    assert.strictEqual((await ask(b, 'join_game', { game_id: lobby.game_id })).team, 'red');
    await ask(a, 'game_action', { game_id: lobby.game_id, action_type: 'resign', action_data: {} });
    const nextGame = next(a, 'match_started');
    await call(base, 'POST', `/api/games/${lobby.game_id}/rematch`, {}, host.token);
    await call(base, 'POST', `/api/games/${lobby.game_id}/rematch`, {}, guest.token);
    const { game_id: rematchId } = await nextGame;
    assert.notStrictEqual(rematchId, lobby.game_id);
    // The host is in first; the guest, who has not joined yet, is not gone.
    const presences = [];
    a.on('presence', (p) => presences.push(p));
    const joined = await ask(a, 'join_game', { game_id: rematchId });
    assert.strictEqual(joined.team, 'blue');
    assert.deepStrictEqual(joined.game_state.presence.red, { connected: true, grace_until: null });
    assert.strictEqual((await ask(b, 'join_game', { game_id: rematchId })).team, 'red');
    await ask(a, 'echo', {});
    assert.ok(presences.every((p) => p.connected), JSON.stringify(presences));
    // Once joined, a seat that goes is reported gone with its grace.
    const gone = next(a, 'presence');
    await call(base, 'POST', '/__control/drop_seat', { game_id: rematchId, team: 'red' });
    const p = await gone;
    assert.strictEqual(p.connected, false);
    assert.ok(p.grace_until);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

// With --bot-guests the bot plays a guest that was seated and readied but
// never connected, so the host alone sees a whole match go on.
test('the bot plays a guest seat that never connects, with --bot-guests', async () => {
  const { child, base } = await start(['--bot-guests']);
  const sockets = [];
  try {
    const { host, guest, lobby } = await seatedLobby(base);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
    const socket = await connect(base, host.token);
    sockets.push(socket);
    await ask(socket, 'join_game', { game_id: lobby.game_id });
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
    const joined = await ask(socket, 'join_game', { game_id: lobby.game_id });
    assert.strictEqual(joined.team, 'blue');
    assert.strictEqual(joined.game_state.phase, 'preparation');
    // The red seat places its cards and readies by itself.
    const readied = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), 8000);
      socket.on('game_state', ({ game_state: s }) => {
        if ((s.ready_teams || []).includes('red')) {
          clearTimeout(timer);
          resolve(true);
        }
      });
    });
    assert.strictEqual(readied, true);
    assert.strictEqual(joined.game_state.presence.red.connected, true);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

test('without --bot-guests a guest that never connects does not play', async () => {
  const { child, base } = await start([]);
  const sockets = [];
  try {
    const { host, guest, lobby } = await seatedLobby(base);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
    const socket = await connect(base, host.token);
    sockets.push(socket);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
    const joined = await ask(socket, 'join_game', { game_id: lobby.game_id });
    await new Promise((r) => setTimeout(r, 1500));
    const again = await ask(socket, 'join_game', { game_id: lobby.game_id });
    assert.ok(!(again.game_state.ready_teams || []).includes('red'));
    assert.strictEqual(joined.game_state.presence.red.connected, false);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

// A started lobby match with both seats joined over Socket.IO.
async function runningMatch(base) {
  const { host, guest, lobby } = await seatedLobby(base);
  await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
  await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
  const a = await connect(base, host.token);
  const b = await connect(base, guest.token);
  assert.strictEqual((await ask(a, 'join_game', { game_id: lobby.game_id })).team, 'blue');
  assert.strictEqual((await ask(b, 'join_game', { game_id: lobby.game_id })).team, 'red');
  return { host, guest, gameId: lobby.game_id, sockets: [a, b] };
}

// How the guest can go: each way ends the match and leaves the host alone on
// the game-over panel, where a rematch must be refused rather than left waiting.
const LEAVES = {
  'resigns, then leaves for the menu': async (base, m) => {
    await ask(m.sockets[1], 'game_action', { game_id: m.gameId, action_type: 'resign', action_data: {} });
    return call(base, 'POST', `/api/games/${m.gameId}/leave`, {}, m.guest.token);
  },
  'quits the running match': (base, m) => call(base, 'POST', `/api/games/${m.gameId}/leave`, {}, m.guest.token),
  'asks for a rematch, then leaves': async (base, m) => {
    await ask(m.sockets[1], 'game_action', { game_id: m.gameId, action_type: 'resign', action_data: {} });
    await call(base, 'POST', `/api/games/${m.gameId}/rematch`, {}, m.guest.token);
    return call(base, 'POST', `/api/games/${m.gameId}/leave`, {}, m.guest.token);
  },
};

test('a rematch asked after the other seat left is refused, and the room hears who left', async (t) => {
  const { child, base } = await startServer();
  try {
    for (const [how, leave] of Object.entries(LEAVES)) {
      await t.test(how, async () => {
        const m = await runningMatch(base);
        try {
          const heard = [];
          m.sockets[0].on('rematch_state', (r) => heard.push(r));
          assert.strictEqual((await leave(base, m)).status, 200);
          const asked = await call(base, 'POST', `/api/games/${m.gameId}/rematch`, {}, m.host.token);
          assert.strictEqual(asked.status, 409);
          assert.match(asked.body.detail, /left/);
          // Events come in order: once the echo is back, every rematch state is in.
          await ask(m.sockets[0], 'echo', {});
          assert.deepStrictEqual(heard.at(-1).left, [m.guest.player.id]);
          const game = (await call(base, 'GET', `/__control/game?game_id=${m.gameId}`)).body;
          assert.strictEqual(game.rematch.next_game_id, undefined, 'no new game was made');
        } finally {
          for (const s of m.sockets) s.close();
        }
      });
    }
  } finally {
    child.kill();
  }
});

test('every match end counts once on both players\' records, and a rematch seats them with it', async (t) => {
  const { child, base } = await startServer();
  const record = async (who) => {
    const me = (await call(base, 'GET', '/api/players/me', undefined, who.token)).body;
    return [me.wins, me.losses];
  };
  try {
    await t.test('a resignation', async () => {
      const m = await runningMatch(base);
      try {
        await ask(m.sockets[1], 'game_action', { game_id: m.gameId, action_type: 'resign', action_data: {} });
        assert.deepStrictEqual([await record(m.host), await record(m.guest)], [[1, 0], [0, 1]]);
        // Acknowledgements after the end, a second resign and the leave change nothing.
        await ask(m.sockets[0], 'game_action', { game_id: m.gameId, action_type: 'resign', action_data: {} });
        await call(base, 'POST', `/api/games/${m.gameId}/leave`, {}, m.guest.token);
        assert.deepStrictEqual([await record(m.host), await record(m.guest)], [[1, 0], [0, 1]]);
      } finally {
        for (const s of m.sockets) s.close();
      }
    });
    await t.test('a quit, then the rematch', async () => {
      const m = await runningMatch(base);
      try {
        await ask(m.sockets[0], 'game_action', { game_id: m.gameId, action_type: 'resign', action_data: {} });
        assert.deepStrictEqual([await record(m.host), await record(m.guest)], [[0, 1], [1, 0]]);
        const started = next(m.sockets[0], 'match_started');
        await call(base, 'POST', `/api/games/${m.gameId}/rematch`, {}, m.host.token);
        await call(base, 'POST', `/api/games/${m.gameId}/rematch`, {}, m.guest.token);
        const { game_id: rematchId } = await started;
        const seats = (await call(base, 'GET', `/__control/game?game_id=${rematchId}`)).body;
        assert.deepStrictEqual([seats.host.wins, seats.host.losses, seats.guest.wins, seats.guest.losses], [0, 1, 1, 0]);
        for (const s of m.sockets) await ask(s, 'join_game', { game_id: rematchId });
        await call(base, 'POST', `/api/games/${rematchId}/leave`, {}, m.guest.token);
        assert.deepStrictEqual([await record(m.host), await record(m.guest)], [[1, 1], [1, 1]]);
      } finally {
        for (const s of m.sockets) s.close();
      }
    });
    await t.test('a bot match', async () => {
      const me = (await call(base, 'POST', '/api/players', {})).body;
      const { game_id: gameId } = (await call(base, 'POST', '/api/games/bot', { level: 'easy' }, me.token)).body;
      const socket = await connect(base, me.token);
      try {
        await ask(socket, 'join_game', { game_id: gameId });
        await ask(socket, 'game_action', { game_id: gameId, action_type: 'resign', action_data: {} });
        assert.deepStrictEqual(await record(me), [0, 1]);
      } finally {
        socket.close();
      }
    });
  } finally {
    child.kill();
  }
});

test('a tutorial game is the tutor\'s script over Socket.IO', async () => {
  const { child, base } = await startServer();
  const sockets = [];
  try {
    const me = (await call(base, 'POST', '/api/players', {})).body;
    assert.strictEqual((await call(base, 'POST', '/api/games/tutorial', { chapter: 4 }, me.token)).status, 400);
    const { game_id: gameId } = (await call(base, 'POST', '/api/games/tutorial', { chapter: 2 }, me.token)).body;
    const socket = await connect(base, me.token);
    sockets.push(socket);
    const joined = await ask(socket, 'join_game', { game_id: gameId });
    assert.strictEqual(joined.team, 'blue');
    assert.strictEqual(joined.opponent.username, 'Rodazo Zav');
    assert.deepStrictEqual(joined.game_state.tutorial, {
      step: 'round2_place_archer', chapter: 2,
      expect: { action_type: 'place_card', action_data: { card_type: 'archer', lane: 4, column: 'A' } },
    });
    // Anything else is refused with what the step waits for.
    const refused = await ask(socket, 'game_action',
      { game_id: gameId, action_type: 'place_card', action_data: { card_type: 'archer', lane: 3, column: 'A' } });
    assert.strictEqual(refused.error, 'Not now: place the Archer on 4A');
    // The expected action moves the script on, in one state.
    const moved = next(socket, 'game_state');
    assert.deepStrictEqual(await ask(socket, 'game_action',
      { game_id: gameId, action_type: 'place_card', action_data: { card_type: 'archer', lane: 4, column: 'A' } }), {});
    const state = (await moved).game_state;
    assert.strictEqual(state.tutorial.step, 'round2_place_militia_3c');
    assert.strictEqual(state.cards.filter((c) => c.team === 'blue').length, 1);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

test('a swallowed action gets no answer and leaves a line that carries nothing', async () => {
  const { child, base } = await startServer();
  const sockets = [];
  try {
    const { gameId, socket } = await joinedBotMatch(base, sockets);
    await call(base, 'POST', '/__control/swallow_action', { game_id: gameId });
    let answered = false;
    socket.emit('game_action', { game_id: gameId, action_type: 'team_ready', action_data: {} }, () => { answered = true; });
    let heard = 0;
    socket.on('game_state', () => { heard += 1; });
    // Once the server has read the action, it is asked to talk.
    await new Promise((r) => setTimeout(r, 200));
    await call(base, 'POST', '/__control/push_state', { game_id: gameId, state: { state_version: 999, phase: 'battle' } });
    // A WebSocket ping of the client's own goes unanswered too.
    let ponged = false;
    const ws = socket.io.engine.transport.ws;
    ws.on('pong', () => { ponged = true; });
    ws.ping();
    await new Promise((r) => setTimeout(r, 300));
    assert.strictEqual(answered, false);
    assert.strictEqual(heard, 0);
    assert.strictEqual(ponged, false);
    // The server never had the command.
    const actions = (await call(base, 'GET', `/__control/actions?game_id=${gameId}`)).body.actions;
    assert.deepStrictEqual(actions.filter((a) => a.action_type === 'team_ready'), []);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});

test('a flood sends its states at its rate, each with a higher version', async () => {
  const { child, base } = await startServer();
  const sockets = [];
  try {
    // The bot stays still, so every state heard is the flood's.
    await call(base, 'POST', '/__control/bot_step', { ms: 60000 });
    const { gameId, socket, joined } = await joinedBotMatch(base, sockets);
    const versions = [];
    const phases = [];
    socket.on('game_state', ({ game_state: s }) => {
      if (s.state_version <= joined.game_state.state_version) return;
      versions.push(s.state_version);
      phases.push(s.phase);
    });
    const states = [{ state_version: 1, phase: 'battle' }, { state_version: 2, phase: 'reveal' }];
    const flood = (await call(base, 'POST', '/__control/flood',
      { game_id: gameId, states, repeat: 10, per_second: 500, seconds: 0.2 })).body;
    assert.strictEqual(flood.count, 100);
    assert.ok(flood.first_version > joined.game_state.state_version);
    assert.strictEqual(flood.last_version, flood.first_version + 99);
    const began = Date.now();
    while (versions.length < 100 && Date.now() - began < 5000) await new Promise((r) => setTimeout(r, 20));
    assert.strictEqual(Date.now() - began >= 150, true);
    assert.deepStrictEqual(versions, Array.from({ length: 100 }, (_, i) => flood.first_version + i));
    // Each state ten times running, in turn.
    assert.deepStrictEqual(phases.slice(0, 30), [...Array(10).fill('battle'), ...Array(10).fill('reveal'),
      ...Array(10).fill('battle')]);
    // A later flood goes on above it.
    const again = (await call(base, 'POST', '/__control/flood', { game_id: gameId, states, per_second: 10, seconds: 0.1 })).body;
    assert.strictEqual(again.first_version, flood.last_version + 1);
  } finally {
    for (const s of sockets) s.close();
    child.kill();
  }
});
