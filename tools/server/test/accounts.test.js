'use strict';
// What the sign-in drawer relies on: every profile says whether it is a
// guest, and every refused account field is named the way the drawer routes
// it ("email", "password", "name", "avatar", "frame", "banner").
const { test } = require('node:test');
const assert = require('node:assert');

const { startServer, call } = require('./support/harness');

test('every profile answer carries is_guest', async () => {
  const { child, base } = await startServer();
  try {
    const guest = (await call(base, 'POST', '/api/players', {})).body;
    assert.strictEqual(guest.player.is_guest, true);
    const me = (await call(base, 'GET', '/api/players/me', undefined, guest.token)).body;
    assert.strictEqual(me.is_guest, true);
    const made = await call(base, 'POST', '/api/accounts', { email: 'ada@example.org', password: 'long password' },
      guest.token);
    assert.strictEqual(made.status, 201);
    assert.strictEqual(made.body.player.is_guest, false);
    const patched = (await call(base, 'PATCH', '/api/players/me', { avatar: 'mage' }, made.body.token)).body;
    assert.strictEqual(patched.is_guest, false);
    const signed = (await call(base, 'POST', '/api/sessions', { email: 'ada@example.org', password: 'long password' }))
      .body;
    assert.strictEqual(signed.player.is_guest, false);
    assert.ok(!('password_hash' in signed.player) && !('salt' in signed.player));
  } finally {
    child.kill();
  }
});

test('refused account fields carry the names the drawer routes', async () => {
  const { child, base } = await startServer();
  try {
    const taken = (await call(base, 'POST', '/api/players', {})).body;
    await call(base, 'POST', '/api/accounts', { email: 'bob@example.org', password: 'long password', username: 'Bobby' },
      taken.token);
    const guest = (await call(base, 'POST', '/api/players', {})).body;
    const cases = [
      ['POST', '/api/accounts', { email: 'nope', password: 'long password' }, 'email'],
      ['POST', '/api/accounts', { email: 'bob@example.org', password: 'long password' }, 'email'],
      ['POST', '/api/accounts', { email: 'new@example.org', password: 'short' }, 'password'],
      ['POST', '/api/accounts', { email: 'new@example.org', password: 'long password', username: 'x' }, 'name'],
      ['POST', '/api/accounts', { email: 'new@example.org', password: 'long password', avatar: 'ghost' }, 'avatar'],
      ['POST', '/api/accounts', { email: 'new@example.org', password: 'long password', frame: 'ruby' }, 'frame'],
      ['POST', '/api/accounts', { email: 'new@example.org', password: 'long password', banner: 'sky' }, 'banner'],
      ['POST', '/api/sessions', { email: '', password: 'long password' }, 'email'],
      ['POST', '/api/sessions', { email: 'bob@example.org', password: 'wrong password' }, 'password'],
      ['PATCH', '/api/players/me', { username: 'Bobby' }, 'name'],
      ['PATCH', '/api/players/me', { frame: 'gold' }, 'frame'],
      ['PATCH', '/api/players/me', { banner: 'gilded' }, 'banner'],
      ['PATCH', '/api/players/me', { avatar: 'ghost' }, 'avatar'],
    ];
    for (const [method, path, body, field] of cases) {
      const answer = await call(base, method, path, body, guest.token);
      assert.strictEqual(answer.status, 422, `${method} ${path} ${JSON.stringify(body)}`);
      assert.strictEqual(answer.body.field, field, `${method} ${path} ${JSON.stringify(body)}`);
      assert.ok(answer.body.detail);
    }
  } finally {
    child.kill();
  }
});
