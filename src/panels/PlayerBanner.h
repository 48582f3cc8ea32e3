#pragma once

#include <QString>
#include <QVariantMap>

// How the match screen names a team's player: the seat's user name from the
// state's `players`, else the team word; "You" for the viewer once the state
// names its players. Every panel that words a player goes through these, so a
// name reads the same on the banner, the round-end sheet and the status panel.
//
// Only the naming operations live here for now; the plate itself (avatar, name
// row, coins and the action buttons) joins this class when it is built.
class PlayerBanner {
public:
  PlayerBanner() = delete;

  // The seat record of `team` in `players`; empty when `players` is not a
  // record or holds no record for that team.
  static QVariantMap seat_of(const QVariantMap& state, const QString& team);
  // True when the state names its players (`players` is a record).
  static bool named(const QVariantMap& state);
  // The seat's user name when it is a non-empty text, else the team word
  // capitalised ("Blue", "Red").
  static QString name_of(const QVariantMap& state, const QString& team);
  // "You" for the viewer's own team when the state names its players, else name_of.
  static QString person(const QVariantMap& state, const QString& team, const QString& viewer);
};
