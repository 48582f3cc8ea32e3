#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

#include "state/ExpectView.h"
#include "state/MatchStateView.h"

class TargetResolver;

// What the coach points at for the step on view, and where those things are.
//
// The specs of a step come from the server's expectation while the player
// stands at the server's step (a placement points at its cell and hand card,
// an attack at both cells...), else from the step's own lesson record. Each
// refresh, and each frame while the coach is shown, they are resolved anew
// into three lists in the coach's coordinates:
//   targets     outlined and cut out of the dim, in spec order (with their
//               specs, `outlined`);
//   avoid       the targets that are not the coach's own buttons: the panel
//               keeps off them;
//   keep_clear  what the panel must not cover although nothing outlines it.
// and the outline layer's draw order: lifted above the stack inspector's
// popover while a spec points into it.
class CoachTargets {
public:
  // The outline layer's draw order: its place in the coach, or above the
  // stack inspector's popover, which the match screen keeps above the coach.
  static constexpr int POINTER_LOW = 0;
  static constexpr int POINTER_LIFTED = 2;
  static inline const QString STACK_PREFIX = QStringLiteral("StackInspector");
  // The stack inspector's tiles and the phone attack list's rows are named so
  // (plus the occupant's id made safe for a node name).
  static inline const QString STACK_TILE_PREFIX = QStringLiteral("Tile_");
  static inline const QString TARGET_ROW_PREFIX = QStringLiteral("Target_");

  // What the step engine knows when the specs are chosen.
  struct Step {
    int viewed = -1;  // the step on view; below 0 none
    int live = -1;    // the live step (15 and 39 stand in for 16 and 40)
    int server = -1;  // the server's step
    bool browsing = false;
    bool mobile = false;
    std::optional<ExpectView> expect;
    // Client state the match screen reports.
    bool attack_on = false;
    QString selected;
    QString moving;
    // Phone only: the drawer shows its big view; the phone-local step's
    // drawer is open.
    bool drawer_big = false;
    bool local_open = false;
  };

  // A card's or structure's place on the board.
  struct Cell {
    qint64 lane = -1;
    QString column;
  };

  // ---- Choosing the specs (no node tree needed) --------------------------------------------------
  // The specs of the viewed step: the expectation's while the player stands
  // at the server's step (on a phone also at 15 and 39 of an attack), a
  // phone-local step's open list, else the step's own `targets`.
  static QStringList specs(const Step& step, const MatchStateView& state);
  // The specs an expectation points at, per action type; empty ones left out.
  static QStringList expect_specs(const Step& step, const MatchStateView& state);
  // A board cell's path; "" for a lane below 0. A castle cell has no letter.
  static QString cell_path(qint64 lane, const QString& column);
  // The cell of a card or structure, "" when the id names neither.
  static QString card_cell(const MatchStateView& state, const QString& id);
  // The first card with that id, else the structure keyed by it.
  static std::optional<Cell> occupant(const MatchStateView& state, const QString& id);
  // On a phone: the tile while the drawer shows this card big, else the
  // card's row in the drawer.
  static QString phone_tap(const Step& step, const QString& card_id, const QString& tile);

  // ---- Resolving ---------------------------------------------------------------------------------
  // Targets, outlined specs and the avoid list from `specs`; a board-cell
  // target whose centre lies under one of `covers` (the phone's open drawer
  // or status sheet) is skipped. Nothing without a host.
  void resolve_targets(const TargetResolver& at, const QStringList& specs, const QList<QRectF>& covers = {});
  // The keep-clear rectangles (not clamped); none while browsing back.
  void resolve_keep_clear(const TargetResolver& at, const QStringList& specs, bool browsing);
  // The outline layer's order for a shown coach pointing at `specs`.
  void lift_pointer(bool shown, const QStringList& specs);
  // Not shown: nothing to outline, avoid or keep clear.
  void clear();

  const QList<QRectF>& targets() const { return _targets; }
  const QStringList& outlined() const { return _outlined; }
  const QList<QRectF>& avoid() const { return _avoid; }
  const QList<QRectF>& keep_clear() const { return _keep_clear; }
  int pointer_order() const { return _pointer_order; }

private:
  QList<QRectF> _targets;
  QStringList _outlined;
  QList<QRectF> _avoid;
  QList<QRectF> _keep_clear;
  int _pointer_order = POINTER_LOW;
};
