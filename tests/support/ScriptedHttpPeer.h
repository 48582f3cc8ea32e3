#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// An in-process HTTP peer that answers every request with the bytes it is
// given, for the answers a real server never gives: a status line and part of
// a body, then the line cut (CUT) or nothing more at all (STALL).
class ScriptedHttpPeer : public QObject {
  Q_OBJECT
public:
  enum After { CUT, STALL };

  explicit ScriptedHttpPeer(QObject* parent = nullptr) : QObject(parent) {
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = _server.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { on_ready(s); });
        // A peer that answers many requests (the HTTP fuzzer's) keeps none it is done with.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
          _pending.remove(s);
          s->deleteLater();
        });
      }
    });
  }

  QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }

  // From now on every request gets `bytes`, then the line is cut or stalls.
  void answer_with(const QByteArray& bytes, After after) {
    _answer = bytes;
    _after = after;
  }
  // A 200 answer with a JSON body that is announced whole but sent only in part.
  static QByteArray partial_json(int status = 200) {
    const QByteArray body = "{\"token\":\"abcdefgh12345678\",\"player\":{\"id\":\"p1\"},\"version\":\"1.0\"}";
    return "HTTP/1.1 " + QByteArray::number(status) +
           " OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body.left(body.size() / 2);
  }

  int requests = 0;

private:
  void on_ready(QTcpSocket* s) {
    _pending[s] += s->readAll();
    if (!_pending[s].contains("\r\n\r\n")) return;
    _pending.remove(s);
    ++requests;
    s->write(_answer);
    s->flush();
    if (_after == CUT) s->disconnectFromHost();
  }

  QTcpServer _server;
  QHash<QTcpSocket*, QByteArray> _pending;
  QByteArray _answer;
  After _after = CUT;
};
