#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on a free loopback port for the news tests: each path
// answers with what the test set (status, body, headers, or no answer at all),
// and every request is counted, so a test sees exactly what the client asked.
class HttpPeer : public QObject {
  Q_OBJECT
public:
  struct Answer {
    Answer(int status_ = 200, QByteArray body_ = {}, QByteArray type = "application/json", QByteArray encoding_ = {},
           bool hold_ = false)
        : status(status_),
          body(std::move(body_)),
          content_type(std::move(type)),
          encoding(std::move(encoding_)),
          hold(hold_) {}
    int status = 200;
    QByteArray body;
    QByteArray content_type = "application/json";
    QByteArray encoding;  // Content-Encoding, e.g. "gzip"
    bool hold = false;    // never answer (the client's time-out decides)
  };

  explicit HttpPeer(QObject* parent = nullptr) : QObject(parent) {
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = _server.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { on_data(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }

  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }
  void set(const QString& path, const Answer& answer) { _answers.insert(path, answer); }
  void set_json(const QString& path, const QByteArray& body) { set(path, Answer{200, body}); }
  int hits(const QString& path) const { return _hits.value(path); }
  int total() const {
    int n = 0;
    for (int h : _hits) n += h;
    return n;
  }
  // The request headers (lower-case names) of the last request to `path`.
  QHash<QByteArray, QByteArray> headers(const QString& path) const { return _headers.value(path); }
  void stop() { _server.close(); }

  static quint32 crc32(const QByteArray& data) {
    quint32 table[256];
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    quint32 crc = 0xffffffffu;
    for (char ch : data) crc = table[(crc ^ quint8(ch)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
  }

  // Gzip framing around a deflate stream, as servers send it.
  static QByteArray gzip(const QByteArray& data) {
    const QByteArray z = qCompress(data, 9);  // 4-byte size, zlib header, deflate, adler-32
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out += z.mid(6, z.size() - 6 - 4);
    const quint32 crc = crc32(data);
    const quint32 size = quint32(data.size());
    for (int i = 0; i < 4; ++i) out += char((crc >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) out += char((size >> (8 * i)) & 0xff);
    return out;
  }

private:
  void on_data(QTcpSocket* s) {
    QByteArray& buf = _buffers[s];
    buf += s->readAll();
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> lines = buf.left(end).split('\n');
    buf.clear();
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    const QString path = QString::fromUtf8(request.value(1));
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0) headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    _hits[path] += 1;
    _headers.insert(path, headers);
    const Answer a = _answers.value(path, Answer{404, "{}"});
    if (a.hold) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
    head += "Content-Type: " + a.content_type + "\r\n";
    if (!a.encoding.isEmpty()) head += "Content-Encoding: " + a.encoding + "\r\n";
    head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    s->write(head);
    s->write(a.body);
    s->disconnectFromHost();
  }

  QTcpServer _server;
  QHash<QString, Answer> _answers;
  QHash<QString, int> _hits;
  QHash<QString, QHash<QByteArray, QByteArray>> _headers;
  QHash<QTcpSocket*, QByteArray> _buffers;
};
