#pragma once

#include <QString>

// The two sides of a match as every record writes them. Code above the data
// layers compares and passes teams through these, never through the words.
class Team {
public:
  Team() = delete;

  static inline const QString BLUE = QStringLiteral("blue");
  static inline const QString RED = QStringLiteral("red");

  static bool is_team(const QString& team) { return team == BLUE || team == RED; }
  // The other side: blue for red, red for anything else.
  static const QString& other(const QString& team) { return team == RED ? BLUE : RED; }
};
