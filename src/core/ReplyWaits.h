#pragma once

#include <QHash>
#include <QObject>
#include <coroutine>

class QNetworkReply;

// The network replies an object's coroutines are waiting for, so that freeing
// the object ends every wait still out. A coroutine awaiting a reply through
// the generic reply awaiter never resumes when the reply is freed unfinished
// (with its network manager, with the object that owns both): its frame, and
// the frames of the callers awaiting it, would leak, and the callers would
// never hear an answer.
//
// The rule, for every owner:
//  - the owner calls close() first thing in its destructor: each coroutine
//    still waiting resumes there, while the owner is whole;
//  - after each `co_await wait(reply)` the coroutine checks closed() and, when
//    it is set, returns its failure value at once without touching the owner
//    (not even to log or emit). Its QPointer to the owner is no help there: a
//    QPointer still reads non-null while the owner's destructor body runs.
//
//   co_await _replies.wait(reply);
//   if (!self || _replies.closed()) co_return failure;
//
// A wait is resumed from the event loop after the reply's finished signal,
// never inside it, or by close(). Once closed, a new wait does not suspend.
class ReplyWaits {
public:
  class Wait {
  public:
    Wait(ReplyWaits* waits, QNetworkReply* reply) : _waits(waits), _reply(reply) {}
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}

  private:
    ReplyWaits* _waits;
    QNetworkReply* _reply;
  };

  ReplyWaits() = default;
  // Closes, if the owner has not: better late than a leaked wait.
  ~ReplyWaits();
  ReplyWaits(const ReplyWaits&) = delete;
  ReplyWaits& operator=(const ReplyWaits&) = delete;

  // Awaited until `reply` has finished or close() was called.
  Wait wait(QNetworkReply* reply) { return Wait(this, reply); }
  // Resumes every coroutine still waiting; set for good.
  void close();
  bool closed() const { return _closed; }

private:
  void resume(QNetworkReply* reply);

  // The context of the finished connections: a call still queued when these
  // waits go is dropped with it.
  QObject _context;
  QHash<QNetworkReply*, std::coroutine_handle<>> _waiting;
  bool _closed = false;
};
