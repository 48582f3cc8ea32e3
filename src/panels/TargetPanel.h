#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>

#include "engine/layout/MarginContainer.h"
#include "panels/UnitPanel.h"
#include "state/CardView.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"
#include "state/TargetView.h"

class GridContainer;
class HBoxContainer;
class Label;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;

// The desktop panel of attack mode: while the viewer's unit chooses what to
// attack, it lists that unit's legal targets grouped by cell, each row with a
// portrait, a name, the server's damage preview and the health. A left press
// on a row asks for that target; the match screen checks it is still legal
// before it sends the attack. The static operations name, picture and measure
// a target's subject; the phone target list builds its rows from them too.
//
//   auto* targets = new TargetPanel();
//   targets->bind(attacker, state);
//   connect(targets, &TargetPanel::target_picked, this, &Match::attack_target);
class TargetPanel : public MarginContainer {
  Q_OBJECT
public:
  static constexpr int PORTRAIT = 32;
  static constexpr int TITLE_PX = 19;
  static constexpr int CHIP_PX = 15;
  static constexpr int GROUP_LABEL_PX = 15;
  static constexpr int ROW_NAME_PX = 17;
  static constexpr int PREVIEW_PX = 15;
  static constexpr int HP_PX = 16;
  static constexpr int HP_MIN_WIDTH = 38;
  static constexpr int GROUP_GAP = 18;
  static constexpr int GROUP_ROW_GAP = 10;
  static constexpr int LINE_GAP = 10;
  static inline const QString MOVE_OPEN = QStringLiteral("Move still open");
  static inline const QString MOVE_DONE = QStringLiteral("Move");
  static inline const QString ATTACK_CHIP = QStringLiteral("Attack \u00b7 pick target");
  static inline const QString CANCEL_ACTION = QStringLiteral("ui_board_cancel");
  static inline const QString CANCEL_WHAT = QStringLiteral("to cancel");

  // What a legal target points to: a structure or a card of the state, as the
  // target names it (the other view stays empty); empty views when the state lacks it.
  struct Subject {
    bool is_structure = false;
    StructureView structure;
    CardView card;
  };

  // "Archer · 3B attacks".
  static QString title_text(const CardView& card);
  // "Target_" and the id, with the characters a node name may not hold as "_":
  // the row's node name here and in the phone's target list, where the
  // tutorial coach looks for it.
  static QString row_name(const QString& target_id);
  static Subject subject_of(const MatchStateView& state, const TargetView& target);
  // "Tower", "Castle", "Knight"; "Structure" or "Hidden" when the subject has no type.
  static QString target_name(const Subject& subject);
  // "4/6"; empty when either number is missing.
  static QString target_hp(const Subject& subject);
  // The structure's picture, the bluff portrait of a face-down card, or the
  // team's portrait of the type (else the catalogue's art).
  static QPixmap target_art(const Subject& subject);
  // Red units face the other way; structures never turn.
  static bool art_flipped(const Subject& subject);

  explicit TargetPanel(QGraphicsItem* parent = nullptr);

  void bind(const CardView& card, const MatchStateView& state);
  // The cancel hint while it is shown, else empty.
  QString hint_text() const;
  QString title() const;
  // The chips' texts, in order.
  QStringList chip_texts() const;
  // The group columns, in order.
  QList<VBoxContainer*> groups() const;
  bool is_built() const { return _built; }
  // Lays the groups side by side when each has the room a row needs, else
  // fewer to a line, and gives each row's preview the width its row has
  // left beside the name and the health (up to the whole preview); a longer
  // preview wraps.
  void fit_rows();

  void _on_text_size_changed() override;

signals:
  void target_picked(const QString& target_id, const QString& team);

protected:
  void entered_scene() override;

private:
  void build();
  void set_hint();
  void on_setting_changed(const QString& key);
  PanelContainer* chip(const QString& text, const QColor& fill, const QColor& border, const QColor& dot_fill,
                       const QColor& dot_edge);
  VBoxContainer* group_column(const UnitPanel::TargetGroup& group, const MatchStateView& state);
  PanelContainer* target_row(const TargetView& target, const MatchStateView& state);
  // Each row with its preview and the width the rest of its line takes: its
  // other parts, the gaps between them and the row's inner margins.
  struct RowFit {
    PanelContainer* row;
    Label* preview;
    qreal rest;
  };
  QList<RowFit> row_fits() const;
  // The width the widest row needs to show its name, health and a preview
  // on two lines at most.
  int row_need() const;
  static int two_line_width(const QString& text, const QFont& font, int px);
  void choose_columns();

  bool _built = false;
  Label* _title = nullptr;
  HBoxContainer* _chips = nullptr;
  Label* _hint = nullptr;
  ScrollContainer* _scroll = nullptr;
  GridContainer* _groups = nullptr;
};
