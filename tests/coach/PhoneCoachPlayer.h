#pragma once

#include <QString>
#include <QVariantMap>

#include "CoachPlayerBase.h"
#include "coach/Coach.h"
#include "coach/CoachPhone.h"
#include "coach/CoachPhonePanel.h"
#include "coach/CoachRibbon.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "phone/MobileTargetList.h"
#include "state/MatchStateView.h"
#include "support/TestViewport.h"

// A new player at the phone match screen of a tutorial match against the
// stand-in server, doing what each lesson asks with taps only: Next on the
// coach's column or ribbon, a long press on the Knight's tile (or the status
// tab) when a lesson asks for a view to be opened, a hand card's tile in the drawer and then the
// cell, the action row's Ready and End turn (tapped again to confirm), a
// unit's token and then Move or Attack in the drawer's unit view and the
// cell or the target's row in the drawer's list, and the round-end sheet's
// button.
//
//   PhoneCoachPlayer player(ui, screen);
//   QVERIFY(player.play_until([&] { return coach->current_step() >= 19; }));
class PhoneCoachPlayer : public CoachPlayerBase {
public:
  // A new lesson waits for the frame's room to slide in (0.35 s); a tapped
  // token waits for the drawer to show the unit.
  PhoneCoachPlayer(TestViewport& ui, Main* screen) : CoachPlayerBase(ui, screen, 25, 10) {}

  // The Next the player sees: the column's or the ribbon's.
  Control* next_button() const {
    CoachPhone* phone = coach()->phone();
    if (!phone) return nullptr;
    if (auto* ribbon = qobject_cast<CoachRibbon*>(phone->ribbon()); ribbon && ribbon->isVisible())
      return ribbon->next_button() && ribbon->next_button()->isVisible() ? ribbon->next_button() : nullptr;
    Control* next =
        phone->panel() ? phone->panel()->find_as<Control>(QStringLiteral("Inner/Column/Footer/Next")) : nullptr;
    return next && next->isVisible() && phone->panel()->isVisible() ? next : nullptr;
  }

  // A finger held still on `control` until the long press fires, then lifted.
  static void long_press(TestViewport& ui, const Control* control) {
    const QPointF at = control->global_rect().center();
    ui->push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, true);
    ui.frame(LongPress::HOLD_MS + 16);
    ui->push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, true);
    ui.frame();
  }

private:
  Control* next_control() const override { return next_button(); }

  // The cards lesson waits for the Knight's card view, the status lesson
  // for the status sheet.
  bool open_view() override {
    Coach* c = coach();
    const int step = c->current_step();
    if (!c->local_step(step) || c->local_done(step)) return false;
    if (step == T::STATUS_STEP) return click(node(T::M_STATUS_TAB), QStringLiteral("open the status sheet"));
    Control* tile = step == T::CARDS_STEP ? node(T::M_HAND_TILE + T::CARD_VIEW_TYPE) : nullptr;
    if (!tile) return false;
    did << QStringLiteral("long press the %1").arg(T::CARD_VIEW_TYPE);
    long_press(_ui, tile);
    frame();
    return true;
  }

  void act(const QString& type, const QVariantMap& data) override {
    Selection* pick = _screen->selection();
    if (type == QLatin1String("place_card")) {
      const QString card_type = Rec::text(data, QStringLiteral("card_type"));
      if (pick->place_type() != card_type)
        click(node(T::M_HAND_TILE + card_type), QStringLiteral("tap the %1").arg(card_type));
      click_cell(int(Rec::whole(data, QStringLiteral("lane"))), Rec::text(data, QStringLiteral("column")),
                 QStringLiteral("tap the cell"));
    } else if (type == QLatin1String("team_ready") || type == QLatin1String("end_turn")) {
      auto* primary = qobject_cast<Button*>(node(T::M_PRIMARY));
      if (!primary || primary->is_disabled()) return;
      const qint64 version = state().state_version().value_or(-1);
      click(primary, type);
      for (int i = 0; i < 10; ++i) frame();
      // End turn with units still able to act asks for a second tap.
      if (state().state_version().value_or(-1) == version && primary->isVisible() && !primary->is_disabled())
        click(primary, type + QStringLiteral(" (confirm)"));
    } else if (type == QLatin1String("end_round_complete")) {
      Parchment* sheet = _screen->notifications()->parchment();
      auto* b = qobject_cast<Button*>(NodePath::find_descendant(sheet, QStringLiteral("Continue")));
      if (b && b->isVisible()) click(b, QStringLiteral("round end"));
    } else if (type == QLatin1String("move_card")) {
      const QString id = Rec::text(data, QStringLiteral("card_id"));
      if (!select(id)) return;
      if (pick->move_card_id() != id) click(node(T::M_MOVE_TILE), QStringLiteral("Move"));
      click_cell(int(Rec::whole(data, QStringLiteral("target_lane"))), Rec::text(data, QStringLiteral("target_column")),
                 QStringLiteral("move there"));
    } else if (type == QLatin1String("attack")) {
      const QString attacker = Rec::text(data, QStringLiteral("attacker_id"));
      const QString target = Rec::text(data, QStringLiteral("target_id"));
      if (!select(attacker)) return;
      if (!pick->attacking()) {
        click(node(T::M_ATTACK_TILE), QStringLiteral("Attack"));
        return;
      }
      // The big drawer lists the targets in reach; a row is what a thumb hits.
      if (Control* row = node(T::M_TARGET_LIST + QStringLiteral("//") + MobileTargetList::row_name(target))) {
        click(row, QStringLiteral("the target's row %1").arg(target));
        return;
      }
      if (Control* token = token_of(target)) click(token, QStringLiteral("the target %1").arg(target));
    }
  }
};
