/*
 * Keeps four panels stacked under the banner and shows one at a time. bind_state() is the entry
 * point: it refreshes the banner and the hand, asks mode_for() which panel fits, then shows and
 * binds that one. The other panels are bound just when they are shown, so a hidden one may still
 * hold an earlier state. The frame is painted separately from the viewer's team and the drop
 * highlight, both remembered between calls.
 */
#include "panels/ContextPanel.h"

#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/HandPanel.h"
#include "panels/PlayerBanner.h"
#include "panels/TargetPanel.h"
#include "panels/UnitPanel.h"
#include "panels/UnitsPanel.h"
#include "state/Team.h"

// Ties the literal 174 to its parts at compile time: 224 less the two borders and the banner. A
// change to any of them stops the build until ROOM is adjusted.
static_assert(ContextPanel::ROOM == ContextPanel::ROW_HEIGHT - 2 * UiTokens::BORDER - PlayerBanner::HEIGHT);

ContextPanel::ContextPanel(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(QStringLiteral("ContextPanel"));
  set_custom_minimum_size(QSizeF(0, ROW_HEIGHT));
  _column = new VBoxContainer(this);
  _column->setObjectName(QStringLiteral("Column"));
  _column->set_separation(0);

  _banner = new PlayerBanner(_column);
  _banner->setObjectName(QStringLiteral("Banner"));
  _hand = new HandPanel(_column);
  _units = new UnitsPanel(_column);
  _unit = new UnitPanel(_column);
  _targets = new TargetPanel(_column);
  // Giving all four the same minimum height and expansion keeps the row from changing size when
  // the shown panel changes.
  for (Control* panel : QList<Control*>{_hand, _units, _unit, _targets}) {
    panel->set_v_size_flags(SIZE_EXPAND_FILL);
    panel->set_custom_minimum_size(QSizeF(0, ROOM));
  }
  // showing() returns these names in lower case, and they then equal the mode constants: "Hand"
  // gives "hand". Renaming a node changes that answer.
  _hand->setObjectName(QStringLiteral("Hand"));
  _units->setObjectName(QStringLiteral("Units"));
  _unit->setObjectName(QStringLiteral("Unit"));
  _targets->setObjectName(QStringLiteral("Targets"));
  show_only(_hand);

  connect(_units, &UnitsPanel::unit_picked, this, &ContextPanel::unit_picked);
  connect(_unit, &UnitPanel::move_pressed, this, &ContextPanel::move_pressed);
  connect(_unit, &UnitPanel::attack_pressed, this, &ContextPanel::attack_pressed);
  connect(_unit, &UnitPanel::defend_pressed, this, &ContextPanel::defend_pressed);
  connect(_unit, &UnitPanel::watch_pressed, this, &ContextPanel::watch_pressed);
  connect(_targets, &TargetPanel::target_picked, this, &ContextPanel::target_picked);
  // bind_state() repaints only when the team differs from _paint_team, which starts as blue.
  // Without this first paint a blue viewer's frame would stay unstyled.
  paint_frame(_paint_team);
}

// The order of the tests is the rule. Outside battle the hand wins even while attacking, and on
// the other side's turn the list wins over any selection. On the viewer's own turn attacking comes
// first, then an acting unit, then a selected unit of the viewer's team. Selecting an enemy with
// nobody acting therefore gives "units".
QString ContextPanel::mode_for(const MatchStateView& state, const QString& viewer_team, const QString& selected_id,
                               bool attacking) {
  if (state.phase() != MatchStateView::BATTLE) return HAND;
  if (state.current_turn() != viewer_team) return UNITS;
  if (attacking) return TARGETS;
  if (!state.active_card_id().isEmpty()) return UNIT;
  const CardView selected = state.card(selected_id);
  if (!selected.is_empty() && selected.team() == viewer_team) return UNIT;
  return UNITS;
}

void ContextPanel::bind_state(const MatchStateView& state, const QString& viewer_team, const QString& selected_id,
                              const QString& move_card_id, bool attacking) {
  if (viewer_team != _paint_team) paint_frame(viewer_team);
  _banner->bind_plate(state, viewer_team);
  // The hand's team is set before its bind, so that the bind already runs for the current viewer.
  _hand->team = viewer_team;
  _hand->bind_state(state);

  const QString mode = mode_for(state, viewer_team, selected_id, attacking);
  // The unit in question: the one acting, else the one selected.
  const QString active = state.active_card_id();
  const CardView card = state.card(active.isEmpty() ? selected_id : active);
  const auto show_units = [&] {
    show_only(_units);
    _units->bind(state, viewer_team);
  };
  if (mode == HAND) {
    show_only(_hand);
  } else if (mode == UNITS) {
    // Tested ahead of the empty-card branch because neither the hand nor the list needs a card.
    // With `attacking` set but no unit found, mode_for() says "targets" while showing() reports
    // "units".
    show_units();
  } else if (card.is_empty()) {
    // The unit left the state (it fell, or a stale selection): the list instead.
    show_units();
  } else if (mode == TARGETS) {
    show_only(_targets);
    _targets->bind(card, state);
  } else {
    // A move counts as armed just for the unit on show; an id left over from another unit gives
    // false.
    const bool move_armed = !move_card_id.isEmpty() && move_card_id == card.id();
    show_only(_unit);
    _unit->bind(card, state, viewer_team, move_armed, attacking);
  }
}

void ContextPanel::show_only(Control* shown) {
  for (Control* panel : QList<Control*>{_hand, _units, _unit, _targets}) panel->set_visible(panel == shown);
}

// Asks for visibility relative to this panel, so the answer holds even while the whole panel is
// hidden.
bool ContextPanel::showing_unit() const { return _unit->isVisibleTo(this); }

bool ContextPanel::showing_targets() const { return _targets->isVisibleTo(this); }

QString ContextPanel::showing() const {
  Control* shown = shown_child();
  return shown ? shown->objectName().toLower() : QString();
}

Control* ContextPanel::shown_child() const {
  for (Control* panel : QList<Control*>{_hand, _units, _unit, _targets})
    if (panel->isVisibleTo(this)) return panel;
  return nullptr;
}

void ContextPanel::set_drop_highlight(bool on) {
  // Stored first because paint_frame() picks the border colour from it.
  _highlight = on;
  paint_frame(_paint_team.isEmpty() ? Team::BLUE : _paint_team);
}

void ContextPanel::paint_frame(const QString& team) {
  _paint_team = team;
  StyleBox look;
  look.bg_color = UiTokens::team_color(team, QStringLiteral("panel"));
  // The highlight swaps the border's colour and leaves its width alone, so the content doesn't
  // move during a drag.
  look.set_border(UiTokens::BORDER, _highlight ? UiTokens::BLUE : UiTokens::team_color(team, QStringLiteral("edge")));
  look.set_radius(UiTokens::RADIUS_PANEL);
  look.set_content_margins_all(UiTokens::BORDER);
  set_style(look);
  update();
}

bool ContextPanel::accepts_payload(const QVariant& payload) {
  return _hand->isVisibleTo(this) && _hand->accepts_payload(payload);
}

// Hands the payload on without testing it; the check that the hand is visible and takes it sits in
// accepts_payload().
void ContextPanel::receive_payload(const QVariant& payload) { _hand->receive_payload(payload); }
