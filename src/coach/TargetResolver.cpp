/*
 * Finds the on-screen rectangle of whatever a tutorial step points at. A spec goes through
 * resolve, which turns tokens into node paths with the help of the match state's cards; node_rect
 * then looks the path up below the host, and _control_rect drops hidden nodes and maps the rest
 * into the coach's coordinates. Lookups by pattern share search, a depth-first walk over drawn and
 * plain object children. clamp_target is a separate last step for the caller, since resolve
 * returns its rectangles uncut. An empty rectangle stands for failure throughout, so parts that
 * cannot be found drop out of a union.
 */
#include "coach/TargetResolver.h"

#include <QGraphicsObject>

#include <algorithm>

#include "coach/TargetSpec.h"
#include "coach/TutorialCopy.h"
#include "core/Rec.h"
#include "engine/Control.h"
#include "engine/NodePath.h"
#include "panels/UnitsPanel.h"

namespace {

using T = TutorialCopy;

// Both sides must be above zero, so a rectangle that a cut has turned inside out, with a negative
// width, counts as empty too.
bool has_area(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

// Calls `visit` on every node below `node`, depth first, a node before its
// children, children in the order node paths see them (drawn children, then
// plain object children), until it answers true.
template <typename Visit>
QObject* search(const QObject* node, const Visit& visit) {
  const auto* item = qobject_cast<const QGraphicsObject*>(node);
  if (item) {
    for (QGraphicsItem* child_item : item->childItems()) {
      QGraphicsObject* child = child_item->toGraphicsObject();
      if (!child) continue;
      if (visit(child)) return child;
      if (QObject* deeper = search(child, visit)) return deeper;
    }
  }
  for (QObject* child : node->children()) {
    // A drawn child of this node was seen above.
    if (item) {
      // Only children drawn under this very node are skipped. One that is a child by name but
      // drawn elsewhere, like the outline layer PointerLift has lifted into the host, is still
      // found here.
      if (auto* drawn = qobject_cast<QGraphicsObject*>(child); drawn && drawn->parentItem() == item) continue;
    }
    if (visit(child)) return child;
    if (QObject* deeper = search(child, visit)) return deeper;
  }
  return nullptr;
}

}  // namespace

TargetResolver::TargetResolver(const Control* host, const Control* coach, const MatchStateView& state,
                               const QString& viewer, bool mobile)
    : _host(host), _coach(coach), _state(state), _viewer(viewer), _mobile(mobile) {}

// ---- Finding nodes ---------------------------------------------------------------------------------

QObject* TargetResolver::find_matching(const QObject* base, QStringView pattern) {
  if (!base) return nullptr;
  return search(base, [pattern](const QObject* node) { return TargetSpec::matches(pattern, node->objectName()); });
}

QObject* TargetResolver::find(const QObject* root, const QString& path) {
  if (!root) return nullptr;
  // "Notifications/Parchment//RoundEnd" is cut at 23: the left part is looked up as a plain path,
  // and "RoundEnd" is matched against whole object names at any depth below it.
  const qsizetype cut = path.indexOf(TargetSpec::SEARCH);
  if (cut < 0) return NodePath::find(root, path);
  const QObject* base = NodePath::find(root, path.left(cut));
  return find_matching(base, QStringView(path).mid(cut + TargetSpec::SEARCH.size()));
}

QRectF TargetResolver::_control_rect(const QObject* node) const {
  const auto* control = qobject_cast<const Control*>(node);
  if (!control || !control->is_visible_in_tree()) return {};
  const QRectF global = control->global_rect();
  return _coach ? _coach->mapRectFromScene(global) : global;
}

QRectF TargetResolver::node_rect(const QString& path) const {
  if (!_host) return {};
  return _control_rect(find(_host, path));
}

QRectF TargetResolver::_union_of(const QStringList& paths) const {
  QRectF out;
  for (const QString& path : paths) {
    const QRectF r = node_rect(path);
    // Hidden or absent parts come back without area and are left out. The result is one bounding
    // rectangle, so the space between two far parts belongs to it as well.
    if (has_area(r)) out = out.isNull() ? r : out.united(r);
  }
  return out;
}

// ---- The viewer's cards ----------------------------------------------------------------------------

CardView TargetResolver::own_card_of(const QString& card_type) const {
  for (const CardView& card : _state.cards())
    if (!card.is_empty() && card.team() == _viewer && card.card_type() == card_type) return card;
  return {};
}

QRectF TargetResolver::target_row_rect(const QString& card_type) const {
  const QObject* list = find(_host, T::M_TARGET_LIST);
  if (!list) return {};
  const QObject* row = search(list, [this, &card_type](const QObject* node) {
    if (!TargetSpec::matches(TARGET_ROW_PATTERN, node->objectName())) return false;
    const QString id = Rec::text_form(node->property(TARGET_ID_TAG.constData()));
    if (id.isEmpty()) return false;
    // A row aimed at a structure is no card of any type.
    const CardView target = _state.card(id);
    return !target.is_empty() && target.card_type() == card_type;
  });
  if (!row) return {};
  // The row is turned back into a path so that node_rect applies the same visibility test and
  // mapping as for other targets. It is measured by name, so row names have to differ below the
  // list.
  return node_rect(T::M_TARGET_LIST + TargetSpec::SEARCH + row->objectName());
}

// ---- Resolving a spec ------------------------------------------------------------------------------

QRectF TargetResolver::resolve(const QString& spec) const { return resolve(TargetSpec::parse(spec)); }

QRectF TargetResolver::resolve(const TargetSpec& spec) const {
  if (!_host) return {};
  switch (spec.form()) {
    case TargetSpec::Form::OWN_CARDS: {
      QStringList paths;
      for (const CardView& card : _state.cards()) {
        if (card.is_empty() || card.team() != _viewer || card.lane() < 0) continue;
        // Despite their names, lane() gives the tile number here and column() the lane letter, so
        // 4 and "B" name cell 4B. Cards sharing a cell add its path once.
        const QString path = T::cell(int(card.lane()), card.column());
        if (!paths.contains(path)) paths << path;
      }
      return _union_of(paths);
    }
    case TargetSpec::Form::CELL_OF:
    case TargetSpec::Form::ROW_OF:
    case TargetSpec::Form::UNIT_OF: {
      const CardView card = own_card_of(spec.card_type());
      if (card.is_empty()) return {};
      // Both list rows are named after the card's id, so a card without a cell can still be
      // pointed at; only CELL_OF needs a lane of 0 or more.
      if (spec.form() == TargetSpec::Form::ROW_OF)
        return node_rect(T::CONTEXT + QStringLiteral("/Column/Units") + TargetSpec::SEARCH +
                         UnitsPanel::row_name(card.id()));
      if (spec.form() == TargetSpec::Form::UNIT_OF)
        return node_rect(T::M_DRAWER + TargetSpec::SEARCH + UnitsPanel::row_name(card.id()));
      if (card.lane() < 0) return {};
      return node_rect(T::cell(int(card.lane()), card.column()));
    }
    case TargetSpec::Form::TARGET_OF: return target_row_rect(spec.card_type());
    case TargetSpec::Form::PATHS: return _union_of(spec.parts());
  }
  return {};
}

// ---- Clamping --------------------------------------------------------------------------------------

bool TargetResolver::_avatar_covered(const QRectF& avatar) const {
  // The phone's status sheet slides in over the avatar: what lies under the
  // sheet is out of sight, so nothing needs to stop short of it.
  if (!_mobile) return false;
  const QRectF sheet = node_rect(T::M_STATUS);
  return has_area(sheet) && sheet.contains(avatar.center());
}

QRectF TargetResolver::clamp_target(const QRectF& rect) const {
  if (!has_area(rect)) return {};
  if (!_host) return {};
  // The coach's own rectangle, or the screen's in the scene without one.
  const QRectF own = _coach ? QRectF(QPointF(0, 0), _coach->size()) : _host->global_rect();
  // With OUTLINE_REACH at 10, a coach of 1000 by 600 leaves targets the range 10 to 990 across and
  // 10 to 590 down.
  const QRectF inner = own.adjusted(OUTLINE_REACH, OUTLINE_REACH, -OUTLINE_REACH, -OUTLINE_REACH);
  QRectF out = rect.intersected(inner);
  if (!has_area(out)) return {};
  const QRectF avatar = node_rect(_mobile ? M_OPPONENT_AVATAR : T::OPPONENT_AVATAR);
  if (has_area(avatar) && !_avatar_covered(avatar) && avatar.intersects(out) && out.left() < avatar.left()) {
    // With the avatar's left edge at 900, a target from 700 to 950 now ends at 890. One that
    // starts at 895 would end before it begins, and the check below makes it empty.
    out.setRight(std::min(out.right(), avatar.left() - OUTLINE_REACH));
    if (!has_area(out)) return {};
  }
  return out;
}
