#pragma once

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>

#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "coach/Coach.h"
#include "coach/CoachPhone.h"
#include "coach/CoachPhonePanel.h"
#include "coach/CoachRibbon.h"
#include "coach/TutorialCopy.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/NodePath.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/Selection.h"
#include "phone/MobileTargetList.h"
#include "state/MatchStateView.h"
#include "support/TestViewport.h"

// A new player at the phone match screen of a tutorial match against the
// stand-in server, doing what each lesson asks with taps only: Next on the
// coach's column or ribbon, a hand card's tile in the drawer and then the
// cell, the action row's Ready and End turn (tapped again to confirm), a
// unit's token and then Move or Attack in the drawer's unit view and the
// cell or the target's row in the drawer's list, and the round-end sheet's
// button.
//
//   PhoneCoachPlayer player(ui, screen);
//   QVERIFY(player.play_until([&] { return coach->current_step() >= 19; }));
class PhoneCoachPlayer {
public:
  using T = TutorialCopy;

  PhoneCoachPlayer(TestViewport& ui, Main* screen) : _ui(ui), _screen(screen) {}

  std::function<void(int viewed_step)> look;
  QStringList did;

  Coach* coach() const { return _screen->coach(); }
  MatchStateView state() const { return _screen->bound_state(); }

  void frame() {
    _ui.frame(16);
    QCoreApplication::processEvents();
  }

  bool wait(const std::function<bool()>& done, int ms = 20000) {
    return QTest::qWaitFor(
        [&] {
          frame();
          return done();
        },
        ms);
  }

  bool play_until(const std::function<bool()>& done, int ms = 120000) {
    return wait(
        [&] {
          if (done()) return true;
          step();
          return done();
        },
        ms);
  }

  Control* node(const QString& path) const {
    const QStringList parts = path.split(QStringLiteral("//"));
    QObject* found = _screen->find(parts.first());
    for (qsizetype i = 1; found && i < parts.size(); ++i) found = NodePath::find_descendant(found, parts[i]);
    auto* control = qobject_cast<Control*>(found);
    return control && control->isVisible() ? control : nullptr;
  }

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

private:
  bool settled() const {
    Notifications* layer = _screen->notifications();
    return layer && !layer->entrance_playing();
  }

  bool tap(Control* control, const QString& what) {
    if (!control) return false;
    did << what;
    _ui.click(control);
    frame();
    return true;
  }
  void tap_cell(int lane, const QString& column, const QString& what) {
    did << what;
    _ui.click_at(_screen->board()->cell_global_rect(lane, column).center());
    frame();
  }

  void await_answer(qint64 version) {
    wait([&] { return state().state_version().value_or(-1) != version; }, 5000);
    for (int i = 0; i < 4; ++i) frame();
  }

  void step() {
    Coach* c = coach();
    if (!settled()) return;
    if (c->shown() && c->viewed_step() != _looked) {
      for (int i = 0; i < 25; ++i) frame();  // the frame's room slides in 0.35 s
      _looked = c->viewed_step();
      if (look) look(_looked);
      return;
    }
    const qint64 version = state().state_version().value_or(-1);
    if (c->shown() && c->can_press_next() && !c->viewing_past()) {
      if (tap(next_button(), QStringLiteral("Next on %1").arg(c->viewed_step()))) {
        if (T::REVEAL_STEPS.contains(c->current_step())) await_answer(version);
        return;
      }
    }
    const TutorialView tutorial = state().tutorial();
    if (!tutorial.has_expect() || !_screen->joined()) return;
    const ExpectView expect = tutorial.expect();
    const QString type = expect.action_type();
    if (type == QLatin1String("reveal_phase_complete")) return;
    if (!c->shown() && !c->folded()) return;
    act(type, expect.action_data());
    await_answer(version);
  }

  void act(const QString& type, const QVariantMap& data) {
    Selection* pick = _screen->selection();
    if (type == QLatin1String("place_card")) {
      const QString card_type = Rec::text(data, QStringLiteral("card_type"));
      if (pick->place_type() != card_type)
        tap(node(T::M_HAND_TILE + card_type), QStringLiteral("tap the %1").arg(card_type));
      tap_cell(int(Rec::whole(data, QStringLiteral("lane"))), Rec::text(data, QStringLiteral("column")),
               QStringLiteral("tap the cell"));
    } else if (type == QLatin1String("team_ready") || type == QLatin1String("end_turn")) {
      auto* primary = qobject_cast<Button*>(node(T::M_PRIMARY));
      if (!primary || primary->is_disabled()) return;
      const qint64 version = state().state_version().value_or(-1);
      tap(primary, type);
      for (int i = 0; i < 10; ++i) frame();
      // End turn with units still able to act asks for a second tap.
      if (state().state_version().value_or(-1) == version && primary->isVisible() && !primary->is_disabled())
        tap(primary, type + QStringLiteral(" (confirm)"));
    } else if (type == QLatin1String("end_round_complete")) {
      Parchment* sheet = _screen->notifications()->parchment();
      auto* b = qobject_cast<Button*>(NodePath::find_descendant(sheet, QStringLiteral("Continue")));
      if (b && b->isVisible()) tap(b, QStringLiteral("round end"));
    } else if (type == QLatin1String("move_card")) {
      const QString id = Rec::text(data, QStringLiteral("card_id"));
      if (!select(id)) return;
      if (pick->move_card_id() != id) tap(node(T::M_MOVE_TILE), QStringLiteral("Move"));
      tap_cell(int(Rec::whole(data, QStringLiteral("target_lane"))), Rec::text(data, QStringLiteral("target_column")),
               QStringLiteral("move there"));
    } else if (type == QLatin1String("attack")) {
      const QString attacker = Rec::text(data, QStringLiteral("attacker_id"));
      const QString target = Rec::text(data, QStringLiteral("target_id"));
      if (!select(attacker)) return;
      if (!pick->attacking()) {
        tap(node(T::M_ATTACK_TILE), QStringLiteral("Attack"));
        return;
      }
      // The big drawer lists the targets in reach; a row is what a thumb hits.
      if (Control* row = node(T::M_TARGET_LIST + QStringLiteral("//") + MobileTargetList::row_name(target))) {
        tap(row, QStringLiteral("the target's row %1").arg(target));
        return;
      }
      if (Control* token = token_of(target)) tap(token, QStringLiteral("the target %1").arg(target));
    }
  }

  bool select(const QString& id) {
    Selection* pick = _screen->selection();
    if (pick->selected_card_id() == id) return true;
    if (Control* token = token_of(id)) tap(token, QStringLiteral("pick %1").arg(id));
    for (int i = 0; i < 10; ++i) frame();
    return pick->selected_card_id() == id;
  }

  Control* token_of(const QString& id) const {
    for (QGraphicsItem* item : _screen->scene()->items()) {
      auto* token = dynamic_cast<UnitToken*>(item);
      if (token && token->isVisible() && token->card_id() == id) return token;
    }
    return nullptr;
  }

  TestViewport& _ui;
  Main* _screen;
  int _looked = -1;
};
