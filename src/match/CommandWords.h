#pragma once

#include <QString>
#include <QStringList>

// What the player calls their match commands, and the sentence that tells
// them which ones the server never confirmed because the connection ended
// first. The screen's own acknowledgements of the reveal and the round end
// have no name here: the phase flow sends them again after a rejoin by itself.
class CommandWords {
public:
  static inline const QString UNCONFIRMED_ONE =
      QStringLiteral("The server did not confirm your %1. Do it again if you still want it.");
  static inline const QString UNCONFIRMED_MANY =
      QStringLiteral("The server did not confirm your %1. Do them again if you still want them.");

  // The player's name for a command ("Ready", "move", ...); "" for one the
  // screen sends by itself, "command" for one it does not know.
  static QString name(const QString& action_type);
  // One sentence for the commands named (each once, in the order given);
  // "" when none of them is the player's.
  static QString unconfirmed_text(const QStringList& action_types);
};
