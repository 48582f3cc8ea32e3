#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include "match/phase/RevealCatcher.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"

class MotionBoard;
class PhaseHost;
class PhaseRibbons;

// The reveal: the face-down cards seen in the preparation flip face-up as a
// scene on the board, in an order seeded by the game and round, under a
// "Reveal" ribbon that lists the cards sent back; a click anywhere skips it.
// When the scene ends, or when none can play, "reveal_phase_complete" goes out
// once per reveal, and once more after a rejoin that finds the reveal still
// waiting (the first may have died with the socket). The board rows of the
// preparation are kept per join, so a rejoin plays no stale scene.
//
//   reveal->sync_prep(state);                      // every phase step
//   if (phase == "reveal") reveal->open(state);
//   connect(board, &BoardView::reveal_finished, reveal, &RevealFlow::on_reveal_finished);
class RevealFlow : public QObject {
  Q_OBJECT
public:
  static constexpr int REVEAL_SANDBOX_SEED = 1;
  static inline const QString TAG_REVEAL = QStringLiteral("reveal");
  static inline const QString REVEAL_MARKER = QStringLiteral("Reveal phase begins");
  static inline const QString ACK_ACTION = QStringLiteral("reveal_phase_complete");
  static inline const QString ACK_MEMORY = QStringLiteral("reveal");

  // `ack_sent` is the phase acknowledgement memory shared with the round end.
  RevealFlow(PhaseHost* host, PhaseRibbons* ribbons, QString* ack_sent, QObject* parent = nullptr);

  void set_board(MotionBoard* board) { _board = board; }
  // The catcher and dims; the screen places it directly below its notification layer.
  void set_catcher(RevealCatcher* catcher);
  RevealCatcher* catcher() const { return _catcher; }

  void sync_prep(const MatchStateView& state);
  void open(const MatchStateView& state);
  void skip_scene();
  void send_ack();
  // The coach's Next on its reveal lesson: the hold ends and the ack goes out.
  void release_hold();
  void rearm_hold() { _hold_released = false; }
  // Records the offline store's board as the preparation (the replay preview).
  void arm_replay(const MatchStateView& offline_state);
  // Places the dims again (every frame while the scene plays).
  void place_dims();

  bool playing() const { return _playing; }
  int ack_count() const { return _ack_count; }
  QList<QRectF> dim_rects() const;

  // ---- Static rules ----------------------------------------------------------
  // The board's rows ({id, team, lane, column}) and the ids gone from the
  // board, as the board's reveal takes them.
  static QList<CardView> board_rows(const MatchStateView& state);
  static QSet<QString> vanished_ids(const QList<CardView>& prep_rows, const MatchStateView& reveal_state);
  static int seed_for(const QString& game_id, const QString& round);
  static QString subline(const MatchStateView& state);

public slots:
  void on_intro_finished();
  void on_reveal_finished();

private:
  void push_ribbon(const MatchStateView& state, double dwell);
  void set_chrome(bool on);
  void dismiss_ribbon();

  PhaseHost* _host;
  PhaseRibbons* _ribbons;
  QString* _ack_sent;
  MotionBoard* _board = nullptr;
  QPointer<RevealCatcher> _catcher;

  int _prep_serial = -1;
  QList<CardView> _prep_cards;
  bool _have_prep = false;
  QString _reveal_key;
  bool _playing = false;
  int _ribbon_id = -1;
  bool _hold_released = false;
  int _ack_count = 0;
};
