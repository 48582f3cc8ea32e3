#pragma once

#include <QString>

#include "CoachPlayerBase.h"
#include "coach/Coach.h"
#include "engine/Button.h"
#include "match/Main.h"
#include "support/TestViewport.h"

// A new player at the real match screen of a tutorial match against the
// stand-in server, doing what each lesson's prompt says the way it says it,
// with the mouse: Next on the coach's panel; a click or a drag where the
// prompt says click, pick, press or drag (a hand card, a unit's token, a
// cell, the banner's Ready and End turn, a unit's Move, Attack and Watch,
// a tile of the stack view, the round-end sheet's buttons). Taps and holds
// are the phone's: a prompt that asks for one leaves this player stuck.
// Between actions it steps frames until the server's answer is on screen.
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

  QString instruction() const override { return coach()->shown() ? coach()->prompt_text() : QString(); }

  Gesture gesture_of(const QString& verb) const override {
    if (verb == QLatin1String("drag")) return DRAG;
    if (verb == QLatin1String("tap") || verb == QLatin1String("hold")) return NO_GESTURE;
    return CLICK;
  }

  Control* hand_card(const QString& card_type) const override {
    return node(T::HAND + QStringLiteral("/VBox/Cards/Card_") + card_type);
  }

  Control* button(const QString& name) const override {
    if (name == QLatin1String("move")) return node(T::CONTEXT + QStringLiteral("/Column/Unit//MoveCard"));
    if (name == QLatin1String("attack")) return node(T::ATTACK_CARD);
    if (name == QLatin1String("watch")) return node(T::WATCH_CARD);
    if (name == QLatin1String("defend")) return node(T::CONTEXT + QStringLiteral("/Column/Unit//DefendCard"));
    // The banner's buttons, by what they read now.
    for (const QString& path : {T::PRIMARY, T::PASS}) {
      auto* b = qobject_cast<Button*>(node(path));
      if (b && !b->is_disabled() && b->text().compare(name, Qt::CaseInsensitive) == 0) return b;
    }
    if (Button* next = footer(QStringLiteral("Next")); next && name == QLatin1String("next")) return next;
    return sheet_button(name);
  }

  Button* footer(const QString& name) const {
    return qobject_cast<Button*>(node(QStringLiteral("Coach/Panel/Inner/Column/Footer/") + name));
  }
};
