'use strict';
// The news feed and its pictures: feed/news.json and the files under
// feed/news/ (drawn by tools/artgen --news). The dates move with the calendar:
// the newest post is always dated today and the others keep their distance
// from it, so a new player sees recent posts (and a few old enough to count
// as read).

const fs = require('node:fs');
const path = require('node:path');

const ROOT = path.join(__dirname, '..', 'feed');
const TYPES = { '.png': 'image/png', '.jpg': 'image/jpeg', '.webp': 'image/webp' };
const SEGMENT = /^[A-Za-z0-9_-][A-Za-z0-9._-]*$/;
const DAY_MS = 86400000;
const FALLBACK = {
  items: [{ id: 'stand-in-welcome', kind: 'news', date: '2026-01-01', title: 'Welcome to the stand-in server',
    body: '<p>This feed comes from the stand-in server used for development and tests.</p>' }],
};

function dayNumber(text) {
  if (typeof text !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(text)) return null;
  const t = Date.parse(`${text}T00:00:00Z`);
  return Number.isNaN(t) ? null : Math.floor(t / DAY_MS);
}

function dateText(day) {
  return new Date(day * DAY_MS).toISOString().slice(0, 10);
}

// The feed record, its dates moved so the newest post is `now`'s day.
function feed(now = new Date()) {
  let data;
  try {
    data = JSON.parse(fs.readFileSync(path.join(ROOT, 'news.json'), 'utf8'));
  } catch {
    data = FALLBACK;
  }
  const items = Array.isArray(data.items) ? data.items : [];
  const days = items.map((p) => dayNumber(p && p.date)).filter((d) => d !== null);
  const shift = days.length ? Math.floor(now.getTime() / DAY_MS) - Math.max(...days) : 0;
  return {
    ...data,
    items: items.map((p) => {
      const d = dayNumber(p && p.date);
      return d === null ? p : { ...p, date: dateText(d + shift) };
    }),
  };
}

// Answers GET /news/<file> with a picture from feed/news/; returns false for
// every other request. Only plain names under that folder are served.
function serveImage(req, res, pathname) {
  if (!pathname.startsWith('/news/') || (req.method !== 'GET' && req.method !== 'HEAD')) return false;
  const parts = pathname.slice(1).split('/');
  const type = TYPES[path.extname(pathname).toLowerCase()];
  const notFound = () => {
    res.writeHead(404, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify({ detail: 'Not found' }));
  };
  if (!type || parts.some((p) => !SEGMENT.test(p))) {
    notFound();
    return true;
  }
  fs.readFile(path.join(ROOT, ...parts), (err, bytes) => {
    if (err) return notFound();
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': bytes.length });
    return res.end(req.method === 'HEAD' ? undefined : bytes);
  });
  return true;
}

module.exports = { feed, serveImage, dayNumber, ROOT };
