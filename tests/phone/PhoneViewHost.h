#pragma once

#include <QCoreApplication>
#include <QtTest>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "engine/Control.h"
#include "engine/Panel.h"
#include "engine/Viewport.h"
#include "foundation/uikit/UiTokens.h"
#include "phone/MobileShell.h"
#include "state/GameStateFixture.h"

// A phone-shaped screen (1300 × 585, so one frame unit is one pixel) on a
// manual clock, with a drawer-coloured panel where the phone drawer's big
// area lies: a view placed in it has the room and scale the drawer gives
// it, so taps land and pictures come out as on the phone.
class PhoneViewHost {
public:
  static constexpr QSize SCREEN{1300, 585};
  // The big area of a full-width drawer, inside its margins (mock px):
  // the drawer stands 52 below the top, 600 × 274; the big area starts 102
  // from its left and keeps 14, 8, 16, 8 inside.
  static QRectF big_area() {
    const double left = 102 + 14;
    const double top = 52 + 8;
    return {MobileShell::mpx(left), MobileShell::mpx(top), MobileShell::mpx(600 - 102 - 14 - 16),
            MobileShell::mpx(274 - 8 - 8)};
  }

  explicit PhoneViewHost(const QString& team = QStringLiteral("blue")) {
    view.set_canvas_size(SCREEN);
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    StyleBox look = StyleBox::flat(UiTokens::team_color(team, QStringLiteral("panel")), 0);
    look.set_border(2, UiTokens::team_color(team, QStringLiteral("edge")));
    look.radius[1] = look.radius[2] = std::lround(MobileShell::mpx(10));
    look.border[0] = 0;
    auto* drawer = new Panel(look, view.root());
    drawer->setObjectName(QStringLiteral("DrawerBack"));
    drawer->set_rect(QRectF(0, MobileShell::mpx(52), MobileShell::mpx(600), MobileShell::mpx(274)));
  }

  template <class T>
  T* place(T* widget) {
    view.root()->add_child(widget);
    // Pinned by its offsets, so a relayout inside the view (a strip that
    // wraps anew at the new width) puts it back in the same room.
    const QRectF room = big_area();
    widget->set_anchors(0, 0, 0, 0);
    widget->set_offsets(room.left(), room.top(), room.right(), room.bottom());
    settle();
    return widget;
  }

  void settle() {
    clock.advance(16);
    FrameClock::instance().flush_deferred();
    QCoreApplication::processEvents();
  }

  void push(QEvent::Type type, const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    view.push_pointer(type, at, type == QEvent::MouseMove ? Qt::NoButton : button, held);
    QCoreApplication::processEvents();
  }
  // A finger's tap: down and up at one point.
  void tap(const QPointF& at) {
    push(QEvent::MouseButtonPress, at);
    push(QEvent::MouseButtonRelease, at);
    settle();
  }
  void tap(const Control* control) {
    QVERIFY(control);
    tap(control->global_rect().center());
  }

  static QVariantMap battle() { return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/battle.json")); }

  ManualClockScope clock;
  Viewport view;
};
