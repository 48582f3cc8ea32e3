#pragma once

#include <QString>

#include <optional>

#include "core/RecordView.h"

// What the music player reads of a structure of the match state to choose
// how tense the music is: its type, whether it is destroyed and its health.
// The match state's own structure view lies in a layer above this one.
class MusicStructureView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString STRUCTURE_TYPE = QStringLiteral("structure_type");
  static inline const QString IS_DESTROYED = QStringLiteral("is_destroyed");
  static inline const QString CURRENT_HEALTH = QStringLiteral("current_health");

  static inline const QString CASTLE = QStringLiteral("castle");
  static inline const QString TOWER = QStringLiteral("tower");

  QString type() const { return text(STRUCTURE_TYPE); }
  bool destroyed() const { return truth(IS_DESTROYED, false); }
  // No value when the record says nothing of its health: reading that as 0
  // would start the siege music for a healthy castle.
  std::optional<qint64> health() const { return maybe_whole(CURRENT_HEALTH); }
};
