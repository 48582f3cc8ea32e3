#pragma once

#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "board/motion/MotionBeat.h"
#include "board/motion/MotionChanges.h"
#include "board/motion/MotionPicture.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"

// The board's motion, fall and reveal operations as the phase chrome uses them.
// The match screen hands in an adapter over its board (BoardMotionLink); a
// board that lacks an operation answers "not offered" and the chrome falls
// back as if nothing were there to animate. Tests hand in a scripted board.
class MotionBoard {
public:
  // Where a card flying home lands, in screen coordinates; empty: its castle cell.
  using FlightTargets = std::function<QRectF(const QString& team, const QString& card_type)>;

  virtual ~MotionBoard();

  // ---- Pictures (the board view's static helpers) ----------------------------
  virtual MotionPicture motion_picture(const MatchStateView& state) const = 0;
  virtual bool motion_same(const MotionPicture& a, const MotionPicture& b) const = 0;
  virtual MotionChanges motion_changes(const MotionPicture& before, const MotionPicture& after) const = 0;
  virtual QList<MotionBeat> story_beats(const MatchStateView& state, int since) const = 0;
  virtual QStringList flight_cards(const MotionPicture& before, const MotionPicture& after, const MatchStateView& state,
                                   int since) const = 0;

  // ---- Motion and falls ------------------------------------------------------
  virtual bool offers_motion() const = 0;
  virtual bool play_motion(const MotionChanges& changes, const QString& viewer, const QList<MotionBeat>& beats) = 0;
  virtual void cut_motion() = 0;
  virtual QStringList motion_kinds() const = 0;
  virtual double motion_span_seconds() const = 0;
  virtual double motion_beats_end() const = 0;
  virtual bool offers_flight() const = 0;
  virtual bool play_flight(const QStringList& card_ids, const FlightTargets& targets, double start) = 0;
  virtual bool offers_settle() const = 0;
  virtual double settle_structures(bool animate, double after = -1) = 0;
  virtual void settle_village(bool animate, double after = -1) = 0;
  virtual void forget_falls() = 0;

  // ---- Reveal ----------------------------------------------------------------
  virtual bool offers_reveal() const = 0;
  // `cards`: the card rows of preparation; `bluff_ids`: id → true for the cards that left.
  virtual void begin_reveal(const QList<CardView>& cards, const QSet<QString>& bluff_ids, int seed) = 0;
  virtual double reveal_span() const = 0;
  virtual void skip_reveal() = 0;
  virtual void cancel_reveal() = 0;
};
