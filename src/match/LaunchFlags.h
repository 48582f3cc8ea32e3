#pragma once

#include <QString>
#include <QStringList>

class Main;

// The command-line flags that start the match screen straight into a live
// game: host one, join one by id, or take a seat in a running one, as a
// chosen profile or token, with the developer drawer open. Read once, at the
// end of the build.
class LaunchFlags {
public:
  struct Values {
    bool live = false;
    bool debug = false;
    QString host;
    bool host_given = false;
    QString role;
    QString game_id;
    QString token;
    QString profile;
    bool wait_opponent = false;
    bool ready = false;
  };

  explicit LaunchFlags(Main* screen);

  // Each argument is matched whole or by prefix; a later one wins.
  static Values parse(const QStringList& arguments);
  // Applies the user's arguments (LaunchArgs::user()) to the screen.
  void apply();
  void apply(const QStringList& arguments);
  const Values& values() const { return _values; }

private:
  Main* _screen;
  Values _values;
};
