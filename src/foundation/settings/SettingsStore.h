#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/log/Log.h"
#include "foundation/settings/SettingsView.h"

class SettingsApply;

// Every player setting of the client: the table of 32 keys in 9 sections with
// defaults and allowed values, the current values, the settings file, the
// confirmed window values and the key-binding operations.
//
// A long-lived node named "Settings" directly under the application object;
// other parts find it with node() and read values with get_value, and refresh
// on changed(key). Applying values to the window, audio, text size and input
// map is SettingsApply's work; the store calls it after every change.
class SettingsStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool os_window READ os_window CONSTANT)
  Q_PROPERTY(bool fullscreen_toggle READ fullscreen_toggle CONSTANT)
  Q_PROPERTY(bool error_reports_at_start READ error_reports_at_start)

public:
  enum Kind { KIND_BOOL, KIND_RANGE, KIND_CHOICES, KIND_BINDING, KIND_CUSTOM };
  struct Entry {
    QString key;
    QString section;
    Kind kind;
    QVariant default_value;
    QVariantList choices;  // KIND_CHOICES
    int low = 0;           // KIND_RANGE
    int high = 0;
    bool optional = false;
    bool keep_on_reset = false;
  };

  static inline const QString NODE_NAME = QStringLiteral("Settings");
  static constexpr int VERSION = 1;
  static inline const QStringList SECTIONS = {
      QStringLiteral("display"),  QStringLiteral("audio"),         QStringLiteral("controls"),
      QStringLiteral("gameplay"), QStringLiteral("notifications"), QStringLiteral("text"),
      QStringLiteral("privacy"),  QStringLiteral("tutorial"),      QStringLiteral("play")};
  static inline const QStringList WINDOW_KEYS = {QStringLiteral("window_mode"), QStringLiteral("window_size"),
                                                 QStringLiteral("monitor")};
  static inline const QString FULLSCREEN_KEY = QStringLiteral("fullscreen");
  static const QList<Entry>& TABLE();
  // settings.cfg in the per-user data folder.
  static QString USER_PATH();

  // Made under the application object, so node() finds it.
  explicit SettingsStore(QObject* parent = QCoreApplication::instance());
  ~SettingsStore() override;

  // The store named "Settings" under the application object, or nullptr.
  static SettingsStore* node();
  // A run that only runs a tool: its engine arguments hold "--script" or "-s".
  static bool is_tool_run();

  // Start-up: sets up logging, opens the file the command line asks for,
  // decides about error reports and applies everything.
  void start();

  Q_INVOKABLE QVariant get_value(const QString& key) const;
  // Every current value, read through named accessors.
  SettingsView values() const { return SettingsView(_values); }
  Q_INVOKABLE bool set_value(const QString& key, const QVariant& value);
  Q_INVOKABLE void reset_section(const QString& section);
  Q_INVOKABLE bool display_pending() const;
  Q_INVOKABLE void keep_display();
  Q_INVOKABLE void revert_display();
  Q_INVOKABLE QVariantMap defaults() const;
  Q_INVOKABLE QVariant default_value(const QString& key) const;
  Q_INVOKABLE QString section_of(const QString& key) const;
  Q_INVOKABLE QStringList keys(const QString& section) const;
  Q_INVOKABLE bool has_key(const QString& key) const;
  Q_INVOKABLE void open(const QString& path, bool read_only);
  Q_INVOKABLE double anim_scale() const;
  Q_INVOKABLE int hover_card_ms() const;
  Q_INVOKABLE int hover_chip_ms() const;

  // Key bindings.
  Q_INVOKABLE QVariantList holder_of(const QVariantMap& slot) const;
  Q_INVOKABLE bool set_slot(const QString& action, int index, const QVariantMap& slot);
  // All or nothing; changed(action) follows in action order.
  Q_INVOKABLE bool set_bindings(const QVariantMap& bindings);
  Q_INVOKABLE QString key_layout() const;
  Q_INVOKABLE QVariantMap layout_bindings(const QString& layout) const;
  Q_INVOKABLE bool has_custom_layout() const;
  Q_INVOKABLE bool apply_layout(const QString& layout);

  // Applying settings (forwarded to SettingsApply).
  Q_INVOKABLE void apply_all();
  Q_INVOKABLE int monitor_index() const;
  Q_INVOKABLE QSize window_size_px() const;
  Q_INVOKABLE bool is_fullscreen() const;
  Q_INVOKABLE void set_fullscreen(bool on);
  Q_INVOKABLE void sync_fullscreen();
  Q_INVOKABLE bool focus_muted() const;
  bool os_window() const;
  bool fullscreen_toggle() const;
  QString window_lock() const;

  const QString& path() const { return _path; }
  bool read_only() const { return _read_only; }
  bool error_reports_at_start() const { return _error_reports_at_start; }
  SettingsApply* applier() const { return _apply; }

  // The valid, normalised form of a value for a key.
  static bool normalize(const QString& key, const QVariant& value, QVariant* out);
  static const Entry* entry(const QString& key);

signals:
  void changed(const QString& key);

private:
  void read_file(const QString& path);
  void bad_value(const QString& section, const QString& key, const QVariant* raw, const QString& reason);
  void save();
  void update_custom_memory();
  QVariantMap current_bindings() const;

  QVariantMap _values;
  QVariantMap _confirmed;
  QString _path;
  bool _read_only = true;
  bool _error_reports_at_start = true;
  bool _damaged = false;  // the file on disk could not be read
  QSet<QString> _warned;
  Log::Named _log{QStringLiteral("app")};
  SettingsApply* _apply = nullptr;
};
