#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <qcoro/qcorotask.h>

#include "state/MatchStateView.h"

class Coach;
class Main;

// The match screen's side of the tutorial coach: it wires the coach's six
// signals to the screen, decides every frame (and after every refresh)
// whether the coach may show itself and beside what, reports the player's
// modes to it, selects the unit a lesson names, pins the hover card on the
// cards lesson, keeps the reveal acknowledgement back while a reveal lesson
// is read, and carries out Play on, the chapter end's Let Me Play, the skip
// confirm's two answers and Leave. On a phone it puts away the view a
// phone-local lesson was read with when its Next is pressed.
//
//   auto* hookup = new CoachHookup(screen);   // once the phase flow and input are in
//   hookup->install();
//
// The coach stands directly below the stack inspector, except while it sits
// beside the round-end sheet: then it is drawn above the notification layer
// at `Main::BESIDE_Z`, so the sheet's scrim does not cover it.
class CoachHookup : public QObject {
  Q_OBJECT
public:
  static inline const QString PLAY_ON_ACTION = QStringLiteral("tutorial_play_on");
  static inline const QString PLAY_ON_NEEDS_LIVE = QStringLiteral("Play on needs a live game");
  static inline const QString LEAVE_NEEDS_LIVE = QStringLiteral("Leave needs a live game");

  explicit CoachHookup(Main* screen);

  // Connects the coach's signals and takes the frame tick's coach step and
  // the refresh's coach hook; a `coach_sync` hook set before the build keeps
  // both for itself.
  void install();

  // Every frame and at the end of every refresh: permission, beside
  // rectangle, the player's modes, the cards lesson's hover pin, draw order.
  void sync();

  // The coach keeps the reveal acknowledgement back: it is active and the
  // state's tutorial step is one of the reveal lessons. (Whether the player
  // has released it already is the reveal flow's to remember.)
  bool holds_reveal(const MatchStateView& state) const;
  bool dismissed() const;
  // On a phone the lesson has the player tap the target's cell on the
  // board: entering attack mode keeps the drawer small.
  bool attack_on_board() const;

  // The coach's buttons and the sheets' answers.
  void on_next(int step);
  void on_card_named(const QString& card_id);
  void play_on();
  void chapter_play_on();
  void skip_keep_playing();
  void skip_leave();
  QCoro::Task<void> leave();

  // What the last sync decided, for inspection.
  bool allowed() const { return _allowed; }
  QRectF beside() const { return _beside; }
  bool hover_pinned() const { return _hover_pinned; }
  bool leaving() const { return _leaving; }
  int play_on_sent_count = 0;
  int tutorial_leave_count = 0;

private:
  Coach* coach() const;
  // Whether the coach may show itself now, and the sheet it is to sit beside.
  bool may_show(QRectF& beside) const;
  void report_modes();
  void sync_hover_pin();
  void sync_order(bool beside);

  QPointer<Main> _screen;
  bool _installed = false;
  bool _allowed = false;
  QRectF _beside;
  bool _hover_pinned = false;
  bool _leaving = false;
  bool _above_layer = false;
};
