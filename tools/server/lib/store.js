'use strict';
// In-memory state of the stand-in server: players, sessions, accounts, games.
// Nothing is persisted; a restart forgets everything.

const crypto = require('node:crypto');

const AVATARS = ['knight', 'bluff', 'militia', 'archer', 'mage', 'dragon'];
const FRAMES = ['steel', 'gold', 'amethyst', 'emerald'];
const BANNERS = ['night', 'battlefield', 'gilded', 'twilight', 'grove', 'none'];
const MODES = ['casual', 'ranked', 'private'];
// The tutorial's opponent, as the title's modes drawer names it.
const TUTOR_NAME = 'Rodazo Zav';
// The bots of the three levels, named as the title's modes drawer names them.
const BOT_NAMES = { easy: 'Zidero Vad', normal: 'Knight Aldric', hard: 'Warlord Morwen' };
const BOT_LEVELS = ['easy', 'normal', 'hard'];
const CODE_LETTERS = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
// Turn timers a host may choose, and their turn lengths in seconds ("off": none).
const TURN_TIMERS = { off: null, normal: 60, relaxed: 120 };

// A game code as players type it: upper case, letters and digits only, so
// "abcd-2345" and "ABCD2345" both name the game "ABCD-2345".
function plainCode(text) {
  return String(text || '').toUpperCase().replace(/[^A-Z0-9]/g, '');
}

function newId(prefix) {
  return `${prefix}_${crypto.randomBytes(6).toString('hex')}`;
}

function hashPassword(password, salt) {
  return crypto.scryptSync(password, salt, 32, { N: 1024 }).toString('hex');
}

class Store {
  constructor() {
    this.players = new Map();   // id -> player record (server side)
    this.sessions = new Map();  // token -> player id
    this.accounts = new Map();  // lower-case email -> player id
    this.games = new Map();     // game id -> game
    this.suggestions = [];
    this._guestCount = 0;
  }

  // Players and sessions ----------------------------------------------------

  createGuest() {
    this._guestCount += 1;
    const player = {
      id: newId('p'),
      is_guest: true,
      username: `Guest ${1000 + this._guestCount}`,
      email: null,
      avatar: 'knight',
      frame: 'steel',
      banner: 'night',
      owned: { avatars: AVATARS.slice(), frames: ['steel'], banners: ['night', 'none'] },
      wins: 0,
      losses: 0,
      is_bot: false,
    };
    this.players.set(player.id, player);
    return player;
  }

  openSession(playerId) {
    const token = crypto.randomBytes(24).toString('base64url');
    this.sessions.set(token, playerId);
    return token;
  }

  closeSession(token) {
    this.sessions.delete(token);
  }

  playerForToken(token) {
    if (!token) return null;
    const id = this.sessions.get(token);
    return id ? this.players.get(id) || null : null;
  }

  deletePlayer(player) {
    for (const [token, id] of this.sessions) if (id === player.id) this.sessions.delete(token);
    if (player.email) this.accounts.delete(player.email.toLowerCase());
    this.players.delete(player.id);
  }

  nameTaken(name, exceptId) {
    const wanted = name.trim().toLowerCase();
    for (const p of this.players.values()) {
      if (p.id !== exceptId && !p.is_guest && p.username.toLowerCase() === wanted) return true;
    }
    return false;
  }

  // The player as the client sees it.
  profile(player) {
    const { password_hash, salt, is_bot, ...shown } = player;
    return JSON.parse(JSON.stringify(shown));
  }

  // Games -------------------------------------------------------------------

  newCode() {
    for (;;) {
      let code = '';
      for (let i = 0; i < 8; i += 1) code += CODE_LETTERS[crypto.randomInt(CODE_LETTERS.length)];
      code = `${code.slice(0, 4)}-${code.slice(4)}`;
      if (![...this.games.values()].some((g) => g.code === code)) return code;
    }
  }

  createGame(host, { mode = 'casual', password = '', turnTimer = 'normal', turnSeconds = TURN_TIMERS.normal, kind = 'lobby' } = {}) {
    const game = {
      game_id: newId('g'),
      code: this.newCode(),
      mode,
      kind,               // "lobby", "bot" or "tutorial"
      password,
      turn_timer: turnTimer,
      turn_seconds: turnSeconds,
      status: 'waiting',
      state_version: 1,
      host: this.seat(host, true),
      guest: null,
      created_at: Date.now(),
      rematch: null,
      match: null,        // the match module's state once a match runs
    };
    this.games.set(game.game_id, game);
    return game;
  }

  findGame(idOrCode) {
    if (this.games.has(idOrCode)) return this.games.get(idOrCode);
    const code = plainCode(idOrCode);
    if (!code) return null;
    for (const g of this.games.values()) if (plainCode(g.code) === code) return g;
    return null;
  }

  seat(player, isHost) {
    return {
      player_id: player.id,
      username: player.username,
      is_host: isHost,
      ready: false,
      connected: false,
      avatar: player.avatar,
      frame: player.frame,
      banner: player.banner,
      wins: player.wins,
      losses: player.losses,
      is_bot: !!player.is_bot,
    };
  }

  // The game's rematch record, made empty the first time it is needed.
  rematchOf(game) {
    if (!game.rematch) game.rematch = { game_id: game.game_id, state_version: 0, requested: [], left: [] };
    return game.rematch;
  }

  // A finished match counts once on both seats' records: a win for the
  // winner's player, a loss for the other. A draw changes neither. The seats
  // of the game take the new figures too, so its lobby record and a rematch
  // made from it show them.
  recordResult(game, winner) {
    if (winner !== 'blue' && winner !== 'red') return;
    for (const [team, seat] of [['blue', game.host], ['red', game.guest]]) {
      const player = seat && this.players.get(seat.player_id);
      if (!player) continue;
      if (team === winner) player.wins += 1;
      else player.losses += 1;
      seat.wins = player.wins;
      seat.losses = player.losses;
    }
  }

  seatOf(game, playerId) {
    if (game.host && game.host.player_id === playerId) return game.host;
    if (game.guest && game.guest.player_id === playerId) return game.guest;
    return null;
  }

  teamOf(game, playerId) {
    if (game.host && game.host.player_id === playerId) return 'blue';
    if (game.guest && game.guest.player_id === playerId) return 'red';
    return '';
  }

  lobbyRecord(game) {
    const seatRecord = (s) => {
      if (!s) return null;
      const { is_bot, ever_connected, ...shown } = s;
      return { ...shown };
    };
    return {
      game_id: game.game_id,
      code: game.code,
      mode: game.mode,
      has_password: game.password !== '',
      turn_timer: game.turn_timer,
      turn_seconds: game.turn_seconds,
      status: game.status,
      state_version: game.state_version,
      host: seatRecord(game.host),
      guest: seatRecord(game.guest),
    };
  }

  summary(game) {
    const lobby = this.lobbyRecord(game);
    return {
      game_id: lobby.game_id,
      code: lobby.code,
      mode: lobby.mode,
      has_password: lobby.has_password,
      host: lobby.host,
    };
  }

  openGames() {
    return [...this.games.values()]
      .filter((g) => g.kind === 'lobby' && g.status === 'waiting' && !g.guest)
      .sort((a, b) => a.created_at - b.created_at);
  }

  counts() {
    const counts = { casual: 0, ranked: 0, private: 0 };
    for (const g of this.openGames()) counts[g.mode] = (counts[g.mode] || 0) + 1;
    return counts;
  }

  botPlayer(level, name = BOT_NAMES[level]) {
    const player = {
      id: newId('bot'),
      is_guest: true,
      username: name,
      email: null,
      avatar: 'dragon',
      frame: 'steel',
      banner: 'night',
      owned: { avatars: [], frames: [], banners: [] },
      wins: 0,
      losses: 0,
      is_bot: true,
    };
    this.players.set(player.id, player);
    return player;
  }
}

module.exports = { Store, AVATARS, FRAMES, BANNERS, MODES, BOT_LEVELS, TURN_TIMERS, hashPassword, plainCode, TUTOR_NAME };
