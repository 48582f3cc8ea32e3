'use strict';
// The Socket.IO side: authentication, game rooms, seat presence, and the one
// place where a game's socket events are handed to the match logic.
//
// The match logic is a separate module (tools/server/match/index.js). When it
// is present it must export
//   createMatch(game, { kind, level, chapter, notify }) -> match
// where `notify()` is called by the match whenever its state changed, and
//   match.stateFor(team)                          -> the game_state record for that seat
//   match.act(team, action_type, action_data)     -> {} or { error: text }
//   match.seatLeft(team)                          -> optional, a seat left the match
// Without it, a running game holds a fixed preparation state and refuses actions.

const fs = require('node:fs');
const path = require('node:path');
const { versionBelow } = require('./api');

const GRACE_SECONDS = 90;

function loadMatchModule() {
  const file = path.join(__dirname, '..', 'match', 'index.js');
  if (!fs.existsSync(file)) return null;
  return require(file);
}

class PlaceholderMatch {
  constructor() {
    this.version = 1;
  }

  stateFor() {
    return {
      state_version: this.version,
      phase: 'preparation',
      round_number: 1,
      current_turn: 'blue',
      cards: [],
      structures: {},
      hands: {},
      hand_sizes: { blue: 0, red: 0 },
      points: { blue: 0, red: 0 },
      ready_teams: [],
      battle_logs: [],
      timers: {},
      winner: null,
    };
  }

  act() {
    return { error: 'This server runs no match logic.' };
  }
}

class Live {
  constructor(io, store, config) {
    this.io = io;
    this.store = store;
    this.config = config;
    this.matchModule = loadMatchModule();
    this.refuseNext = null;   // control channel: refuse the next connection with this error
    this.rejectNext = null;   // control channel: answer the next game_action with this error
    this.swallowNext = null;  // control channel: swallow the next game_action and go dead on its socket
    this.floods = new Set();  // control channel: the timers of the floods under way
    this.actionLog = [];      // control channel: every game_action a socket sent, oldest first
    this.acksFrozen = false;  // control channel: hold every acknowledgement back
    this.heldAcks = [];
    this.graceSeconds = GRACE_SECONDS;
    this.botStepMs = 500;
    // With --bot-guests the bot plays a guest seat that has never connected
    // (the throwaway guest a developer's host_game seats), so one person can
    // play a whole match.
    this.botGuests = false;
    this.graceTimers = new Map();  // "<game_id>:<team>" -> the timer of a gone seat     // how often due timers and bot moves run in new matches
    this._install();
  }

  _install() {
    this.io.use((socket, next) => {
      const auth = socket.handshake.auth || {};
      if (this.refuseNext) {
        const { message, data } = this.refuseNext;
        this.refuseNext = null;
        const err = new Error(message);
        if (data) err.data = data;
        return next(err);
      }
      if (versionBelow(auth.client_version, this.config.min_client_version)) {
        const err = new Error(`Update required: v${this.config.min_client_version} or newer`);
        err.data = { upgrade_required: true, download_url: this.config.download_url };
        return next(err);
      }
      const player = this.store.playerForToken(typeof auth.token === 'string' ? auth.token : '');
      if (!player) return next(new Error('Not signed in'));
      socket.data.player_id = player.id;
      socket.data.token = auth.token;
      socket.data.games = new Set();
      return next();
    });

    this.io.on('connection', (socket) => {
      socket.on('join_game', (data, ack) => this._dispatch(socket, 'join_game', data, ack));
      socket.on('game_action', (data, ack) => this._dispatch(socket, 'game_action', data, ack));
      socket.on('disconnect', () => this._socketGone(socket));
      // Answers with what it was sent: the round trip the benchmarks time.
      socket.on('echo', (data, ack) => { if (typeof ack === 'function') ack(data ?? {}); });
    });
  }

  // Every client event of a game comes through here.
  _dispatch(socket, event, data, ack) {
    // Sent with a callback but no data, the callback arrives in the data's place.
    if (typeof data === 'function' && ack === undefined) return this._dispatch(socket, event, undefined, data);
    // A dead line carries nothing: what was read before it died goes unanswered.
    if (socket.data.dead) return undefined;
    const send = typeof ack === 'function' ? ack : () => {};
    const reply = (answer) => {
      if (this.acksFrozen) this.heldAcks.push(() => send(answer));
      else send(answer);
    };
    const record = data && typeof data === 'object' && !Array.isArray(data) ? data : {};
    const game = typeof record.game_id === 'string' ? this.store.games.get(record.game_id) : null;
    if (!game) return reply({ error: 'No such game.' });
    const playerId = socket.data.player_id;
    const team = this.store.teamOf(game, playerId);
    if (!team) return reply({ error: 'You are not in this game.' });
    if (event === 'join_game') return reply(this._join(socket, game, team));
    if (event === 'game_action') {
      if (game.status !== 'active') return reply({ error: 'The match has not started.' });
      if (this.swallowNext && (!this.swallowNext.game_id || this.swallowNext.game_id === game.game_id)) {
        this.swallowNext = null;
        this._goDead(socket);
        return undefined;
      }
      if (this.rejectNext && (!this.rejectNext.game_id || this.rejectNext.game_id === game.game_id)) {
        const { text } = this.rejectNext;
        this.rejectNext = null;
        return reply({ error: text });
      }
      const type = typeof record.action_type === 'string' ? record.action_type : '';
      const actionData = record.action_data && typeof record.action_data === 'object' ? record.action_data : {};
      const match = this._match(game);
      const before = (match.match && match.match.state) || match.state || {};
      const seen = {
        game_id: game.game_id,
        team,
        action_type: type,
        action_data: { ...actionData },
        phase: before.phase,
        round: before.round_number,
      };
      const result = match.act(team, type, actionData) || {};
      seen.ok = !result.error;
      this.actionLog.push(seen);
      if (this.actionLog.length > 5000) this.actionLog.shift();
      reply(result.error ? { error: String(result.error) } : {});
      return undefined;
    }
    return reply({ error: `Unknown event ${event}` });
  }

  _join(socket, game, team) {
    socket.join(game.game_id);
    socket.data.games.add(game.game_id);
    const seat = this.store.seatOf(game, socket.data.player_id);
    const wasConnected = seat.connected;
    seat.connected = true;
    seat.ever_connected = true;
    seat.grace_until = null;
    if (game.status === 'waiting') {
      if (!wasConnected) {
        game.state_version += 1;
        this.lobbyChanged(game, socket);
      }
      return { status: 'lobby', lobby: this.store.lobbyRecord(game) };
    }
    const other = team === 'blue' ? game.guest : game.host;
    if (!wasConnected) this._presence(game, team);
    return {
      team,
      opponent: other ? {
        username: other.username, avatar: other.avatar, frame: other.frame, banner: other.banner,
        wins: other.wins, losses: other.losses, is_bot: !!other.is_bot,
      } : {},
      game_state: this.stateFor(game, team),
    };
  }

  _socketGone(socket) {
    for (const gameId of socket.data.games || []) {
      const game = this.store.games.get(gameId);
      if (!game) continue;
      const seat = this.store.seatOf(game, socket.data.player_id);
      if (!seat) continue;
      const stillThere = [...this.io.sockets.sockets.values()].some(
        (s) => s !== socket && s.data.player_id === socket.data.player_id && s.data.games.has(gameId));
      if (stillThere) continue;
      seat.connected = false;
      if (game.status === 'waiting') {
        game.state_version += 1;
        this.lobbyChanged(game);
      } else {
        // One instant for both dates, so their difference is the grace exactly.
        const now = Date.now();
        const team = this.store.teamOf(game, socket.data.player_id);
        seat.grace_until = new Date(now + this.graceSeconds * 1000).toISOString();
        this._presence(game, team, now);
        this._holdSeat(game, team, seat);
      }
    }
  }

  // A seat that stays away past its grace loses the match.
  // The timers live here, not on the seat: seats are sent as JSON.
  _holdSeat(game, team, seat) {
    const key = `${game.game_id}:${team}`;
    clearTimeout(this.graceTimers.get(key));
    const heldUntil = seat.grace_until;
    const timer = setTimeout(() => {
      this.graceTimers.delete(key);
      if (seat.connected || seat.grace_until !== heldUntil) return;
      this.left(game, team);
    }, this.graceSeconds * 1000);
    timer.unref();
    this.graceTimers.set(key, timer);
  }

  _match(game) {
    if (!game.match) {
      const notify = () => {
        this._countResult(game);
        this._broadcastState(game);
      };
      game.match = this.matchModule
        ? this.matchModule.createMatch(game, {
          kind: game.kind, level: game.bot_level, chapter: game.chapter, notify, stepMs: this.botStepMs,
          botGuest: this.botGuests && !!game.guest && !game.guest.is_bot && !game.guest.ever_connected,
        })
        : new PlaceholderMatch(game);
    }
    return game.match;
  }

  // Wins and losses change once per match, when it ends (a castle falls, a
  // seat resigns, leaves or stays away past its grace). Tutorials count for nothing.
  _countResult(game) {
    const match = game.match && game.match.match;
    if (!match || game.result_counted || game.kind === 'tutorial') return;
    if (typeof match.isOver !== 'function' || !match.isOver()) return;
    game.result_counted = true;
    this.store.recordResult(game, match.state.winner);
  }

  stateFor(game, team) {
    if (game.status !== 'active' && !game.match) return {};
    const state = this._match(game).stateFor(team) || {};
    return { ...state, server_time: new Date().toISOString() };
  }

  _socketsOf(game) {
    return [...this.io.sockets.sockets.values()].filter((s) => s.data.games.has(game.game_id));
  }

  _broadcastState(game) {
    for (const socket of this._socketsOf(game)) {
      const team = this.store.teamOf(game, socket.data.player_id);
      socket.emit('game_state', { game_state: this.stateFor(game, team) });
    }
  }

  _presence(game, team, now = Date.now()) {
    const seat = team === 'blue' ? game.host : game.guest;
    this.io.to(game.game_id).emit('presence', {
      game_id: game.game_id,
      team,
      connected: seat.connected,
      grace_until: seat.grace_until || null,
      server_time: new Date(now).toISOString(),
    });
  }

  // Called by the HTTP API --------------------------------------------------------

  lobbyChanged(game, except) {
    const target = except ? except.to(game.game_id) : this.io.to(game.game_id);
    target.emit('lobby_state', this.store.lobbyRecord(game));
    if (except) except.emit('lobby_state', this.store.lobbyRecord(game));
  }

  // `room` is the game whose room hears of it: a rematch starts a new game
  // that no socket has joined yet.
  matchStarted(game, room = game) {
    this._match(game);
    this.io.to(room.game_id).emit('match_started', { game_id: game.game_id });
  }

  cancelled(game) {
    this.io.to(game.game_id).emit('game_cancelled', {});
    for (const socket of this._socketsOf(game)) this._leaveRoom(socket, game);
  }

  // A guest gave up its seat in a lobby: its sockets leave the room, or they
  // would hear the lobby and the match of whoever takes the seat next (with a
  // state for no seat, which hides neither hand).
  seatGivenUp(game, playerId) {
    for (const socket of this._socketsOf(game)) {
      if (socket.data.player_id === playerId) this._leaveRoom(socket, game);
    }
  }

  _leaveRoom(socket, game) {
    socket.leave(game.game_id);
    socket.data.games.delete(game.game_id);
  }

  // A seat left a started game, by its own leave or by staying away past its
  // grace. It is gone for the rematch too, whether one was asked already or
  // not, so the other seat's request is refused instead of waiting for ever.
  left(game, team) {
    const match = game.match;
    if (match && typeof match.seatLeft === 'function') match.seatLeft(team);
    const seat = team === 'blue' ? game.host : game.guest;
    if (!seat) return;
    const rematch = this.store.rematchOf(game);
    if (rematch.left.includes(seat.player_id)) return;
    rematch.left.push(seat.player_id);
    rematch.state_version += 1;
    this.rematchChanged(game);
  }

  rematchChanged(game) {
    this.io.to(game.game_id).emit('rematch_state', { ...game.rematch });
  }

  // Ends the sockets of a player (by id) or of a session (by token).
  dropPlayerSockets(playerId, token, how = 'disconnect') {
    let n = 0;
    for (const socket of [...this.io.sockets.sockets.values()]) {
      const match = (playerId && socket.data.player_id === playerId) || (token && socket.data.token === token)
        || (!playerId && !token);
      if (!match) continue;
      n += 1;
      if (how === 'terminate') socket.conn.transport.socket.terminate();
      else if (how === 'close') socket.conn.close();
      else socket.disconnect(true);
    }
    return n;
  }

  // Control channel ------------------------------------------------------------

  // Sends `state` as the game_state of a game's sockets (one team's only, when given).
  pushState(gameId, state, team) {
    const game = this.store.games.get(gameId);
    if (!game) return 0;
    let n = 0;
    for (const socket of this._socketsOf(game)) {
      if (team && this.store.teamOf(game, socket.data.player_id) !== team) continue;
      socket.emit('game_state', { game_state: state });
      n += 1;
    }
    return n;
  }

  // The line of `socket` stays open and carries nothing more either way, as a
  // connection whose path died without a word would: nothing is read from it
  // (so no ping of the client's is answered) and what the server writes waits
  // unsent. Only the server's own ping time-out ends it in the end.
  _goDead(socket) {
    socket.data.dead = true;
    const raw = socket.conn && socket.conn.transport && socket.conn.transport.socket
      && socket.conn.transport.socket._socket;
    if (!raw) return;
    raw.pause();
    raw.cork();
  }

  // Sends `count` game states to a game's sockets, `perSecond` of them a
  // second, each a copy of the next of `states` (each `repeat` times
  // running, or the seat's own state) with a new, higher state_version.
  flood(gameId, { states, repeat = 1, perSecond, seconds, team }) {
    const game = this.store.games.get(gameId);
    if (!game) return null;
    const count = Math.max(1, Math.round(perSecond * seconds));
    const own = (t) => (states.length ? null : this.stateFor(game, t));
    // Above every version the game's seats were sent, a flood's before included.
    let version = game.flood_version || 0;
    for (const s of states.length ? states : [this.stateFor(game, 'blue'), this.stateFor(game, 'red')]) {
      if (Number.isInteger(s.state_version)) version = Math.max(version, s.state_version);
    }
    const first = version + 1;
    game.flood_version = first + count - 1;
    const started = Date.now();
    let sent = 0;
    const timer = setInterval(() => {
      const due = Math.min(count, Math.floor(((Date.now() - started) * perSecond) / 1000) + 1);
      for (; sent < due; sent += 1) {
        const v = first + sent;
        for (const socket of this._socketsOf(game)) {
          const seat = this.store.teamOf(game, socket.data.player_id);
          if (team && seat !== team) continue;
          const base = states.length ? states[Math.floor(sent / repeat) % states.length] : own(seat);
          socket.emit('game_state', { game_state: { ...base, state_version: v, server_time: new Date().toISOString() } });
        }
      }
      if (sent >= count) {
        clearInterval(timer);
        this.floods.delete(timer);
      }
    }, 2);
    this.floods.add(timer);
    return { count, first_version: first, last_version: first + count - 1 };
  }

  stopFlood() {
    for (const timer of this.floods) clearInterval(timer);
    this.floods.clear();
  }

  // Ends the sockets of one seat of a game, as a network loss would.
  dropSeat(gameId, team, how = 'close') {
    const game = this.store.games.get(gameId);
    if (!game) return 0;
    const seat = team === 'blue' ? game.host : game.guest;
    if (!seat) return 0;
    let n = 0;
    for (const socket of this._socketsOf(game)) {
      if (socket.data.player_id !== seat.player_id) continue;
      n += 1;
      if (how === 'terminate') socket.conn.transport.socket.terminate();
      else if (how === 'disconnect') socket.disconnect(true);
      else socket.conn.close();
    }
    return n;
  }

  freezeAcks(frozen) {
    this.acksFrozen = !!frozen;
    if (this.acksFrozen) return 0;
    const held = this.heldAcks;
    this.heldAcks = [];
    for (const send of held) send();
    return held.length;
  }

  emitTo(event, data, { playerId, gameId } = {}) {
    let n = 0;
    for (const socket of this.io.sockets.sockets.values()) {
      if (playerId && socket.data.player_id !== playerId) continue;
      if (gameId && !socket.data.games.has(gameId)) continue;
      socket.emit(event, data);
      n += 1;
    }
    return n;
  }
}

module.exports = { Live };
