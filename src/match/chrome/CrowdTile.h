#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "board/DragPayload.h"
#include "board/HoverSubject.h"
#include "engine/layout/PanelContainer.h"

class Label;
class LifeDial;
class Panel;
class StateBadge;
class TextureRect;

// One occupant of a crowded cell in the stack inspector: a square portrait
// (art, the team's base, life dial, engaged and watch badges), the name and
// either the health or, in the phone layout, a grid of stat pairs. A click
// selects it through the nearest ancestor that takes selections (the
// inspector); a draggable card tile drags its unit out of the cell.
class CrowdTile : public PanelContainer, public HoverSubject {
  Q_OBJECT
public:
  // The life dial of a tile: health now and full health (above 0).
  struct Dial {
    int current = 0;
    int max = 0;
    bool structure = false;
  };
  // What one tile is built from.
  struct Item {
    DragPayload payload;  // a card (its id and team) or a structure (its key and team)
    QString name;
    QString hp;
    QString team;
    QPixmap art;
    bool flip = false;
    QPixmap base;
    bool draggable = false;
    bool destroyed = false;
    // None without a dial.
    std::optional<Dial> dial;
    bool spent = false;
    bool engaged = false;
    QString watch;
    // [caption, value] pairs; empty without stat rows.
    QList<QStringList> stats;
  };

  explicit CrowdTile(const Item& item, QGraphicsItem* parent = nullptr);

  const Item& item() const { return _item; }
  // What the hover card describes over this tile.
  HoverTarget hover_subject() const override {
    if (is_structure()) return HoverTarget::structure(occupant_id(), _item.team);
    return _item.payload.is_empty() ? HoverTarget() : HoverTarget::card(card_id(), _item.team);
  }
  QString card_id() const;
  QString occupant_id() const;
  QString team() const { return _item.team; }
  bool is_structure() const;
  bool is_selected() const { return _selected; }
  bool is_attack_target() const { return _target; }
  bool is_spent() const { return _item.spent; }
  QString watch_state() const { return _item.watch; }
  bool is_engaged() const { return _item.engaged; }
  bool is_locked_out() const { return _locked_out; }
  // The dial's state ({value, max, segments, low, tone}); empty without a dial.
  QVariantMap life_dial() const;
  // The stat slots that have a caption, "ATK 2 · HP 3/5 · ...".
  QString stat_text() const;
  // Whether a click on the tile does something now.
  bool acts() const;

  void set_selected(bool on);
  void set_attack_target(bool on);
  void set_locked_out(bool on);
  void set_own_dim(bool on);
  // The inspector's click context: attack mode, a hand card armed for
  // placing, the selection locked to an acting unit, and the viewer's side.
  void set_click_context(bool attack_mode, bool place_armed, bool selection_locked, const QString& viewer_team);

  QVariant drag_payload(const QPointF& local) override;
  Control* make_drag_preview() override;
  void pointer_cancelled() override;

protected:
  void gui_input(QEvent* event) override;

private:
  void build();
  void paint_portrait();
  void apply_cursor();
  void apply_look();
  void select();

  Item _item;
  bool _selected = false;
  bool _target = false;
  bool _attack_mode = false;
  bool _place_armed = false;
  bool _selection_locked = false;
  QString _viewer;
  bool _locked_out = false;
  bool _own_dim = false;
  bool _pressing = false;
  bool _dragged = false;

  Panel* _portrait = nullptr;
  TextureRect* _art = nullptr;
  LifeDial* _dial = nullptr;
};
