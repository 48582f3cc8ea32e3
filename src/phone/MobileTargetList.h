#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "engine/layout/BoxContainer.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"

class Label;
class PanelContainer;
class ScrollContainer;

// The attack target list in the big area of the phone drawer: while an
// attack is being aimed it lists the selected unit's legal targets grouped by
// cell, each row with a portrait, a name, the predicted outcome and the
// target's health, under a title and a Cancel button. The groups, names and
// outcomes are the desktop target panel's (`UnitPanel::grouped_targets`,
// `TargetPanel`'s statics), so both lists always agree.
//
// A row picks on a tap: the release of the left button within TAP_SLOP of its
// press, unless a long press claimed it; a finger that moved further
// scrolled the list instead.
//
//   auto* list = new MobileTargetList(big_area);
//   list->bind(state, attacker);
//   connect(list, &MobileTargetList::target_picked, drawer, &MobileDrawer::target_picked);
class MobileTargetList : public VBoxContainer {
  Q_OBJECT
public:
  // ---- Sizes (mock px unless said) -------------------------------------------
  static constexpr double GAP = 6;
  static constexpr double ROW_H = 44;
  static constexpr double ROW_GAP = 5;
  static constexpr double GROUP_GAP = 8;
  static constexpr double PORTRAIT = 36;
  static constexpr double RADIUS = 8;
  static constexpr double EDGE = 2;
  static constexpr double SCROLL_PAD = 6;
  // Screen pixels: the farthest a release may lie from its press and count as a tap.
  static constexpr double TAP_SLOP = 12;

  // Row tags (node properties) the tutorial coach reads.
  static inline const char* const TAG_TARGET_ID = "target_id";
  static inline const char* const TAG_TEAM = "team";

  explicit MobileTargetList(QGraphicsItem* parent = nullptr);

  // Fills the list for the attacking card. The same attacker again keeps the
  // scroll position; another one starts from the top.
  void bind(const MatchStateView& state, const CardView& card);

  // "Target_" and the id, with the characters a node name may not hold as "_".
  static QString row_name(const QString& target_id);

  // ---- Inspection ------------------------------------------------------------
  QString title() const;
  QList<PanelContainer*> rows() const;
  PanelContainer* row_of(const QString& target_id) const;
  QStringList group_labels() const;
  // Emits `target_picked` for that row; false when no row has that id.
  bool tap_row(const QString& target_id);
  void press_cancel();
  ScrollContainer* scroll() const { return _scroll; }

signals:
  void target_picked(const QString& target_id, const QString& team);
  void cancel_pressed();

private:
  void build();
  PanelContainer* make_row(const MatchStateView& state, const TargetView& target);
  QList<Control*> live_groups() const;

  QString _card_id;
  bool _bound = false;
  QPointF _press_at;
  Label* _title = nullptr;
  ScrollContainer* _scroll = nullptr;
  VBoxContainer* _groups = nullptr;
};
