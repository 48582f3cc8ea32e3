#pragma once

#include <QtTest>

#include "coach/CoachEndDialog.h"
#include "coach/CoachRibbon.h"
#include "coach/LessonView.h"
#include "coach/TutorialCopy.h"
#include "core/FrameClock.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobileShell.h"
#include "state/LocalGameState.h"
#include "support/TestViewport.h"

// The phone match screen with the coach's phone views on a layer over the
// whole window, as the coach lays them: the ribbon in the frame's ribbon
// rectangle, the end dialog over everything.
struct RibbonScreen {
  TestViewport ui;
  Main* main = nullptr;
  MobileShell* shell = nullptr;
  Control* layer = nullptr;
  CoachRibbon* ribbon = nullptr;
  CoachEndDialog* dialog = nullptr;

  explicit RibbonScreen(const QSize& size = {1300, 585}) : ui(size) {
    UiTokens::force_mobile = true;
    main = new Main();
    main->live_flags = false;
    main->fixture_path = LocalGameState::BATTLE_FIXTURE;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frames(3);
    shell = main->mobile_shell();
    layer = new Control();
    layer->setObjectName(QStringLiteral("CoachLayer"));
    layer->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    layer->set_z_index(50);
    ui.root()->add_child(layer);
    layer->set_position(QPointF(0, 0));
    layer->set_size(QSizeF(size));
    ribbon = new CoachRibbon();
    layer->add_child(ribbon);
    dialog = new CoachEndDialog();
    layer->add_child(dialog);
  }
  ~RibbonScreen() { UiTokens::force_mobile = false; }

  double scale() const { return shell->frame_scale(); }
  QRectF rect(bool drop = false, bool wide = false) const { return shell->ribbon_rect(drop, wide); }
  double band_top() const { return shell->bottom_global_rect().top(); }

  // Fills the ribbon for `step` and places it at the top (or dropped / wide).
  void show(const CoachRibbon::Fill& fill, bool drop = false, bool wide = false, QList<QRectF> blockers = {}) {
    ribbon->set_visible(true);
    ribbon->fill(fill);
    place(drop, wide, blockers);
  }
  void place(bool drop = false, bool wide = false, QList<QRectF> blockers = {}) {
    const QRectF r = rect(drop, wide);
    ribbon->place(r, scale(), CoachRibbon::more_limit(r, band_top(), blockers, false, scale()), drop);
    ui.frames(2);
  }
  static CoachRibbon::Fill step(int id, bool past = false, const QString& sub_part = QString()) {
    const bool next =
        TutorialCopy::is_info(id) || TutorialCopy::is_watch(id) || TutorialCopy::REVEAL_STEPS.contains(id);
    return CoachRibbon::for_step(id, past, next, id > TutorialCopy::FIRST_STEP, sub_part);
  }
};
