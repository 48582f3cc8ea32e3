#!/usr/bin/env node
'use strict';
// The reference figure: the median emit-to-acknowledgement time of the
// `socket.io-client` package against the same server.
//   node reference_ack.js --host http://127.0.0.1:PORT --token T [--count 2000] [--warmup 100]
const path = require('node:path');
const { io } = require(path.join(__dirname, '..', '..', 'tools', 'server', 'node_modules', 'socket.io-client'));

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const count = parseInt(args.count || '2000', 10);
const warmup = parseInt(args.warmup || '100', 10);

const socket = io(args.host, { transports: ['websocket'], auth: { token: args.token, client_version: 'bench' } });
socket.on('connect_error', (e) => {
  console.error(`connect failed: ${e.message}`);
  process.exit(1);
});
socket.on('connect', () => {
  const times = [];
  const payload = { game_id: 'g_bench', action_type: 'end_turn', action_data: {} };
  let i = 0;
  const next = () => {
    const start = process.hrtime.bigint();
    socket.emit('echo', payload, () => {
      const took = Number(process.hrtime.bigint() - start) / 1000;  // microseconds
      if (i >= warmup) times.push(took);
      i += 1;
      if (i < warmup + count) next();
      else {
        times.sort((a, b) => a - b);
        const median = (times[(times.length - 1) >> 1] + times[times.length >> 1]) / 2;
        console.log(`median_us ${median.toFixed(1)}`);
        socket.close();
        process.exit(0);
      }
    });
  };
  next();
});
