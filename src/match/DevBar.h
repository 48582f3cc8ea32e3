#pragma once

#include <QString>

class Main;

// What the match screen does with the developer bar's requests: fill a cell
// or reset the offline sandbox, host, join or drop a live game against the
// address in the bar, and Ready.
class DevBar {
public:
  static inline const QString FILL_LIVE = QStringLiteral("Fill is debug-only; disconnect first");

  explicit DevBar(Main* screen);

  void on_fill(int lane, const QString& column, int count);
  void on_reset();
  void on_host(const QString& host, bool wait_for_opponent);
  void on_join(const QString& host, const QString& game_id);
  void on_disconnect();

  // The screen made its own client (none was handed in).
  bool own_client = false;

private:
  Main* _screen;
};
