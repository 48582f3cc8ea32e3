#pragma once

#include <QString>

#include "core/RecordView.h"

// What the tutorial's server expects the player to do next: an action type
// and its data. Data that is not a record names no card and no target.
class ExpectView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString ACTION_TYPE = QStringLiteral("action_type");
  static inline const QString ACTION_DATA = QStringLiteral("action_data");
  static inline const QString CARD_ID = QStringLiteral("card_id");
  static inline const QString ATTACKER_ID = QStringLiteral("attacker_id");
  static inline const QString TARGET_ID = QStringLiteral("target_id");
  static inline const QString LANE = QStringLiteral("lane");
  static inline const QString COLUMN = QStringLiteral("column");
  static inline const QString CARD_TYPE = QStringLiteral("card_type");
  static inline const QString TARGET_LANE = QStringLiteral("target_lane");
  static inline const QString TARGET_COLUMN = QStringLiteral("target_column");

  QString action_type() const { return text(ACTION_TYPE); }
  QVariantMap action_data() const { return map(ACTION_DATA); }
  QString card_id() const { return Rec::text(action_data(), CARD_ID); }
  QString attacker_id() const { return Rec::text(action_data(), ATTACKER_ID); }
  QString target_id() const { return Rec::text(action_data(), TARGET_ID); }
  // Where a placement goes and what it places, and where a move goes; a
  // lane that is missing or not a whole number is -1.
  qint64 lane() const { return Rec::whole(action_data(), LANE, -1); }
  QString column() const { return Rec::text(action_data(), COLUMN); }
  QString card_type() const { return Rec::text(action_data(), CARD_TYPE); }
  qint64 target_lane() const { return Rec::whole(action_data(), TARGET_LANE, -1); }
  QString target_column() const { return Rec::text(action_data(), TARGET_COLUMN); }
};
