#pragma once

#include <QString>

// The server refuses this client's version: where the new one is and the
// sentence the title's update notice shows.
struct UpdateDemand {
  QString url;
  QString reason;
};
