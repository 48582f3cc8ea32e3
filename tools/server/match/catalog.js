'use strict';
// The numbers the stand-in server plays with: the card catalogue the client
// shows, the structures and the board's shape.

const CARD_STATS = Object.freeze({
  knight: Object.freeze({ attack: 5, defense: 5, movement: 2, range: 1, points: 3 }),
  archer: Object.freeze({ attack: 4, defense: 4, movement: 1, range: 2, points: 3 }),
  mage: Object.freeze({ attack: 6, defense: 2, movement: 1, range: 2, points: 4 }),
  dragon: Object.freeze({ attack: 7, defense: 6, movement: 3, range: 2, points: 6 }),
  militia: Object.freeze({ attack: 2, defense: 2, movement: 1, range: 1, points: 1 }),
  bluff: Object.freeze({ attack: 0, defense: 0, movement: 0, range: 0, points: 0 }),
});

const STRUCTURE_STATS = Object.freeze({
  castle: Object.freeze({ attack: 5, range: 2 }),
  tower: Object.freeze({ attack: 3, range: 2 }),
});

const CASTLE_HEALTH = 30;
const TOWER_HEALTH = 10;
const TEAMS = Object.freeze(['blue', 'red']);
const LANES = Object.freeze(['A', 'B', 'C']);
const CASTLE_TILE = Object.freeze({ blue: 0, red: 10 });
const TOWER_TILE = Object.freeze({ blue: 3, red: 7 });
// Each side's deck and the hand it starts with; the rest is drawn round by round.
const DECK = Object.freeze({ knight: 4, archer: 4, mage: 3, dragon: 2, militia: 6, bluff: 4 });
const OPENING_HAND = Object.freeze({ bluff: 2, militia: 2, knight: 1, archer: 1, mage: 1, dragon: 1 });
const DRAW_PER_ROUND = 3;
const COINS_PER_ROUND = 10;
const COIN_CAP = 15;
const STACK_LIMIT = 3; // cards of one side on one cell
const DEFEND_BONUS = 2;
const MAX_ROUNDS = 8; // then the sturdier castle wins, so every match ends

function other(team) {
  return team === 'blue' ? 'red' : team === 'red' ? 'blue' : '';
}

function forward(team) {
  return team === 'blue' ? 1 : -1;
}

function capitalise(text) {
  return text ? text[0].toUpperCase() + text.slice(1) : text;
}

function cellName(lane, column) {
  return `${lane}${column || ''}`;
}

module.exports = {
  CARD_STATS, STRUCTURE_STATS, CASTLE_HEALTH, TOWER_HEALTH, TEAMS, LANES, CASTLE_TILE, TOWER_TILE, DECK,
  OPENING_HAND, DRAW_PER_ROUND, COINS_PER_ROUND, COIN_CAP, STACK_LIMIT, DEFEND_BONUS, MAX_ROUNDS,
  other, forward, capitalise, cellName,
};
