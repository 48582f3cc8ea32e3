#include "foundation/platform/LinkOpener.h"

#include <QDesktopServices>

namespace {

LinkOpener::Handler& handler_slot() {
  static LinkOpener::Handler handler;
  return handler;
}

}  // namespace

bool LinkOpener::is_openable(const QString& url) {
  if (!url.startsWith(QLatin1String("https://"))) return false;
  const QUrl parsed(url, QUrl::StrictMode);
  return parsed.isValid() && parsed.scheme() == QLatin1String("https") && !parsed.host().isEmpty();
}

bool LinkOpener::open(const QString& url) {
  if (!is_openable(url)) return false;
  const QUrl parsed(url, QUrl::StrictMode);
  if (handler_slot()) return handler_slot()(parsed);
  return QDesktopServices::openUrl(parsed);
}

void LinkOpener::set_handler(Handler handler) { handler_slot() = std::move(handler); }
