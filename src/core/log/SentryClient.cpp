/*
 * Gathers tags, a user and breadcrumbs, merges them into error events and posts these as JSON to
 * an address derived from the DSN. Events are discarded until init() has accepted a DSN, but the
 * rest can be collected earlier. Whichever thread calls capture_event(), post() runs on the thread
 * the client belongs to. If the options enable it, engine messages arrive through the
 * EngineLogCapture listener and become events or breadcrumbs.
 */
#include "core/log/SentryClient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUuid>

#include "core/log/EngineLogCapture.h"
#include "core/log/JsonWriter.h"

namespace {

// Does no name lookup: apart from "localhost", only a literal loopback IP address passes, because
// QHostAddress is null for other names.
bool is_loopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

double now_seconds() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

QString now_iso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

}  // namespace

SentryClient::SentryClient(QObject* parent) : QObject(parent) {}

SentryClient::~SentryClient() {
  // The listener captures this object, so it must be gone before the object is.
  if (_options.logger_enabled) EngineLogCapture::set_listener(nullptr);
  // Leaves the shared pointer alone if another client has been registered since.
  if (SentryAddon::instance() == this) SentryAddon::set_instance(nullptr);
}

// Keeps an instance that is already registered. The new client is a child of the application
// object, which deletes it.
void SentryClient::install_shared() {
  if (SentryAddon::instance()) return;
  auto* client = new SentryClient(QCoreApplication::instance());
  SentryAddon::set_instance(client);
}

// Values outside 0 to 2 all become "error".
QString SentryClient::level_name(int level) {
  switch (level) {
    case 0: return QStringLiteral("debug");
    case 1: return QStringLiteral("info");
    case 2: return QStringLiteral("warning");
    default: return QStringLiteral("error");
  }
}

// Writes the results only on success, and either pointer may be null.
bool SentryClient::parse_dsn(const QString& dsn, QUrl* store_url, QString* key) {
  const QUrl url(dsn.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.userName().isEmpty() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  // Plain http is accepted only for this machine, since the key travels in a request header.
  if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && is_loopback(url.host()))) return false;
  QString path = url.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  // The last path segment is the project and anything before it is kept: "/sub/42" becomes
  // "/sub/api/42/store/".
  const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
  const QString project = path.mid(cut + 1);
  if (project.isEmpty()) return false;
  QUrl out;
  out.setScheme(scheme);
  out.setHost(url.host());
  out.setPort(url.port());
  out.setPath(path.left(cut) + QStringLiteral("/api/") + project + QStringLiteral("/store/"));
  if (store_url) *store_url = out;
  if (key) *key = url.userName();
  return true;
}

void SentryClient::init(const std::function<void(Options&)>& configure) {
  Options options;
  if (configure) configure(options);
  QUrl url;
  QString key;
  // An unusable DSN leaves the previous options and enabled state untouched.
  if (!parse_dsn(options.dsn, &url, &key)) return;
  {
    QMutexLocker guard(&_lock);
    _options = options;
    _store_url = url;
    _key = key;
    _enabled = true;
  }
  if (_options.logger_enabled) {
    EngineLogCapture::set_listener([this](int kind, const QString& message, const QString& function,
                                          const QString& file,
                                          int line) { engine_message(kind, message, function, file, line); });
  }
}

void SentryClient::set_tag(const QString& key, const QString& value) {
  QMutexLocker guard(&_lock);
  _tags.insert(key, value);
}

void SentryClient::remove_tag(const QString& key) {
  QMutexLocker guard(&_lock);
  _tags.remove(key);
}

void SentryClient::set_user(const QString& id) {
  QMutexLocker guard(&_lock);
  _user_id = id;
}

void SentryClient::remove_user() {
  QMutexLocker guard(&_lock);
  _user_id.clear();
}

// Works before init() too; the crumb waits for the next captured event. Past MAX_BREADCRUMBS the
// oldest ones are dropped.
void SentryClient::add_breadcrumb(const Breadcrumb& crumb) {
  QVariantMap b{{QStringLiteral("timestamp"), now_seconds()},
                {QStringLiteral("message"), crumb.message},
                {QStringLiteral("category"), crumb.category},
                {QStringLiteral("level"), level_name(crumb.level)}};
  if (!crumb.data.isEmpty()) b.insert(QStringLiteral("data"), crumb.data);
  QMutexLocker guard(&_lock);
  _breadcrumbs.append(b);
  while (_breadcrumbs.size() > MAX_BREADCRUMBS) _breadcrumbs.removeFirst();
}

void SentryClient::capture_event(const Event& event) {
  if (!_enabled) return;
  QVariantMap body{{QStringLiteral("event_id"), QUuid::createUuid().toString(QUuid::Id128)},
                   {QStringLiteral("timestamp"), now_iso()},
                   {QStringLiteral("platform"), QStringLiteral("native")},
                   {QStringLiteral("level"), level_name(event.level)},
                   {QStringLiteral("logger"), event.logger},
                   {QStringLiteral("message"), QVariantMap{{QStringLiteral("formatted"), event.message}}}};
  if (!event.fingerprint.isEmpty()) body.insert(QStringLiteral("fingerprint"), event.fingerprint);
  if (!event.contexts.isEmpty()) {
    QVariantMap contexts;
    for (auto it = event.contexts.cbegin(); it != event.contexts.cend(); ++it) contexts.insert(it.key(), it.value());
    body.insert(QStringLiteral("contexts"), contexts);
  }
  {
    QMutexLocker guard(&_lock);
    body.insert(QStringLiteral("release"), _options.release);
    body.insert(QStringLiteral("environment"), _options.environment);
    QVariantMap tags;
    for (auto it = _tags.cbegin(); it != _tags.cend(); ++it) tags.insert(it.key(), it.value());
    body.insert(QStringLiteral("tags"), tags);
    if (!_user_id.isEmpty()) body.insert(QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), _user_id}});
    QVariantList crumbs;
    for (const QVariantMap& b : _breadcrumbs) crumbs.append(b);
    body.insert(QStringLiteral("breadcrumbs"), QVariantMap{{QStringLiteral("values"), crumbs}});
    // Each breadcrumb is sent with one event only. Clearing under the same lock as the copy keeps
    // a crumb added by another thread from being lost in between.
    _breadcrumbs.clear();
  }
  const QByteArray json = JsonWriter::to_json(QVariant(body));
  if (QThread::currentThread() == thread()) {
    post(json);
  } else {
    // Queued to the client's thread, where the network manager lives, so that thread needs a
    // running event loop. The JSON is captured by value because this call returns first.
    QMetaObject::invokeMethod(
        this, [this, json] { post(json); }, Qt::QueuedConnection);
  }
}

void SentryClient::post(const QByteArray& body) {
  // Created on first use, so that it belongs to the thread that posts.
  if (!_net) _net = new QNetworkAccessManager(this);
  QNetworkRequest request(_store_url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  request.setRawHeader(
      "X-Sentry-Auth",
      QStringLiteral("Sentry sentry_version=7, sentry_client=%1, sentry_key=%2").arg(CLIENT_NAME, _key).toUtf8());
  // In milliseconds: a transfer stalled for ten seconds is aborted, which also ends in finished().
  request.setTransferTimeout(10000);
  QNetworkReply* reply = _net->post(request, body);
  // finished() fires for failures as well, so _sent counts completed requests, and the reported
  // status is 0 when no HTTP response came.
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    ++_sent;
    emit event_sent(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    // Deferred because the reply is still emitting the signal.
    reply->deleteLater();
  });
}

void SentryClient::engine_message(int kind, const QString& message, const QString& function, const QString& file,
                                  int line) {
  // Kinds 0 to 3 map to the mask bits 1, 2, 4 and 8; kind 2 gives 4, which an event mask of 5
  // includes. Other kinds give 0 and match neither mask.
  const int bit = kind >= 0 && kind < 4 ? 1 << kind : 0;
  const int level = kind == EngineLogCapture::KIND_WARNING ? 2 : 3;
  // The event mask is tested first, so a kind in both masks becomes an event and not also a
  // breadcrumb.
  if (bit & _options.logger_event_mask) {
    Event event;
    event.message = message;
    event.level = level;
    event.logger = EngineLogCapture::LOGGER;
    event.contexts.insert(
        QStringLiteral("engine"),
        {{QStringLiteral("function"), function}, {QStringLiteral("file"), file}, {QStringLiteral("line"), line}});
    capture_event(event);
  } else if (bit & _options.logger_breadcrumb_mask) {
    add_breadcrumb({message, EngineLogCapture::LOGGER, level, {}});
  }
}
