/*
 * Carries stored values into the window, the default surface format, the frame pacing, the audio
 * buses, the theme and the input map. prepare settles first whether the window may be touched,
 * then start applies everything; later changes come in through apply_key, one key at a time. Focus
 * changes arrive by signal and touch only the audio. Fullscreen runs on its own path beside the
 * stored values: set_fullscreen asks for it, a frame check compares it with the real window, and
 * both report through the store's changed signal.
 */
#include "foundation/settings/SettingsApply.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSurfaceFormat>

#include <cmath>

#include "core/Clock.h"
#include "core/FrameClock.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/log/Log.h"
#include "engine/Control.h"
#include "engine/InputMap.h"
#include "engine/KeyNames.h"
#include "engine/Viewport.h"
#include "foundation/audio/AudioBuses.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"

namespace {

QPointer<Viewport>& window_slot() {
  static QPointer<Viewport> w;
  return w;
}

const Log::Named& app_log() {
  static const Log::Named log(QStringLiteral("app"));
  return log;
}

// Keys whose change runs apply_audio. One read there but absent here would take effect only at the
// next apply_all or focus change.
const QStringList AUDIO_KEYS = {QStringLiteral("volume"), QStringLiteral("muted"), QStringLiteral("mute_unfocused"),
                                QStringLiteral("music_volume"), QStringLiteral("effects_volume")};

}  // namespace

// The store creates this object before it has filled its values, so the constructor must not read
// them. As a child of the store it is deleted with it.
SettingsApply::SettingsApply(SettingsStore* store) : QObject(store), _store(store) {
  // Phones and page-owned builds leave the window to the system or the page.
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  _os_window = true;
#else
  _os_window = LaunchArgs::browser_owns();
#endif
  _fullscreen_toggle = LaunchArgs::browser_owns();
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(gui, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { set_focused(state == Qt::ApplicationActive); });
  }
}

void SettingsApply::set_window(Viewport* window) { window_slot() = window; }

Viewport* SettingsApply::window() { return window_slot(); }

bool SettingsApply::has_display() const {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !LaunchArgs::is_headless();
}

void SettingsApply::prepare() {
  UiTokens::use_symbol_fallback(LaunchArgs::is_web());
  // The first match names the lock, so a headless run on a phone reads headless and not os. Any
  // non-empty reason stops apply_window. The flag test may look at the window itself, so this must
  // run before apply_window has altered it.
  if (!has_display()) {
    _window_lock = QStringLiteral("headless");
  } else if (_os_window) {
    _window_lock = QStringLiteral("os");
  } else if (SettingsStore::is_tool_run()) {
    _window_lock = QStringLiteral("tool");
  } else if (engine_window_flags()) {
    _window_lock = QStringLiteral("engine_flags");
  } else {
    _window_lock.clear();
  }
}

void SettingsApply::start() {
  // _frame_check keeps a second start from connecting the signal again, which would run the check
  // twice per frame.
  if (_fullscreen_toggle && has_display() && !_frame_check) {
    _frame_check = true;
    connect(&FrameClock::instance(), &FrameClock::frame, this, &SettingsApply::frame_check);
  }
  sync_fullscreen();
  apply_all();
}

void SettingsApply::apply_all() {
  apply_text_size(false);
  apply_window();
  apply_vsync();
  apply_frame_cap();
  apply_audio();
  for (const QString& action : Keybinds::ACTIONS) apply_action(action);
}

void SettingsApply::apply_key(const QString& key) {
  if (SettingsStore::WINDOW_KEYS.contains(key))
    apply_window();
  else if (key == QLatin1String("vsync"))
    apply_vsync();
  else if (key == QLatin1String("fps_cap"))
    apply_frame_cap();
  else if (AUDIO_KEYS.contains(key))
    apply_audio();
  else if (key == QLatin1String("text_size"))
    apply_text_size(true);
  else if (Keybinds::ACTIONS.contains(key))
    apply_action(key);
}

// ---- Window ---------------------------------------------------------------------------

QPoint SettingsApply::centred_position(const QRect& area, const QSize& size) {
  // An area of 1920x1040 at 0,0 and a size of 1440x900 give 240,70; in an area of 1280x720 the
  // same size gives -80,-90.
  return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

void SettingsApply::apply_window() {
  if (!_window_lock.isEmpty()) return;
  Viewport* w = window();
  if (!w) return;
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int index = monitor_index();
  // monitor_index gives 0 even when no screen exists, so the range is tested again before
  // indexing; the primary screen is then null as well and the method returns.
  QScreen* screen = index >= 0 && index < screens.size() ? screens[index] : QGuiApplication::primaryScreen();
  if (!screen) return;
  QString mode = _store->values().window_mode();
  if (!WINDOW_MODES.contains(mode)) mode = SettingsView::BORDERLESS;

  if (mode == SettingsView::WINDOWED) {
    // Changing a window flag makes Qt hide the widget, so showNormal must follow. A window already
    // in plain windowed mode skips this and is only moved and resized.
    if (w->isFullScreen() || w->isMaximized() || (w->windowFlags() & Qt::FramelessWindowHint)) {
      w->setWindowFlag(Qt::FramelessWindowHint, false);
      w->showNormal();
    }
    const QSize size = window_size_px();
    // The available area leaves out taskbars and docks, which the two full-monitor modes cover.
    // setGeometry sets the client area, so the title bar lies outside this rectangle.
    _window_rect = QRect(centred_position(screen->availableGeometry(), size), size);
    w->setGeometry(_window_rect);
    if (!w->isVisible()) w->showNormal();
  } else if (mode == SettingsView::BORDERLESS) {
    // A frameless window over the whole monitor: full screen without taking
    // the display for itself.
    if (w->isFullScreen()) w->showNormal();
    w->setWindowFlag(Qt::FramelessWindowHint, true);
    _window_rect = screen->geometry();
    w->setGeometry(_window_rect);
    w->show();
  } else {
    w->setWindowFlag(Qt::FramelessWindowHint, false);
    // Fullscreen fills the screen the window is on, so it is moved to the chosen monitor first.
    w->setGeometry(screen->geometry());
    _window_rect = screen->geometry();
    w->showFullScreen();
  }
  _window_mode = mode;
  app_log().info(QStringLiteral("Window %1 %2x%3 at %4,%5 on monitor %6")
                     .arg(mode)
                     .arg(_window_rect.width())
                     .arg(_window_rect.height())
                     .arg(_window_rect.x())
                     .arg(_window_rect.y())
                     .arg(index),
                 {{"event", "window_applied"},
                  {"window_mode", mode},
                  {"width", _window_rect.width()},
                  {"height", _window_rect.height()},
                  {"x", _window_rect.x()},
                  {"y", _window_rect.y()},
                  {"monitor", index}});
}

int SettingsApply::monitor_index() const {
  const int wanted = int(_store->values().monitor());
  const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  const QList<QScreen*> screens = gui ? QGuiApplication::screens() : QList<QScreen*>{};
  // A wanted index of -1, or one for a monitor no longer attached, falls through to the primary.
  // With two screens, 1 is used and 3 is not; the stored value stays, so a monitor that returns is
  // found again at the next apply.
  if (wanted >= 0 && wanted < screens.size()) return wanted;
  const qsizetype primary = gui ? screens.indexOf(QGuiApplication::primaryScreen()) : -1;
  return primary >= 0 ? int(primary) : 0;
}

QSize SettingsApply::window_size_px() const {
  const QStringList parts = _store->values().window_size().split(QLatin1Char('x'));
  if (parts.size() != 2) return {};
  return QSize(parts[0].toInt(), parts[1].toInt());
}

// ---- Vertical sync and frame cap --------------------------------------------------------

void SettingsApply::apply_vsync() {
  _vsync_mode = _store->values().vsync() ? VSYNC_ENABLED : VSYNC_DISABLED;
  // The scene is painted by the raster engine; the swap interval reaches any
  // surface made from now on.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setSwapInterval(_vsync_mode == VSYNC_ENABLED ? 1 : 0);
  QSurfaceFormat::setDefaultFormat(format);
}

void SettingsApply::apply_frame_cap() {
  // Without a window the cap becomes a whole number of milliseconds: 60 gives 1000 / 60 = 16, 120
  // gives 8. The lower bound of 1 keeps a cap above 1000 from becoming an interval of 0.
  _max_fps = int(_store->values().fps_cap());
  // 0 lifts the cap; frames then come at the frame clock's own pace.
  if (Viewport* w = window())
    w->set_max_fps(_max_fps);
  else
    FrameClock::instance().set_interval_ms(_max_fps > 0 ? std::max(1, 1000 / _max_fps) : 16);
}

// ---- Audio -------------------------------------------------------------------------------

double SettingsApply::level_db(int level) { return 20.0 * std::log10(level / 100.0); }

bool SettingsApply::focus_muted() const { return _store->values().mute_unfocused() && !_focused; }

void SettingsApply::set_focused(bool focused) {
  if (_focused == focused) return;
  _focused = focused;
  apply_audio();
}

// Level 80 gives about -1.94 dB and 100 gives 0 dB. The logarithm of 0 is minus infinity, hence
// the test before the gain is set. A bus that does not exist is skipped.
void SettingsApply::apply_bus(const QString& bus, int level, bool muted) {
  AudioBuses& buses = AudioBuses::instance();
  if (!buses.has_bus(bus)) return;
  // At level 0 the gain stays as it was; the mute alone silences the bus.
  if (level > 0) buses.set_gain_db(bus, level_db(level));
  buses.set_mute(bus, muted);
}

void SettingsApply::apply_audio() {
  const SettingsView settings = _store->values();
  const int master = int(settings.volume());
  const int music = int(settings.music_volume());
  const int effects = int(settings.effects_volume());
  const bool muted = settings.muted();
  // The mute switch and lost focus act on the master bus alone; the other two are muted only by
  // their own level of 0, so a focus change leaves their state as it was.
  apply_bus(AudioBuses::MASTER, master, muted || focus_muted() || master == 0);
  apply_bus(AudioBuses::MUSIC, music, music == 0);
  apply_bus(AudioBuses::EFFECTS, effects, effects == 0);
  const AudioBuses& b = AudioBuses::instance();
  // Say what the buses are set to whenever that changes (not on every focus
  // flicker that changes nothing).
  const QString state = QStringLiteral("%1/%2/%3/%4/%5/%6")
                            .arg(b.gain_db(AudioBuses::MASTER))
                            .arg(b.is_muted(AudioBuses::MASTER))
                            .arg(b.gain_db(AudioBuses::MUSIC))
                            .arg(b.is_muted(AudioBuses::MUSIC))
                            .arg(b.gain_db(AudioBuses::EFFECTS))
                            .arg(b.is_muted(AudioBuses::EFFECTS));
  if (state == _audio_logged) return;
  _audio_logged = state;
  app_log().info(QStringLiteral("Audio master %1 dB%2, music %3 dB%4, effects %5 dB%6")
                     .arg(b.gain_db(AudioBuses::MASTER), 0, 'f', 2)
                     .arg(b.is_muted(AudioBuses::MASTER) ? QStringLiteral(" (muted)") : QString())
                     .arg(b.gain_db(AudioBuses::MUSIC), 0, 'f', 2)
                     .arg(b.is_muted(AudioBuses::MUSIC) ? QStringLiteral(" (muted)") : QString())
                     .arg(b.gain_db(AudioBuses::EFFECTS), 0, 'f', 2)
                     .arg(b.is_muted(AudioBuses::EFFECTS) ? QStringLiteral(" (muted)") : QString()),
                 {{"event", "audio_applied"},
                  {"master_db", b.gain_db(AudioBuses::MASTER)},
                  {"master_muted", b.is_muted(AudioBuses::MASTER)},
                  {"music_db", b.gain_db(AudioBuses::MUSIC)},
                  {"music_muted", b.is_muted(AudioBuses::MUSIC)},
                  {"effects_db", b.gain_db(AudioBuses::EFFECTS)},
                  {"effects_muted", b.is_muted(AudioBuses::EFFECTS)}});
}

// ---- Text size and input map ----------------------------------------------------------------

void SettingsApply::apply_text_size(bool refont_tree) {
  UiTokens::apply_theme_text_size();
  if (!refont_tree) return;
  // Every live tree: the program's window and any other view (previews, tests).
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* v = qobject_cast<Viewport*>(w)) UiTokens::refont(v->root());
  }
}

// The list is built in full and then handed over in one call. With both slots empty that list is
// empty, while the action itself stays registered.
void SettingsApply::apply_action(const QString& action) {
  InputMap& map = InputMap::instance();
  if (!map.has_action(action)) map.add_action(action);
  QList<InputBinding> events;
  // Main slot first, then the alternate; an empty slot adds nothing.
  for (const QVariant& slot : Rec::list(_store->get_value(action))) {
    for (const QVariant& ev : Keybinds::events_for(Rec::map(slot))) {
      const QVariantMap e = Rec::map(ev);
      InputBinding b;
      if (e.contains(Keybinds::EVENT_KEY)) {
        // The number packs a Qt key with its modifier bits at the high end. 0x22000031 splits into
        // key 0x31, keypad true and modifiers Shift; the keypad bit is taken out of the modifiers
        // because it has a field of its own.
        const int code = int(Rec::whole(e, Keybinds::EVENT_KEY, 0));
        b.kind = InputBinding::KEY;
        b.chord.key = code & ~int(Qt::KeyboardModifierMask);
        b.chord.keypad = (code & Qt::KeypadModifier) != 0;
        b.chord.modifiers = Qt::KeyboardModifiers(code & int(Qt::KeyboardModifierMask) & ~int(Qt::KeypadModifier));
      } else if (e.contains(Keybinds::EVENT_MOUSE)) {
        const auto button = Qt::MouseButton(Rec::whole(e, Keybinds::EVENT_MOUSE, 0));
        b = InputBinding::from_mouse(KeyNames::mouse_number(button));
      }
      if (b.is_valid()) events << b;
    }
  }
  map.set_bindings(action, events);
}

// ---- Fullscreen in page-owned builds ------------------------------------------------------

void SettingsApply::set_fullscreen(bool on) {
  if (on == _fullscreen) return;
  _fullscreen = on;
  Viewport* w = window();
  if (has_display() && w) {
    // The window system may take a while to change the state. Until the deadline frame_check stays
    // away, as it would otherwise read the old state and undo _fullscreen. A request made at 5000
    // is first compared at 6000, and one that was refused is corrected then.
    _settle_deadline = Clock::now() + FULLSCREEN_SETTLE_MS;
    if (on)
      w->showFullScreen();
    else
      w->showNormal();
  }
  emit _store->changed(SettingsStore::FULLSCREEN_KEY);
}

void SettingsApply::frame_check() {
  if (Clock::now() >= _settle_deadline) sync_fullscreen();
}

void SettingsApply::sync_fullscreen() {
  Viewport* w = window();
  if (!_fullscreen_toggle || !has_display() || !w) return;
  // The real window decides: if the player left fullscreen by other means, the flag follows. The
  // signal goes out only on a difference, so running this on every frame does not flood the
  // listeners.
  const bool real = w->isFullScreen();
  if (real == _fullscreen) return;
  _fullscreen = real;
  emit _store->changed(SettingsStore::FULLSCREEN_KEY);
}

// ---- Engine window flags ---------------------------------------------------------------------

bool SettingsApply::has_engine_window_flags(const QByteArray& cmdline) {
  QStringList args;
  for (const QByteArray& arg : cmdline.split('\0')) args << QString::fromUtf8(arg);
  // Split as the launch arguments are: without "--" (or "++") every argument
  // is the user's, so `duneholme --fullscreen` leaves the window to the store.
  for (const QString& arg : LaunchArgs::engine_args_of(args)) {
    if (ENGINE_WINDOW_FLAGS.contains(arg)) return true;
  }
  return false;
}

bool SettingsApply::engine_window_flags() {
  if (LaunchArgs::is_web()) return false;
  QFile file(QStringLiteral("/proc/self/cmdline"));
  if (!file.open(QIODevice::ReadOnly)) {
    // Without the system's record, a window already out of its ordinary mode
    // tells that someone set it.
    const Viewport* w = window();
    // This works only before apply_window has run, as exclusive mode would itself look like a
    // window someone set.
    return w && (w->isFullScreen() || w->isMaximized() || w->isMinimized());
  }
  // The system reports no size for it; readAll reads on to the end all the same.
  return has_engine_window_flags(file.readAll());
}
