#pragma once

#include <QObject>
#include <QPointer>

#include "foundation/uikit/Durations.h"
#include "panels/RoundEndPanel.h"
#include "state/MatchStateView.h"

class PhaseHost;

// The round-end sheet while the server's phase is "round_end": the round's
// summary with a Continue button counting down ROUND_END_MS (or waiting, with
// auto-continue off or the coach active). Continuing sends
// "end_round_complete" once per round; a rejoin replaces the sheet and
// acknowledges again for the new connection.
//
//   round_end->sync(state);        // each phase step in "round_end"
//   round_end->tick();             // each frame
class RoundEndFlow : public QObject {
  Q_OBJECT
public:
  static constexpr int ROUND_END_MS = Durations::ms(Durations::ROUND_END);
  static constexpr double CAPTION_OVERLAP = -4;
  static inline const QString ACK_ACTION = QStringLiteral("end_round_complete");
  static inline const QString ACK_MEMORY = QStringLiteral("round_end");

  RoundEndFlow(PhaseHost* host, QString* ack_sent, QObject* parent = nullptr);

  void sync(const MatchStateView& state);
  void close();
  void tick();
  void send_ack();

  bool open() const;
  // The sheet is open and is the item the layer shows now (Enter continues).
  bool showing() const;
  RoundEndPanel* panel() const { return _panel; }
  int panel_id() const { return _sheet_id; }
  int ack_count() const { return _ack_count; }
  bool auto_continue() const { return _auto; }
  // The chapter that ends with this round end (0: none).
  int ending_chapter(const MatchStateView& state) const;

private:
  void open_panel(const MatchStateView& state);
  bool auto_rule() const;

  PhaseHost* _host;
  QString* _ack_sent;
  int _sheet_id = -1;
  QPointer<RoundEndPanel> _panel;
  int _serial = -1;
  qint64 _deadline = 0;
  bool _auto = true;
  int _ack_count = 0;
};
