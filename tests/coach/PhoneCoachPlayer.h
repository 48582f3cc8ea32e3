#pragma once

#include <QString>
#include <QtTest>

#include <cmath>

#include "CoachPlayerBase.h"
#include "coach/Coach.h"
#include "coach/CoachPhone.h"
#include "coach/CoachPhonePanel.h"
#include "coach/CoachRibbon.h"
#include "coach/TutorialCopy.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "foundation/uikit/LongPress.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "phone/MobileTargetList.h"
#include "state/MatchStateView.h"
#include "support/TestViewport.h"

// A new player at the phone match screen of a tutorial match against the
// stand-in server, doing what each lesson says the way it says it, with a
// finger: Next on the coach's column or ribbon; a tap where the words say
// tap, pick or press, a long press where they say hold, a drag where they
// say drag (a tile of the drawer's hand, a unit's token, a cell, an
// opponent's row in the drawer's target list, the unit view's Move, Attack
// and Watch, the action row's Ready and End turn, the status tab, the
// round-end sheet's buttons). It reads what the coach shows: the next row of
// the column's checklist where there is one, else the column's prompt, or
// the ribbon's line. Clicks are the desktop's: words that ask for one leave
// this player stuck.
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
    if (CoachRibbon* ribbon = shown_ribbon())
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

  CoachRibbon* shown_ribbon() const {
    CoachPhone* phone = coach()->phone();
    auto* ribbon = phone ? qobject_cast<CoachRibbon*>(phone->ribbon()) : nullptr;
    return ribbon && ribbon->isVisible() ? ribbon : nullptr;
  }

  QString instruction() const override {
    Coach* c = coach();
    if (!c->shown()) return {};
    if (CoachRibbon* ribbon = shown_ribbon()) return ribbon->line_text();
    const QVariantList rows = T::sub_steps(c->viewed_step());
    const int next = c->sub_step_index();
    if (!c->sub_steps_shown().isEmpty() && next >= 1 && next <= rows.size())
      return Rec::text(rows[next - 1].toMap(), T::F_SUB_TEXT);
    return c->prompt_text();
  }

  Gesture gesture_of(const QString& verb) const override {
    if (verb == QLatin1String("drag")) return DRAG;
    if (verb == QLatin1String("hold")) return HOLD;
    if (verb == QLatin1String("click")) return NO_GESTURE;
    return CLICK;
  }

  Control* hand_card(const QString& card_type) const override { return node(T::M_HAND_TILE + card_type); }

  // A thumb pulls a card out of the drawer sideways first (a drag that
  // starts upward or downward scrolls the drawer's column), then on to where
  // it goes.
  void drag(const QPointF& from, const QPointF& to) override {
    QWidget* surface = _ui->viewport();
    const QPoint start = _ui->mapFromScene(from);
    const QPoint out = _ui->mapFromScene(QPointF(from.x() + std::abs(to.x() - from.x()) / 3, from.y()));
    const QPoint end = _ui->mapFromScene(to);
    QTest::mousePress(surface, Qt::LeftButton, {}, start);
    constexpr int STEPS = 4;
    for (int i = 1; i <= STEPS; ++i) {
      QTest::mouseMove(surface, start + (out - start) * i / STEPS);
      _ui.frame();
    }
    for (int i = 1; i <= STEPS; ++i) {
      QTest::mouseMove(surface, out + (end - out) * i / STEPS);
      _ui.frame();
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, end);
    _ui.frame();
  }

  Control* button(const QString& name) const override {
    if (name == QLatin1String("move")) return node(T::M_MOVE_TILE);
    if (name == QLatin1String("attack")) return node(T::M_ATTACK_TILE);
    if (name == QLatin1String("watch")) return node(T::M_WATCH_TILE);
    if (name == QLatin1String("defend")) return node(T::M_UNIT_VIEW + QStringLiteral("Stances/DefendTile"));
    if (name == QLatin1String("ready") || name == QLatin1String("end turn")) {
      auto* primary = qobject_cast<Button*>(node(T::M_PRIMARY));
      return primary && !primary->is_disabled() ? primary : nullptr;
    }
    if (name == QLatin1String("status tab")) return node(T::M_STATUS_TAB);
    if (name == QLatin1String("eye")) return node(T::M_REACH);
    if (name == QLatin1String("next"))
      if (Control* next = next_button()) return next;
    return sheet_button(name);
  }

  // An opponent's unit in attack mode: its row in the big drawer's list,
  // what a thumb hits; else its token.
  Aim unit_aim(const CardView& card) const override {
    if (card.team() != _screen->viewer_team())
      if (Control* row = node(T::M_TARGET_LIST + QStringLiteral("//") + MobileTargetList::row_name(card.id()))) {
        Aim aim;
        aim.control = row;
        aim.found = true;
        return aim;
      }
    return CoachPlayerBase::unit_aim(card);
  }
  Aim structure_aim(const QString& id, const StructureView& structure) const override {
    if (Control* row = node(T::M_TARGET_LIST + QStringLiteral("//") + MobileTargetList::row_name(id))) {
      Aim aim;
      aim.control = row;
      aim.found = true;
      return aim;
    }
    return CoachPlayerBase::structure_aim(id, structure);
  }
};
