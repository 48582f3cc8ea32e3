#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// What the error-report output needs of an error-reporting client: options,
// tags, a user, breadcrumbs and events. The program's own client
// (SentryClient) registers itself as the shared instance; tests may register
// a recording one. Without an instance there is no error-report output.
class SentryAddon {
public:
  // Levels as the service numbers them: debug 0, info 1, warning 2, error 3.
  struct Options {
    QString dsn;
    QString release;
    QString environment;
    bool send_default_pii = true;
    bool attach_log = true;
    // The client's own capture of engine messages (bits: 1 error, 2 warning,
    // 4 script error, 8 shader error).
    bool has_logger_group = true;
    bool logger_enabled = false;
    int logger_event_mask = 0;
    int logger_breadcrumb_mask = 0;
  };
  struct Breadcrumb {
    QString message;
    QString category;
    int level = 1;
    QVariantMap data;
  };
  struct Event {
    QString message;
    int level = 3;
    QString logger;
    QStringList fingerprint;
    QMap<QString, QVariantMap> contexts;
  };

  virtual ~SentryAddon() = default;

  virtual bool is_enabled() const = 0;
  // Runs `configure` on fresh options, then starts when they are usable.
  virtual void init(const std::function<void(Options&)>& configure) = 0;
  virtual void set_tag(const QString& key, const QString& value) = 0;
  virtual void remove_tag(const QString& key) = 0;
  virtual void set_user(const QString& id) = 0;
  virtual void remove_user() = 0;
  virtual void add_breadcrumb(const Breadcrumb& crumb) = 0;
  virtual void capture_event(const Event& event) = 0;

  // The shared instance, or nullptr when no client is present.
  static SentryAddon* instance();
  static void set_instance(SentryAddon* addon);
};
