/*
 * Chooses the spec strings for the step on view and resolves them into rectangles. The static
 * half, from specs down to phone_tap, depends only on its arguments and builds an ordered list.
 * The other half takes spec lists and rewrites the stored rectangle lists, with the resolver
 * supplying the geometry. An empty string stands for a place that cannot be named and is dropped
 * before the list is returned by expect_specs.
 */
#include "coach/CoachTargets.h"

#include <algorithm>

#include "coach/LessonView.h"
#include "coach/TargetResolver.h"
#include "coach/TargetSpec.h"
#include "coach/TutorialCopy.h"
#include "engine/NodePath.h"
#include "panels/UnitsPanel.h"

namespace {

using T = TutorialCopy;

const QString PLACE_CARD = QStringLiteral("place_card");
const QString MOVE_CARD = QStringLiteral("move_card");
const QString ATTACK = QStringLiteral("attack");
const QString DEFEND = QStringLiteral("defend");
const QString WATCH = QStringLiteral("watch");
const QString TEAM_READY = QStringLiteral("team_ready");
const QString END_TURN = QStringLiteral("end_turn");
const QString REVEAL_DONE = QStringLiteral("reveal_phase_complete");
const QString ROUND_DONE = QStringLiteral("end_round_complete");

// Appended to the hand's path and followed by a card type, so it must keep its leading slash and
// trailing underscore.
const QString HAND_CARD = QStringLiteral("/VBox/Cards/Card_");
const QString DEFEND_TILE = QStringLiteral("Stances/DefendTile");

bool has_area(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

}  // namespace

// ---- Choosing the specs --------------------------------------------------------------------------

QStringList CoachTargets::specs(const Step& step, const MatchStateView& state) {
  // The cases go from strict to loose. The expectation counts only when the live step equals the
  // server's; the phone's two attack steps are let through without that match, and an open
  // phone-local step uses its own list. If the chosen case yields nothing, as with an unknown
  // action type, the lesson's targets are used.
  const int id = step.viewed;
  if (id < 0) return {};
  QStringList out;
  if (!step.browsing && step.server != -1 && step.live == step.server && step.expect && !T::is_info(id)) {
    out = expect_specs(step, state);
  } else if (step.mobile && !step.browsing && step.expect && step.expect->action_type() == ATTACK &&
             (id == T::ATTACK_MODE_STEP || id == T::STACK_STEP)) {
    out = expect_specs(step, state);
  } else if (step.mobile && !step.browsing && T::is_phone_local(id) && step.local_open) {
    out = T::open_targets(id);
  }
  // An expectation that points at nothing falls back to the lesson's own.
  if (out.isEmpty()) out = LessonView(T::step(id, step.mobile)).targets();
  return out;
}

// Builds the list in pointing order, one branch per action type. Helpers may add empty strings,
// for instance for a card that is not on the board, and these are removed at the end, so branches
// need not check for them.
QStringList CoachTargets::expect_specs(const Step& step, const MatchStateView& state) {
  if (!step.expect) return {};
  const ExpectView& expect = *step.expect;
  const QString type = expect.action_type();
  const bool phone = step.mobile;
  QStringList out;
  if (type == PLACE_CARD) {
    // The brackets close before card_type(), so the type is appended to the phone's tile path as
    // well as to the hand card's path.
    out << cell_path(expect.lane(), expect.column())
        << (phone ? T::M_HAND_TILE : T::HAND + HAND_CARD) + expect.card_type();
  } else if (type == MOVE_CARD) {
    // On a phone the second spec depends on progress: until this very card is being moved it is
    // the next tap that leads there, afterwards it is the destination cell.
    const QString mover = expect.card_id();
    out << card_cell(state, mover);
    const QString destination = cell_path(expect.target_lane(), expect.target_column());
    if (!phone)
      out << destination << T::CONTEXT;
    else
      out << (step.moving == mover ? destination : phone_tap(step, mover, T::M_MOVE_TILE));
  } else if (type == ATTACK) {
    const QString attacker = expect.attacker_id();
    const QString target = expect.target_id();
    // Tested before the phone split, so the stack pick points at the same tile on both layouts.
    if (step.live == T::STACK_PICK_STEP) {
      out << T::STACK_TILE + STACK_TILE_PREFIX + NodePath::safe_name(target) << T::STACK;
    } else if (!phone) {
      out << card_cell(state, attacker) << card_cell(state, target) << T::CONTEXT;
    } else {
      // The attacker's cell always comes first. With attack mode off the next tap follows; with it
      // on, the stack step points at the target's cell, and other steps at the target's list row
      // and then its cell.
      out << card_cell(state, attacker);
      if (!step.attack_on)
        out << phone_tap(step, attacker, T::M_ATTACK_TILE);
      else if (step.live == T::STACK_STEP)
        out << card_cell(state, target);
      else
        out << T::M_TARGET_LIST + TargetSpec::SEARCH + TARGET_ROW_PREFIX + NodePath::safe_name(target)
            << card_cell(state, target);
    }
  } else if (type == DEFEND) {
    const QString card = expect.card_id();
    out << card_cell(state, card) << (phone ? phone_tap(step, card, T::M_UNIT_VIEW + DEFEND_TILE) : T::CONTEXT);
  } else if (type == WATCH) {
    const QString card = expect.card_id();
    out << card_cell(state, card) << (phone ? phone_tap(step, card, T::M_WATCH_TILE) : T::WATCH_CARD);
  } else if (type == TEAM_READY) {
    out << (phone ? T::M_PRIMARY : T::PRIMARY) << (phone ? T::M_OPPONENT : T::PLATE);
  } else if (type == END_TURN) {
    out << (phone ? T::M_PRIMARY : T::PRIMARY);
  } else if (type == REVEAL_DONE) {
    out << (phone ? T::M_PHASE_CHIP : T::PHASE_CHIP);
  } else if (type == ROUND_DONE) {
    out << T::ROUND_END;
    if (!phone) out << T::DISCARD;
  }
  out.removeAll(QString());
  return out;
}

// A default Cell has lane -1 and so ends here as an empty path.
QString CoachTargets::cell_path(qint64 lane, const QString& column) {
  if (lane < 0) return {};
  return T::cell(int(lane), column);
}

// Cards are looked up first, so a card wins if a structure has the same id.
std::optional<CoachTargets::Cell> CoachTargets::occupant(const MatchStateView& state, const QString& id) {
  if (id.isEmpty()) return std::nullopt;
  const CardView card = state.card(id);
  if (!card.is_empty()) return Cell{card.lane(), card.column()};
  const StructureView structure = state.structure(id);
  if (!structure.is_empty()) return Cell{structure.lane(), structure.column()};
  return std::nullopt;
}

QString CoachTargets::card_cell(const MatchStateView& state, const QString& id) {
  const std::optional<Cell> at = occupant(state, id);
  return at ? cell_path(at->lane, at->column) : QString();
}

// The big view must show this card; if another is selected, the tile would act on the wrong one,
// so the card's own row is given instead.
QString CoachTargets::phone_tap(const Step& step, const QString& card_id, const QString& tile) {
  if (step.drawer_big && step.selected == card_id) return tile;
  return T::M_DRAWER + TargetSpec::SEARCH + UnitsPanel::row_name(card_id);
}

// ---- Resolving -----------------------------------------------------------------------------------

void CoachTargets::clear() {
  _targets.clear();
  _outlined.clear();
  _avoid.clear();
  _keep_clear.clear();
}

// Targets and outlined grow together and share indices, while avoid can be shorter. The keep-clear
// list is left alone, so it needs its own call.
void CoachTargets::resolve_targets(const TargetResolver& at, const QStringList& specs, const QList<QRectF>& covers) {
  _targets.clear();
  _outlined.clear();
  _avoid.clear();
  if (!at.has_host()) return;
  for (const QString& spec : specs) {
    const QRectF r = at.clamp_target(at.resolve(spec));
    if (!has_area(r)) continue;
    // Only the centre decides: a cell partly under a cover stays a target as long as its middle is
    // free. Specs other than board cells are not tested, since they may lie on the cover itself.
    if (TargetSpec::is_board_cell(spec)) {
      const QPointF centre = r.center();
      const bool covered = std::any_of(covers.cbegin(), covers.cend(),
                                       [&centre](const QRectF& cover) { return cover.contains(centre); });
      if (covered) continue;
    }
    _targets << r;
    _outlined << spec;
    if (!TargetSpec::is_coach_own(spec)) _avoid << r;
  }
}

// Clears before the early return, so browsing back also drops the rectangles of the previous
// refresh.
void CoachTargets::resolve_keep_clear(const TargetResolver& at, const QStringList& specs, bool browsing) {
  _keep_clear.clear();
  if (!at.has_host() || browsing) return;
  for (const QString& spec : specs) {
    const QRectF r = at.resolve(spec);
    if (has_area(r)) _keep_clear << r;
  }
}

// One spec into the stack inspector is enough to lift the whole layer. Passing shown as false
// lowers it again, which clear does not do.
void CoachTargets::lift_pointer(bool shown, const QStringList& specs) {
  const bool into_stack =
      std::any_of(specs.cbegin(), specs.cend(), [](const QString& spec) { return spec.startsWith(STACK_PREFIX); });
  _pointer_order = shown && into_stack ? POINTER_LIFTED : POINTER_LOW;
}
