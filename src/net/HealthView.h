#pragma once

#include "net/NetKeys.h"
#include "net/NetRecordView.h"

// The server's health answer: whether it is up, its versions and what it asks
// of this client. A failed check gives an answer with only `online` false.
class HealthView : public NetRecordView {
public:
  using NetRecordView::NetRecordView;

  // Only a JSON true counts as online.
  bool online() const { return truth(NetKeys::ONLINE); }
  QString version() const { return text(NetKeys::VERSION); }
  QString server_version() const { return text(NetKeys::SERVER_VERSION); }
  // The version the title's footer names: the server's own, else the release.
  QString shown_version() const {
    const QString server = server_version();
    return server.isEmpty() ? version() : server;
  }
  // Only a JSON true marks `version` as a release a page should reload for.
  bool release() const { return truth(NetKeys::RELEASE); }
  QString min_client_version() const { return text(NetKeys::MIN_CLIENT_VERSION); }
  QString download_url() const { return text(NetKeys::DOWNLOAD_URL); }
};
