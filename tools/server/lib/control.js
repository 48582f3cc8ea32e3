'use strict';
// The control channel for tests (/__control/...), only with --control.
//   POST /__control/force   {path, method?, status, body?, raw?, content_type?, delay_ms?, count?}
//                           the next `count` (1) answers to that path (query ignored) are forced
//   POST /__control/reset   forget forced answers, seen requests and the socket refusal
//   GET  /__control/seen    the last API request ({method, path, query, headers, bearer, body});
//                           ?path=/api/... the last one to that path
//   POST /__control/drop    {player_id?, how?: "disconnect"|"close"|"terminate"} end sockets
//   POST /__control/emit    {event, data, player_id?, game_id?} send a server event
//   POST /__control/config  {version?, min_client_version?, download_url?, release?, server_version?}
//   POST /__control/refuse_socket {message, data?} refuse the next socket connection
//   POST /__control/push_state {game_id, state, team?} send a given game_state to a game's sockets
//   POST /__control/reject_action {text, game_id?} answer the next game_action with {error: text}
//   POST /__control/drop_seat {game_id, team, how?: "close"|"disconnect"|"terminate"} end one seat's sockets
//   POST /__control/freeze_acks {frozen} hold acknowledgements back; unfreezing sends the held ones
//   POST /__control/swallow_action {game_id?} the next game_action is neither applied nor answered, and
//                           the socket it came on goes dead: its line stays open but carries nothing either way
//   POST /__control/flood {game_id, states?, repeat?, per_second?, seconds?, team?} sends game_states to a
//                           game's sockets at that rate (1000 a second, for 30 s), cycling through `states`
//                           (each `repeat` times running; the seat's own state when none) with a new
//                           state_version each; answers {count, first_version, last_version} at once
//   POST /__control/grace {seconds} how long a gone seat is held in a running match
//   POST /__control/bot_step {ms} how often bots move in matches started from now on
//   GET  /__control/game?game_id= the game's lobby record with its rematch and next game
//   GET  /__control/actions?game_id= the game_actions sockets sent ({team, action_type, action_data, phase, round, ok}),
//                           oldest first; every game's without game_id

class Control {
  constructor(config, live) {
    this.config = config;
    this.live = live;
    this.forced = new Map();   // path -> [{method, status, body, raw, content_type, delay_ms}]
    this.lastSeen = null;
    this.seenByPath = new Map();
  }

  record(ctx) {
    const seen = {
      method: ctx.method,
      path: ctx.path,
      query: ctx.search,
      headers: ctx.headers,
      bearer: ctx.bearer,
      has_authorization: 'authorization' in ctx.headers,
      body: ctx.rawBody,
    };
    this.lastSeen = seen;
    this.seenByPath.set(ctx.path, seen);
  }

  // A forced answer for this request, taken off the queue, or null.
  takeForced(method, path) {
    const queue = this.forced.get(path);
    if (!queue) return null;
    const i = queue.findIndex((f) => !f.method || f.method === method);
    if (i < 0) return null;
    const f = queue[i];
    f.count -= 1;
    if (f.count <= 0) queue.splice(i, 1);
    if (queue.length === 0) this.forced.delete(path);
    return f;
  }

  handle(method, path, query, body) {
    switch (`${method} ${path}`) {
      case 'POST /__control/force': {
        if (typeof body.path !== 'string' || !Number.isInteger(body.status)) return [400, { detail: 'path and status' }];
        const entry = {
          method: typeof body.method === 'string' ? body.method.toUpperCase() : '',
          status: body.status,
          body: body.body,
          raw: typeof body.raw === 'string' ? body.raw : null,
          content_type: typeof body.content_type === 'string' ? body.content_type : null,
          delay_ms: Number.isInteger(body.delay_ms) ? body.delay_ms : 0,
          count: Number.isInteger(body.count) ? body.count : 1,
        };
        if (!this.forced.has(body.path)) this.forced.set(body.path, []);
        this.forced.get(body.path).push(entry);
        return [200, { ok: true }];
      }
      case 'POST /__control/reset':
        this.forced.clear();
        this.lastSeen = null;
        this.seenByPath.clear();
        this.live.refuseNext = null;
        this.live.rejectNext = null;
        this.live.swallowNext = null;
        this.live.stopFlood();
        this.live.actionLog = [];
        this.live.freezeAcks(false);
        this.live.graceSeconds = 90;
        this.live.botStepMs = 500;
        return [200, { ok: true }];
      case 'GET /__control/seen': {
        const p = query.get('path');
        const seen = p ? this.seenByPath.get(p) : this.lastSeen;
        return [200, seen || {}];
      }
      case 'POST /__control/drop':
        return [200, { dropped: this.live.dropPlayerSockets(body.player_id || null, null, body.how || 'disconnect') }];
      case 'POST /__control/emit':
        if (typeof body.event !== 'string') return [400, { detail: 'event' }];
        return [200, { sent: this.live.emitTo(body.event, body.data, { playerId: body.player_id, gameId: body.game_id }) }];
      case 'POST /__control/config':
        for (const key of ['version', 'server_version', 'min_client_version', 'download_url', 'release']) {
          if (key in body) this.config[key] = body[key];
        }
        return [200, { ...this.config }];
      case 'POST /__control/refuse_socket':
        this.live.refuseNext = { message: String(body.message || 'Refused'), data: body.data };
        return [200, { ok: true }];
      case 'POST /__control/push_state':
        if (typeof body.game_id !== 'string' || !body.state || typeof body.state !== 'object') {
          return [400, { detail: 'game_id and state' }];
        }
        return [200, { sent: this.live.pushState(body.game_id, body.state, body.team) }];
      case 'POST /__control/reject_action':
        this.live.rejectNext = { text: String(body.text || 'Rejected'), game_id: body.game_id || null };
        return [200, { ok: true }];
      case 'POST /__control/swallow_action':
        this.live.swallowNext = { game_id: body.game_id || null };
        return [200, { ok: true }];
      case 'POST /__control/flood': {
        if (typeof body.game_id !== 'string') return [400, { detail: 'game_id' }];
        const states = Array.isArray(body.states) ? body.states.filter((s) => s && typeof s === 'object') : [];
        const perSecond = Number.isFinite(body.per_second) && body.per_second > 0 ? body.per_second : 1000;
        const seconds = Number.isFinite(body.seconds) && body.seconds > 0 ? body.seconds : 30;
        const repeat = Number.isInteger(body.repeat) && body.repeat > 0 ? body.repeat : 1;
        const flood = this.live.flood(body.game_id, { states, repeat, perSecond, seconds, team: body.team });
        if (!flood) return [404, { detail: 'No such game' }];
        return [200, flood];
      }
      case 'POST /__control/drop_seat':
        if (typeof body.game_id !== 'string' || !['blue', 'red'].includes(body.team)) {
          return [400, { detail: 'game_id and team' }];
        }
        return [200, { dropped: this.live.dropSeat(body.game_id, body.team, body.how || 'close') }];
      case 'POST /__control/freeze_acks':
        return [200, { released: this.live.freezeAcks(body.frozen !== false) }];
      case 'POST /__control/grace':
        if (!(Number.isFinite(body.seconds) && body.seconds > 0)) return [400, { detail: 'seconds' }];
        this.live.graceSeconds = body.seconds;
        return [200, { ok: true }];
      case 'POST /__control/bot_step':
        if (!(Number.isInteger(body.ms) && body.ms > 0)) return [400, { detail: 'ms' }];
        this.live.botStepMs = body.ms;
        return [200, { ok: true }];
      case 'GET /__control/game': {
        const game = this.live.store.games.get(query.get('game_id') || '');
        if (!game) return [404, { detail: 'No such game' }];
        return [200, { ...this.live.store.lobbyRecord(game), kind: game.kind, rematch: game.rematch }];
      }
      case 'GET /__control/actions': {
        const id = query.get('game_id');
        return [200, { actions: this.live.actionLog.filter((a) => !id || a.game_id === id) }];
      }
      default:
        return [404, { detail: 'Unknown control path' }];
    }
  }
}

module.exports = { Control };
