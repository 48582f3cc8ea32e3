#pragma once

#include <QList>
#include <QPair>
#include <QString>

// How a life dial counts during a motion: the card's or structure's health
// before the motion, and the change at each hit in motion seconds.
struct MotionTick {
  // "card" or "structure".
  QString kind{};
  QString id{};
  // The health the dial starts from; -1 when it is not known (the dial shows the real health).
  int from = -1;
  QList<QPair<double, int>> steps{};  // {at, delta}
};
