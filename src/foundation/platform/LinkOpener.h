#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The program's one way to hand an address to the system browser. Only web
// addresses, beginning with "https://" or "http://" and naming a host, are
// ever opened; anything else (other schemes, local files, text that is no
// address) is refused, so no downloaded or typed text can start another
// program. Screens with a stricter rule (news and credits pass on https
// addresses only) check it before they hand a link on.
//
//   LinkOpener::open(SettingsPanel::PRIVACY_URL());
//
// The shell or a test may put its own opener in place of the browser.
class LinkOpener {
public:
  LinkOpener() = delete;
  using Handler = std::function<bool(const QUrl&)>;

  static bool is_openable(const QString& url);
  // True when the address was handed on.
  static bool open(const QString& url);
  // Replaces the system browser; an empty handler restores it.
  static void set_handler(Handler handler);
};
