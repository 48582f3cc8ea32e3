#include "net/ApiRequester.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "core/Timer.h"
#include "net/NetKeys.h"
#include "net/SocketIOCodec.h"

namespace {

QString strip_slashes(QString text) {
  while (text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

QString without_query(const QString& path) {
  const qsizetype q = path.indexOf(QLatin1Char('?'));
  return q < 0 ? path : path.left(q);
}

// Whether the reply holds a whole answer. The network layer reports an error
// status (4xx, 5xx) as an error of its own, but only once the answer's body
// has fully arrived; every other error means the exchange broke off, even when
// a status line had already come.
bool answer_completed(QNetworkReply::NetworkError error, int status) {
  if (error == QNetworkReply::NoError) return true;
  if (status < 400) return false;
  switch (error) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError: return true;
    default: return false;
  }
}

}  // namespace

ApiRequester::ApiRequester(const ClientLog& log, QObject* parent)
    : QObject(parent), _log(log), _http(new QNetworkAccessManager(this)) {}

ApiRequester::~ApiRequester() {
  // Every send() still waiting resumes here, while this object is whole, sees
  // the waits closed and returns its failure without touching this object or
  // its owner (whose own QPointers are already empty when it frees this child).
  _replies.close();
}

QCoro::Task<ApiRequester::Result> ApiRequester::send(Call call) {
  const QString path = call.path;
  const Method method = call.method;
  const QUrl url(strip_slashes(call.host) + path);
  const QString scheme = url.scheme();
  Result result;
  result.path = path;
  result.body = QVariant::fromValue(nullptr);
  if (_replies.closed()) {
    result.error = CLOSED;
    co_return result;
  }
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    result.error = QStringLiteral("HTTP request failed (%1)")
                       .arg(url.isValid() ? QStringLiteral("unsupported address") : url.errorString());
    log_failure(method, path, result, false);
    co_return result;
  }

  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  request.setRawHeader(VERSION_HEADER.toLatin1(), call.app_version.toUtf8());
  request.setRawHeader(PLATFORM_HEADER.toLatin1(), LaunchArgs::platform_name().toUtf8());
  if (!call.bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + call.bearer.toUtf8());
  // Redirects could carry the bearer elsewhere; the API never redirects.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

  const QByteArray payload = (method == POST || method == PATCH) ? Rec::to_json(call.body) : QByteArray();
  QNetworkReply* reply = nullptr;
  switch (method) {
    case GET: reply = _http->get(request); break;
    case POST: reply = _http->post(request, payload); break;
    case PATCH: reply = _http->sendCustomRequest(request, "PATCH", payload); break;
    case DELETE: reply = _http->deleteResource(request); break;
  }
  if (!reply) {
    result.error = QStringLiteral("HTTP request failed (%1)").arg(QStringLiteral("no request"));
    log_failure(method, path, result, false);
    co_return result;
  }

  QPointer<ApiRequester> self(this);
  QPointer<QNetworkReply> guard(reply);
  // The limit runs on the shared clock, so it counts the same time as
  // everything else (and tests move it by hand).
  Timer deadline;
  connect(&deadline, &Timer::timeout, reply, [guard] {
    if (guard) guard->abort();
  });
  deadline.start(TIMEOUT_MSEC / 1000.0);
  co_await _replies.wait(reply);
  deadline.stop();
  // Freed while the exchange was out: nothing here may be used any more.
  if (!self || _replies.closed()) {
    result.error = CLOSED;
    co_return result;
  }
  if (!guard) co_return result;

  const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QNetworkReply::NetworkError error = reply->error();
  const int status = status_attr.isValid() ? status_attr.toInt() : 0;
  bool completed = status > 0 && answer_completed(error, status);
  QByteArray bytes = completed ? reply->readAll() : QByteArray();
  // The network layer now and then hands over a body cut short by a closed
  // line as if it were whole; an uncompressed body shorter than its announced
  // length did not complete either.
  const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
  if (completed && announced.isValid() && reply->rawHeader("Content-Encoding").isEmpty() &&
      bytes.size() < announced.toLongLong()) {
    completed = false;
    bytes.clear();
  }
  reply->deleteLater();
  co_return decode(method, path, completed, int(error), status, bytes);
}

ApiRequester::Result ApiRequester::decode(Method method, const QString& path, bool completed, int transport_result,
                                          int status, const QByteArray& bytes) {
  Result result;
  result.path = path;
  result.body = QVariant::fromValue(nullptr);
  if (!completed || status <= 0) {
    result.error = UNREACHED;
    result.unreached = true;
    log_failure(method, path, result, false, QStringLiteral("HTTP result %1").arg(transport_result));
    return result;
  }
  result.code = status;
  const QString text = QString::fromUtf8(bytes);
  if (!text.trimmed().isEmpty()) {
    const QVariant parsed = SocketIOCodec::parse_json(text);
    if (parsed.isValid()) result.body = scrub_value ? scrub_value(parsed) : parsed;
  }
  if (status >= 200 && status <= 299) {
    result.ok = true;
    return result;
  }
  const bool is_record = Rec::is_map(result.body);
  const QVariantMap record = Rec::map(result.body);
  QString detail;
  if (is_record) {
    detail = Rec::text(record, NetKeys::DETAIL);
    if (detail.isEmpty()) detail = Rec::text(record, NetKeys::ERROR);
    if (detail.isEmpty()) detail = text;
    detail = clean(detail);
  }
  if (status == HTTP_UPGRADE_REQUIRED) {
    result.error = is_record ? detail : SERVER_PROBLEM.arg(status);
    log_failure(method, path, result, is_record);
    if (on_upgrade) on_upgrade(result.error, Rec::text(record, NetKeys::DOWNLOAD_URL));
    return result;
  }
  // An answer that is not a JSON record (an HTML error page) is not shown raw.
  result.error = is_record ? QStringLiteral("%1 (%2)").arg(detail).arg(status) : SERVER_PROBLEM.arg(status);
  log_failure(method, path, result, is_record);
  return result;
}

void ApiRequester::log_failure(Method method, const QString& path, const Result& result, bool record_body,
                               const QString& reason) const {
  const QString clean_path = without_query(path);
  const QString method_name = METHOD_NAMES.value(int(method));
  QString error = (result.code > 0 && !record_body) ? QStringLiteral("HTTP %1").arg(result.code) : result.error;
  if (!reason.isEmpty()) error = reason;
  _log.warn(QStringLiteral("%1 %2 failed: %3").arg(method_name, clean_path, error),
            {{NetKeys::EVENT, QStringLiteral("rest_failed")},
             {QStringLiteral("method"), method_name},
             {QStringLiteral("path"), clean_path},
             {QStringLiteral("code"), result.code},
             {NetKeys::ERROR, error}});
}
