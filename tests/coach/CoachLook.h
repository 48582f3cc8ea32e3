#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include "coach/Coach.h"
#include "coach/TutorialCopy.h"
#include "engine/Control.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "state/MatchStateView.h"

// What a new player should see of a lesson, checked on the real screen: every
// node the lesson names that is on screen is ringed by one of the coach's
// outlines, and the lesson panel covers none of them. The named nodes are
// found here from the node tree and the state, apart from the coach's own
// resolution: a node path, "base//name" (the first node of that name below
// base), parts joined by "|" (their enclosing rectangle), and the tokens for
// the viewer's cards.
class CoachLook {
public:
  static constexpr double EDGE = 10.0;  // outlines stay this far inside the screen
  static constexpr double SLACK = 1.0;  // rounding of on-screen rectangles

  // What is wrong with the lesson on view, in words; empty when nothing is.
  // `checked` counts the named nodes that were on screen to check.
  static QStringList problems(Main* screen, int* checked = nullptr) {
    QStringList out;
    Coach* coach = screen->coach();
    if (!coach || !coach->shown()) return out;
    const int step = coach->viewed_step();
    const QList<QRectF> outlines = coach->target_rects();
    const QRectF panel = coach->panel_rect();
    if (panel.isEmpty()) out << QStringLiteral("step %1: no panel").arg(step);
    const QRectF sheet = sheet_rect(screen);
    for (const QString& spec : coach->target_specs()) {
      const QRectF named = clamp(screen, rect_of(screen, spec));
      if (named.isEmpty()) continue;
      if (checked) ++*checked;
      bool ringed = false;
      for (const QRectF& r : outlines) ringed = ringed || r.adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(named);
      // A board cell under the round-end sheet is out of sight: it is not outlined.
      if (board_cell(spec) && sheet.contains(named.center())) {
        if (ringed)
          out << QStringLiteral("step %1: %2 at %3 is outlined under the round-end sheet")
                     .arg(step)
                     .arg(spec, text(named));
        continue;
      }
      if (!ringed) out << QStringLiteral("step %1: %2 at %3 is not outlined").arg(step).arg(spec, text(named));
      if (!spec.startsWith(QStringLiteral("Coach/")) && overlaps(panel, named))
        out << QStringLiteral("step %1: the panel %2 covers %3 at %4").arg(step).arg(text(panel), spec, text(named));
    }
    return out;
  }

  // The enclosing rectangle of what a spec names, in the coach's coordinates.
  static QRectF rect_of(Main* screen, const QString& spec) {
    using T = TutorialCopy;
    const MatchStateView state = screen->bound_state();
    const QString viewer = screen->viewer_team();
    if (spec == T::OWN_CARDS) {
      QRectF all;
      for (const CardView& card : state.cards())
        if (card.team() == viewer && card.lane() >= 0) all = all.united(node_rect(screen, cell(card)));
      return all;
    }
    if (spec.startsWith(T::CELL_OF)) {
      const QString type = spec.mid(T::CELL_OF.size()).section(QLatin1Char(':'), 0, 0);
      for (const CardView& card : state.cards())
        if (card.team() == viewer && card.card_type() == type) return node_rect(screen, cell(card));
      return {};
    }
    QRectF all;
    for (const QString& part : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
      const QRectF r = node_rect(screen, part);
      if (!r.isEmpty()) all = all.united(r);
    }
    return all;
  }

private:
  static QString cell(const CardView& card) { return TutorialCopy::cell(int(card.lane()), card.column()); }

  static bool board_cell(const QString& spec) {
    using T = TutorialCopy;
    return spec.startsWith(T::CELLS) || spec.startsWith(T::CELL_OF) || spec == T::OWN_CARDS;
  }

  // The round-end sheet while it is up, in the coach's coordinates; else empty.
  static QRectF sheet_rect(Main* screen) {
    Notifications* layer = screen->notifications();
    Parchment* sheet = layer ? layer->parchment() : nullptr;
    if (!sheet || !sheet->is_visible_in_tree() || rect_of(screen, TutorialCopy::ROUND_END).isEmpty()) return {};
    return screen->coach()->mapRectFromScene(sheet->stack_rect());
  }

  static QRectF node_rect(Main* screen, const QString& path) {
    const qsizetype cut = path.indexOf(QStringLiteral("//"));
    QObject* found =
        cut < 0 ? screen->find(path) : NodePath::find_descendant(screen->find(path.left(cut)), path.mid(cut + 2));
    auto* control = qobject_cast<Control*>(found);
    if (!control || !control->isVisible() || !control->scene()) return {};
    return screen->coach()->mapRectFromScene(control->global_rect());
  }

  // Outlines stay inside the screen and end before the opponent's avatar.
  static QRectF clamp(Main* screen, const QRectF& r) {
    if (r.isEmpty()) return {};
    const QRectF inner = QRectF(QPointF(), screen->coach()->size()).adjusted(EDGE, EDGE, -EDGE, -EDGE);
    QRectF out = r.intersected(inner);
    if (out.isEmpty()) return {};
    const QRectF avatar = node_rect(screen, TutorialCopy::OPPONENT_AVATAR);
    if (!avatar.isEmpty() && avatar.intersects(out) && out.left() < avatar.left())
      out.setRight(std::min(out.right(), avatar.left() - EDGE));
    return out;
  }

  static bool overlaps(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.width() > SLACK && both.height() > SLACK;
  }

  static QString text(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3 × %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }
};
