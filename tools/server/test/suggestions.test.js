'use strict';
// POST /api/suggestions: the field errors the suggestion form routes under its
// fields, and the acceptance it clears its draft on.
const { test } = require('node:test');
const assert = require('node:assert');

const { startServer, call } = require('./support/harness');

test('a suggestion is checked field by field and accepted with an id', async () => {
  const { child, base } = await startServer(['--control']);
  try {
    const guest = (await call(base, 'POST', '/api/players', {})).body;
    const send = (body, token = guest.token) => call(base, 'POST', '/api/suggestions', body, token);

    const anonymous = await call(base, 'POST', '/api/suggestions', { kind: 'idea', text: 'A long enough idea' });
    assert.strictEqual(anonymous.status, 401);

    const kind = await send({ kind: 'wish', text: 'A long enough idea' });
    assert.deepStrictEqual([kind.status, kind.body.field], [422, 'kind']);

    // Fewer than ten characters once trimmed, however many spaces round them.
    const short = await send({ kind: 'idea', text: '          123456789   ' });
    assert.deepStrictEqual([short.status, short.body.field], [422, 'text']);
    assert.ok(short.body.detail);

    const email = await send({ kind: 'bug', text: 'The board flickers', contact_ok: true, contact_email: 'nobody' });
    assert.deepStrictEqual([email.status, email.body.field], [422, 'email']);

    const ok = await send({ kind: 'bug', text: '          1234567890', contact_ok: false, contact_email: 'nobody' });
    assert.strictEqual(ok.status, 201);
    assert.ok(Number.isInteger(ok.body.id));
    const again = await send({ kind: 'other', text: 'Another one, please', contact_ok: true, contact_email: 'a@b.c' });
    assert.strictEqual(again.body.id, ok.body.id + 1);
  } finally {
    child.kill();
  }
});
