#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "engine/layout/MarginContainer.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "state/TargetView.h"

class ActionTile;
class ColorRect;
class HBoxContainer;
class Label;
class PanelContainer;
class PortraitWell;
class VBoxContainer;

// The desktop panel of the one unit the viewer is about to act with: its cell
// and type, portrait, stat chips, state chip or turn note, the four action
// tiles and a strip that tells what the hovered, pinned or armed action does
// or why it is off. A press on an open tile leaves as a signal; the match
// screen decides what it means.
//
// The class also holds the one reading of the server's per-unit fields that
// every view of a unit shares (the phone unit view, the hover card, the match
// screen's own checks): which action is open, why one is off, the state a
// unit is in, its targets grouped by cell and the preview of one attack. The
// phone layout and the tutorial coach compare some of these texts literally,
// so they are constants here.
//
//   auto* unit = new UnitPanel();                 // builds itself on entering the tree
//   unit->bind(card, state, "blue", false, false);
//   connect(unit, &UnitPanel::defend_pressed, this, &Match::send_defend);
class UnitPanel : public MarginContainer {
  Q_OBJECT
public:
  // ---- Rule texts ----------------------------------------------------------
  static inline const QString MOVE_TIP = QStringLiteral(
      "Moves along its lane; it can still attack after. An engaged unit (an enemy unit on its tile) can only step "
      "back.");
  static inline const QString ATTACK_TIP = QStringLiteral(
      "Its attack comes off the target's health. A tower, a castle or a defending unit may hit back. An engaged unit "
      "can't attack a tower or a castle. It can still move after attacking.");
  static inline const QString DEFEND_LINE = QStringLiteral("+2 HP \u00b7 hits back \u00b7 shields");
  static inline const QString DEFEND_TIP = QStringLiteral(
      "Defend: +2 health, and until the round ends this unit hits back any unit that attacks it from within its "
      "range. Standing on its tower's tile or one tile either side in its lane (or next to its castle), it shields "
      "that tower or castle: the enemy must defeat it before attacking it, and the tower or castle hits back for it. "
      "It can't move or attack this round, and defending ends your turn.");
  static inline const QString WATCH_LINE = QStringLiteral("Fires once at the first enemy in range");
  static inline const QString WATCH_TIP = QStringLiteral(
      "Watch: until the round ends, the first enemy unit in this lane that moves into this unit's range or attacks "
      "from within it takes this unit's attack first: before an attack, so an attacker it destroys never strikes. It "
      "fires once, and nothing hits back for the shot. It can't move or attack this round, and watching ends your "
      "turn.");
  static inline const QString ENGAGED_TIP = QStringLiteral(
      "Engaged: an enemy unit shares this tile. It can't attack a tower or a castle, and can only step back, until "
      "the tile is clear.");
  static inline const QString WATCHING_TIP = QStringLiteral(
      "Watching: it fires once, before the enemy acts, at the first enemy unit in its lane that moves into its range "
      "or attacks from it.");

  // ---- Refusal texts (why_off) ---------------------------------------------
  static inline const QString NOT_YOUR_TURN = QStringLiteral("Not your turn.");
  static inline const QString DONE_ROUND = QStringLiteral("Done this round: it acts again next round.");
  static inline const QString OTHER_ACTING = QStringLiteral("Another unit is acting this turn.");
  static inline const QString ENGAGED_MOVE =
      QStringLiteral("Engaged by %1: it can only step back, and nothing behind it is free.");
  static inline const QString NO_MOVE = QStringLiteral("No tile to move to.");
  static inline const QString ENGAGED_ATTACK =
      QStringLiteral("Engaged by %1: no tower or castle, and no unit in range.");
  static inline const QString NO_TARGET = QStringLiteral("No target in range.");
  static inline const QString ALREADY_WATCHED = QStringLiteral("Already watched this round.");
  static inline const QString WHOLE_TURN = QStringLiteral("Already moved or attacked: %1 takes the unit's whole turn.");
  static inline const QString ENEMY_UNIT = QStringLiteral("an enemy unit");

  // ---- State chips: {label, tooltip, kind} ----------------------------------
  static inline const QString CHIP_ENGAGED = QStringLiteral("engaged");
  static inline const QString CHIP_WATCHING = QStringLiteral("watching");
  static inline const QString CHIP_FIRED = QStringLiteral("fired");
  static inline const QString CHIP_DEFENDING = QStringLiteral("defending");
  static inline const QString ENGAGED_LABEL = QStringLiteral("Engaged \u00b7 %1");
  static inline const QString WATCHING_LABEL = QStringLiteral("Watching \u00b7 fires once");
  static inline const QString FIRED_LABEL = QStringLiteral("Watched \u00b7 fired");
  static inline const QString DEFENDING_LABEL = QStringLiteral("Defending \u00b7 hits back");
  // How a state chip of a kind is drawn, here and in the phone unit view.
  struct ChipLook {
    QColor fill;
    QColor ink;
    QColor border;
  };
  static ChipLook chip_look(const QString& kind);

  // ---- Target groups ---------------------------------------------------------
  // The legal targets of one cell, as the attack lists show them.
  struct TargetGroup {
    bool same = false;    // the unit's own cell
    bool castle = false;  // a castle cell other than the unit's own
    qint64 lane = -1;
    QString column;
    QString label;           // "NEXT TILE · 6B", "RED CASTLE", ...
    QString note;            // "no move needed", "range 2"
    QList<TargetView> rows;  // in the server's order
  };
  static inline const QString NO_TARGET_LINE = QStringLiteral("NO TARGET IN RANGE");

  // ---- The actions, in tile order -------------------------------------------
  static inline const QString MOVE = QStringLiteral("move");
  static inline const QString ATTACK = QStringLiteral("attack");
  static inline const QString DEFEND = QStringLiteral("defend");
  static inline const QString WATCH = QStringLiteral("watch");
  struct Action {
    QString which;
    QString title;
    QString key_action;
    QString kind;
  };
  static const QList<Action>& ACTIONS();
  static inline const QString KIND_ACT = QStringLiteral("act");
  static inline const QString KIND_STANCE = QStringLiteral("stance");
  static inline const QString TAG_DONE = QStringLiteral("DONE");
  static inline const QString TAG_OPTIONAL = QStringLiteral("OPTIONAL");
  static inline const QString TAG_ENDS_TURN = QStringLiteral("ENDS TURN");
  static inline const QString ENDS_TURN_TAIL = QStringLiteral(" \u00b7 ends your turn");

  // ---- Sizes (base sizes scale with the text size) ---------------------------
  static constexpr int ROOM = 174;
  static constexpr int PORTRAIT_MAX = 118;
  static constexpr int PORTRAIT_MIN = 64;
  static constexpr int NAME_PX = 16;
  static constexpr int TILE_MAX = 74;
  static constexpr int TILE_MIN = 48;
  static constexpr int TILE_NAME_PX = 22;
  static constexpr int TILE_NAME_MIN_PX = 13;
  static constexpr int TILE_TAG_PX = 11;
  static constexpr int KEY_PX = 11;
  static constexpr int CHIP_PX = 15;
  static constexpr int STRIP_NAME_PX = 17;
  static constexpr int STRIP_TEXT_PX = 15;
  static constexpr int NOTE_PX = 15;
  static constexpr int GLYPH = 14;
  static constexpr int SIDE_MARGIN = 16;
  static constexpr int COLUMN_GAP = 14;
  static constexpr int CHIP_GAP = 6;
  static constexpr int TILE_GAP = 8;
  struct Spacing {
    int margin;
    int gap;
    int name_gap;
    int name_pad;
    int chip_pad;
    int strip_pad;
  };
  static constexpr Spacing NORMAL{12, 8, 6, 4, 2, 6};
  static constexpr Spacing TIGHT{8, 5, 4, 2, 1, 3};
  static inline const QString HINT = QStringLiteral("Move + Attack, any order \u00b7 or one stance");
  static inline const QString STRIP_IDLE = QStringLiteral("Hover an action for what it does");
  static inline const QString DONE_NOTE = QStringLiteral("Done this round");
  static inline const QString HIDDEN = QStringLiteral("Hidden");

  // ---- Tile palettes ---------------------------------------------------------
  struct Paint {
    QColor fill;
    QColor border;
    QColor accent;
    QColor cap_border;
    QColor glow;
  };
  static inline const QString PALETTE_STANCE = QStringLiteral("stance");
  // Palette name ("move", "attack", "stance") → its colours.
  static const QHash<QString, Paint>& PAINT();
  // The palette of a name; the stance palette for any other.
  static const Paint& paint_of(const QString& palette);
  static constexpr QColor STANCE_ON_BG{0x1c, 0x26, 0x47};
  static constexpr QColor ON_BORDER{0xe8, 0xec, 0xf7};
  // Stat chip name → the tint of its glyph.
  static const QHash<QString, QColor>& CHIP_TINT();

  // ---- The shared rules (static, no state) ----------------------------------
  // Move is open: the unit is not spent and has a move left.
  static bool move_enabled(const CardView& card);
  // Attack is open: the unit is not spent and has a target in range.
  static bool attack_enabled(const CardView& card);
  // A stance is open only in the viewer's turn, for the unit acting (or any
  // when none is), before it has moved or attacked.
  static bool defend_enabled(const MatchStateView& state, const CardView& card, const QString& viewer_team);
  static bool watch_enabled(const MatchStateView& state, const CardView& card, const QString& viewer_team);
  // The match plays with Watch.
  static bool watch_offered(const MatchStateView& state);
  // Why `which` ("move", "attack", "defend" or "watch") is off; "" when no
  // reason is known. The turn, spent and other-unit reasons come first, so the
  // text may be set for an open action: callers show it only for one that is off.
  static QString why_off(const MatchStateView& state, const CardView& card, const QString& viewer_team,
                         const QString& which);
  // The card in play that holds `card` engaged; empty when none or unknown.
  static CardView engaged_holder(const MatchStateView& state, const CardView& card);
  // "Red Knight"; "an enemy unit" for a face-down card.
  static QString unit_name(const CardView& card);
  // {label, tooltip, kind}, or empty when the unit is in no special state.
  static QStringList state_chip(const MatchStateView& state, const CardView& card);
  // The legal targets by cell: the unit's own cell first, then by tile and
  // lane letter. Without a state, castle groups carry no team.
  static QList<TargetGroup> grouped_targets(const CardView& card, const MatchStateView& state = {});
  // "3 targets in range: 1 here, 2 in 4B." or "NO TARGET IN RANGE".
  static QString attack_line(const CardView& card);
  // "−4 · it hits back −2 · −5 in all" and the like.
  static QString preview_text(const TargetView& target);
  // A small well with a caption over a value, ignoring the pointer; the caller places it.
  static PanelContainer* stat_cell(const QString& caption, const QString& value);

  // ---- The panel -------------------------------------------------------------
  explicit UnitPanel(QGraphicsItem* parent = nullptr);

  void bind(const CardView& card, const MatchStateView& state, const QString& viewer_team, bool move_armed,
            bool attack_armed);
  // Pins the strip to `which` when it names a tile, else clears the pin.
  PanelContainer* pin_detail(const QString& which);

  bool tight() const { return _tight; }
  int tile_height() const { return _tile_height; }
  PortraitWell* portrait() const { return _portrait; }
  PanelContainer* name_box() const { return _name_box; }
  QString name_text() const;
  bool wraps() const { return false; }
  ActionTile* action_card(const QString& which) const;
  QList<ActionTile*> buttons() const;
  QVariantMap detail(const QString& which) const;
  QString strip_action() const;
  QStringList strip_texts() const;
  QString state_text() const;
  QStringList chip_values() const;
  QString turn_note() const;
  bool action_enabled(const QString& which) const;
  QString key_cap(const QString& which) const;
  bool is_built() const { return _built; }

  void _on_text_size_changed() override;

signals:
  void move_pressed();
  void attack_pressed();
  void defend_pressed();
  void watch_pressed();

protected:
  void entered_scene() override;

private:
  void build();
  void build_tiles();
  void rebuild_chips(const CardView& card, const MatchStateView& state);
  PanelContainer* stat_chip(const QString& name, const QString& glyph, const QString& value, const QString& tip);
  void paint_tiles();
  void paint_strip();
  void sync_key_caps();
  void on_setting_changed(const QString& key);
  void on_tile_pressed(const QString& which);
  void on_tile_hover(const QString& which, bool inside);
  void fit();
  void apply_spacing(const Spacing& spacing);
  qreal strip_height() const;
  int spacing_need(const Spacing& spacing);
  void fit_title(ActionTile* tile);
  int index_of(const QString& which) const;
  bool tile_shown(const QString& which) const;

  bool _built = false;
  bool _tight = false;
  int _tile_height = TILE_MAX;
  int _portrait_side = PORTRAIT_MAX;
  Spacing _spacing = NORMAL;
  QString _hovered;
  QString _armed;
  QString _pinned;

  HBoxContainer* _columns = nullptr;
  VBoxContainer* _left = nullptr;
  PanelContainer* _name_box = nullptr;
  Label* _name = nullptr;
  PortraitWell* _portrait = nullptr;
  VBoxContainer* _side = nullptr;
  HBoxContainer* _chips = nullptr;
  HBoxContainer* _actions = nullptr;
  ColorRect* _divider = nullptr;
  QList<ActionTile*> _tiles;
  PanelContainer* _strip = nullptr;
  Label* _strip_name = nullptr;
  Label* _strip_text = nullptr;
  QList<QPointer<PanelContainer>> _chip_list;
  QPointer<PanelContainer> _state_chip;
  QPointer<Label> _note;
};
