/*
 * Turns match state, phase names and log entries into the short texts, colours and chip styles
 * shown around the board. Each function works from its arguments alone, so nothing has to be
 * called first and no result depends on an earlier call. Missing data falls through to a plainer
 * wording or an empty string.
 */
#include "panels/MatchWords.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "core/BidiText.h"
#include "core/Rec.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/GameOverPanel.h"
#include "panels/PlayerBanner.h"
#include "state/MatchKeys.h"
#include "state/Team.h"

namespace {

// Only the first character changes. The emptiness check has to come first, because indexing an
// empty QString is invalid.
QString capitalised(const QString& text) {
  QString out = text;
  if (!out.isEmpty()) out[0] = out[0].toUpper();
  return out;
}

}  // namespace

// The returned team is the one the line is about: the winner, the side to move, or the viewer
// where no side stands out. "You" and "Your" forms need `named` to hold for the state; without it
// even the viewer's own side is written by name.
MatchWords::TurnView MatchWords::turn_view(const MatchStateView& view, const QString& phase,
                                           const QString& viewer_team) {
  const bool is_named = PlayerBanner::named(view);
  if (phase == MatchStateView::GAME_OVER) {
    const QString winner = view.winner();
    if (!winner.isEmpty()) {
      if (is_named && winner == viewer_team) return {QStringLiteral("You win"), winner};
      // The name is isolated so that right-to-left text in it can't reorder the words around it.
      return {QStringLiteral("%1 wins").arg(BidiText::isolate(PlayerBanner::name_of(view, winner))), winner};
    }
    if (GameOverPanel::is_draw(view)) return {QStringLiteral("Draw"), viewer_team};
    return {QStringLiteral("Game over"), viewer_team};
  }
  if (phase == MatchStateView::BATTLE) {
    // A state without the turn key counts as the viewer's turn.
    const QString turn = view.has(MatchKeys::CURRENT_TURN) ? view.current_turn() : viewer_team;
    if (is_named && turn == viewer_team) return {QStringLiteral("Your turn"), turn};
    return {QStringLiteral("%1's turn").arg(BidiText::isolate(PlayerBanner::name_of(view, turn))), turn};
  }
  if (phase == MatchStateView::PREPARATION) return {QStringLiteral("Place your cards"), viewer_team};
  // Phases not handled above, such as reveal and round_end, end here.
  if (is_named) return {QStringLiteral("Your move"), viewer_team};
  return {QStringLiteral("%1 to act").arg(capitalised(viewer_team)), viewer_team};
}

QString MatchWords::phase_title(const QString& phase) {
  static const QHash<QString, QString> titles = {
      {QStringLiteral("preparation"), QStringLiteral("Preparation")},
      {QStringLiteral("battle"), QStringLiteral("Battle")},
      {QStringLiteral("reveal"), QStringLiteral("Reveal")},
      {QStringLiteral("round_end"), QStringLiteral("Round end")},
      {QStringLiteral("game_over"), QStringLiteral("Game over")},
  };
  if (const auto it = titles.constFind(phase); it != titles.constEnd()) return *it;
  // Runs of underscores or spaces count as one break, so "sudden_death" gives "Sudden Death" and
  // an empty phase gives an empty title. The table is still needed: "round_end" would come out as
  // "Round End" here.
  QStringList words = phase.split(QRegularExpression(QStringLiteral("[_\\s]+")), Qt::SkipEmptyParts);
  for (QString& w : words) w = capitalised(w);
  return words.join(QLatin1Char(' '));
}

QString MatchWords::round_text(const QVariant& raw) {
  // Whole values go first because QString::number on a double keeps six significant digits:
  // 1234567 would read 1.23457e+06.
  if (Rec::is_whole(raw)) return QString::number(Rec::whole(raw));
  if (Rec::is_number(raw)) return QString::number(Rec::real(raw));
  return Rec::text_form(raw);
}

QString MatchWords::status_text(bool ready) { return ready ? QStringLiteral("READY") : QStringLiteral("PLACING…"); }

QColor MatchWords::status_ink(bool ready) { return ready ? UiTokens::BG_PAGE : UiTokens::TEXT_DIM; }

// Ready is a filled chip without a border, not ready an outline on a transparent ground.
// `status_ink` picks the text colour to match, so change the two together.
StyleBox MatchWords::status_style(bool ready, const QString& team) {
  StyleBox box;
  box.set_radius(4);
  box.set_content_margins(9, 3, 9, 3);
  if (ready) {
    box.bg_color = UiTokens::team_color(team, "light");
  } else {
    box.bg_color = Qt::transparent;
    box.set_border(1, UiTokens::TEXT_DIM);
  }
  return box;
}

QString MatchWords::sentence_of(const LogEntryView& entry) { return entry.text(); }

QColor MatchWords::team_color_of(const LogEntryView& entry) {
  const QString team = entry.team();
  if (team == Team::BLUE) return UiTokens::BLUE;
  if (team == Team::RED) return UiTokens::RED;
  return UiTokens::TEXT_MUTE;
}

// Relies on the log running oldest to newest. With the sentences "A", "", "" it steps back over
// indices 2 and 1 and returns 0; an empty list skips the loop.
int MatchWords::latest_index(const QList<LogEntryView>& logs) {
  for (int i = int(logs.size()) - 1; i >= 0; --i)
    if (!sentence_of(logs[i]).isEmpty()) return i;
  return -1;
}

QString MatchWords::latest_sentence(const QList<LogEntryView>& logs) {
  const int i = latest_index(logs);
  return i < 0 ? QString() : sentence_of(logs[i]);
}
