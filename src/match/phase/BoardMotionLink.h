/*
 * Adapts a BoardView to the MotionBoard interface. The calls that build pictures, compare them and
 * derive beats or flight cards use static BoardView functions, so they work even with no board
 * set. Playing, settling and revealing need the live board, and the offers_ methods tell a caller
 * beforehand which of these it can use.
 */
#pragma once

#include <QPointer>

#include "board/BoardView.h"
#include "match/phase/MotionBoard.h"

// The phase chrome's view of the real board: forwards to the board view, and
// to the terraced island's fall and village settling when the board is one.
// A board that is gone offers nothing.
class BoardMotionLink final : public MotionBoard {
public:
  explicit BoardMotionLink(BoardView* board = nullptr) : _board(board) {}
  // Just swaps the pointer: motion or a reveal running on the previous board is not cut, so a
  // caller that wants that must do it first.
  void set_board(BoardView* board) { _board = board; }
  BoardView* board() const { return _board; }

  MotionPicture motion_picture(const MatchStateView& state) const override { return BoardView::motion_picture(state); }
  bool motion_same(const MotionPicture& a, const MotionPicture& b) const override {
    return BoardView::motion_same(a, b);
  }
  MotionChanges motion_changes(const MotionPicture& before, const MotionPicture& after) const override {
    return BoardView::motion_changes(before, after);
  }
  QList<MotionBeat> story_beats(const MatchStateView& state, int since) const override {
    return BoardView::story_beats(state, since);
  }
  QStringList flight_cards(const MotionPicture& before, const MotionPicture& after, const MatchStateView& state,
                           int since) const override {
    return BoardView::flight_cards(before, after, state, since);
  }

  // True as long as the board exists, whatever its kind; offers_settle alone also looks at the
  // type.
  bool offers_motion() const override { return _board; }
  bool play_motion(const MotionChanges& changes, const QString& viewer, const QList<MotionBeat>& beats) override;
  void cut_motion() override;
  QStringList motion_kinds() const override;
  double motion_span_seconds() const override;
  double motion_beats_end() const override;
  bool offers_flight() const override { return _board; }
  bool play_flight(const QStringList& card_ids, const FlightTargets& targets, double start) override;
  bool offers_settle() const override;
  // Default arguments follow the static type of the call, so this -1 applies to calls made through
  // BoardMotionLink, while calls through MotionBoard take the default declared there.
  double settle_structures(bool animate, double after = -1) override;
  void settle_village(bool animate, double after = -1) override;
  void forget_falls() override;

  bool offers_reveal() const override { return _board; }
  void begin_reveal(const QList<CardView>& cards, const QSet<QString>& bluff_ids, int seed) override;
  double reveal_span() const override;
  void skip_reveal() override;
  void cancel_reveal() override;

private:
  // Not owned. It turns null when the board is destroyed, which the forwarding methods test for.
  QPointer<BoardView> _board;
};
