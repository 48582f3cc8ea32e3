#pragma once

#include <QString>

// The key names of the match state record and of every record inside it, in
// one place: the views read through them, and code that builds or edits a
// record (the offline store) writes through them, so a misspelt key does not
// compile instead of silently reading its default.
class MatchKeys {
public:
  MatchKeys() = delete;

  // The match state itself.
  static inline const QString STATE_VERSION = QStringLiteral("state_version");
  static inline const QString PHASE = QStringLiteral("phase");
  static inline const QString ROUND_NUMBER = QStringLiteral("round_number");
  static inline const QString CURRENT_TURN = QStringLiteral("current_turn");
  static inline const QString ACTIVE_CARD_ID = QStringLiteral("active_card_id");
  static inline const QString CARDS = QStringLiteral("cards");
  static inline const QString STRUCTURES = QStringLiteral("structures");
  static inline const QString HANDS = QStringLiteral("hands");
  static inline const QString HAND_SIZES = QStringLiteral("hand_sizes");
  static inline const QString POINTS = QStringLiteral("points");
  static inline const QString READY_TEAMS = QStringLiteral("ready_teams");
  static inline const QString PASSED_TEAMS = QStringLiteral("passed_teams");
  static inline const QString BATTLE_LOGS = QStringLiteral("battle_logs");
  static inline const QString TIMERS = QStringLiteral("timers");
  static inline const QString SERVER_TIME = QStringLiteral("server_time");
  static inline const QString PLAYERS = QStringLiteral("players");
  static inline const QString WINNER = QStringLiteral("winner");
  static inline const QString TUTORIAL = QStringLiteral("tutorial");
  static inline const QString ENEMY_REACH = QStringLiteral("enemy_reach");
  static inline const QString LEGAL_PLACEMENTS = QStringLiteral("legal_placements");
  static inline const QString TERRITORY = QStringLiteral("territory");
  static inline const QString ROUND_SUMMARY = QStringLiteral("round_summary");
  static inline const QString ROUND_DAMAGE = QStringLiteral("round_damage");
  static inline const QString CARD_COUNTS = QStringLiteral("card_counts");
  static inline const QString VARIANTS = QStringLiteral("variants");
  static inline const QString TRASH = QStringLiteral("trash");
  static inline const QString PRESENCE = QStringLiteral("presence");

  // A card in play (also the entries of `trash`, which carry `id` and `current_health`).
  static inline const QString ID = QStringLiteral("id");
  static inline const QString CARD_TYPE = QStringLiteral("card_type");
  static inline const QString TEAM = QStringLiteral("team");
  static inline const QString LANE = QStringLiteral("lane");
  static inline const QString COLUMN = QStringLiteral("column");
  static inline const QString STATS = QStringLiteral("stats");
  static inline const QString CURRENT_HEALTH = QStringLiteral("current_health");
  static inline const QString MAX_HEALTH = QStringLiteral("max_health");
  static inline const QString CAN_ACT = QStringLiteral("can_act");
  static inline const QString HAS_MOVED = QStringLiteral("has_moved");
  static inline const QString HAS_ATTACKED = QStringLiteral("has_attacked");
  static inline const QString HAS_DEFENDED = QStringLiteral("has_defended");
  static inline const QString HAS_WATCHED = QStringLiteral("has_watched");
  static inline const QString WATCHING = QStringLiteral("watching");
  static inline const QString DEFENSIVE_STANCE = QStringLiteral("defensive_stance");
  static inline const QString ENGAGED_BY = QStringLiteral("engaged_by");
  static inline const QString LEGAL_MOVES = QStringLiteral("legal_moves");
  static inline const QString LEGAL_TARGETS = QStringLiteral("legal_targets");
  static inline const QString IS_REVEALED = QStringLiteral("is_revealed");

  // A card type's stats (a card's `stats`, the catalogue's rows); `points` above is its cost.
  static inline const QString ATTACK = QStringLiteral("attack");
  static inline const QString DEFENSE = QStringLiteral("defense");
  static inline const QString MOVEMENT = QStringLiteral("movement");
  static inline const QString RANGE = QStringLiteral("range");

  // A move entry: `lane`, `column` and these.
  static inline const QString OVERWATCH_DAMAGE = QStringLiteral("overwatch_damage");
  static inline const QString DEFEATED = QStringLiteral("defeated");

  // A target entry: `lane`, `column`, `kind`, `overwatch_damage` and these.
  static inline const QString TARGET_ID = QStringLiteral("target_id");
  static inline const QString KIND = QStringLiteral("kind");
  static inline const QString DAMAGE = QStringLiteral("damage");
  static inline const QString COUNTER_DAMAGE = QStringLiteral("counter_damage");
  static inline const QString GUARD_COUNTER_DAMAGE = QStringLiteral("guard_counter_damage");
  static inline const QString ATTACKER_DEFEATED = QStringLiteral("attacker_defeated");
  static inline const QString DEFEATS = QStringLiteral("defeats");

  // A structure: `lane`, `column`, `team`, the healths and these.
  static inline const QString STRUCTURE_TYPE = QStringLiteral("structure_type");
  static inline const QString IS_DESTROYED = QStringLiteral("is_destroyed");
  static inline const QString SHIELDED_BY = QStringLiteral("shielded_by");

  // A log entry: `kind`, `team` and these.
  static inline const QString TEXT = QStringLiteral("text");
  static inline const QString ROUND = QStringLiteral("round");
  static inline const QString CELLS = QStringLiteral("cells");
  static inline const QString CARD_IDS = QStringLiteral("card_ids");
  static inline const QString AMOUNT = QStringLiteral("amount");

  // The timer: `kind`, `team` and these.
  static inline const QString DEADLINE = QStringLiteral("deadline");
  static inline const QString WARN_AT = QStringLiteral("warn_at");
  static inline const QString SECONDS = QStringLiteral("seconds");

  // The tutorial record.
  static inline const QString STEP = QStringLiteral("step");
  static inline const QString CHAPTER = QStringLiteral("chapter");
  static inline const QString EXPECT = QStringLiteral("expect");
  static inline const QString ACTION_TYPE = QStringLiteral("action_type");
  static inline const QString ACTION_DATA = QStringLiteral("action_data");
  static inline const QString CARD_ID = QStringLiteral("card_id");
  static inline const QString ATTACKER_ID = QStringLiteral("attacker_id");

  // A seat (values of `players`).
  static inline const QString USERNAME = QStringLiteral("username");
  static inline const QString AVATAR = QStringLiteral("avatar");
  static inline const QString FRAME = QStringLiteral("frame");

  // The round summary (`round`, `points`) and its highlights (`kind`, `cells`, `amount`).
  static inline const QString STARTING_TEAM = QStringLiteral("starting_team");
  static inline const QString HIGHLIGHTS = QStringLiteral("highlights");
  static inline const QString LOST_TO_CAP = QStringLiteral("lost_to_cap");
  static inline const QString TITLE = QStringLiteral("title");
  static inline const QString DETAIL = QStringLiteral("detail");

  // A card count (in `card_counts`).
  static inline const QString LOST = QStringLiteral("lost");
  static inline const QString LOST_ROUND = QStringLiteral("lost_round");
  static inline const QString REMAINING = QStringLiteral("remaining");

  // A reach entry: `lane`, `column` and these.
  static inline const QString MOVE = QStringLiteral("move");
  // (`attack` as above.)

  // Presence of a seat.
  static inline const QString CONNECTED = QStringLiteral("connected");
  static inline const QString GRACE_UNTIL = QStringLiteral("grace_until");
};
