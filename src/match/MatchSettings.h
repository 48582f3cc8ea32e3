#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/RecordView.h"

// The settings the match screen reads, and the record of values that win
// over the settings store for those reads (Main::setting_overrides: previews
// and tests pin a setting without touching the player's file).
//
//   screen->setting_overrides = MatchSettings(QVariantMap{{MatchSettings::SKIP_REVEAL, true}});
class MatchSettings : public RecordView {
public:
  using RecordView::RecordView;

  // Continue from the round-end sheet by itself (the store's default: on).
  static inline const QString AUTO_CONTINUE = QStringLiteral("auto_continue");
  // Show the reveal at once instead of playing it (the store's default: off).
  static inline const QString SKIP_REVEAL = QStringLiteral("skip_reveal");

  // The override of an on/off setting: only a truth value overrides; any
  // other value, or none, leaves the setting to the store.
  std::optional<bool> flag(const QString& key) const {
    if (!Rec::is_truth(raw(key))) return std::nullopt;
    return truth(key);
  }
};
