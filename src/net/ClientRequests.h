#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include <qcoro/qcorotask.h>

#include "net/ApiRequester.h"
#include "net/ClientLog.h"

class GameClient;

// What every part of the server client shares for talking HTTP: the held
// session token and the hiding of every token in server texts, the request
// routine with its error handling (the last error, its code, the update
// notice), and the status and failure reports. The account calls, the games
// calls and the live seat all go through this one piece, so a token is hidden
// and a failure is reported the same way wherever it comes from.
//
// It reports through the client's own signals. Its coroutines keep a
// `QPointer` to the client, never to this piece: the client's pointers read
// null before any of its parts is freed.
class ClientRequests : public QObject {
  Q_OBJECT
public:
  using Method = ApiRequester::Method;
  using Result = ApiRequester::Result;

  // The health check's path: its own failure is its answer, so it never
  // reports the server as unreached.
  static inline const QString HEALTH_PATH = QStringLiteral("/health");

  explicit ClientRequests(GameClient& client);

  // `text` percent-encoded for a path or query.
  static QString encoded(const QString& text);
  // The error of a failed exchange, never empty.
  static QString failure_text(const QString& error) {
    return error.isEmpty() ? QStringLiteral("request failed") : error;
  }

  // The held session token ("" for none).
  const QString& token() const { return _token; }
  // Makes `value` the held token; every token held in this run stays hidden
  // in server texts after it is replaced or forgotten.
  void hold_token(const QString& value);
  // Holds no token any more (it stays hidden in server texts).
  void drop_token() { _token.clear(); }
  // Remembers a token that is in play but not (yet) held, so it is scrubbed too.
  void note_token(const QString& value);
  // `text` with every token this client knows replaced by "[redacted]"; every
  // server text goes through it before it is logged, shown or kept.
  QString scrubbed(const QString& text) const;
  bool holds_token(QStringView text) const;
  // A decoded server value with every text in it scrubbed, record keys too,
  // at any depth; the value of a secret-looking key (a session answer's
  // token) is left as it is. What holds no token comes back as it was, shared.
  QVariant scrubbed_value(const QVariant& value) const;
  // Whether the raw text of a frame could decode to a text holding a known
  // token: it spells one as it stands, or holds an escape that might.
  bool may_hold_token(QStringView raw) const;

  // One exchange with the server. Reports a server that gave no answer.
  QCoro::Task<Result> request_json(Method method, QString path, QVariantMap body, QString bearer);
  // The exchanges below carry the held token (a POST may carry another) and
  // hand back the answer's record, or an empty one after reporting why.
  QCoro::Task<QVariantMap> post_json(QString path, QVariantMap body, QString bearer = {});
  QCoro::Task<QVariantMap> get_json(QString path);
  QCoro::Task<QVariantMap> patch_json(QString path, QVariantMap body);
  QCoro::Task<bool> delete_path(QString path);
  // The answer's record; on a failure an empty record, with the failure
  // kept and reported (a refused field through `field_rejected`).
  QVariantMap body_or_fail(const Result& result);

  void fail(const QString& message);
  void set_status(const QString& text);
  void take_upgrade(const QString& message, const QString& download_url);

  const QString& last_error() const { return _last_error; }
  int last_error_code() const { return _last_error_code; }
  void set_last_error(const QString& text) { _last_error = text; }
  void set_last_error_code(int code) { _last_error_code = code; }
  const QVariantMap& upgrade() const { return _upgrade; }

private:
  // The scrubbed value when anything in `value` changed; nothing otherwise.
  std::optional<QVariant> scrub_changes(const QVariant& value) const;

  GameClient& _client;
  ClientLog _net;
  ApiRequester* _requests = nullptr;
  QString _token;
  // Tokens seen but not held: a registration's before it is adopted, the
  // throwaway guest's of developer hosting.
  QStringList _other_tokens;
  // Every token held in this run, the current one included. A run holds a
  // handful, so none is ever dropped.
  QStringList _held_tokens;
  QString _last_error;
  int _last_error_code = 0;
  QVariantMap _upgrade;
};
