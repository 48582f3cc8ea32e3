'use strict';
// The stand-in server's match logic: rules, per-seat views and a bot.
const catalog = require('./catalog');
const { Match } = require('./Match');
const bot = require('./bot');

// Lets every bot seat of the match act once; the actions it took.
function stepBots(match) {
  const taken = [];
  for (const team of catalog.TEAMS) {
    if (!match.isBot(team)) continue;
    const action = bot.nextAction(match.view(team), team);
    if (!action) continue;
    // A bot seat is counted as acknowledged already; asking again would only spin.
    if (match.acks.has(team) && ['reveal_phase_complete', 'end_round_complete'].includes(action.action_type)) continue;
    const answer = match.act(team, action.action_type, action.action_data);
    taken.push({ team, ...action, answer });
  }
  return taken;
}

module.exports = { Match, catalog, bot, stepBots };
