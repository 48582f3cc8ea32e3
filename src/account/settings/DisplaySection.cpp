/*
 * Builds the rows that fit whoever controls the window, and carries their values between the
 * panel, the store and the list of screens. Picks arrive in write(), where fullscreen has its own
 * store call and an accepted window setting goes on to after_window_change(). The monitor is
 * stored as a setting but shown as a screen index, and monitor_index() is the bridge that both the
 * monitor text and the size limits use.
 */
#include "account/settings/DisplaySection.h"

#include "account/DisplayScreens.h"
#include "account/SettingsPanel.h"
#include "account/settings/Row.h"
#include "account/settings/Segments.h"
#include "account/settings/Select.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"

namespace SettingsUi {

namespace {

const QString MONITOR = QStringLiteral("monitor");
const QString WINDOW_SIZE = QStringLiteral("window_size");

}  // namespace

void DisplaySection::build() {
  // In a browser this is the only row, so code that looks up other rows must cope with null, as
  // refresh() does.
  if (panel()->web_display()) {
    toggle_row(SettingsPanel::FULLSCREEN_KEY, QStringLiteral("Fullscreen"), QStringLiteral("Esc leaves fullscreen."));
    return;
  }
  if (!panel()->os_owns_window()) {
    segments_row(QStringLiteral("window_mode"), QStringLiteral("Window mode"), QString(),
                 SettingsPanel::WINDOW_MODE_VALUES(), SettingsPanel::WINDOW_MODE_LABELS());
    QStringList size_labels;
    for (const QVariant& v : SettingsPanel::WINDOW_SIZE_VALUES())
      size_labels << SettingsPanel::size_label(v.toString());
    Row* sizes = segments_row(WINDOW_SIZE, QStringLiteral("Window size"), QString(),
                              SettingsPanel::WINDOW_SIZE_VALUES(), size_labels);
    sizes->disabled_hint = SettingsPanel::ONLY_WINDOWED;
    auto* select = new Select();
    // A press steps to the next screen; no list opens.
    connect(select, &Button::pressed, this, [this] { cycle_monitor(1); });
    add_row(MONITOR, QStringLiteral("Monitor"), QString(), KIND_SELECT, select);
  }
  toggle_row(QStringLiteral("vsync"), QStringLiteral("VSync"),
             QStringLiteral("Stops tearing. Can add a little input delay."));
  segments_row(QStringLiteral("fps_cap"), QStringLiteral("Frame rate cap"), QString(), SettingsPanel::FPS_VALUES(),
               SettingsPanel::FPS_LABELS());
}

QVariant DisplaySection::value(const QString& key) const {
  if (store() && key == SettingsPanel::FULLSCREEN_KEY) return store()->is_fullscreen();
  return Section::value(key);
}

void DisplaySection::write(const QString& key, const QVariant& value) {
  if (key == SettingsPanel::FULLSCREEN_KEY) {
    // Returns before the window-change step below, so this switch does not start it.
    store()->set_fullscreen(Rec::truth(value));
    return;
  }
  // Only a value the store took can need keeping; a refused one changed nothing.
  if (store()->set_value(key, value) && SettingsPanel::WINDOW_KEYS.contains(key)) after_window_change(row(key));
}

int DisplaySection::monitor_index() const {
  // A missing store or value counts as -1, the same number cycle_monitor() stores for the primary
  // screen.
  const int setting = store() ? int(Rec::whole(store()->get_value(MONITOR), -1)) : -1;
  return DisplayScreens::in_use(setting);
}

void DisplaySection::cycle_monitor(int direction) {
  const int n = DisplayScreens::count();
  if (n <= 1 || !store()) return;
  // The second addition is needed because % keeps the sign in C++. With three screens, going back
  // from 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2.
  const int next = ((monitor_index() + direction) % n + n) % n;
  pick(MONITOR, next == DisplayScreens::primary() ? -1 : next);
}

void DisplaySection::row_input(Row* r, bool arrow, int direction) {
  // A select row takes the direction from any input, whether or not an arrow caused it.
  if (r->kind == KIND_SELECT)
    cycle_monitor(direction);
  else
    Section::row_input(r, arrow, direction);
}

void DisplaySection::refresh() {
  Section::refresh();
  if (Row* sizes = row(WINDOW_SIZE)) refresh_window_size(sizes);
}

void DisplaySection::refresh_row(Row* r) {
  if (r->kind == KIND_SELECT) {
    if (auto* select = qobject_cast<Select*>(r->control))
      select->set_text_value(SettingsPanel::monitor_text(monitor_index()));
    return;
  }
  Section::refresh_row(r);
}

void DisplaySection::refresh_window_size(Row* r) {
  auto* segments = qobject_cast<Segments*>(r->control);
  if (!segments) return;
  const QSize area = DisplayScreens::at(monitor_index()).usable;
  // When the usable area is empty, no size is ruled out.
  const bool known = area.width() > 0 && area.height() > 0;
  QStringList too_big;
  for (int i = 0; i < segments->values.size(); ++i) {
    const QString value = segments->values[i].toString();
    const QStringList parts = value.split(QLatin1Char('x'));
    // "1920x1080" splits into 1920 and 1080. A part that is missing or no number becomes 0 and so
    // never counts as too big.
    const QSize size(parts.value(0).toInt(), parts.value(1).toInt());
    // An exact fit is allowed. With 1920 by 1040 usable, 1920x1080 is off because 1080 exceeds
    // 1040.
    const bool off = known && (size.width() > area.width() || size.height() > area.height());
    segments->set_option_disabled(value, off);
    const QString label = SettingsPanel::size_label(value);
    if (Button* option = segments->buttons.value(i))
      option->set_tooltip_text(off ? SettingsPanel::too_big_text({label}) : QString());
    if (off) too_big << label;
  }
  // The row's hint gets the whole list, while each option's tooltip names only its own size.
  r->hint_text = SettingsPanel::too_big_text(too_big);
  r->disabled_hint = SettingsPanel::ONLY_WINDOWED;
  r->set_disabled(store()->values().window_mode() != SettingsView::WINDOWED);
}

}  // namespace SettingsUi
