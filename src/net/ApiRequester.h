#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include <qcoro/qcorotask.h>

#include "core/ReplyWaits.h"
#include "net/ClientLog.h"

class QNetworkAccessManager;

// The request routine of the server client: one HTTP exchange with the API's
// headers and a time limit for the whole exchange, its answer decoded into a
// request result, and every failure logged once. It keeps no state of its own
// between exchanges; exchanges may overlap. Freeing it ends every exchange
// still out: each waiting send() returns a failure at once.
class ApiRequester : public QObject {
  Q_OBJECT
public:
  enum Method { GET, POST, PATCH, DELETE };

  // The value of one HTTP exchange.
  struct Result {
    bool ok = false;
    int code = 0;   // the HTTP status, 0 when no complete answer came
    QVariant body;  // parsed JSON; null for an empty or invalid answer
    QString path;   // with its query
    QString error;  // "" on success
    // No answer came at all (refused, cut off, timed out): the server could
    // not be reached, as opposed to a server that answered with a refusal.
    bool unreached = false;
  };

  struct Call {
    Method method = GET;
    QString host;  // the server's base address; trailing "/" removed here
    QString path;  // begins with "/", may carry a query
    QVariantMap body;
    QString bearer;  // no Authorization header when empty
    QString app_version;
  };

  static constexpr qint64 TIMEOUT_MSEC = 20000;
  static inline const QString VERSION_HEADER = QStringLiteral("X-Duneholme-Client");
  static inline const QString PLATFORM_HEADER = QStringLiteral("X-Duneholme-Platform");
  static inline const QStringList METHOD_NAMES = {QStringLiteral("GET"), QStringLiteral("POST"),
                                                  QStringLiteral("PATCH"), QStringLiteral("DELETE")};
  static constexpr int HTTP_UPGRADE_REQUIRED = 426;
  // Shown for an error answer that is not a JSON record (an HTML error page),
  // whose text is never shown or logged.
  static inline const QString SERVER_PROBLEM = QStringLiteral("The server had a problem (%1).");
  // The error of an exchange that got no answer. The player can act on this;
  // the transport's own reason ("HTTP result %1") goes to the log only.
  static inline const QString UNREACHED = QStringLiteral("Can't reach the server. Check your connection.");
  // The error of an exchange that ended because the requester was freed.
  static inline const QString CLOSED = QStringLiteral("HTTP request failed (client closed)");

  ApiRequester(const ClientLog& log, QObject* parent = nullptr);
  ~ApiRequester() override;

  QCoro::Task<Result> send(Call call);

  // Removes the secrets the owner knows from a server text before that text
  // is logged or becomes an error; the identity when unset.
  std::function<QString(const QString&)> scrub;
  // The same for a whole decoded answer, applied to every body before anyone
  // reads it; the identity when unset.
  std::function<QVariant(const QVariant&)> scrub_value;
  // Called for every 426 answer with the server's detail and download address.
  std::function<void(const QString& message, const QString& download_url)> on_upgrade;

  // Turns what one exchange brought into a result. `completed` is false when
  // the exchange ended before the whole answer arrived (refused, cut off, timed
  // out, ...); `transport_result` is then the request facility's result number.
  Result decode(Method method, const QString& path, bool completed, int transport_result, int status,
                const QByteArray& bytes);

private:
  // `reason` replaces the result's error in the record when it is not empty.
  void log_failure(Method method, const QString& path, const Result& result, bool record_body,
                   const QString& reason = {}) const;
  QString clean(const QString& text) const { return scrub ? scrub(text) : text; }

  ClientLog _log;
  QNetworkAccessManager* _http = nullptr;
  // The send() coroutines waiting for their replies, ended by the destructor.
  ReplyWaits _replies;
};
