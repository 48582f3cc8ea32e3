#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

#include "engine/layout/BoxContainer.h"
#include "state/CardCountView.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"
#include "state/Team.h"

class Control;
class HBoxContainer;
class Label;
class PanelContainer;

// Both sides of the match in a few lines: for the viewer's team and then the
// opponent's, the castle's health with this round's damage, a pip per tower
// (standing, damaged or destroyed) and the chips of the card types the team
// has lost, as many as fit with a "+N" chip for the rest. The battle log
// hosts it as "Status" and binds it on every refresh; the phone status
// sheet makes a compact one with larger sizes.
//
//   auto* status = new StatusPanel();
//   status->bind_state(state, "blue");
//
// Node names (the tutorial coach points at some): "Blue" and "Red" blocks
// with a "Rule" between; in a block "Health" ("Who/Name", "Castle" with "Hp",
// "Of" and "Delta", "Spacer", "Towers" with pips "A", "B", "C" and their
// "DeltaA"...), "TowerRow" in compact mode, and "Lost" ("Clip/Chips" with
// chips named by type, "None" and "More/Text").
class StatusPanel : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr int TEAM_GAP = 10;
  static constexpr int ROW_GAP = 10;
  static constexpr int VAD_SIZE = 22;
  static constexpr int VAD_GAP = 6;
  static constexpr int CHIP_GAP = 6;
  static constexpr int CHIP_ART = 22;
  static constexpr int HP_PX = 16;
  static constexpr int HP_ROW_PX = 22;
  static constexpr int NAME_WIDTH = 44;
  static constexpr int LABEL_WIDTH = 110;
  // The narrowest a name gets when the holder is short of width.
  static constexpr int NAME_MIN = 40;

  // A tower pip: a small box in the team's colours with its lane letter.
  class Vad : public Control {
  public:
    static constexpr int STANDING = 0;
    static constexpr int DAMAGED = 1;
    static constexpr int DESTROYED = 2;
    explicit Vad(QGraphicsItem* parent = nullptr);
    int state = STANDING;
    QString letter;
    QColor team_color;
    QColor deep_color;
    int font_base = 12;
    void draw(QPainter* painter) override;
  };

  // A structure with its key in `structures` (the round damage is keyed by it).
  struct KeyedStructure {
    QString key;
    StructureView structure;
  };
  // One team's castle (the last met in key order) and towers by lane letter
  // (the last met per letter).
  struct TeamStructures {
    std::optional<KeyedStructure> castle;
    QMap<QString, KeyedStructure> towers;
  };

  explicit StatusPanel(QGraphicsItem* parent = nullptr);

  // Set by the holder before the first bind.
  int label_width = LABEL_WIDTH;
  double size_scale = 1.0;
  bool compact = false;

  void bind_state(const MatchStateView& state, const QString& viewer);
  QString viewer() const { return _viewer; }

  static TeamStructures structures_of(const MatchStateView& state, const QString& team);
  static int tower_state(const StructureView& tower);
  static QString tower_tip(const QString& team, const QString& column, const StructureView& tower);

  // The shown chips of that team's lost row: {type, text}, the overflow chip as {"+", "+N"}.
  QVariantList chips_for(const QString& team) const;
  // Fits every lost row's chips to its clipping area (after layout, on resize).
  void fit_chips();
  // Narrows the names (down to NAME_MIN) when the panel has less width than
  // `label_width` asks for, and widens them back up to it.
  void fit_names();

  QSizeF minimum_size() const override;

protected:
  void resized_event() override;

private:
  struct ChipRow {
    QString team;
    QPointer<Control> clip;
    QPointer<HBoxContainer> chips;
    QPointer<PanelContainer> more;
  };

  int px(int n) const;
  QVariantList inputs_of(const MatchStateView& state) const;
  QList<Label*> names() const;
  Control* team_block(const MatchStateView& state, const QString& team);
  HBoxContainer* health_row(const MatchStateView& state, const QString& team);
  HBoxContainer* lost_row(const MatchStateView& state, const QString& team);
  PanelContainer* chip(const QString& team, const QString& type, const CardCountView& count);
  Label* text(const QString& name, const QString& value, bool bold, int base, const QColor& ink);

  QString _viewer = Team::BLUE;
  QList<ChipRow> _chip_rows;
  // Everything the shown blocks were built from; a bind with the same inputs
  // keeps them (a snapshot mostly moves the timer and the board, not the
  // castles or the losses).
  QVariantList _built_from;
};
