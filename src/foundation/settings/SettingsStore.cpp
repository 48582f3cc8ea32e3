/*
 * Holds the settings in memory, checks them against a table of keys, kinds, defaults and limits,
 * and keeps them in step with a config file. start opens the file, or none at all, and then
 * applies the result. A change is checked, stored, applied through SettingsApply, saved and only
 * then announced by changed, so listeners find it in force. Window keys differ: a second copy in
 * _confirmed holds the last accepted values, and the file gets those until keep_display accepts
 * the tried ones or revert_display drops them.
 */
#include "foundation/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "core/ConfigFile.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/UserDirs.h"
#include "core/log/JsonWriter.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsApply.h"
#include "foundation/uikit/Durations.h"

namespace {

const QString CUSTOM = QStringLiteral("custom_bindings");

// These helpers fill Entry by position, so a change in the order of its fields must be matched in
// each of them. optional silences the warning for a missing key; keep_on_reset exempts the entry
// from reset_section.
SettingsStore::Entry flag(const char* key, const char* section, bool def, bool optional = false) {
  return {
      QString::fromLatin1(key), QString::fromLatin1(section), SettingsStore::KIND_BOOL, def, {}, 0, 0, optional, false};
}
SettingsStore::Entry range(const char* key, const char* section, int def, int low, int high, bool optional = false) {
  return {QString::fromLatin1(key),
          QString::fromLatin1(section),
          SettingsStore::KIND_RANGE,
          def,
          {},
          low,
          high,
          optional,
          false};
}
// The type of the default decides how normalize compares: int as whole numbers, double within
// rounding, anything else as text. The choices have to be of the same type.
SettingsStore::Entry choice(const char* key, const char* section, const QVariant& def, const QVariantList& choices,
                            bool optional = false, bool keep = false) {
  return {QString::fromLatin1(key),
          QString::fromLatin1(section),
          SettingsStore::KIND_CHOICES,
          def,
          choices,
          0,
          0,
          optional,
          keep};
}
SettingsStore::Entry action(const QString& key, bool optional = false) {
  return {key,
          QStringLiteral("controls"),
          SettingsStore::KIND_BINDING,
          Keybinds::preset(QStringLiteral("natural")).value(key),
          {},
          0,
          0,
          optional,
          false};
}

QList<SettingsStore::Entry> build_table() {
  QList<SettingsStore::Entry> t;
  t << choice("window_mode", "display", QStringLiteral("borderless"), {"windowed", "borderless", "exclusive"})
    << choice("window_size", "display", QStringLiteral("1440x900"), {"1280x720", "1440x900", "1600x900", "1920x1080"})
    << range("monitor", "display", -1, -1, 63) << flag("vsync", "display", true)
    << choice("fps_cap", "display", 60, {30, 60, 120, 0}) << range("volume", "audio", 80, 0, 100)
    << flag("muted", "audio", false) << flag("mute_unfocused", "audio", true)
    << range("music_volume", "audio", 70, 0, 100, true) << range("effects_volume", "audio", 80, 0, 100, true);
  // ui_watch is optional because read_file works out a binding for it when the file has none.
  for (const QString& a : Keybinds::ACTIONS) t << action(a, a == QLatin1String("ui_watch"));
  t << choice("reach_mode", "controls", QStringLiteral("hold"), {"hold", "toggle"});
  t << SettingsStore::Entry{
      CUSTOM, QStringLiteral("controls"), SettingsStore::KIND_CUSTOM, QVariantMap{}, {}, 0, 0, true, true};
  t << flag("confirm_end_turn", "gameplay", true) << flag("auto_continue", "gameplay", true)
    << flag("skip_reveal", "gameplay", false) << choice("anim_speed", "gameplay", 1.0, {0.5, 1.0, 2.0})
    << choice("hover_delay_ms", "gameplay", Durations::ms(Durations::HOVER_CARD_DELAY), {0, 400, 800})
    << flag("flash_taskbar", "notifications", true) << choice("text_size", "text", 100, {90, 100, 115, 130})
    << flag("send_error_reports", "privacy", true, true)
    << choice("tutorial", "tutorial", QStringLiteral("new"), {"new", "done", "skipped"}, true, true)
    << choice("tutorial_chapters", "tutorial", QString(""), {"", "1", "2", "3", "12", "13", "23", "123"}, true, true)
    << choice("bot_level", "play", QStringLiteral("normal"), {"easy", "normal", "hard"}, true, true);
  return t;
}

// A whole number, or a real within rounding of one (JSON and file reals).
bool whole_of(const QVariant& v, int* out) {
  if (Rec::is_truth(v) || !Rec::is_number(v)) return false;
  const double d = v.toDouble();
  const double r = std::round(d);
  // 60.0000000001 is taken as 60 and 60.5 is refused. The size is tested before the cast, as
  // converting a double beyond the range of int is undefined.
  if (std::fabs(d - r) > 1e-9 || std::fabs(r) > 2147483647.0) return false;
  *out = int(r);
  return true;
}

QString raw_text(const QVariant* raw) { return raw ? QString::fromUtf8(JsonWriter::to_json(*raw)) : QString(); }

}  // namespace

const QList<SettingsStore::Entry>& SettingsStore::TABLE() {
  static const QList<Entry> table = build_table();
  return table;
}

QString SettingsStore::USER_PATH() { return UserDirs::data_dir() + QStringLiteral("/settings.cfg"); }

const SettingsStore::Entry* SettingsStore::entry(const QString& key) {
  for (const Entry& e : TABLE()) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

SettingsStore::SettingsStore(QObject* parent) : QObject(parent) {
  setObjectName(NODE_NAME);
  _apply = new SettingsApply(this);
  // Filled before any file is read, so get_value works from the start and nothing counts as a
  // pending display change.
  for (const Entry& e : TABLE()) _values.insert(e.key, e.default_value);
  for (const QString& k : WINDOW_KEYS) _confirmed.insert(k, _values.value(k));
}

SettingsStore::~SettingsStore() = default;

SettingsStore* SettingsStore::node() {
  QObject* root = QCoreApplication::instance();
  // Found only as a direct child of the application object; null before that object exists or when
  // the store has another parent.
  return root ? root->findChild<SettingsStore*>(NODE_NAME, Qt::FindDirectChildrenOnly) : nullptr;
}

bool SettingsStore::is_tool_run() {
  if (LaunchArgs::is_web()) return false;
  const QStringList engine = LaunchArgs::engine_args();
  return engine.contains(QStringLiteral("--script")) || engine.contains(QStringLiteral("-s"));
}

// The order matters: logging is set up before anything can warn, the window lock is settled before
// the file is read, and error reporting starts only after the file has told whether the player
// allows it.
void SettingsStore::start() {
  Log::setup();
  _apply->prepare();

  QString chosen;
  bool has_flag = false;
  for (const QString& arg : LaunchArgs::user()) {
    // The prefix is 11 characters long. The first such argument wins.
    if (arg.startsWith(QLatin1String("--settings="))) {
      chosen = arg.mid(11).trimmed();
      has_flag = true;
      break;
    }
  }
  if (has_flag) {
    // A named file is read but never written; none stands for no file, which leaves the defaults.
    open(chosen == QLatin1String("none") ? QString() : chosen, true);
  } else if (is_tool_run()) {
    open(QString(), true);
  } else {
    open(USER_PATH(), false);
  }

  _error_reports_at_start = values().send_error_reports();
  Log::start_sentry(_error_reports_at_start);
  _apply->start();
}

QVariant SettingsStore::get_value(const QString& key) const {
  if (!_values.contains(key)) {
    qCritical("Settings: unknown key %s", qUtf8Printable(key));
    return {};
  }
  return _values.value(key);
}

// The gate for single values from the file and from set_value. It refuses instead of mending: a
// volume of 101 fails and is not cut to 100. out is written only on success, so callers may keep
// their old value on false.
bool SettingsStore::normalize(const QString& key, const QVariant& value, QVariant* out) {
  const Entry* e = entry(key);
  if (!e) return false;
  switch (e->kind) {
    case KIND_BOOL:
      if (!Rec::is_truth(value)) return false;
      *out = value.toBool();
      return true;
    case KIND_RANGE: {
      int n = 0;
      if (!whole_of(value, &n) || n < e->low || n > e->high) return false;
      *out = n;
      return true;
    }
    case KIND_CHOICES: {
      const int type = e->default_value.typeId();
      QVariant v;
      if (type == QMetaType::Int) {
        int n = 0;
        if (!whole_of(value, &n)) return false;
        v = n;
      } else if (type == QMetaType::Double) {
        if (Rec::is_truth(value) || !Rec::is_number(value)) return false;
        v = value.toDouble();
      } else {
        if (!Rec::is_text(value)) return false;
        v = value.toString();
      }
      for (const QVariant& c : e->choices) {
        // A double read back from text may differ in its last digits, hence the fuzzy test. That
        // test is unfit for comparing with 0, so a choice of 0.0 could not be used here. On a
        // match the table's own number is stored.
        const bool same = type == QMetaType::Double
                              ? qFuzzyCompare(c.toDouble(), v.toDouble())
                              : (type == QMetaType::Int ? c.toInt() == v.toInt() : c.toString() == v.toString());
        if (same) {
          *out = type == QMetaType::Double ? QVariant(c.toDouble()) : v;
          return true;
        }
      }
      return false;
    }
    case KIND_BINDING: {
      QVariantList b;
      if (!Keybinds::normalize_binding(value, &b)) return false;
      *out = b;
      return true;
    }
    case KIND_CUSTOM: {
      QVariantMap set;
      if (!Keybinds::normalize_custom(value, &set)) return false;
      *out = set;
      return true;
    }
  }
  return false;
}

bool SettingsStore::set_value(const QString& key, const QVariant& value) {
  QVariant v;
  if (!normalize(key, value, &v)) return false;
  _values.insert(key, v);
  // apply_key reads the value back from the store, so it must already be in _values.
  _apply->apply_key(key);
  if (Keybinds::ACTIONS.contains(key)) update_custom_memory();
  // Window keys stay on trial: they are applied but not written until keep_display.
  if (!WINDOW_KEYS.contains(key)) save();
  emit changed(key);
  return true;
}

void SettingsStore::reset_section(const QString& section) {
  QStringList done;
  for (const Entry& e : TABLE()) {
    if (!section.isEmpty() && e.section != section) continue;
    if (e.keep_on_reset || _values.value(e.key) == e.default_value) continue;
    _values.insert(e.key, e.default_value);
    done.append(e.key);
  }
  if (done.isEmpty()) return;
  // Applied only once all defaults are stored, so apply_window never works from a mix of old and
  // new values. A reset window key stays pending, as save writes the confirmed one.
  for (const QString& key : done) _apply->apply_key(key);
  save();
  for (const QString& key : done) emit changed(key);
}

bool SettingsStore::display_pending() const {
  for (const QString& k : WINDOW_KEYS) {
    if (_values.value(k) != _confirmed.value(k)) return true;
  }
  return false;
}

void SettingsStore::keep_display() {
  // Must come before the save, which writes window keys from _confirmed.
  for (const QString& k : WINDOW_KEYS) _confirmed.insert(k, _values.value(k));
  save();
}

void SettingsStore::revert_display() {
  QStringList done;
  for (const QString& k : WINDOW_KEYS) {
    if (_values.value(k) == _confirmed.value(k)) continue;
    _values.insert(k, _confirmed.value(k));
    done.append(k);
  }
  if (done.isEmpty()) return;
  // One call covers all the keys. No save is needed, as the tried values were never written.
  _apply->apply_window();
  for (const QString& key : done) emit changed(key);
}

QVariantMap SettingsStore::defaults() const {
  QVariantMap out;
  for (const Entry& e : TABLE()) out.insert(e.key, e.default_value);
  return out;
}

QVariant SettingsStore::default_value(const QString& key) const {
  const Entry* e = entry(key);
  return e ? e->default_value : QVariant();
}

QString SettingsStore::section_of(const QString& key) const {
  const Entry* e = entry(key);
  return e ? e->section : QString();
}

QStringList SettingsStore::keys(const QString& section) const {
  QStringList out;
  for (const Entry& e : TABLE()) {
    if (e.section == section) out.append(e.key);
  }
  return out;
}

bool SettingsStore::has_key(const QString& key) const { return entry(key) != nullptr; }

void SettingsStore::open(const QString& path, bool read_only) {
  _path = path;
  _read_only = read_only || path.isEmpty();
  _damaged = false;
  _warned.clear();
  // Starting from the defaults means that a missing, unreadable or partly bad file needs no
  // further repair. Nothing is applied or announced here; start does the applying afterwards.
  for (const Entry& e : TABLE()) _values.insert(e.key, e.default_value);
  if (!path.isEmpty()) read_file(path);
  for (const QString& k : WINDOW_KEYS) _confirmed.insert(k, _values.value(k));
}

void SettingsStore::read_file(const QString& path) {
  ConfigFile file;
  const ConfigFile::Error err = file.load(path);
  if (err == ConfigFile::FILE_NOT_FOUND) {
    // A first run has no file yet; only a file the player named is missed.
    if (path != USER_PATH()) {
      _log.warn(QStringLiteral("Settings file %1 not found; using the defaults").arg(path),
                {{QStringLiteral("event"), QStringLiteral("settings_not_found")}, {QStringLiteral("path"), path}});
    }
    return;
  }
  if (err != ConfigFile::OK) {
    _damaged = true;
    _log.warn(
        QStringLiteral("Settings file %1 could not be read (error %2); using the defaults").arg(path).arg(int(err)),
        {{QStringLiteral("event"), QStringLiteral("settings_unreadable")},
         {QStringLiteral("path"), path},
         {QStringLiteral("error"), int(err)},
         {QStringLiteral("line"), file.error_line()}});
    return;
  }
  QSet<QString> seen;
  for (const QString& section : file.sections()) {
    for (const QString& key : file.section_keys(section)) {
      if (section.isEmpty() && key == QLatin1String("version")) continue;
      const QVariant raw = file.value(section, key);
      const Entry* e = entry(key);
      // A known key in the wrong section counts as unknown too. As it is not marked as seen,
      // volume under display is reported once as unknown and once as missing.
      if (!e || e->section != section) {
        bad_value(section, key, &raw, QStringLiteral("unknown"));
        continue;
      }
      // Marked before the check, so an invalid value is not reported as missing as well.
      seen.insert(key);
      QVariant v;
      if (normalize(key, raw, &v)) {
        _values.insert(key, v);
      } else {
        bad_value(section, key, &raw, QStringLiteral("invalid"));
      }
    }
  }
  for (const Entry& e : TABLE()) {
    if (!seen.contains(e.key) && !e.optional) bad_value(e.section, e.key, nullptr, QStringLiteral("missing"));
  }
  // Derived from the other bindings, so it has to wait until they have all been read.
  if (!seen.contains(QStringLiteral("ui_watch"))) {
    _values.insert(QStringLiteral("ui_watch"), Keybinds::completed_watch(current_bindings()));
  }
  // Comes last so that it sees the finished ui_watch; if the loaded bindings count as custom, they
  // replace the custom layout read from the file.
  update_custom_memory();
}

void SettingsStore::bad_value(const QString& section, const QString& key, const QVariant* raw, const QString& reason) {
  const QString once = section + QLatin1Char('/') + key + QLatin1Char('/') + reason;
  if (_warned.contains(once)) return;
  _warned.insert(once);
  const QString message = reason == QLatin1String("unknown")
                              ? QStringLiteral("Setting %1/%2 is unknown; dropped on the next save").arg(section, key)
                              : QStringLiteral("Setting %1/%2 is %3; using the default").arg(section, key, reason);
  _log.warn(message, {{QStringLiteral("event"), QStringLiteral("settings_bad_value")},
                      {QStringLiteral("section"), section},
                      {QStringLiteral("key"), key},
                      {QStringLiteral("value"), raw_text(raw)},
                      {QStringLiteral("reason"), reason},
                      {QStringLiteral("path"), _path}});
}

void SettingsStore::save() {
  if (_read_only || _path.isEmpty()) return;
  // Built afresh from the table, which is why entries the table does not know vanish from the
  // file.
  ConfigFile file;
  file.set_value(QString(), QStringLiteral("version"), VERSION);
  for (const Entry& e : TABLE()) {
    file.set_value(e.section, e.key, WINDOW_KEYS.contains(e.key) ? _confirmed.value(e.key) : _values.value(e.key));
  }
  QDir().mkpath(QFileInfo(_path).absolutePath());
  if (_damaged) {
    // Keep the unreadable file beside the new one instead of losing it.
    const QString backup = _path + QStringLiteral(".bad");
    // QFile::copy does not overwrite, so an older backup has to go first.
    QFile::remove(backup);
    if (QFile::copy(_path, backup)) {
      _log.info(QStringLiteral("Unreadable settings file kept as %1").arg(backup),
                {{QStringLiteral("event"), QStringLiteral("settings_backup")}, {QStringLiteral("path"), backup}});
    }
    _damaged = false;
  }
  const ConfigFile::Error err = file.save(_path);
  if (err != ConfigFile::OK) {
    _log.warn(QStringLiteral("Settings could not be saved to %1 (error %2)").arg(_path).arg(int(err)),
              {{QStringLiteral("event"), QStringLiteral("settings_save_failed")},
               {QStringLiteral("path"), _path},
               {QStringLiteral("error"), int(err)}});
  }
}

double SettingsStore::anim_scale() const {
  const double speed = values().anim_speed();
  // Turns a speed into a factor for durations: speed 2.0 gives 0.5 and 0.5 gives 2.0. The floor of
  // 0.01 prevents a division by zero and limits the factor to 100.
  return 1.0 / std::max(speed, 0.01);
}

int SettingsStore::hover_card_ms() const { return int(values().hover_delay_ms()); }

int SettingsStore::hover_chip_ms() const {
  return std::min(Durations::ms(Durations::HOVER_CHIP_DELAY), hover_card_ms());
}

QVariantMap SettingsStore::current_bindings() const {
  QVariantMap out;
  for (const QString& a : Keybinds::ACTIONS) out.insert(a, _values.value(a));
  return out;
}

void SettingsStore::update_custom_memory() {
  const QVariantMap now = current_bindings();
  // A switch to a preset leaves the memory alone, so the player's own layout can be brought back.
  // This writes _values directly, without apply, save or signal; set_value and set_bindings save
  // afterwards.
  if (Keybinds::layout_of(now) == QLatin1String("custom")) _values.insert(CUSTOM, now);
}

QVariantList SettingsStore::holder_of(const QVariantMap& slot) const {
  for (const QString& a : Keybinds::ACTIONS) {
    const QVariantList b = Rec::list(_values.value(a));
    for (int i = 0; i < b.size(); ++i) {
      // Returns the action and the place in its pair, 0 for the main slot and 1 for the alternate.
      // The first match in the order of ACTIONS wins, and an empty list means that no action holds
      // the slot.
      if (Keybinds::same_slot(Rec::map(b[i]), slot)) return {a, i};
    }
  }
  return {};
}

bool SettingsStore::set_slot(const QString& action, int index, const QVariantMap& slot) {
  if (!Keybinds::ACTIONS.contains(action) || index < 0 || index > 1) return false;
  QVariantList b = Rec::list(_values.value(action));
  // A binding has exactly two slots; rebuilding the pair keeps b[index] within bounds. The slot
  // itself is checked by set_value.
  if (b.size() != 2) b = Keybinds::binding({}, {});
  b[index] = slot;
  return set_value(action, b);
}

bool SettingsStore::set_bindings(const QVariantMap& bindings) {
  QVariantMap normal;
  // All entries are checked before any is stored, so one bad binding leaves every action as it
  // was. Actions not named in the map keep theirs.
  for (auto it = bindings.cbegin(); it != bindings.cend(); ++it) {
    QVariantList b;
    if (!Keybinds::ACTIONS.contains(it.key()) || !Keybinds::normalize_binding(it.value(), &b)) return false;
    normal.insert(it.key(), b);
  }
  QStringList done;
  for (const QString& a : Keybinds::ACTIONS) {
    if (!normal.contains(a) || Keybinds::same_binding(normal.value(a), _values.value(a))) continue;
    _values.insert(a, normal.value(a));
    done.append(a);
  }
  if (done.isEmpty()) return true;
  for (const QString& a : done) _apply->apply_key(a);
  // Runs once, after all actions are stored. Called after each one, it would see a half-switched
  // mix of two presets and could remember that as the custom layout.
  update_custom_memory();
  save();
  for (const QString& a : done) emit changed(a);
  return true;
}

QString SettingsStore::key_layout() const { return Keybinds::layout_of(current_bindings()); }

QVariantMap SettingsStore::layout_bindings(const QString& layout) const {
  // Empty as long as no custom layout has been remembered; apply_layout then refuses it.
  if (layout == QLatin1String("custom")) return Rec::map(_values.value(CUSTOM));
  return Keybinds::preset(layout);
}

bool SettingsStore::has_custom_layout() const { return !Rec::map(_values.value(CUSTOM)).isEmpty(); }

bool SettingsStore::apply_layout(const QString& layout) {
  const QVariantMap set = layout_bindings(layout);
  if (set.isEmpty()) return false;
  return set_bindings(set);
}

void SettingsStore::apply_all() { _apply->apply_all(); }
int SettingsStore::monitor_index() const { return _apply->monitor_index(); }
QSize SettingsStore::window_size_px() const { return _apply->window_size_px(); }
bool SettingsStore::is_fullscreen() const { return _apply->is_fullscreen(); }
void SettingsStore::set_fullscreen(bool on) { _apply->set_fullscreen(on); }
void SettingsStore::sync_fullscreen() { _apply->sync_fullscreen(); }
bool SettingsStore::focus_muted() const { return _apply->focus_muted(); }
bool SettingsStore::os_window() const { return _apply->os_window(); }
bool SettingsStore::fullscreen_toggle() const { return _apply->fullscreen_toggle(); }
QString SettingsStore::window_lock() const { return _apply->window_lock(); }
