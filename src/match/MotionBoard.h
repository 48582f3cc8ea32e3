#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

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
  virtual QVariantMap motion_picture(const QVariantMap& state) const = 0;
  virtual bool motion_same(const QVariantMap& a, const QVariantMap& b) const = 0;
  virtual QVariantMap motion_changes(const QVariantMap& before, const QVariantMap& after) const = 0;
  virtual QVariantList story_beats(const QVariantMap& state, int since) const = 0;
  virtual QStringList flight_cards(const QVariantMap& before, const QVariantMap& after, const QVariantMap& state,
                                   int since) const = 0;

  // ---- Motion and falls ------------------------------------------------------
  virtual bool offers_motion() const = 0;
  virtual bool play_motion(const QVariantMap& changes, const QString& viewer, const QVariantList& beats) = 0;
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
  virtual void begin_reveal(const QVariantList& cards, const QVariantMap& bluff_ids, int seed) = 0;
  virtual double reveal_span() const = 0;
  virtual void skip_reveal() = 0;
  virtual void cancel_reveal() = 0;
};
