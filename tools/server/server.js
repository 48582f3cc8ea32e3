#!/usr/bin/env node
'use strict';
// Stand-in game server for the Duneholme client: the HTTP API, the Socket.IO
// side and, with --control, a control channel for tests. Loopback only; all
// state lives in memory.
//
//   node server.js [--port N] [--control] [--verbose] [--parent-pid PID]
//
// --port 0 takes a free port. The first line on standard output is
// "listening on 127.0.0.1:<port>". With --parent-pid the server stops by itself
// once that process is gone, so a crashed test leaves nothing behind.

const http = require('node:http');
const zlib = require('node:zlib');
const { Server } = require('socket.io');
const { Store } = require('./lib/store');
const { Api } = require('./lib/api');
const { Live } = require('./lib/live');
const { Control } = require('./lib/control');
const news = require('./lib/news');

const HOST = '127.0.0.1';
const MAX_BODY_BYTES = 1 << 20;

function parseArgs(argv) {
  const opts = { port: 5000, control: false, verbose: false, parentPid: 0, botGuests: false };
  for (let i = 0; i < argv.length; i += 1) {
    const arg = argv[i];
    const [key, inline] = arg.split('=', 2);
    const value = () => (inline !== undefined ? inline : argv[++i]);
    if (key === '--port') opts.port = parseInt(value(), 10);
    else if (key === '--control') opts.control = true;
    else if (key === '--verbose') opts.verbose = true;
    else if (key === '--bot-guests') opts.botGuests = true;
    else if (key === '--parent-pid') opts.parentPid = parseInt(value(), 10);
    else {
      process.stderr.write(`unknown argument ${arg}\n`);
      process.exit(2);
    }
  }
  if (!Number.isInteger(opts.port) || opts.port < 0 || opts.port > 65535) {
    process.stderr.write('--port needs a number from 0 to 65535\n');
    process.exit(2);
  }
  return opts;
}

function bearerOf(headers) {
  const value = headers.authorization;
  if (typeof value !== 'string') return '';
  const m = /^Bearer (.*)$/.exec(value);
  return m ? m[1] : '';
}

function send(req, res, status, body, { raw = null, contentType = null } = {}) {
  let payload = Buffer.alloc(0);
  let type = contentType;
  if (raw !== null) {
    payload = Buffer.from(raw, 'utf8');
    type = type || 'text/html; charset=utf-8';
  } else if (body !== null && body !== undefined && status !== 204) {
    payload = Buffer.from(JSON.stringify(body), 'utf8');
    type = type || 'application/json';
  }
  const headers = {};
  if (type) headers['Content-Type'] = type;
  if (payload.length > 0 && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    payload = zlib.gzipSync(payload);
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = payload.length;
  res.writeHead(status, headers);
  res.end(payload);
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  const config = {
    version: require('./package.json').version,
    server_version: 'stand-in 1',
    min_client_version: '',
    download_url: '',
    release: false,
  };
  const store = new Store();
  const httpServer = http.createServer();
  const io = new Server(httpServer, {
    transports: ['websocket'],
    serveClient: false,
    cors: { origin: false },
  });
  const live = new Live(io, store, config);
  live.botGuests = opts.botGuests;
  const api = new Api(store, config, live);
  const control = opts.control ? new Control(config, live) : null;
  const log = (line) => { if (opts.verbose) process.stdout.write(`${line}\n`); };

  httpServer.on('request', (req, res) => {
    // Socket.IO answers its own path.
    if (req.url.startsWith('/socket.io/')) return;
    let url;
    try {
      url = new URL(req.url, `http://${HOST}`);
    } catch {
      req.resume();
      return send(req, res, 400, { detail: 'The request path is not valid.' });
    }
    if (news.serveImage(req, res, url.pathname)) {
      req.resume();
      return undefined;
    }
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) {
        send(req, res, 413, { detail: 'Request too large' });
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => {
      if (res.writableEnded) return;
      const rawBody = Buffer.concat(chunks).toString('utf8');
      let body = {};
      if (rawBody.trim() !== '') {
        try {
          body = JSON.parse(rawBody);
        } catch {
          return send(req, res, 400, { detail: 'The request body is not JSON.' });
        }
      }
      if (body === null || typeof body !== 'object' || Array.isArray(body)) body = {};

      if (url.pathname.startsWith('/__control/')) {
        if (!control) return send(req, res, 404, { detail: 'Not found' });
        const [status, answer] = control.handle(req.method, url.pathname, url.searchParams, body);
        return send(req, res, status, answer);
      }

      const ctx = {
        method: req.method,
        path: url.pathname,
        search: url.search,
        query: url.searchParams,
        headers: { ...req.headers },
        bearer: bearerOf(req.headers),
        rawBody,
        body,
      };
      if (control) control.record(ctx);
      const forced = control ? control.takeForced(req.method, url.pathname) : null;
      const answer = () => {
        if (res.destroyed) return;
        if (forced) {
          log(`${req.method} ${url.pathname} -> ${forced.status} (forced)`);
          return send(req, res, forced.status, forced.body === undefined ? null : forced.body,
            { raw: forced.raw, contentType: forced.content_type });
        }
        const [status, result] = api.handle(ctx);
        log(`${req.method} ${url.pathname} -> ${status}`);
        return send(req, res, status, result);
      };
      if (forced && forced.delay_ms > 0) setTimeout(answer, forced.delay_ms);
      else answer();
      return undefined;
    });
  });

  httpServer.listen(opts.port, HOST, () => {
    process.stdout.write(`listening on ${HOST}:${httpServer.address().port}\n`);
  });

  const stop = () => {
    io.close();
    httpServer.close();
    process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  if (opts.parentPid > 0) {
    setInterval(() => {
      try {
        process.kill(opts.parentPid, 0);
      } catch {
        stop();
      }
    }, 500).unref();
  }
}

main();
