#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// What the match state says of one side's player (a value of `players`, keyed
// by team): the user name, the avatar and its frame. The seat knows the team
// it sits on, so it can name a player the state leaves unnamed.
class MatchSeatView : public MatchRecordView {
public:
  MatchSeatView() = default;
  // Anything that is not a record gives an empty seat of that team.
  MatchSeatView(const QVariant& seat, const QString& team) : MatchRecordView(seat), _team(team) {}

  // The team the seat belongs to, as the state keys it.
  QString team() const { return _team; }
  // The user name; "" when missing, null or not text.
  QString username() const { return text(MatchKeys::USERNAME); }
  // The avatar id as text (a number is written out); "" when null or missing.
  QString avatar() const { return text_form(MatchKeys::AVATAR); }
  // The avatar frame's id as text; "" when null or missing (the plain frame).
  QString frame() const { return text_form(MatchKeys::FRAME); }
  // The name every panel shows: the user name when it is non-empty text, else
  // the team word capitalised ("Blue", "Red"; "" for no team).
  QString display_name() const {
    const QString name = username();
    if (!name.isEmpty()) return name;
    return _team.left(1).toUpper() + _team.mid(1);
  }

private:
  QString _team;
};
