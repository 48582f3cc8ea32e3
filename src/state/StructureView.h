#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// A castle or tower (a value of `structures`; its key is its attack target id).
class StructureView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  static inline const QString CASTLE = QStringLiteral("castle");
  static inline const QString TOWER = QStringLiteral("tower");

  qint64 lane() const { return whole_part(MatchKeys::LANE, -1); }
  // A tower's lane letter; "" for the castle (null or empty).
  QString column() const { return text_form(MatchKeys::COLUMN); }
  QString team() const { return text(MatchKeys::TEAM); }
  // "castle" or "tower" as the server wrote it.
  QString structure_type() const { return text(MatchKeys::STRUCTURE_TYPE); }
  // Health now and full health; no value when null or missing.
  std::optional<qint64> current_health() const { return maybe_whole_part(MatchKeys::CURRENT_HEALTH); }
  std::optional<qint64> max_health() const { return maybe_whole_part(MatchKeys::MAX_HEALTH); }
  bool is_destroyed() const { return truth(MatchKeys::IS_DESTROYED); }
  // Destroyed, or down to 0 health or less.
  bool is_ruined() const {
    const auto health = current_health();
    return is_destroyed() || (health && *health <= 0);
  }
  // The ids of the defending units that shield it (text entries and numbers as text).
  QStringList shielded_by() const {
    QStringList out;
    for (const QVariant& id : list(MatchKeys::SHIELDED_BY))
      if (!Rec::is_null(id)) out.append(Rec::text_form(id));
    return out;
  }
  // A non-empty list means shielded.
  bool is_shielded() const { return !list(MatchKeys::SHIELDED_BY).isEmpty(); }
};
