'use strict';
// What the stand-in server's own tests share: start a server on a free port
// and make one JSON call against it, or send it raw bytes no HTTP client would.
const { spawn } = require('node:child_process');
const net = require('node:net');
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

// Writes `text` as it is and resolves with the status of the answer (0 when
// the connection closed without one).
function rawRequest(base, text) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(base);
    let answer = '';
    const socket = net.connect(Number(port), hostname, () => socket.write(text));
    socket.on('data', (chunk) => {
      answer += chunk;
      const m = /^HTTP\/1\.1 (\d+)/.exec(answer);
      if (m) {
        socket.destroy();
        resolve(Number(m[1]));
      }
    });
    socket.on('close', () => resolve(0));
    socket.on('error', reject);
  });
}

module.exports = { startServer, call, rawRequest };
