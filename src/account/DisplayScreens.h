#pragma once

#include <QList>
#include <QSize>

// What the settings panel needs to know of the screens: how many there are,
// which one is the primary, and each one's size and usable area (the screen
// less task bars and docks). Read from the platform unless a test put a
// list of its own in place.
class DisplayScreens {
public:
  DisplayScreens() = delete;

  struct Screen {
    QSize size;
    QSize usable;
  };

  static int count();
  static int primary();
  // An empty screen for an index out of range.
  static Screen at(int index);
  // The screen a "monitor" setting names: the setting when it is a screen's
  // index, else the primary screen.
  static int in_use(int setting);

  static void set_fake(const QList<Screen>& screens, int primary);
  static void clear_fake();
};
