/*
 * Builds the nested variant maps the lobby tests bind: one function makes a player's record, the
 * other wraps one or two such records in a waiting game. Both start from fixed defaults and lay
 * the caller's extra entries on top.
 */
#pragma once

#include <QVariantMap>

// Lobby records as the server sends them, for the lobby tests and gallery.
namespace lobby_fixtures {

inline QVariantMap seat(const QString& id, const QString& name, bool host, bool ready = false,
                        const QVariantMap& extra = {}) {
  QVariantMap s{{"player_id", id},
                {"username", name},
                {"is_host", host},
                {"ready", ready},
                {"connected", true},
                {"avatar", host ? "knight" : "mage"},
                {"frame", host ? "gold" : "steel"},
                {"banner", host ? "gilded" : "twilight"},
                {"wins", host ? 12 : 3},
                {"losses", host ? 4 : 7}};
  // QVariantMap::insert replaces a key that exists, so extra can change a default as well as add a
  // field.
  for (auto it = extra.begin(); it != extra.end(); ++it) s.insert(it.key(), it.value());
  return s;
}

inline QVariantMap lobby(const QVariant& host, const QVariant& guest = QVariant(), const QVariantMap& extra = {}) {
  QVariantMap l{{"game_id", "g-1"},      {"code", "ABCD-2345"}, {"mode", "casual"},
                {"has_password", false}, {"status", "waiting"}, {"host", host}};
  // Without a guest the key is left out, not stored as an invalid value.
  if (guest.isValid()) l.insert("guest", guest);
  for (auto it = extra.begin(); it != extra.end(); ++it) l.insert(it.key(), it.value());
  return l;
}

}  // namespace lobby_fixtures
