#pragma once

#include <QString>
#include <QVariantMap>

#include "engine/layout/PanelContainer.h"
#include "state/MatchStateView.h"
#include "state/Team.h"

class HandPanel;
class PlayerBanner;
class TargetPanel;
class UnitPanel;
class UnitsPanel;
class VBoxContainer;

// The bottom panel of the desktop match screen: the viewer's banner along its
// top and, under it, exactly one of the hand, the units list, the unit panel
// or the target panel, chosen from the phase, the turn, the selection and the
// match screen's move and attack modes. It relays its panels' signals under
// the same names, lights its border while a drag runs that the hand would
// take, and takes such a drop itself while the hand is shown.
//
// Children (the names are a contract): "Column" with "Banner", "Hand",
// "Units", "Unit" and "Targets".
//
//   context->bind_state(state, "blue", selected_id, move_card_id, attacking);
//   hud->attach_banner(context->banner());
class ContextPanel : public PanelContainer {
  Q_OBJECT
public:
  static constexpr int ROW_HEIGHT = 224;
  static constexpr int ROOM = 174;  // ROW_HEIGHT − 2 × BORDER − the banner's HEIGHT

  static inline const QString HAND = QStringLiteral("hand");
  static inline const QString UNITS = QStringLiteral("units");
  static inline const QString UNIT = QStringLiteral("unit");
  static inline const QString TARGETS = QStringLiteral("targets");

  // The mode the panel shows for these inputs ("hand", "units", "unit" or
  // "targets"), before the fall-backs for a unit the state no longer holds.
  static QString mode_for(const MatchStateView& state, const QString& viewer_team, const QString& selected_id,
                          bool attacking);

  explicit ContextPanel(QGraphicsItem* parent = nullptr);

  void bind_state(const MatchStateView& state, const QString& viewer_team, const QString& selected_id,
                  const QString& move_card_id, bool attacking);
  PlayerBanner* banner() const { return _banner; }
  HandPanel* hand() const { return _hand; }
  UnitsPanel* units() const { return _units; }
  UnitPanel* unit() const { return _unit; }
  TargetPanel* targets() const { return _targets; }
  bool showing_unit() const;
  bool showing_targets() const;
  void set_drop_highlight(bool on);
  // The shown panel's node name in lower case, or "".
  QString showing() const;
  Control* shown_child() const;
  bool drop_highlighted() const { return _highlight; }
  QString paint_team() const { return _paint_team; }

  bool accepts_payload(const QVariant& payload) override;
  void receive_payload(const QVariant& payload) override;

signals:
  void unit_picked(const QString& card_id, const QString& team);
  void move_pressed();
  void attack_pressed();
  void defend_pressed();
  void watch_pressed();
  void target_picked(const QString& target_id, const QString& team);

private:
  void paint_frame(const QString& team);
  void show_only(Control* shown);

  VBoxContainer* _column = nullptr;
  PlayerBanner* _banner = nullptr;
  HandPanel* _hand = nullptr;
  UnitsPanel* _units = nullptr;
  UnitPanel* _unit = nullptr;
  TargetPanel* _targets = nullptr;
  QString _paint_team = Team::BLUE;
  bool _highlight = false;
};
