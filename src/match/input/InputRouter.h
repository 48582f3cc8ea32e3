#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "match/EnemyReach.h"

class InputHost;
class QKeyEvent;
class Viewport;

// Routes the keys, mouse buttons and long presses of the match screen that
// its controls do not settle by themselves.
//
// The early handler sees every event of the scene before any control does:
// the blocking states (lost connection, fall hold), clicks beside an open
// sheet that close it, the enemy-reach key, unit stepping with Tab and
// Shift+Tab, and the right click that cancels. The late handler gets the key
// presses no control took: closing overlays, the cancel chain, the coach's
// keys, the primary button and the unit commands.
//
//   auto* router = new InputRouter(host, screen);
//   router->attach(viewport);   // scene filter, unhandled keys, drags, focus
//
// Escape is both "ui_cancel" (the platform's cancel; Escape when the input
// map does not name it) and, by default, "ui_board_cancel": on an idle board
// the first Escape folds the coach and the next opens the menu.
class InputRouter : public QObject {
  Q_OBJECT
public:
  static inline const QString CANCEL = QStringLiteral("ui_cancel");
  static inline const QString BOARD_CANCEL = QStringLiteral("ui_board_cancel");
  static inline const QString PRIMARY = QStringLiteral("ui_primary");
  static inline const QString MOVE = QStringLiteral("ui_move");
  static inline const QString ATTACK = QStringLiteral("ui_attack");
  static inline const QString DEFEND = QStringLiteral("ui_defend");
  static inline const QString WATCH = QStringLiteral("ui_watch");
  static inline const QString NEXT_UNIT = QStringLiteral("ui_next_unit");
  static inline const QString PREV_UNIT = QStringLiteral("ui_prev_unit");
  // How far beyond the discard pile's content a click still counts as on its
  // sheet (the parchment's painted edges): left, top, right, bottom.
  static constexpr double DISCARD_GROW_X = 56.0;
  static constexpr double DISCARD_GROW_TOP = 116.0;
  static constexpr double DISCARD_GROW_BOTTOM = 92.0;

  // Answers of go_back().
  static inline const QString BACK_BLOCKED = QStringLiteral("blocked");
  static inline const QString BACK_STATUS = QStringLiteral("status");
  static inline const QString BACK_POPOVER = QStringLiteral("popover");
  static inline const QString BACK_DRAWER = QStringLiteral("drawer");
  static inline const QString BACK_ESCAPE = QStringLiteral("escape");

  explicit InputRouter(InputHost* host, QObject* parent = nullptr);

  // Whether attach() also listens to the engine's drags; off where the
  // screen's selection takes the drags itself.
  bool listen_drags = true;

  // Filters the viewport's scene, takes its unhandled keys, and listens to
  // the drags and to the window losing focus.
  void attach(Viewport* viewport);
  Viewport* viewport() const;

  // The two handlers; true when the event was consumed.
  bool early(QEvent* event);
  bool late(QKeyEvent* event);

  // Backs out one step: true when it undid something (or the stack popover,
  // which closes itself, is open).
  bool cancel_chain();
  // Selects the next (+1) or previous (-1) unit that can act, wrapping round;
  // true when it picked one.
  bool step_unit(int step);
  // The system's Back request: "blocked", "status", "popover", "drawer",
  // "escape" (an Escape press was handled) or "".
  QString go_back();

  // Enemy reach: the flag and its display (after each change and on every refresh).
  bool reach_held() const { return _reach.held(); }
  void sync_reach();
  // The phone's reach toggle flips the flag in either mode.
  void flip_reach();
  // The settings modal or the suggestion form opened, or the window lost the
  // focus: a held reach key is let go.
  void release_reach_hold();

  void drag_started(const QVariant& payload);
  void drag_ended();

  // The long-press detector's signals (window points).
  void long_press_began(const QPointF& at);
  void long_press_fired(const QPointF& at);

  // Whether the event is a fresh press of the action (never a key repeat);
  // false when the input map has no such action. "ui_cancel" falls back to
  // Escape when the input map does not name it.
  static bool action_press(const QEvent* event, const QString& action);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool step_key(QKeyEvent* event);
  bool board_cancel_press(QEvent* event);
  bool fold_coach_or_open_menu();
  bool text_field_focused() const;
  bool locked_to_active() const;

  InputHost* _host;
  QPointer<Viewport> _viewport;
  EnemyReach _reach;
  bool _long_press_popover = false;
};
