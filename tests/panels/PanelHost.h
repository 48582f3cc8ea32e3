#pragma once

#include <QCoreApplication>
#include <QtTest>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "engine/Control.h"
#include "engine/NodePath.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"
#include "state/GameStateFixture.h"

// A screen on a manual clock with one panel of the context panel's row on it,
// framed as the context panel frames it, so tests press and hover it the way
// a player would and galleries render it.
class PanelHost {
public:
  static constexpr int ROOM = 174;

  explicit PanelHost(const QSize& size = {1600, 400}) {
    view.set_canvas_size(size);
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  }

  // Puts `panel` at `at` with the given width and the context panel's room as
  // its height (or the panel's own least height when it needs more).
  template <class T>
  T* place(T* panel, const QPointF& at, qreal width, qreal height = ROOM) {
    view.root()->add_child(panel);
    panel->set_position(at);
    panel->set_size({width, height});
    settle();
    return panel;
  }

  void settle() {
    clock.advance(16);
    FrameClock::instance().flush_deferred();
    QCoreApplication::processEvents();
  }

  void move_to(const QPointF& at) {
    view.push_pointer(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    settle();
  }
  void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    view.push_pointer(QEvent::MouseButtonPress, at, button, button);
    view.push_pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    settle();
  }
  void press(Control* control, Qt::MouseButton button = Qt::LeftButton) {
    QVERIFY(control);
    press(control->global_rect().center(), button);
  }
  void hover(Control* control) {
    QVERIFY(control);
    move_to(control->global_rect().center());
  }

  static QVariantMap battle() { return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/battle.json")); }
  static QVariantMap card(const QVariantMap& state, const QString& id) {
    return GameStateFixture::card_by_id(state, id);
  }

  ManualClockScope clock;
  Viewport view;
};
