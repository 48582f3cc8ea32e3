/*
 * Answers questions about the screens from one of two sources: a stored list, once set_fake has
 * put one in place, or the platform's current screens, asked afresh on each call.
 */
#include "account/DisplayScreens.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace {

struct Fake {
  QList<DisplayScreens::Screen> screens;
  int primary = 0;
};

std::optional<Fake>& fake() {
  static std::optional<Fake> f;
  return f;
}

QList<QScreen*> platform_screens() {
  // Under a plain QCoreApplication, or with no application, the list is empty, so count() is 0 and
  // primary() falls back to 0.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::screens() : QList<QScreen*>{};
}

}  // namespace

int DisplayScreens::count() { return fake() ? int(fake()->screens.size()) : int(platform_screens().size()); }

int DisplayScreens::primary() {
  if (fake()) return fake()->primary;
  const QList<QScreen*> screens = platform_screens();
  const qsizetype i = screens.isEmpty() ? -1 : screens.indexOf(QGuiApplication::primaryScreen());
  return i >= 0 ? int(i) : 0;
}

DisplayScreens::Screen DisplayScreens::at(int index) {
  // value() returns an empty Screen for a bad index, matching the range check below.
  if (fake()) return fake()->screens.value(index);
  const QList<QScreen*> screens = platform_screens();
  if (index < 0 || index >= screens.size()) return {};
  return {screens[index]->size(), screens[index]->availableSize()};
}

int DisplayScreens::in_use(int setting) { return setting >= 0 && setting < count() ? setting : primary(); }

void DisplayScreens::set_fake(const QList<Screen>& screens, int primary) { fake() = Fake{screens, primary}; }

void DisplayScreens::clear_fake() { fake().reset(); }
