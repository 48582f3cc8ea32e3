#pragma once

#include <QString>

// Text from players and the server inside the program's own sentences. A
// name that holds right-to-left letters or direction controls (an override
// such as U+202E turns everything after it around, to the end of the line)
// is set off from the words round it with a first-strong isolate, so it
// shows as written and the sentence round it as written too:
//
//   QStringLiteral("%1's game").arg(BidiText::isolate(host_name));
//
// A message shown on its own (a server's refusal in a toast) can be told
// apart from nothing round it but the "…" that cuts it: there the direction
// controls are dropped instead, and its letters keep their own direction.
class BidiText {
public:
  static constexpr char16_t FSI = 0x2068;
  static constexpr char16_t PDI = 0x2069;

  // `name` as it stands when nothing in it can move the text round it, else
  // between FSI and PDI, with its own isolates closed inside and any stray
  // PDI of it (which would end the isolate early) left out.
  static QString isolate(const QString& name);
  // `text` without the embedding, override and isolate controls.
  static QString without_controls(const QString& text);
  // Whether `text` holds a right-to-left letter, an Arabic number or a direction control.
  static bool moves_text(const QString& text);
};
