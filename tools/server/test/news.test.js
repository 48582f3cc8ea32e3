'use strict';
// The stand-in news feed: posts of both kinds with recent dates, their pictures
// served from the feed folder, and nothing outside it.
const { test } = require('node:test');
const assert = require('node:assert');

const { startServer, call, rawRequest } = require('./support/harness');
const news = require('../lib/news');

test('the feed moves its dates so the newest post is today', () => {
  const now = new Date('2030-05-17T12:00:00Z');
  const items = news.feed(now).items;
  assert.ok(items.length >= 3);
  assert.deepStrictEqual([...new Set(items.map((p) => p.kind))].sort(), ['news', 'update']);
  const days = items.map((p) => news.dayNumber(p.date));
  assert.strictEqual(Math.max(...days), news.dayNumber('2030-05-17'));
  assert.ok(Math.min(...days) < news.dayNumber('2030-05-17') - 30, 'some posts are old enough to count as read');
});

test('news.json and its pictures are served, other paths are not', async () => {
  const { child, base } = await startServer();
  try {
    const feed = await call(base, 'GET', '/news.json');
    assert.strictEqual(feed.status, 200);
    const images = new Set();
    for (const p of feed.body.items) {
      if (p.image) images.add(p.image);
      for (const m of (p.body || '').matchAll(/<img src="([^"]+)"/g)) images.add(m[1]);
    }
    const magic = { '.png': [0x89, 0x50], '.jpg': [0xff, 0xd8], '.webp': [0x52, 0x49] };
    assert.deepStrictEqual([...images].map((i) => i.slice(i.lastIndexOf('.'))).sort(), ['.jpg', '.png', '.webp']);
    for (const image of images) {
      const res = await fetch(`${base}/${image}`);
      assert.strictEqual(res.status, 200, image);
      const bytes = new Uint8Array(await res.arrayBuffer());
      const want = magic[image.slice(image.lastIndexOf('.'))];
      assert.deepStrictEqual([bytes[0], bytes[1]], want, image);
    }
    for (const bad of ['/news/..%2f..%2fserver.js', '/news/.hidden.png', '/news/missing.png', '/news/2026/harbour.txt']) {
      assert.strictEqual((await fetch(base + bad)).status, 404, bad);
    }
    // Sent as written, past any client that would resolve the dots first.
    assert.strictEqual(await rawRequest(base, 'GET /news/../../lib/news.js HTTP/1.1\r\nHost: x\r\n\r\n'), 404);
  } finally {
    child.kill();
  }
});
