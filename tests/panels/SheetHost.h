/*
 * Pushes sheet panels into a notification layer over a plain page and drives them with
 * hand-stepped time and pointer events sent to the viewport. The show_ methods put together the
 * layer's options for their kind of sheet, push the panel, settle the frame and return the layer's
 * id. Tests show a sheet first, then find nodes by name below the layer or click them. Clicks and
 * moves do not settle, so a test that needs the next frame calls settle itself.
 */
#pragma once

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/NodePath.h"
#include "engine/Viewport.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/GameOverPanel.h"
#include "panels/MenuPanel.h"
#include "panels/ResignPanel.h"
#include "panels/RoundEndPanel.h"

// A 1920 × 1080 screen with a notification layer, on a manual clock, that
// shows the sheets the way the match screen shows them.
class SheetHost {
public:
  explicit SheetHost(const QSize& size = {1920, 1080}) {
    view.set_canvas_size(size);
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    layer = new Notifications(view.root());
    layer->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  }

  // Ends the frame: the layer shows what was pushed, the entrance is done.
  void settle() {
    clock.advance(16);
    layer->flush();
    FrameClock::instance().flush_deferred();
    // Puts the entrance at its end; a single 16 ms step could leave the sheet midway, and
    // positions read from it would be off.
    layer->pin_entrance(Parchment::entrance_length());
    QCoreApplication::processEvents();
  }

  // The record feeds the header and the caption; the panel itself is not given it here. A state
  // without caption text gets no emblem.
  int show_round_end(RoundEndPanel* panel, const QVariantMap& record) {
    const MatchStateView state(record);
    Label* caption = RoundEndPanel::caption_text(state).isEmpty() ? nullptr : RoundEndPanel::caption_label(state);
    const int id = layer->push_panel(panel, RoundEndPanel::WIDTH,
                                     {.header_text = RoundEndPanel::header_text(state),
                                      .header_height = Ribbon::HEIGHT_ROUND,
                                      .scrim_alpha = UiTokens::SCRIM_ROUND,
                                      .top = RoundEndPanel::TOP,
                                      .emblem = caption,
                                      .emblem_overlap = RoundEndPanel::CAPTION_OVERLAP,
                                      .entrance = true});
    settle();
    panel->set_seconds(5);
    return id;
  }

  int show_game_over(GameOverPanel* panel, const QVariantMap& record, const QString& viewer, bool compact = false) {
    const MatchStateView state(record);
    panel->bind_state(state, viewer);
    panel->mobile = compact;
    // Takes the same compact flag as panel->mobile above, so that sheet and content agree on the
    // size.
    const GameOverPanel::Look look = GameOverPanel::look(state, viewer, compact);
    const int id = layer->push_panel(panel, GameOverPanel::WIDTH, GameOverPanel::sheet_options(look));
    settle();
    return id;
  }

  // Choose the panel's words before calling this: set_copy has no effect once the sheet is built.
  int show_confirm(ResignPanel* panel, int width = ResignPanel::WIDTH) {
    const int id = layer->push_panel(
        panel, width, {.scrim_alpha = UiTokens::SCRIM_ROUND, .top = ResignPanel::TOP, .padding = ResignPanel::PADDING});
    settle();
    return id;
  }

  int show_menu(MenuPanel* panel, bool compact = false) {
    const int id = layer->push_panel(panel, MenuPanel::WIDTH,
                                     {.header_text = MenuPanel::TITLE,
                                      .header_height = Ribbon::HEIGHT_HEADER,
                                      .scrim_alpha = UiTokens::SCRIM_ROUND,
                                      .padding = compact ? MenuPanel::PADDING_COMPACT : MenuPanel::PADDING});
    settle();
    return id;
  }

  // A left click at the middle of the control named `name` below the layer.
  void click(const QString& name) {
    // QVERIFY2 leaves just this helper when the name is not found; the calling test is marked as
    // failed but runs on.
    auto* c = qobject_cast<Control*>(NodePath::find_descendant(layer, name));
    QVERIFY2(c, qPrintable("no control named " + name));
    click_at(c->global_rect().center());
  }
  void click_at(const QPointF& at) {
    view.push_pointer(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    view.push_pointer(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  void move_to(const QPointF& at) { view.push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

  // Gives null both for an unknown name and for a node of another type, without failing the test.
  template <class T = Control>
  T* find(const QString& name) const {
    return qobject_cast<T*>(NodePath::find_descendant(layer, name));
  }

  // Declared before the view, so the manual clock is in place first and outlasts the view.
  ManualClockScope clock;
  Viewport view;
  Notifications* layer = nullptr;
};
