/*
 * Supplies the exact text by which values are looked up in records, as shared QString constants
 * that the view classes hand to their lookup helpers: LobbyView passes STATUS to text() and HOST
 * to raw(), for example. The struct holds no per-object data, so the constants are used without
 * creating one. Editing a literal still compiles but changes which key is looked up, so the text
 * must stay in step with the other end of the connection. Texts need to differ only within one
 * record: CODE and RESULT_CODE are both "code". Being inline, each constant is one object however
 * many source files include the header.
 */
#pragma once

#include <QString>

// The key names of every record the server client reads or sends (lobby,
// seat, rematch, player, session, health, presence, events and
// acknowledgements), written once so a misspelt key fails to compile instead
// of silently reading its default.
struct NetKeys {
  // Shared by several records.
  static inline const QString GAME_ID = QStringLiteral("game_id");
  static inline const QString STATE_VERSION = QStringLiteral("state_version");
  // LobbyView compares this value with "waiting" and "active"; for other text, both is_waiting()
  // and is_active() are false.
  static inline const QString STATUS = QStringLiteral("status");
  static inline const QString TEAM = QStringLiteral("team");
  static inline const QString ERROR = QStringLiteral("error");
  static inline const QString DETAIL = QStringLiteral("detail");
  static inline const QString FIELD = QStringLiteral("field");
  static inline const QString MESSAGE = QStringLiteral("message");
  static inline const QString DATA = QStringLiteral("data");
  // Not interchangeable with PLAYER_ID or GAME_ID: a lobby seat's player is read under
  // "player_id", so looking there for "id" would miss it.
  static inline const QString ID = QStringLiteral("id");

  // Lobby record.
  static inline const QString CODE = QStringLiteral("code");
  static inline const QString MODE = QStringLiteral("mode");
  // A flag in the lobby record, separate from PASSWORD, which is a request body key.
  static inline const QString HAS_PASSWORD = QStringLiteral("has_password");
  static inline const QString TURN_TIMER = QStringLiteral("turn_timer");
  static inline const QString TURN_SECONDS = QStringLiteral("turn_seconds");
  // The value is a nested seat record, not a name. LobbyView tests whether it is a map rather than
  // whether the key exists, so a key sent with null still counts as a free seat.
  static inline const QString HOST = QStringLiteral("host");
  static inline const QString GUEST = QStringLiteral("guest");
  static inline const QString HOSTED = QStringLiteral("hosted");
  // Seat of a lobby record.
  static inline const QString PLAYER_ID = QStringLiteral("player_id");
  static inline const QString READY = QStringLiteral("ready");
  static inline const QString USERNAME = QStringLiteral("username");
  static inline const QString IS_HOST = QStringLiteral("is_host");
  // Read with a default of true, unlike READY and IS_HOST, which are read without one.
  static inline const QString CONNECTED = QStringLiteral("connected");
  static inline const QString AVATAR = QStringLiteral("avatar");
  static inline const QString FRAME = QStringLiteral("frame");
  static inline const QString BANNER = QStringLiteral("banner");
  static inline const QString WINS = QStringLiteral("wins");
  static inline const QString LOSSES = QStringLiteral("losses");

  // Rematch record.
  static inline const QString REQUESTED = QStringLiteral("requested");
  static inline const QString LEFT = QStringLiteral("left");

  // Player profile.
  static inline const QString IS_GUEST = QStringLiteral("is_guest");
  static inline const QString EMAIL = QStringLiteral("email");
  static inline const QString OWNED = QStringLiteral("owned");
  // The text is the plural "avatars", one letter from a seat's "avatar"; swapping the two
  // constants compiles and the lookup simply misses.
  static inline const QString OWNED_AVATARS = QStringLiteral("avatars");
  static inline const QString OWNED_FRAMES = QStringLiteral("frames");
  static inline const QString OWNED_BANNERS = QStringLiteral("banners");

  // Request bodies.
  static inline const QString PASSWORD = QStringLiteral("password");
  static inline const QString LEVEL = QStringLiteral("level");
  static inline const QString CHAPTER = QStringLiteral("chapter");
  // A suggestion's result: the HTTP status.
  static inline const QString RESULT_CODE = QStringLiteral("code");

  // Session record and the socket's auth record.
  static inline const QString TOKEN = QStringLiteral("token");
  static inline const QString PLAYER = QStringLiteral("player");
  static inline const QString CLIENT_VERSION = QStringLiteral("client_version");

  // Health answer.
  static inline const QString ONLINE = QStringLiteral("online");
  static inline const QString VERSION = QStringLiteral("version");
  static inline const QString SERVER_VERSION = QStringLiteral("server_version");
  static inline const QString RELEASE = QStringLiteral("release");
  static inline const QString MIN_CLIENT_VERSION = QStringLiteral("min_client_version");
  static inline const QString DOWNLOAD_URL = QStringLiteral("download_url");
  static inline const QString UPGRADE_REQUIRED = QStringLiteral("upgrade_required");

  // Lists and counts.
  static inline const QString GAMES = QStringLiteral("games");
  static inline const QString COUNTS = QStringLiteral("counts");
  static inline const QString KIND = QStringLiteral("kind");
  static inline const QString OK = QStringLiteral("ok");

  // Events, acknowledgements and the match state keys this client reads.
  static inline const QString EVENT = QStringLiteral("event");
  static inline const QString GAME_STATE = QStringLiteral("game_state");
  static inline const QString LOBBY = QStringLiteral("lobby");
  static inline const QString OPPONENT = QStringLiteral("opponent");
  static inline const QString ACTION_TYPE = QStringLiteral("action_type");
  static inline const QString ACTION_DATA = QStringLiteral("action_data");
  static inline const QString PHASE = QStringLiteral("phase");
  static inline const QString PRESENCE = QStringLiteral("presence");
  static inline const QString GRACE_UNTIL = QStringLiteral("grace_until");
  // LiveSeat::set_seat_presence takes this text along with the grace_until value.
  static inline const QString SERVER_TIME = QStringLiteral("server_time");
  // Local to a presence entry: the monotonic time its grace ends.
  static inline const QString DEADLINE_MSEC = QStringLiteral("deadline_msec");
  // Also read outside events: NameCheckView takes the server's reason for a refused name from this
  // key.
  static inline const QString REASON = QStringLiteral("reason");

  // Case matters here, as QString comparison and map lookup are case sensitive: "Blue" would not
  // match "blue".
  static inline const QString BLUE = QStringLiteral("blue");
  static inline const QString RED = QStringLiteral("red");
};
