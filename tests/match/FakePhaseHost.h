/*
 * Supplies the two sides that the phase collaborators talk to, a screen and a board, with answers
 * set by the test instead of real drawing or networking. The host serves seat, state, settings and
 * geometry from its fields and records what is sent. The board hands back scripted durations and
 * remembers what it was asked to play. The two classes share no state, so a test that needs them
 * to agree must set both.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QVariantMap>

#include "foundation/notify/Notifications.h"
#include "match/phase/MotionBoard.h"
#include "match/phase/PhaseHost.h"

// A screen for the phase collaborators: a shown state, a seat that tests set
// by hand, a real notification layer, and a record of every action sent.
class FakePhaseHost : public PhaseHost {
public:
  QVariantMap state;
  QString viewer = QStringLiteral("blue");
  // Drives is_joined, live_seat and client_team together. While it is false client_team is empty,
  // though viewer_team still answers with viewer.
  bool joined = false;
  int serial = 1;
  QString game = QStringLiteral("g-1");
  // Not derived from serial or game, so a test that simulates a new join or another match must
  // change this as well.
  QString key = QStringLiteral("live:1");
  QVariantMap settings;
  // Borrowed: this class neither creates nor deletes it, and layer() returns null until a test
  // sets it.
  Notifications* notifications = nullptr;
  QList<QPair<QString, QVariantMap>> sent;
  int refreshes = 0;
  bool resign_ok = false;
  // Replaced as a whole by each light_log_cells call. It is kept apart from log_lit, so lighting
  // the board does not alter what the log reports.
  QVariantList lit;      // what the board lights
  QVariantList log_lit;  // what the battle log has lit
  bool coach_on = false;
  bool coach_hold = false;  // the coach's lesson is on a reveal step
  QString status;
  // The frame covers y from 80 to 580 and the bottom area starts at 600, so by default the two do
  // not overlap.
  QRectF frame_rect{0, 80, 1000, 500};
  QRectF bottom{0, 600, 1000, 200};

  MatchStateView shown_state() const override { return MatchStateView(state); }
  QString viewer_team() const override { return viewer; }
  bool is_joined() const override { return joined; }
  bool live_seat() const override { return joined; }
  int join_serial() const override { return serial; }
  QString game_id() const override { return game; }
  QString client_team() const override { return joined ? viewer : QString(); }
  QString motion_key() const override { return key; }
  void send_action(const QString& action_type, const QVariantMap& data = {}) override {
    // Recorded even when joined is false, and state is left as it is; a test plays the server's
    // part by editing state itself.
    sent.append({action_type, data});
  }
  Notifications* layer() const override { return notifications; }
  QVariant setting(const QString& name, const QVariant& fallback) const override {
    return settings.value(name, fallback);
  }
  QRectF board_frame_rect() const override { return frame_rect; }
  QRectF bottom_rect() const override { return bottom; }
  void refresh() override { ++refreshes; }
  bool resign_enabled() const override { return resign_ok; }
  void light_log_cells(const QList<CellView>& cells) override { lit = CellView::records_of(cells); }
  bool coach_active() const override { return coach_on; }
  bool coach_holds_reveal(const MatchStateView&) const override { return coach_hold; }
  QList<CellView> battle_log_cells() const override { return CellView::views_of<CellView>(log_lit); }
  void set_status(const QString& text) override { status = text; }

  // Compares the type only, so two "end_turn" entries with different data count as 2.
  int sent_count(const QString& action_type) const {
    int n = 0;
    for (const auto& [type, data] : sent) n += type == action_type ? 1 : 0;
    return n;
  }
};

// A board whose answers the test scripts: how long structures fall, which
// cards fly home, and what the reveal was given.
class FakeMotionBoard : public MotionBoard {
public:
  double fall_seconds = 0;
  QStringList flights;
  double flight_span = 0;
  bool motion_on = false;
  bool flight_on = false;
  int cuts = 0;
  bool reveal_offered = true;
  int reveal_begun = 0;
  // Stays at -1 until a reveal begins. Stored seeds are widened from unsigned 32-bit values, so
  // none of them can be mistaken for it.
  qint64 reveal_seed = -1;
  QList<CardView> reveal_rows;
  QSet<QString> reveal_bluffs;
  double span = 2.5;
  std::function<void()> on_skip;

  // Pictures: the card positions and the structures' health, plus the log size.
  MotionPicture motion_picture(const MatchStateView& s) const override {
    MotionPicture p;
    for (const CardView& card : s.cards()) p.cards.insert(card.id(), {int(card.lane()), card.column(), {}});
    // Held in a local so that cbegin and cend come from the same map.
    const QMap<QString, StructureView> structures = s.structures();
    for (auto it = structures.cbegin(); it != structures.cend(); ++it)
      p.structures.insert(it.key(),
                          it->current_health() ? std::optional<int>(int(*it->current_health())) : std::nullopt);
    p.log_size = s.log_size();
    return p;
  }
  // The comparison is real while motion_changes is canned: the state a test sets decides whether
  // two pictures differ, but the reported change names card "x" whatever they hold.
  bool motion_same(const MotionPicture& a, const MotionPicture& b) const override { return a.same_board(b); }
  MotionChanges motion_changes(const MotionPicture&, const MotionPicture&) const override { return {.moved = {"x"}}; }
  QList<MotionBeat> story_beats(const MatchStateView&, int) const override { return {}; }
  QStringList flight_cards(const MotionPicture&, const MotionPicture&, const MatchStateView&, int) const override {
    return flights;
  }
  bool offers_motion() const override { return true; }
  bool play_motion(const MotionChanges&, const QString&, const QList<MotionBeat>&) override {
    motion_on = true;
    return true;
  }
  void cut_motion() override {
    // Counts each call, including those made when nothing is playing.
    ++cuts;
    motion_on = flight_on = false;
  }
  // Only a flight is reported; after play_motion alone the list is empty and the span is 0,
  // although motion_on is true.
  QStringList motion_kinds() const override { return flight_on ? QStringList{"flight"} : QStringList(); }
  double motion_span_seconds() const override { return flight_on ? flight_span : 0; }
  double motion_beats_end() const override { return -1; }
  bool offers_flight() const override { return true; }
  bool play_flight(const QStringList& ids, const FlightTargets&, double) override {
    // An empty list starts nothing, returns false and also ends a flight that was already on.
    flight_on = !ids.isEmpty();
    return flight_on;
  }
  bool offers_settle() const override { return true; }
  // The scripted fall is used up by one call. With fall_seconds at 1.5, an animated call returns
  // 1.5 and the next returns 0; a call without animation returns 0 and discards the 1.5 too.
  double settle_structures(bool animate, double) override {
    const double out = animate ? fall_seconds : 0;
    fall_seconds = 0;
    return out;
  }
  void settle_village(bool, double) override {}
  void forget_falls() override {}
  bool offers_reveal() const override { return reveal_offered; }
  void begin_reveal(const QList<CardView>& cards, const QSet<QString>& bluffs, int seed) override {
    ++reveal_begun;
    reveal_rows = cards;
    reveal_bluffs = bluffs;
    // Going through quint32 keeps a negative seed from being stored as negative: -1 becomes
    // 4294967295.
    reveal_seed = qint64(quint32(seed));
  }
  double reveal_span() const override { return span; }
  void skip_reveal() override {
    // Calling an empty std::function throws, hence the check. Skipping has no other effect here,
    // so a test that wants the reveal to finish must do that in on_skip.
    if (on_skip) on_skip();
  }
  void cancel_reveal() override {}
};
