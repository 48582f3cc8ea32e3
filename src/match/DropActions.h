#pragma once

#include <QRectF>
#include <QString>
#include <QVariantMap>

#include "board/DragPayload.h"
#include "core/log/LogFields.h"
#include "state/MatchStateView.h"

class Main;

// Drops and action requests of the match screen. A hand card dropped on a
// cell is placed there, a unit dropped on a cell moves or attacks, a unit
// dropped on the hand goes back to it: as a server action while the client is
// joined, as an edit of the offline store otherwise. Every action built from
// a board position is first written as a request record on the "game" logger.
// It also opens and closes the stack popover for crowded cells.
class DropActions {
public:
  static inline const QString REQUEST_EVENT = QStringLiteral("request_sent");
  // The thirteen actions the screen sends.
  static inline const QString PLACE_CARD = QStringLiteral("place_card");
  static inline const QString MOVE_CARD = QStringLiteral("move_card");
  static inline const QString ATTACK = QStringLiteral("attack");
  static inline const QString RETURN_TO_HAND = QStringLiteral("return_to_hand");
  static inline const QString TEAM_READY = QStringLiteral("team_ready");
  static inline const QString END_TURN = QStringLiteral("end_turn");
  static inline const QString PASS_ROUND = QStringLiteral("pass_round");
  static inline const QString DEFEND = QStringLiteral("defend");
  static inline const QString WATCH = QStringLiteral("watch");
  static inline const QString RESIGN = QStringLiteral("resign");
  static inline const QString TUTORIAL_PLAY_ON = QStringLiteral("tutorial_play_on");
  static inline const QString END_ROUND_COMPLETE = QStringLiteral("end_round_complete");
  static inline const QString REVEAL_PHASE_COMPLETE = QStringLiteral("reveal_phase_complete");

  // A live action: its type and data; an empty type for none. The data is
  // built here and sent on as the action's payload, so it stays a record.
  struct Action {
    QString type;
    QVariantMap data;
  };

  explicit DropActions(Main* screen);

  void on_board_card_dropped(int lane, const QString& column, const DragPayload& payload);
  void on_card_dropped(int lane, const QString& column, const DragPayload& payload);
  void on_card_returned(const QString& team, const QString& card_id);
  void log_request(const QString& action_type, const QString& card_id, const LogFields& fields);
  void on_stack_activated(int lane, const QString& column);
  void show_crowd(int lane, const QString& column);
  void on_inspector_dismissed();
  QRectF crowd_anchor() const;
  void close_popover();

  // The action a drop of `payload` on the cell makes, for that state.
  static Action live_action(const MatchStateView& state, int lane, const QString& column, const DragPayload& payload);
  // "%d%s" of tile and lane letter; a castle cell has only its number.
  static QString cell_name(qint64 lane, const QString& column);

private:
  Main* _screen;
};
