#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "state/MatchStateView.h"

class Main;
class MobileDrawer;
class MobileShell;

// The match screen's rules for the phone drawer: after every refresh, tap,
// action and animation they decide whether the drawer is big and what it
// shows (the hand with a card, or the units with the picked one's actions or
// targets). The frame draws; these rules decide.
//
//   _drawer_rules = new PhoneDrawerRules(screen);
//   _drawer_rules->install();   // once the phone frame, the phase flow and the input exist
//
// They plug into the screen through its hooks (`drawer_after_action` and
// `drawer_sync` in the refresh, and the selection's `drawer_picked`,
// `drawer_acted`, `drawer_move_aim`, `drawer_attack_aim`, `drawer_placing`),
// take the drawer's eight signals and the frame's `pill_cancelled` as the
// same commands as the desktop panels' buttons, close a big drawer while a
// motion plays and open it again afterwards. On the desktop (no phone frame)
// every operation does nothing.
class PhoneDrawerRules : public QObject {
  Q_OBJECT
public:
  explicit PhoneDrawerRules(Main* screen);
  ~PhoneDrawerRules() override;

  void install();

  MobileShell* shell() const;
  MobileDrawer* drawer() const;

  // What the drawer is to show.
  bool big() const { return _big; }
  QString drawer_type() const { return _drawer_type; }
  QString drawer_phase() const { return _drawer_phase; }
  QString after_act_id() const { return _after_act_id; }
  // A big drawer closed for an animation waits to open again.
  bool waits_for_motion() const { return _motion.has; }

  // The tests the rules use, on the shown state.
  bool type_arms(const MatchStateView& state, const QString& card_type) const;
  bool has_card(const MatchStateView& state) const;
  bool has_unit(const MatchStateView& state) const;

  // Rebinds the drawer (the refresh, and every rule below).
  void sync(const MatchStateView& state);
  // At the start of each refresh: whether the drawer opens again for a unit
  // that was just sent a move or an attack.
  void apply_after_act(const MatchStateView& state);
  void open_on_pick(const QString& card_id);
  void reopen();
  void close_for_motion();
  void on_motion_finished();
  // Any left press on the screen: the drawer stays closed after the motion.
  void forget_motion();

  // The input routing's questions.
  // A left press off a big drawer (and off the reach toggle) closes it;
  // true when the press is used up (outside battle).
  bool outside_press(QEvent* event);
  // Drops an armed stance; true when one was armed.
  bool disarm_stance();
  // The frame's drawer is shown and big.
  bool drawer_big() const;
  void shrink();

  // The drawer's and the frame's signals.
  void on_card_picked(const QString& card_type);
  void on_card_details(const QString& card_type);
  void on_place_pressed();
  void on_action(const QString& which);
  void on_pill_cancelled();
  void on_targets_cancelled();
  void on_tab();
  void on_target_picked(const QString& target_id, const QString& team);
  void on_unit_picked(const QString& card_id, const QString& team);

private:
  struct Memory {
    bool has = false;
    QString card;
    QString type;
    QString phase;
  };
  void attach();
  void sync_now();
  void set_big(bool big);
  QString armed_type() const;
  QString first_tile_type() const;

  QPointer<Main> _screen;
  QPointer<MobileDrawer> _attached;
  bool _big = false;
  QString _drawer_type;
  QString _drawer_phase;
  QString _after_act_id;
  Memory _motion;
  bool _reopen_queued = false;
};
