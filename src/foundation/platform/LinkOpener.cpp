/*
 * Vets an address and then hands it to a replaceable handler or, when none is set, to the system
 * browser.
 */
#include "foundation/platform/LinkOpener.h"

#include <QDesktopServices>

namespace {

// Built on first use, so a handler can be set even during static initialisation.
LinkOpener::Handler& handler_slot() {
  static LinkOpener::Handler handler;
  return handler;
}

}  // namespace

bool LinkOpener::is_openable(const QString& url) {
  const bool secure = url.startsWith(QLatin1String("https://"));
  if (!secure && !url.startsWith(QLatin1String("http://"))) return false;
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = secure ? QStringLiteral("https") : QStringLiteral("http");
  return parsed.isValid() && parsed.scheme() == scheme && !parsed.host().isEmpty();
}

bool LinkOpener::open(const QString& url) {
  if (!is_openable(url)) return false;
  const QUrl parsed(url, QUrl::StrictMode);
  if (handler_slot()) return handler_slot()(parsed);
  return QDesktopServices::openUrl(parsed);
}

void LinkOpener::set_handler(Handler handler) { handler_slot() = std::move(handler); }
