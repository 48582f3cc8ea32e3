#pragma once

#include <QGraphicsScene>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include "CoachPlayerBase.h"
#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "coach/Coach.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "state/MatchStateView.h"
#include "support/TestViewport.h"

// A new player at the real match screen of a tutorial match against the
// stand-in server, doing what each lesson asks the way a player does it:
// Next on the coach's panel, a hand card dragged (or clicked, then the tile
// clicked) onto the board, Ready and End turn on the banner, a unit's Move,
// Attack and Watch tiles, the target's token or its tile in the stack view,
// and the round-end sheet's button. Between actions it steps frames until
// the server's answer is on screen.
//
// At every lesson it stops on, `look` runs first (the tests check what the
// coach outlines there and take pictures).
//
//   CoachPlayer player(ui, screen);
//   player.look = [&](int step) { ... };
//   QVERIFY(player.play_until([&] { return coach->current_step() >= 19; }));
class CoachPlayer : public CoachPlayerBase {
public:
  CoachPlayer(TestViewport& ui, Main* screen) : CoachPlayerBase(ui, screen, 6, 0) {}

private:
  Control* next_control() const override { return footer(QStringLiteral("Next")); }

  Button* button(const QString& path) const { return qobject_cast<Button*>(node(path)); }
  Button* footer(const QString& name) const {
    return button(QStringLiteral("Coach/Panel/Inner/Column/Footer/") + name);
  }
  Button* sheet_button(const QString& name) const {
    Parchment* sheet = _screen->notifications()->parchment();
    auto* b = qobject_cast<Button*>(NodePath::find_descendant(sheet, name));
    return b && b->isVisible() ? b : nullptr;
  }
  Button* banner_button(const QString& name) const { return button(TutorialCopy::BAR_ROW + name); }

  void act(const QString& type, const QVariantMap& data) override {
    Selection* pick = _screen->selection();
    if (type == QLatin1String("place_card")) {
      const QString card_type = Rec::text(data, QStringLiteral("card_type"));
      const int lane = int(Rec::whole(data, QStringLiteral("lane")));
      const QString column = Rec::text(data, QStringLiteral("column"));
      Control* card = node(T::HAND + QStringLiteral("/VBox/Cards/Card_") + card_type);
      if (!card) return;
      const QRectF cell = _screen->board()->cell_global_rect(lane, column);
      if (coach()->click_only()) {
        click(card, QStringLiteral("click the %1").arg(card_type));
        click_cell(lane, column, QStringLiteral("click %1%2").arg(lane).arg(column));
      } else {
        did << QStringLiteral("drag the %1 to %2%3").arg(card_type).arg(lane).arg(column);
        _ui.drag(card->global_rect().center(), cell.center());
      }
    } else if (type == QLatin1String("team_ready") || type == QLatin1String("end_turn")) {
      Button* primary = banner_button(QStringLiteral("Primary"));
      if (!primary || primary->is_disabled()) return;
      click(primary, type);
      // End turn with units still able to act asks for a second press.
      if (_screen->hud()->is_armed()) click(primary, type + QStringLiteral(" (confirm)"));
    } else if (type == QLatin1String("end_round_complete")) {
      click(sheet_button(QStringLiteral("Continue")), QStringLiteral("round end"));
    } else if (type == QLatin1String("move_card")) {
      const QString id = Rec::text(data, QStringLiteral("card_id"));
      if (!select(id)) return;
      if (pick->move_card_id() != id)
        click(node(T::CONTEXT + QStringLiteral("/Column/Unit//MoveCard")), QStringLiteral("Move"));
      click_cell(int(Rec::whole(data, QStringLiteral("target_lane"))), Rec::text(data, QStringLiteral("target_column")),
                 QStringLiteral("move there"));
    } else if (type == QLatin1String("attack")) {
      const QString attacker = Rec::text(data, QStringLiteral("attacker_id"));
      const QString target = Rec::text(data, QStringLiteral("target_id"));
      if (!select(attacker)) return;
      if (!pick->attacking()) {
        click(node(T::ATTACK_CARD), QStringLiteral("Attack"));
        return;  // the coach moves on to picking the target; look first
      }
      StackInspector* pop = _screen->stack_inspector();
      if (pop->isVisible() && pop->open_lane() >= 0) {
        click(node(T::STACK_TILE + StackInspector::tile_name(target)), QStringLiteral("the target's tile"));
        return;
      }
      const MatchStateView s = state();
      const CardView card = s.card(target);
      if (Control* token = token_of(target)) {
        click(token, QStringLiteral("the target %1").arg(target));
        return;
      }
      // A structure: its cell, away from the tokens standing on it.
      const StructureView structure = s.structure(target);
      const int lane = int(card.is_empty() ? structure.lane() : card.lane());
      const QString column = card.is_empty() ? structure.column() : card.column();
      did << QStringLiteral("the target on %1%2").arg(lane).arg(column);
      _ui.click_at(free_point(_screen->board()->cell_global_rect(lane, column)));
      frame();
    } else if (type == QLatin1String("watch") || type == QLatin1String("defend")) {
      const QString id = Rec::text(data, QStringLiteral("card_id"));
      if (!select(id)) return;
      click(node(type == QLatin1String("watch") ? T::WATCH_CARD
                                                : T::CONTEXT + QStringLiteral("/Column/Unit//DefendCard")),
            type);
    }
  }

  // A point of a cell where no token is drawn (its centre when there is none).
  QPointF free_point(const QRectF& cell) const {
    for (int y = 1; y < 8; ++y)
      for (int x = 1; x < 8; ++x) {
        const QPointF at(cell.left() + cell.width() * x / 8, cell.top() + cell.height() * y / 8);
        bool covered = false;
        for (QGraphicsItem* item : _screen->scene()->items(at))
          covered = covered || (dynamic_cast<UnitToken*>(item) && item->isVisible());
        if (!covered) return at;
      }
    return cell.center();
  }
};
