#include "core/ReplyWaits.h"

#include <QNetworkReply>
#include <utility>

bool ReplyWaits::Wait::await_ready() const noexcept { return _waits->_closed || _reply->isFinished(); }

void ReplyWaits::Wait::await_suspend(std::coroutine_handle<> waiting) {
  ReplyWaits* waits = _waits;
  QNetworkReply* reply = _reply;
  waits->_waiting.insert(reply, waiting);
  QObject::connect(
      reply, &QNetworkReply::finished, &waits->_context, [waits, reply] { waits->resume(reply); },
      Qt::QueuedConnection);
}

ReplyWaits::~ReplyWaits() { close(); }

void ReplyWaits::resume(QNetworkReply* reply) {
  const std::coroutine_handle<> waiting = _waiting.take(reply);
  if (waiting) waiting.resume();
}

void ReplyWaits::close() {
  _closed = true;
  // Taken first: a resumed coroutine may end its owner's other work, but it
  // never adds a wait (await_ready is true from now on).
  const QHash<QNetworkReply*, std::coroutine_handle<>> waiting = std::exchange(_waiting, {});
  for (const std::coroutine_handle<>& handle : waiting) handle.resume();
}
