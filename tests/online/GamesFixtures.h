/*
 * Builds server-shaped maps with sensible defaults for open games and for a player's own matches,
 * and turns lists of them into the typed views. Tests name just the values they care about and
 * pass them as extra.
 */
#pragma once

#include <QVariantList>
#include <QVariantMap>

#include "net/GameSummaryView.h"
#include "net/OwnMatchView.h"

// Open-games entries and own-match entries as the server sends them.
namespace games_fixtures {

inline QVariantMap game(const QString& id, const QString& name = QString(), const QVariantMap& extra = {}) {
  // The code is derived from the id: "abcdef" gives "ABCD-2345", so ids with the same first four
  // characters share a code.
  QVariantMap g{{"game_id", id},
                {"code", id.toUpper().left(4) + "-2345"},
                {"mode", "casual"},
                {"has_password", false},
                {"host", QVariantMap{{"username", name.isEmpty() ? "Host " + id : name},
                                     {"avatar", "archer"},
                                     {"frame", "steel"},
                                     {"banner", "night"},
                                     {"wins", 2},
                                     {"losses", 1}}}};
  // Extra entries replace defaults by key. A "host" entry replaces the whole nested map, so its
  // other values are lost.
  for (auto it = extra.begin(); it != extra.end(); ++it) g.insert(it.key(), it.value());
  return g;
}

inline QVariantList games(const QStringList& ids) {
  QVariantList out;
  for (const QString& id : ids) out << game(id);
  return out;
}

inline QVariantMap own(const QString& id, const QVariantMap& extra = {}) {
  QVariantMap m{{"game_id", id}, {"status", "active"}, {"code", "WXYZ-1234"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) m.insert(it.key(), it.value());
  return m;
}

// The same entries as the views the browser takes.
inline QList<GameSummaryView> as_games(const QVariantList& list) {
  return NetRecordView::views_of<GameSummaryView>(list);
}
inline QList<OwnMatchView> as_mine(const QVariantList& list) { return NetRecordView::views_of<OwnMatchView>(list); }

}  // namespace games_fixtures
