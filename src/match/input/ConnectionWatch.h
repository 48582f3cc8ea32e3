#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "match/input/ConnectionPreview.h"

class ConnectionBanner;
class ConnectionHost;
class LiveMatch;

// Decides, every frame and on every presence or reconnect signal, what the
// connection banner says: this player's seat being restored (with the
// seconds the server still holds it), the opponent away (with theirs), or
// nothing. A connection that cannot be restored ends the live match on this
// screen: the client is disconnected and the offline store shows. A preview
// replaces the live rule while it is set.
class ConnectionWatch : public QObject {
  Q_OBJECT
public:
  ConnectionWatch(ConnectionBanner* banner, ConnectionHost* host, QObject* parent = nullptr);

  // With `listen` the watch takes the client's presence and reconnect
  // signals itself; without, its owner forwards them.
  void set_client(LiveMatch* client, bool listen = true);
  LiveMatch* client() const;
  ConnectionBanner* banner() const { return _banner; }

  // The live rule, or the preview while one is set.
  void sync();
  bool blocks() const;

  ConnectionPreview preview;
  void preview_connection(const QString& mode, double seconds, const QString& player_name = {});

  void go_offline();

  void on_reconnect_changed();
  void on_reconnect_failed(const QString& message);

private:
  QPointer<ConnectionBanner> _banner;
  ConnectionHost* _host;
  QPointer<LiveMatch> _client;
};
