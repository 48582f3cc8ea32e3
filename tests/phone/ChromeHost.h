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
#include "phone/MobilePlate.h"
#include "phone/MobileReachToggle.h"
#include "phone/MobileShell.h"
#include "phone/MobileStatus.h"
#include "phone/MobileStatusTab.h"
#include "phone/MobileTopBar.h"
#include "state/GameStateFixture.h"
#include "state/MatchStateView.h"

// A phone-shaped screen (585 high: one frame unit a pixel) on a manual clock
// holding the frame's bars, plates, tab, toggle and status sheet where the
// phone frame puts them, so tests press them as a player would and galleries
// render them.
class ChromeHost {
public:
  static double mpx(double mock) { return MobileShell::mpx(mock); }

  explicit ChromeHost(const QSize& size = {1300, 585}) {
    view.set_canvas_size(size);
    auto* page = new ColorRect(QColor(0x2a, 0x4a, 0x3a), view.root());
    page->setObjectName(QStringLiteral("Board"));
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    frame = new Control();
    frame->setObjectName(QStringLiteral("Frame"));
    frame->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    view.root()->add_child(frame);
    frame->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);

    tab = new MobileStatusTab();
    frame->add_child(tab);
    tab->set_anchors_preset(Control::PRESET_TOP_RIGHT);
    tab->set_offsets(-mpx(MobileStatusTab::HIT_W), mpx(100), 0, mpx(350));

    bar = new MobileTopBar();
    frame->add_child(bar);
    bar->set_anchors_preset(Control::PRESET_TOP_WIDE);
    bar->set_offsets(0, 0, 0, mpx(MobileTopBar::BAR_H));

    opponent = new MobilePlate(MobilePlate::SIDE_OPPONENT);
    frame->add_child(opponent);
    plate = new MobilePlate(MobilePlate::SIDE_YOU);
    frame->add_child(plate);

    reach = new MobileReachToggle();
    frame->add_child(reach);

    status = new MobileStatus();
    frame->add_child(status);
    settle();
  }

  // The plates take the width their content needs: the opponent's grows
  // leftward from the top-right corner, the own one rightward from its left edge.
  void place_plates() {
    const QSizeF size = view.root()->size();
    const QSizeF opp = opponent->combined_minimum_size();
    opponent->set_position(QPointF(size.width() - opp.width(), 0));
    opponent->set_size(QSizeF(opp.width(), mpx(MobileTopBar::BAR_H)));
    const QSizeF own = plate->combined_minimum_size();
    plate->set_position(QPointF(mpx(84), size.height() - mpx(10) - mpx(40)));
    plate->set_size(QSizeF(own.width(), mpx(40)));
    const double w = reach->toggle_width();
    reach->set_size(QSizeF(w, mpx(44)));
    reach->set_position(QPointF(size.width() - mpx(44) - mpx(6) - w, size.height() - mpx(56) - mpx(6) - mpx(44)));
    bar->set_row_limit(opponent->position().x());
  }

  void bind(const QVariantMap& state, const QString& viewer = QStringLiteral("blue")) {
    const MatchStateView view_of(state);
    const QString other = viewer == QStringLiteral("red") ? QStringLiteral("blue") : QStringLiteral("red");
    bar->bind_state(view_of, viewer);
    opponent->bind_state(view_of, other);
    plate->bind_state(view_of, viewer);
    tab->bind_logs(view_of.battle_logs());
    reach->bind(state.value(QStringLiteral("enemy_reach")).typeId() == QMetaType::QVariantList, false);
    if (status->is_open()) status->bind_state(view_of, viewer);
    settle();
    place_plates();
    settle();
  }

  void settle() {
    for (int i = 0; i < 3; ++i) {
      clock.advance(16);
      FrameClock::instance().flush_deferred();
      QCoreApplication::processEvents();
    }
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

  static QVariantMap fixture(const QString& name) {
    return GameStateFixture::load_file(QStringLiteral(":/data/fixtures/%1.json").arg(name));
  }

  ManualClockScope clock;
  Viewport view;
  Control* frame = nullptr;
  MobileStatusTab* tab = nullptr;
  MobileTopBar* bar = nullptr;
  MobilePlate* opponent = nullptr;
  MobilePlate* plate = nullptr;
  MobileReachToggle* reach = nullptr;
  MobileStatus* status = nullptr;
};
