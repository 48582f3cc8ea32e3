/*
 * Turns a left press that stays down and nearly still into one `fired` signal. The prefilter feeds
 * handle(), which records the press or drops it, and the frame clock feeds tick(), which measures
 * the hold. A `_down_ms` of -1 means that no press is watched.
 */
#include "foundation/uikit/LongPress.h"

#include <QInputDevice>
#include <QLineF>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "foundation/uikit/UiTokens.h"

namespace {
// One flag for the whole process: the lift after a long press is not a tap
// for any control, whichever long-press node saw it fire.
bool g_claimed = false;
}  // namespace

LongPress::LongPress(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("LongPress"));
  enabled = touch_available() || UiTokens::is_mobile_platform();
  PointerPrefilter::instance().watch(PointerPrefilter::LONG_PRESS, this,
                                     [this](const PointerPrefilter::Event& e) { handle(e); });
  connect(&FrameClock::instance(), &FrameClock::frame, this, [this](double) { tick(Clock::now()); });
}

bool LongPress::touch_available() {
  for (const QInputDevice* device : QInputDevice::devices())
    if (device->type() == QInputDevice::DeviceType::TouchScreen) return true;
  return false;
}

bool LongPress::claimed() { return g_claimed; }

void LongPress::cancel() { _down_ms = -1; }

void LongPress::handle(const PointerPrefilter::Event& event) {
  // This runs before the enabled and touch checks, so a plain mouse press also ends an old claim.
  if (event.is_press() && event.button == Qt::LeftButton) g_claimed = false;
  if (!enabled || (!event.from_touch && !mouse_too)) return;
  if (event.is_press()) {
    if (event.button != Qt::LeftButton) return;
    _down_ms = Clock::now();
    _down_at = event.scene_pos;
    emit began(_down_at);
  } else if (event.is_release()) {
    if (event.button == Qt::LeftButton) cancel();
  } else if (event.is_move() && pressing()) {
    // Distance is taken from the press point, so slow drift adds up; exactly 12 px still counts as
    // still.
    if (QLineF(_down_at, event.scene_pos).length() > SLOP_PX) cancel();
  }
}

void LongPress::tick(qint64 now_ms) {
  if (!pressing() || now_ms - _down_ms < HOLD_MS) return;
  // Cleared first so the next frame cannot fire again, and the claim is up before any slot runs.
  _down_ms = -1;
  g_claimed = true;
  emit fired(_down_at);
}
