'use strict';
// The HTTP API: /health and /api/... Each handler gets the request context and
// returns [status, body]; a body of null answers with no content.

const crypto = require('node:crypto');
const { AVATARS, FRAMES, BANNERS, MODES, BOT_LEVELS, TURN_TIMERS, TUTOR_NAME, hashPassword, plainCode } = require('./store');
const news = require('./news');

const NAME_RE = /^[A-Za-z0-9_ ]{3,20}$/;
const SUGGESTION_KINDS = ['idea', 'bug', 'balance', 'other'];

function versionParts(text) {
  const t = String(text || '').trim();
  if (!t) return [];
  const parts = t.split('.');
  if (parts.some((p) => !/^\d+$/.test(p))) return [];
  return parts.map((p) => parseInt(p, 10));
}

function versionBelow(have, minimum) {
  const min = versionParts(minimum);
  if (min.length === 0) return false;
  const got = versionParts(have);
  if (got.length === 0) return true;
  for (let i = 0; i < Math.max(min.length, got.length); i += 1) {
    const a = got[i] || 0;
    const b = min[i] || 0;
    if (a !== b) return a < b;
  }
  return false;
}

function fail(status, detail, extra = {}) {
  return [status, { detail, ...extra }];
}

function isText(v) {
  return typeof v === 'string';
}

class Api {
  constructor(store, config, live) {
    this.store = store;
    this.config = config;
    this.live = live;
    this.routes = [];
    this._define();
  }

  route(method, pattern, handler, { auth = true } = {}) {
    const keys = [];
    const re = new RegExp(`^${pattern.replace(/:(\w+)/g, (_, k) => { keys.push(k); return '([^/]+)'; })}$`);
    this.routes.push({ method, re, keys, handler, auth });
  }

  // Finds and runs the handler of one request. ctx: {method, path, query, body, bearer, headers}.
  handle(ctx) {
    for (const r of this.routes) {
      const m = r.re.exec(ctx.path);
      if (!m) continue;
      if (r.method !== ctx.method) continue;
      const params = {};
      try {
        r.keys.forEach((k, i) => { params[k] = decodeURIComponent(m[i + 1]); });
      } catch {
        return fail(400, 'The request path is not valid.');
      }
      if (ctx.path.startsWith('/api/') && versionBelow(ctx.headers['x-duneholme-client'], this.config.min_client_version)) {
        return fail(426, `Update required: v${this.config.min_client_version} or newer`, { download_url: this.config.download_url });
      }
      const player = this.store.playerForToken(ctx.bearer);
      if (r.auth && !player) return fail(401, 'Not signed in');
      return r.handler({ ...ctx, params, player });
    }
    const known = this.routes.some((r) => r.re.test(ctx.path));
    return known ? fail(405, 'Method not allowed') : fail(404, 'Not found');
  }

  _define() {
    const s = this.store;
    const cfg = this.config;

    this.route('GET', '/health', () => [200, {
      version: cfg.version,
      server_version: cfg.server_version,
      min_client_version: cfg.min_client_version,
      download_url: cfg.download_url,
      release: cfg.release,
    }], { auth: false });

    // The news feed (lib/news.js); its pictures are served beside the API.
    this.route('GET', '/news.json', () => [200, news.feed()], { auth: false });

    // Players, sessions, accounts ----------------------------------------------
    this.route('POST', '/api/players', () => {
      const player = s.createGuest();
      return [201, { token: s.openSession(player.id), player: s.profile(player) }];
    }, { auth: false });

    this.route('GET', '/api/players/me', ({ player }) => [200, s.profile(player)]);

    this.route('PATCH', '/api/players/me', ({ player, body }) => {
      const changes = {};
      if ('username' in body) {
        const name = isText(body.username) ? body.username.trim() : '';
        if (!NAME_RE.test(name)) return fail(422, 'Names are 3 to 20 letters, digits, blanks or _.', { field: 'name' });
        if (s.nameTaken(name, player.id)) return fail(422, 'That name is taken.', { field: 'name' });
        changes.username = name;
      }
      const cosmetic = [['avatar', 'avatars'], ['frame', 'frames'], ['banner', 'banners']];
      for (const [key, list] of cosmetic) {
        if (!(key in body)) continue;
        const value = body[key];
        if (!isText(value) || !(player.owned[list].includes(value) || value === 'none' && key === 'banner')) {
          return fail(422, `You don't own that ${key}.`, { field: key });
        }
        changes[key] = value;
      }
      Object.assign(player, changes);
      return [200, s.profile(player)];
    });

    this.route('DELETE', '/api/players/me', ({ player }) => {
      s.deletePlayer(player);
      return [204, null];
    });

    this.route('GET', '/api/players/name-available', ({ query }) => {
      const name = (query.get('name') || '').trim();
      if (!NAME_RE.test(name)) return [200, { name, available: false, reason: 'Names are 3 to 20 letters, digits, blanks or _.' }];
      if (s.nameTaken(name)) return [200, { name, available: false, reason: 'That name is taken.' }];
      return [200, { name, available: true, reason: null }];
    }, { auth: false });

    this.route('POST', '/api/accounts', ({ bearer, body }) => {
      const email = isText(body.email) ? body.email.trim() : '';
      const password = isText(body.password) ? body.password : '';
      if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) return fail(422, 'Enter a valid e-mail address.', { field: 'email' });
      if (s.accounts.has(email.toLowerCase())) return fail(422, 'That e-mail already has an account.', { field: 'email' });
      if (password.length < 8) return fail(422, 'Use at least 8 characters.', { field: 'password' });
      let player = s.playerForToken(bearer);
      if (!player || !player.is_guest) player = s.createGuest();
      if (isText(body.username) && body.username !== '') {
        const name = body.username.trim();
        if (!NAME_RE.test(name)) return fail(422, 'Names are 3 to 20 letters, digits, blanks or _.', { field: 'name' });
        if (s.nameTaken(name, player.id)) return fail(422, 'That name is taken.', { field: 'name' });
        player.username = name;
      }
      for (const [key, table] of [['avatar', AVATARS], ['frame', FRAMES], ['banner', BANNERS]]) {
        if (!isText(body[key]) || body[key] === '') continue;
        if (!table.includes(body[key])) return fail(422, `Unknown ${key}.`, { field: key });
        player[key] = body[key];
      }
      player.is_guest = false;
      player.email = email;
      player.salt = crypto.randomBytes(8).toString('hex');
      player.password_hash = hashPassword(password, player.salt);
      s.accounts.set(email.toLowerCase(), player.id);
      if (bearer) s.closeSession(bearer);
      return [201, { token: s.openSession(player.id), player: s.profile(player) }];
    }, { auth: false });

    this.route('POST', '/api/sessions', ({ body }) => {
      const email = isText(body.email) ? body.email.trim() : '';
      const password = isText(body.password) ? body.password : '';
      if (!email) return fail(422, 'Enter your e-mail address.', { field: 'email' });
      const id = s.accounts.get(email.toLowerCase());
      const player = id ? s.players.get(id) : null;
      if (!player || hashPassword(password, player.salt) !== player.password_hash) {
        return fail(422, 'Wrong e-mail or password.', { field: 'password' });
      }
      return [201, { token: s.openSession(player.id), player: s.profile(player) }];
    }, { auth: false });

    this.route('DELETE', '/api/sessions/current', ({ bearer }) => {
      s.closeSession(bearer);
      this.live.dropPlayerSockets(null, bearer);
      return [204, null];
    });

    // Games --------------------------------------------------------------------
    this.route('GET', '/api/games', ({ query }) => {
      const search = (query.get('search') || '').trim().toLowerCase();
      const mode = (query.get('mode') || '').trim();
      const byCode = (g) => plainCode(search) !== '' && plainCode(g.code) === plainCode(search);
      const games = s.openGames()
        .filter((g) => !mode || g.mode === mode)
        .filter((g) => !search || byCode(g) || g.host.username.toLowerCase().includes(search))
        .map((g) => s.summary(g));
      return [200, { games, counts: s.counts() }];
    });

    this.route('GET', '/api/games/counts', () => [200, { counts: s.counts() }], { auth: false });

    this.route('GET', '/api/games/mine', ({ player }) => {
      // A match that is over (won, lost or abandoned) is no longer the player's to resume.
      const games = [...s.games.values()]
        .filter((g) => g.status === 'active' && s.seatOf(g, player.id))
        .filter((g) => this.live.stateFor(g, s.teamOf(g, player.id)).phase !== 'game_over')
        .map((g) => {
          const team = s.teamOf(g, player.id);
          const other = team === 'blue' ? g.guest : g.host;
          const state = this.live.stateFor(g, team);
          return {
            ...s.summary(g),
            status: 'active',
            round: state.round_number ?? 1,
            phase: state.phase ?? 'preparation',
            team,
            opponent: other ? { username: other.username, avatar: other.avatar, is_bot: !!other.is_bot } : null,
          };
        });
      return [200, { games }];
    });

    this.route('POST', '/api/games', ({ player, body }) => {
      const mode = isText(body.mode) ? body.mode : 'casual';
      if (!MODES.includes(mode)) return fail(400, 'Unknown game mode.');
      const password = isText(body.password) ? body.password : '';
      if (mode === 'private' && password.length < 4) {
        return fail(400, password ? 'Use a password of at least 4 characters.' : 'A private game needs a password.');
      }
      if (mode !== 'private' && password) return fail(400, 'Only private games take a password.');
      // A named timer ("off", "normal", "relaxed"), or for tests a whole number
      // of seconds, which reads as a normal timer of that length.
      let turnTimer = 'normal';
      let turnSeconds = TURN_TIMERS.normal;
      if (body.turn_timer !== undefined && body.turn_timer !== '') {
        if (Object.hasOwn(TURN_TIMERS, body.turn_timer)) {
          turnTimer = body.turn_timer;
          turnSeconds = TURN_TIMERS[turnTimer];
        } else {
          turnSeconds = Number(body.turn_timer);
          if (!Number.isInteger(turnSeconds) || turnSeconds < 10 || turnSeconds > 600) return fail(400, 'Unknown turn timer.');
        }
      }
      const game = s.createGame(player, { mode, password, turnTimer, turnSeconds });
      return [201, s.lobbyRecord(game)];
    });

    this.route('POST', '/api/games/quick', ({ player, body }) => {
      const mode = isText(body.mode) && body.mode ? body.mode : 'casual';
      if (!MODES.includes(mode) || mode === 'private') return fail(400, 'Unknown game mode.');
      const open = s.openGames().find((g) => g.mode === mode && !g.password && g.host.player_id !== player.id);
      if (open) {
        this._seatGuest(open, player);
        return [200, { ...s.lobbyRecord(open), hosted: false }];
      }
      if (body.host === true) {
        const game = s.createGame(player, { mode });
        return [201, { ...s.lobbyRecord(game), hosted: true }];
      }
      return fail(404, 'No open games right now.');
    });

    this.route('POST', '/api/games/bot', ({ player, body }) => {
      const level = body.level === undefined ? 'normal' : body.level;
      if (!BOT_LEVELS.includes(level)) return fail(400, 'Unknown bot level.');
      const game = s.createGame(player, { kind: 'bot' });
      game.guest = s.seat(s.botPlayer(level), false);
      game.bot_level = level;
      this._start(game);
      return [201, { game_id: game.game_id }];
    });

    this.route('POST', '/api/games/tutorial', ({ player, body }) => {
      const chapter = body.chapter === undefined ? 1 : body.chapter;
      if (![1, 2, 3].includes(chapter)) return fail(400, 'Unknown tutorial chapter.');
      const game = s.createGame(player, { kind: 'tutorial' });
      // The tutor is the opponent the title's modes drawer promises.
      game.guest = s.seat(s.botPlayer('tutor', TUTOR_NAME), false);
      game.chapter = chapter;
      this._start(game);
      return [201, { game_id: game.game_id }];
    });

    this.route('POST', '/api/games/:id/join', ({ player, body, params }) => {
      const game = s.findGame(params.id.trim());
      if (!game || game.kind !== 'lobby') return fail(404, 'No game with that code.');
      if (s.seatOf(game, player.id)) return [200, s.lobbyRecord(game)];
      if (game.status !== 'waiting' || game.guest) return fail(409, 'That game is full.');
      if (game.password) {
        const given = isText(body.password) ? body.password : '';
        if (!given) return fail(403, 'This game needs a password.');
        if (given !== game.password) return fail(403, 'Wrong password.');
      }
      this._seatGuest(game, player);
      return [200, s.lobbyRecord(game)];
    });

    this.route('POST', '/api/games/:id/ready', ({ player, body, params }) => {
      const game = s.games.get(params.id);
      if (!game) return fail(404, 'No such game.');
      const seat = s.seatOf(game, player.id);
      if (!seat) return fail(403, 'You are not in this game.');
      if (game.status !== 'waiting') return [200, s.lobbyRecord(game)];
      seat.ready = body.ready !== false;
      game.state_version += 1;
      this.live.lobbyChanged(game);
      if (game.host.ready && game.guest && game.guest.ready) this._start(game);
      return [200, s.lobbyRecord(game)];
    });

    this.route('POST', '/api/games/:id/leave', ({ player, params }) => {
      const game = s.games.get(params.id);
      if (!game) return [200, { ok: true }];
      const team = s.teamOf(game, player.id);
      if (!team) return [200, { ok: true }];
      if (game.status === 'waiting') {
        if (team === 'blue') {
          s.games.delete(game.game_id);
          this.live.cancelled(game);
        } else {
          game.guest = null;
          game.host.ready = false;
          game.state_version += 1;
          this.live.lobbyChanged(game);
          this.live.seatGivenUp(game, player.id);
        }
      } else {
        this.live.left(game, team);
      }
      return [200, { ok: true }];
    });

    this.route('POST', '/api/games/:id/rematch', ({ player, params }) => {
      const game = s.games.get(params.id);
      if (!game) return fail(404, 'No such game.');
      if (!s.seatOf(game, player.id)) return fail(403, 'You are not in this game.');
      const r = this.store.rematchOf(game);
      // A player who deleted the account is gone for good, and a new game needs its host.
      const deleted = [game.host, game.guest].some((seat) => seat && !s.players.has(seat.player_id));
      if (r.left.length || deleted) return fail(409, 'The other player left.');
      if (!r.requested.includes(player.id)) r.requested.push(player.id);
      // A bot seat always wants another round.
      for (const seat of [game.host, game.guest]) {
        if (seat && seat.is_bot && !r.requested.includes(seat.player_id)) r.requested.push(seat.player_id);
      }
      r.state_version += 1;
      this.live.rematchChanged(game);
      const answer = { ...r };
      const both = [game.host, game.guest].every((seat) => seat && r.requested.includes(seat.player_id));
      if (both && !r.next_game_id) this._rematch(game);
      return [200, answer];
    });

    // Suggestions -------------------------------------------------------------
    this.route('POST', '/api/suggestions', ({ player, body }) => {
      if (!SUGGESTION_KINDS.includes(body.kind)) return fail(422, 'Pick a kind.', { field: 'kind' });
      if (!isText(body.text) || body.text.trim().length < 10) return fail(422, 'Tell us a little more.', { field: 'text' });
      if (body.text.length > 4000) return fail(422, 'Keep it under 4000 characters.', { field: 'text' });
      if (body.contact_ok === true && !(isText(body.contact_email) && /^[^@\s]+@[^@\s]+$/.test(body.contact_email))) {
        return fail(422, 'Enter an e-mail address we can answer.', { field: 'email' });
      }
      const id = s.suggestions.length + 1;
      s.suggestions.push({ id, player_id: player.id, ...body });
      return [201, { id }];
    });
  }

  _seatGuest(game, player) {
    game.guest = this.store.seat(player, false);
    game.host.ready = false;
    game.state_version += 1;
    this.live.lobbyChanged(game);
  }

  // Both seats asked for another match: a new game with the same seats, whose
  // start is announced in the old game's room, where both clients still are.
  _rematch(game) {
    const s = this.store;
    const next = s.createGame(s.players.get(game.host.player_id), { kind: game.kind, mode: game.mode });
    // A seat that has not joined the new game yet is not gone: it counts as
    // connected until it has joined once, and only a later loss starts its grace.
    const fresh = (seat) => ({ ...seat, ready: false, connected: true, grace_until: null });
    next.guest = game.guest ? fresh(game.guest) : null;
    next.host = fresh(game.host);
    next.turn_timer = game.turn_timer;
    next.turn_seconds = game.turn_seconds;
    next.bot_level = game.bot_level;
    game.rematch.next_game_id = next.game_id;
    next.status = 'active';
    next.state_version += 1;
    this.live.matchStarted(next, game);
  }

  // The lobby's seats hear that it is active before the match start, so a seat
  // whose last record still said "waiting" follows the match and its rematches.
  _start(game) {
    game.status = 'active';
    game.state_version += 1;
    this.live.lobbyChanged(game);
    this.live.matchStarted(game);
  }
}

module.exports = { Api, versionBelow };
