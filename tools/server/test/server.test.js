'use strict';
// The stand-in server's own guarantees: loopback only, the control channel
// only when asked for, and the lobby flow the client's tests lean on.
const { test } = require('node:test');
const assert = require('node:assert');

const { startServer, call, rawRequest } = require('./support/harness');

test('listens on loopback and keeps the control channel closed by default', async () => {
  const { child, host, base } = await startServer();
  try {
    assert.strictEqual(host, '127.0.0.1');
    const seen = await call(base, 'GET', '/__control/seen');
    assert.strictEqual(seen.status, 404);
    const forced = await call(base, 'POST', '/__control/force', { path: '/health', status: 500 });
    assert.strictEqual(forced.status, 404);
    assert.strictEqual((await call(base, 'GET', '/health')).status, 200);
  } finally {
    child.kill();
  }
});

test('a lobby fills, readies and starts', async () => {
  const { child, base } = await startServer(['--control']);
  try {
    const host = (await call(base, 'POST', '/api/players', {})).body;
    const guest = (await call(base, 'POST', '/api/players', {})).body;
    assert.ok(host.token && guest.token && host.token !== guest.token);
    const lobby = (await call(base, 'POST', '/api/games', { mode: 'casual' }, host.token)).body;
    assert.strictEqual(lobby.status, 'waiting');
    const joined = await call(base, 'POST', `/api/games/${lobby.code.toLowerCase()}/join`, {}, guest.token);
    assert.strictEqual(joined.status, 200);
    assert.strictEqual(joined.body.guest.player_id, guest.player.id);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
    const started = await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
    assert.strictEqual(started.body.status, 'active');
    const mine = (await call(base, 'GET', '/api/games/mine', undefined, host.token)).body;
    assert.deepStrictEqual(mine.games.map((g) => g.game_id), [lobby.game_id]);
    assert.strictEqual((await call(base, 'GET', '/api/games/mine')).status, 401);
  } finally {
    child.kill();
  }
});

test('a private game is found and joined by its code in any spelling, and keeps its turn timer', async () => {
  const { child, base } = await startServer(['--control']);
  try {
    const host = (await call(base, 'POST', '/api/players', {})).body;
    const guest = (await call(base, 'POST', '/api/players', {})).body;
    const made = await call(base, 'POST', '/api/games', { mode: 'private', password: 'sesame', turn_timer: 'relaxed' }, host.token);
    assert.strictEqual(made.status, 201);
    const lobby = made.body;
    assert.match(lobby.code, /^[A-Z2-9]{4}-[A-Z2-9]{4}$/);
    assert.strictEqual(lobby.turn_timer, 'relaxed');
    assert.strictEqual(lobby.turn_seconds, 120);
    const plain = lobby.code.replace('-', '').toLowerCase();
    const found = (await call(base, 'GET', `/api/games?search=${plain}&mode=private`, undefined, guest.token)).body;
    assert.deepStrictEqual(found.games.map((g) => g.game_id), [lobby.game_id]);
    assert.strictEqual((await call(base, 'POST', `/api/games/${plain}/join`, {}, guest.token)).status, 403);
    const joined = await call(base, 'POST', `/api/games/${lobby.code}/join`, { password: 'sesame' }, guest.token);
    assert.strictEqual(joined.status, 200);
    assert.strictEqual(joined.body.turn_seconds, 120);
    const open = (await call(base, 'POST', '/api/games', { mode: 'casual' }, host.token)).body;
    assert.strictEqual(open.turn_timer, 'normal');
    assert.strictEqual(open.turn_seconds, 60);
    const off = (await call(base, 'POST', '/api/games', { mode: 'private', password: 'abcd', turn_timer: 'off' }, host.token)).body;
    assert.strictEqual(off.turn_seconds, null);
    assert.strictEqual((await call(base, 'POST', '/api/games', { mode: 'casual', turn_timer: 'brisk' }, host.token)).status, 400);
  } finally {
    child.kill();
  }
});

test('an abandoned match is no longer among the player\'s matches', async () => {
  const { child, base } = await startServer(['--control']);
  try {
    const me = (await call(base, 'POST', '/api/players', {})).body;
    const bot = (await call(base, 'POST', '/api/games/bot', { level: 'easy' }, me.token)).body;
    const before = (await call(base, 'GET', '/api/games/mine', undefined, me.token)).body;
    assert.deepStrictEqual(before.games.map((g) => g.game_id), [bot.game_id]);
    assert.strictEqual(before.games[0].opponent.is_bot, true);
    assert.strictEqual((await call(base, 'POST', `/api/games/${bot.game_id}/leave`, {}, me.token)).status, 200);
    const after = (await call(base, 'GET', '/api/games/mine', undefined, me.token)).body;
    assert.deepStrictEqual(after.games, []);
  } finally {
    child.kill();
  }
});

test('a bot match is played against the bot the title names for its level', async () => {
  const { child, base } = await startServer(['--control']);
  try {
    const me = (await call(base, 'POST', '/api/players', {})).body;
    const names = { easy: 'Zidero Vad', normal: 'Knight Aldric', hard: 'Warlord Morwen' };
    for (const [level, name] of Object.entries(names)) {
      const bot = (await call(base, 'POST', '/api/games/bot', { level }, me.token)).body;
      const mine = (await call(base, 'GET', '/api/games/mine', undefined, me.token)).body;
      const entry = mine.games.find((g) => g.game_id === bot.game_id);
      assert.strictEqual(entry.opponent.username, name, level);
      assert.strictEqual((await call(base, 'POST', `/api/games/${bot.game_id}/leave`, {}, me.token)).status, 200);
    }
  } finally {
    child.kill();
  }
});

test('a request path it cannot read is refused, and the server carries on', async (t) => {
  const { child, base } = await startServer();
  try {
    const me = (await call(base, 'POST', '/api/players', {})).body;
    const paths = [
      ['a broken escape in a game id', '/api/games/%E0%A4%A/join'],
      ['a lone percent sign', '/api/games/%/ready'],
      ['an absolute address with no host', 'http://[/health'],
    ];
    for (const [name, target] of paths) {
      await t.test(name, async () => {
        const status = await rawRequest(base, `POST ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n`
          + `Authorization: Bearer ${me.token}\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}`);
        assert.strictEqual(status, 400);
        assert.strictEqual((await call(base, 'GET', '/health')).status, 200);
      });
    }
  } finally {
    child.kill();
  }
});

test('a rematch asked for after the other player deleted the account is refused', async () => {
  const { child, base } = await startServer();
  try {
    const host = (await call(base, 'POST', '/api/players', {})).body;
    const guest = (await call(base, 'POST', '/api/players', {})).body;
    const lobby = (await call(base, 'POST', '/api/games', { mode: 'casual' }, host.token)).body;
    await call(base, 'POST', `/api/games/${lobby.game_id}/join`, {}, guest.token);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, guest.token);
    await call(base, 'POST', `/api/games/${lobby.game_id}/ready`, { ready: true }, host.token);
    assert.strictEqual((await call(base, 'POST', `/api/games/${lobby.game_id}/rematch`, {}, host.token)).status, 200);
    assert.strictEqual((await call(base, 'DELETE', '/api/players/me', undefined, host.token)).status, 204);
    const late = await call(base, 'POST', `/api/games/${lobby.game_id}/rematch`, {}, guest.token);
    assert.strictEqual(late.status, 409);
    assert.strictEqual((await call(base, 'GET', '/health')).status, 200);
  } finally {
    child.kill();
  }
});
