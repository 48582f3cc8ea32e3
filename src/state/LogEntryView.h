#pragma once

#include "state/CellView.h"
#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// An entry of `battle_logs`.
class LogEntryView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  // The kinds the client tells apart.
  static inline const QString KIND_PHASE = QStringLiteral("phase");
  static inline const QString KIND_TURN = QStringLiteral("turn");
  static inline const QString KIND_RETURN = QStringLiteral("return");
  static inline const QString KIND_ROUND_END = QStringLiteral("round_end");
  static inline const QString KIND_ATTACK = QStringLiteral("attack");
  static inline const QString KIND_COUNTER = QStringLiteral("counter");
  static inline const QString KIND_DESTROYED = QStringLiteral("destroyed");
  static inline const QString KIND_WIN = QStringLiteral("win");
  static inline const QString KIND_RESIGN = QStringLiteral("resign");
  static inline const QString KIND_ABANDONED = QStringLiteral("abandoned");
  static inline const QString KIND_LEGACY = QStringLiteral("legacy");
  // The words of the "round_end" line that marks the end of a round.
  static inline const QString ROUND_END_MARKER = QStringLiteral("The round ends");

  QString kind() const { return RecordView::text(MatchKeys::KIND); }
  // The server's sentence, shown unchanged.
  QString text() const { return RecordView::text(MatchKeys::TEXT); }
  // The acting team: "blue" or "red"; anything else is none ("").
  QString team() const { return team_text(MatchKeys::TEAM); }
  // The round of the entry; no value when null or missing.
  std::optional<qint64> round() const { return maybe_whole_part(MatchKeys::ROUND); }
  // The cells the entry concerns; for attacks the actor's first, then the target's.
  QList<CellView> cells() const { return views<CellView>(MatchKeys::CELLS); }
  // The cells by position: an entry that is not a record names no cell (tile
  // -1), so an attack's actor cell stays first and its target's second.
  QList<CellView> cell_slots() const {
    QList<CellView> out;
    for (const QVariant& cell : list(MatchKeys::CELLS)) out.append(CellView(cell));
    return out;
  }
  // For attacks, by position: the card's id, or no value where the server
  // wrote null or nothing (a structure acts or is hit).
  QList<std::optional<QString>> card_id_slots() const {
    QList<std::optional<QString>> out;
    for (const QVariant& id : list(MatchKeys::CARD_IDS))
      out.append(Rec::is_null(id) ? std::nullopt : std::optional<QString>(Rec::text_form(id)));
    return out;
  }
  // For attacks: [actor id, target id], "" where the server wrote null (a structure).
  QStringList card_ids() const {
    QStringList out;
    for (const QVariant& id : list(MatchKeys::CARD_IDS)) out.append(Rec::text_form(id));
    return out;
  }
  // Damage dealt; 0 when missing.
  qint64 amount() const { return whole_part(MatchKeys::AMOUNT); }

  // The "round_end" line whose text says the round ends.
  bool is_round_end_marker() const { return kind() == KIND_ROUND_END && text().contains(ROUND_END_MARKER); }
};
