'use strict';
// What the stand-in server's own tests share: start a server on a free port
// and make one JSON call against it.
const { spawn } = require('node:child_process');
const path = require('node:path');

function startServer(args = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, '..', '..', 'server.js'), '--port', '0', ...args]);
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /listening on (127\.0\.0\.1):(\d+)/.exec(out);
      if (m) resolve({ child, host: m[1], base: `http://127.0.0.1:${m[2]}` });
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code}: ${out}`)));
  });
}

async function call(base, method, p, body, token) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const res = await fetch(base + p, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await res.text();
  return { status: res.status, body: text ? JSON.parse(text) : null };
}

module.exports = { startServer, call };
