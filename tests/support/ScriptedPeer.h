#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketServer>

// An in-process WebSocket server that plays the server's side of a Socket.IO
// connection frame by frame, for the cases a real server never produces.
class ScriptedPeer : public QObject {
  Q_OBJECT
public:
  explicit ScriptedPeer(QObject* parent = nullptr)
      : QObject(parent), _server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode) {
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QWebSocketServer::newConnection, this, [this] {
      while (QWebSocket* s = _server.nextPendingConnection()) {
        s->setParent(this);
        _socket = s;
        ++connections;
        connect(s, &QWebSocket::textMessageReceived, this, [this, s](const QString& f) {
          if (s == _socket) frames << f;
        });
        connect(s, &QWebSocket::disconnected, this, [this, s] {
          if (s == _socket) {
            close_code = int(s->closeCode());
            close_reason = s->closeReason();
            ++closed;
          }
        });
      }
    });
  }

  QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }
  bool has_socket() const { return !_socket.isNull(); }
  void send(const QString& frame) {
    if (_socket) _socket->sendTextMessage(frame);
  }
  // Sends the Engine.IO open with the given ping values.
  void open(int interval = 25000, int timeout = 20000) {
    send(QStringLiteral("0{\"sid\":\"s1\",\"upgrades\":[],\"pingInterval\":%1,\"pingTimeout\":%2}")
             .arg(interval)
             .arg(timeout));
  }
  void close(int code) {
    if (_socket) _socket->close(QWebSocketProtocol::CloseCode(code), QStringLiteral("bye"));
  }
  // Drops the line without a close frame, as a lost network would.
  void drop() {
    if (_socket) _socket->abort();
  }
  void stop_listening() { _server.close(); }

  QStringList frames;
  int connections = 0;
  int closed = 0;
  int close_code = -1;
  QString close_reason;

private:
  QWebSocketServer _server;
  QPointer<QWebSocket> _socket;
};
