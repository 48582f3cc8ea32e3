#pragma once

#include <QString>

#include "foundation/settings/SettingsStore.h"

namespace test_support {

// The program's settings store for one test program, kept in memory: nothing
// is read from or written to a settings file, so every case sees only what the
// test set. The caller deletes it.
inline SettingsStore* open_memory_settings() {
  auto* store = new SettingsStore();
  store->open(QString(), true);
  return store;
}

}  // namespace test_support
