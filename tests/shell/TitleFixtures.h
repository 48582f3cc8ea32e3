// Small records for the title tests: a profile, the offers of the player's
// own matches, and the settings the title reads.
#pragma once

#include <QVariantMap>

#include "foundation/settings/SettingsStore.h"

namespace title_fixtures {

inline QVariantMap account(const QVariantMap& extra = {}) {
  QVariantMap p{{"username", "Hana"}, {"avatar", "archer"}, {"frame", "gold"}, {"banner", "gilded"},
                {"is_guest", false},  {"wins", 12},         {"losses", 4}};
  for (auto it = extra.begin(); it != extra.end(); ++it) p.insert(it.key(), it.value());
  return p;
}

inline QVariantMap online_match(const QString& id = "g1") {
  return {{"game_id", id},
          {"status", "active"},
          {"round", 3},
          {"opponent", QVariantMap{{"username", "Ola"}, {"avatar", "mage"}, {"is_bot", false}}}};
}

inline QVariantMap bot_match(const QString& id = "b1") {
  return {{"game_id", id},
          {"status", "active"},
          {"round", 2},
          {"opponent", QVariantMap{{"username", "Knight Aldric"}, {"avatar", "knight"}, {"is_bot", true}}}};
}

// Writes the tutorial state and the finished chapters.
inline void tutorial(SettingsStore* store, const QString& state, const QString& chapters = QString()) {
  store->set_value("tutorial", state);
  store->set_value("tutorial_chapters", chapters);
}

}  // namespace title_fixtures
