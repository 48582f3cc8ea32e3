#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include "engine/StyleBox.h"
#include "state/LogEntryView.h"
#include "state/MatchStateView.h"

// The words the match chrome shows around the board, and the rules that pick
// them: the round, the phase's title, whose turn it is, whether the opponent
// is ready, and the battle log's sentences. The desktop top bar and battle log
// and the phone frame all read them here, so both layouts always say the same.
class MatchWords {
public:
  static inline const QString LOG_EMPTY_TEXT = QStringLiteral("No actions yet");

  struct TurnView {
    QString text;
    QString team;
  };
  // Whose turn the line names, in which words, from the viewer's side.
  static TurnView turn_view(const MatchStateView& state, const QString& phase, const QString& viewer_team);
  // "Preparation", "Battle", ...; any other phase name capitalised.
  static QString phase_title(const QString& phase);
  // A whole round without decimals, anything else as its text.
  static QString round_text(const QVariant& raw);
  // The opponent's readiness chip in preparation.
  static QString status_text(bool ready);
  static QColor status_ink(bool ready);
  static StyleBox status_style(bool ready, const QString& team);

  // A log entry's sentence ("" for an entry that is not a record).
  static QString sentence_of(const LogEntryView& entry);
  // Blue, red, or muted for an entry of neither team.
  static QColor team_color_of(const LogEntryView& entry);
  // The newest entry with a sentence; -1 when none has.
  static int latest_index(const QList<LogEntryView>& logs);
  static QString latest_sentence(const QList<LogEntryView>& logs);
};
