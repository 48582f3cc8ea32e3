#pragma once

#include <QObject>
#include <QPointer>

#include "match/phase/BoardGrey.h"
#include "panels/GameOverPanel.h"
#include "state/MatchStateView.h"

class PhaseHost;

// The game-over sheet: opened once per join when the phase is "game_over"
// (rebound by later refreshes, rebuilt after a rejoin), with the board grey
// after a defeat, the Rematch and Main menu buttons and their requests, and the
// toasts of failed actions shown over it.
//
//   game_over->show(state);                 // phase step in "game_over"
//   game_over->close(); grey->hide_grey();   // any other phase
class GameOverFlow : public QObject {
  Q_OBJECT
public:
  GameOverFlow(PhaseHost* host, QObject* parent = nullptr);

  void set_grey(BoardGrey* grey) { _grey = grey; }
  BoardGrey* grey() const { return _grey; }

  void show(const MatchStateView& state);
  void close();
  void forget_serial() { _serial = -1; }
  void sync_rematch();
  // Shows or hides the grey; placed between the board frame and the bottom row.
  void set_grey_shown(bool on);
  // Keeps the grey over its area (every frame while shown).
  void place_grey();

  void press_rematch();
  void press_back();
  void on_action_failed(const QString& message);

  // The opponent's name for the rematch note.
  QString opponent_name() const;

  bool open() const;
  GameOverPanel* panel() const { return _panel; }
  int panel_id() const { return _sheet_id; }
  bool busy() const { return _busy; }
  bool rematch_preview = false;
  int rematch_sent_count = 0;
  int leave_sent_count = 0;

private:
  QRectF grey_area() const;

  PhaseHost* _host;
  QPointer<BoardGrey> _grey;
  int _serial = -1;
  int _sheet_id = -1;
  QPointer<GameOverPanel> _panel;
  bool _busy = false;
};
