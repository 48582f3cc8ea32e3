#pragma once

#include <QString>

// What the connection banner shows instead of the live rule, for previews.
struct ConnectionPreview {
  // ConnectionBanner's mode; empty is no preview.
  QString mode;
  double seconds = 0.0;
  // The away player's name; empty names the opponent as the screen does.
  QString name;
  bool is_empty() const { return mode.isEmpty(); }
};
