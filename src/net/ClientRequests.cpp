/*
 * Carries every exchange of the client's parts with the server, keeps the tokens that must be
 * hidden, and turns a failure into stored error state and client signals. A call passes through
 * request_json() to the requester, which scrubs the answer through the hooks set in the
 * constructor; body_or_fail() or delete_path() then judges the result. Every coroutine checks its
 * pointer to the client after a wait, before it touches a member, because the client and this
 * piece may be gone by then.
 */
#include "net/ClientRequests.h"

#include <QPointer>
#include <QUrl>

#include "core/Rec.h"
#include "net/GameClient.h"
#include "net/NetKeys.h"

namespace {

using K = NetKeys;

// How many tokens that are not held are remembered for scrubbing.
constexpr int MAX_OTHER_TOKENS = 8;

}  // namespace

// The client is the QObject parent, so it frees this piece, which in turn frees the requester
// whose hooks capture `this`.
ClientRequests::ClientRequests(GameClient& client)
    : QObject(&client), _client(client), _net(QStringLiteral("net"), &client, true) {
  setObjectName(QStringLiteral("ClientRequests"));
  _requests = new ApiRequester(_net, this);
  _requests->scrub = [this](const QString& text) { return scrubbed(text); };
  _requests->scrub_value = [this](const QVariant& value) { return scrubbed_value(value); };
  _requests->on_upgrade = [this](const QString& message, const QString& url) { take_upgrade(message, url); };
}

// Encodes "/" as well, so a text stays within one path segment: "a/b c" becomes "a%2Fb%20c".
QString ClientRequests::encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Secrets ---------------------------------------------------------------------------

bool ClientRequests::holds_token(QStringView text) const {
  // A secret below the minimum length is passed over, here and in scrubbed(), as hiding a very
  // short one would blank out ordinary text that happens to contain it.
  const auto found = [text](const QString& secret) {
    return secret.size() >= GameClient::SCRUB_MIN_TOKEN_LENGTH && text.contains(secret);
  };
  if (found(_token)) return true;
  for (const QString& held : _held_tokens)
    if (found(held)) return true;
  for (const QString& other : _other_tokens)
    if (found(other)) return true;
  return false;
}

QString ClientRequests::scrubbed(const QString& text) const {
  if (!holds_token(text)) return text;
  QString out = text;
  const auto hide = [&out](const QString& secret) {
    if (secret.size() >= GameClient::SCRUB_MIN_TOKEN_LENGTH) out.replace(secret, Log::REDACTED);
  };
  hide(_token);
  for (const QString& held : _held_tokens) hide(held);
  for (const QString& other : _other_tokens) hide(other);
  return out;
}

bool ClientRequests::may_hold_token(QStringView raw) const {
  // Without an escape, every text in the frame is spelled in it as it stands.
  return raw.contains(QLatin1Char('\\')) || holds_token(raw);
}

QVariant ClientRequests::scrubbed_value(const QVariant& value) const {
  std::optional<QVariant> changed = scrub_changes(value);
  return changed ? *changed : value;
}

// Walks maps and lists recursively and copies a container only at its first changed item. In a
// record of ten entries with one token-bearing text, the other nine stay as they were; an
// untouched record is never rebuilt.
std::optional<QVariant> ClientRequests::scrub_changes(const QVariant& value) const {
  switch (value.typeId()) {
    case QMetaType::QString: {
      const QString text = value.toString();
      if (!holds_token(text)) return std::nullopt;
      return QVariant(scrubbed(text));
    }
    case QMetaType::QVariantMap: {
      const QVariantMap record = value.toMap();
      QVariantMap out;
      bool changed = false;
      for (auto it = record.cbegin(); it != record.cend(); ++it) {
        const bool key_changed = holds_token(it.key());
        // A secret's own value is no server text: it is the token itself
        // (a session answer's), which the log hides by its key anyway.
        const std::optional<QVariant> item = Log::is_secret(it.key()) ? std::nullopt : scrub_changes(it.value());
        if (!key_changed && !item) continue;
        if (!changed) out = record;
        changed = true;
        // The old key has to go, or the token would remain in the record beside its scrubbed
        // spelling. The loop runs over `record`, so changing `out` does not disturb the iterator.
        if (key_changed) out.remove(it.key());
        out.insert(key_changed ? scrubbed(it.key()) : it.key(), item ? *item : it.value());
      }
      if (!changed) return std::nullopt;
      return QVariant(out);
    }
    case QMetaType::QVariantList: {
      const QVariantList items = value.toList();
      QVariantList out;
      bool changed = false;
      for (qsizetype i = 0; i < items.size(); ++i) {
        const std::optional<QVariant> item = scrub_changes(items.at(i));
        if (!item) continue;
        if (!changed) out = items;
        changed = true;
        out[i] = *item;
      }
      if (!changed) return std::nullopt;
      return QVariant(out);
    }
    // Numbers, booleans and null hold no text to scrub.
    default: return std::nullopt;
  }
}

void ClientRequests::note_token(const QString& value) {
  if (value.size() < GameClient::SCRUB_MIN_TOKEN_LENGTH || _held_tokens.contains(value) ||
      _other_tokens.contains(value))
    return;
  // A ninth token pushes out the oldest, which is then no longer hidden unless it has been held.
  _other_tokens.append(value);
  while (_other_tokens.size() > MAX_OTHER_TOKENS) _other_tokens.removeFirst();
}

void ClientRequests::hold_token(const QString& value) {
  _token = value;
  if (value.size() < GameClient::SCRUB_MIN_TOKEN_LENGTH) return;
  // Moves a noted token to the held list, where the cap on other tokens cannot push it out.
  _other_tokens.removeAll(value);
  if (!_held_tokens.contains(value)) _held_tokens.append(value);
}

// Request routine ---------------------------------------------------------------

QCoro::Task<ClientRequests::Result> ClientRequests::request_json(Method method, QString path, QVariantMap body,
                                                                 QString bearer) {
  // Noted before sending, so an answer that echoes the bearer is already scrubbed when it is
  // decoded.
  note_token(bearer);
  // A named call, not a braced temporary inside the co_await: GCC 12 can
  // destroy such a temporary twice.
  ApiRequester::Call call;
  call.method = method;
  call.host = _client.host;
  call.path = path;
  call.body = body;
  call.bearer = bearer;
  call.app_version = _client.app_version;
  // Taken before the wait: afterwards `_client` may refer to a freed object, and only this pointer
  // can tell.
  QPointer<GameClient> self(&_client);
  Result result = co_await _requests->send(std::move(call));
  if (!self) co_return result;
  // The health check is how the shell tells a lost server; its own failure
  // is its answer.
  if (result.unreached && path != HEALTH_PATH) emit _client.server_unreached();
  co_return result;
}

// Runs while the answer is still being decoded, so the notice is stored and signalled before the
// waiting call reports the same answer as a failure.
void ClientRequests::take_upgrade(const QString& message, const QString& download_url) {
  _upgrade = {{K::MESSAGE, message}, {K::DOWNLOAD_URL, download_url}};
  _net.warn(QStringLiteral("Client v%1 refused: update required").arg(_client.app_version),
            {{K::EVENT, QStringLiteral("upgrade_required")},
             {K::CLIENT_VERSION, _client.app_version},
             {K::DOWNLOAD_URL, download_url}});
  emit _client.upgrade_required(message, download_url);
}

// An empty record can mean a failure or a successful answer of {}, so the record alone does not
// tell them apart. A successful answer without a JSON object, such as an empty body, is reported
// as a failure although the code is set to 0.
QVariantMap ClientRequests::body_or_fail(const Result& result) {
  if (result.ok) {
    _last_error_code = 0;
    if (Rec::is_map(result.body)) return result.body.toMap();
    fail(QStringLiteral("Expected a JSON object from %1").arg(result.path));
    return {};
  }
  // Also 0 when no complete answer came, so a code of 0 does not prove success.
  _last_error_code = result.code;
  const QVariantMap record = Rec::map(result.body);
  const QString field = scrubbed(Rec::text(record, K::FIELD));
  // A refusal that names a field skips action_failed and keeps the bare detail. A 409 with detail
  // "Taken" leaves "Taken" as the last error here, but "Taken (409)" when no field is named.
  if (!field.isEmpty()) {
    const QString detail = scrubbed(Rec::text(record, K::DETAIL));
    _last_error = detail;
    emit _client.field_rejected(field, detail);
    set_status(detail);
    return {};
  }
  fail(failure_text(result.error));
  return {};
}

QCoro::Task<QVariantMap> ClientRequests::post_json(QString path, QVariantMap body, QString bearer) {
  QPointer<GameClient> self(&_client);
  // The held token is read as the request starts; replacing it later does not affect an exchange
  // already out.
  const Result r = co_await request_json(ApiRequester::POST, path, body, bearer.isEmpty() ? _token : bearer);
  if (!self) co_return {};
  co_return body_or_fail(r);
}

QCoro::Task<QVariantMap> ClientRequests::get_json(QString path) {
  QPointer<GameClient> self(&_client);
  const Result r = co_await request_json(ApiRequester::GET, path, {}, _token);
  if (!self) co_return {};
  co_return body_or_fail(r);
}

QCoro::Task<QVariantMap> ClientRequests::patch_json(QString path, QVariantMap body) {
  QPointer<GameClient> self(&_client);
  const Result r = co_await request_json(ApiRequester::PATCH, path, body, _token);
  if (!self) co_return {};
  co_return body_or_fail(r);
}

QCoro::Task<bool> ClientRequests::delete_path(QString path) {
  QPointer<GameClient> self(&_client);
  const Result r = co_await request_json(ApiRequester::DELETE, path, {}, _token);
  if (!self) co_return false;
  // Success rests on the status alone, so a deletion answered with an empty body counts, which
  // body_or_fail() would refuse.
  if (r.ok) co_return true;
  fail(failure_text(r.error));
  co_return false;
}

void ClientRequests::fail(const QString& message) {
  // Stored before the signals, so a slot that reads last_error() finds this message.
  _last_error = message;
  emit _client.action_failed(message);
  emit _client.status_changed(message);
}

void ClientRequests::set_status(const QString& text) { emit _client.status_changed(text); }
