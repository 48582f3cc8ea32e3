#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>

#include "core/log/SentryAddon.h"

class QNetworkAccessManager;

// The program's own small error-reporting client. It keeps tags, a user and
// the last breadcrumbs, and sends each captured event as one JSON document to
// the service's HTTP store endpoint of the configured address
//   https://KEY@HOST/PROJECT  ->  POST https://HOST/api/PROJECT/store/
// with the key in the X-Sentry-Auth header. Plain HTTP is allowed only to a
// loopback address. The address's secret part, if any, is never sent.
class SentryClient final : public QObject, public SentryAddon {
  Q_OBJECT
public:
  static constexpr int MAX_BREADCRUMBS = 100;
  static inline const QString CLIENT_NAME = QStringLiteral("duneholme-client/1.0");

  explicit SentryClient(QObject* parent = nullptr);
  ~SentryClient() override;

  // Makes one client the shared instance for the rest of the run.
  static void install_shared();

  bool is_enabled() const override { return _enabled; }
  void init(const std::function<void(Options&)>& configure) override;
  void set_tag(const QString& key, const QString& value) override;
  void remove_tag(const QString& key) override;
  void set_user(const QString& id) override;
  void remove_user() override;
  void add_breadcrumb(const Breadcrumb& crumb) override;
  void capture_event(const Event& event) override;

  const Options& options() const { return _options; }
  QUrl store_url() const { return _store_url; }
  int sent() const { return _sent; }

  // The store endpoint and key of an address; false when it cannot be used.
  static bool parse_dsn(const QString& dsn, QUrl* store_url, QString* key);
  static QString level_name(int level);

signals:
  // After the service answered an event (status 0 when no answer came).
  void event_sent(int status);

private:
  void post(const QByteArray& body);
  void engine_message(int kind, const QString& message, const QString& function, const QString& file, int line);

  mutable QMutex _lock;  // tags, user and breadcrumbs may change from any thread
  std::atomic<bool> _enabled{false};
  Options _options;
  QUrl _store_url;
  QString _key;
  QMap<QString, QString> _tags;
  QString _user_id;
  QList<QVariantMap> _breadcrumbs;
  QNetworkAccessManager* _net = nullptr;
  int _sent = 0;
};
