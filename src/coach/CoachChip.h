#pragma once

#include <QColor>
#include <QString>

// What the phone top bar's tutorial chip says. On a phone the coach has no
// fold tab; the chip stands in for it and says why the coach is out of
// sight: the opponent is playing, the reveal is running, or the player
// folded it away at some step. Tapping the chip unfolds the coach.
class CoachChip {
public:
  CoachChip() = delete;

  static inline const QString REVEAL = QStringLiteral("after reveal");
  static constexpr QColor REVEAL_DOT{0x8a, 0x9c, 0xc8};

  struct Facts {
    bool active = false;
    int step = -1;
    bool waiting_for_turn = false;
    // The viewing team ("blue" or "red").
    QString viewer = QString();
    bool revealing = false;
    bool folded = false;
  };

  struct Look {
    // Empty: no chip.
    QString text = QString();
    QColor dot = Qt::transparent;
    bool operator==(const Look&) const = default;
  };

  // The first case that holds: no lesson, the opponent's turn, the reveal
  // (unless folded), folded at a step, else no chip.
  static Look look(const Facts& facts);
};
