/*
 * Holds the shared client pointer atomically; it neither owns nor deletes the client.
 */
#include "core/log/SentryAddon.h"

#include <atomic>

namespace {
std::atomic<SentryAddon*> shared_addon{nullptr};
}

SentryAddon* SentryAddon::instance() { return shared_addon.load(); }

void SentryAddon::set_instance(SentryAddon* addon) { shared_addon.store(addon); }
