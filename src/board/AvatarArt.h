#pragma once

// Hands the framed avatars of the UI kit their portraits: the board's art
// table (a side's portrait of a card type) and the card catalogue's pictures
// (the fallback). The UI kit sits below both, so this layer hands them in: the
// top bar does it when it is made, and the program at start-up for the screens
// that show avatars before a match (the lobby, the games browser, the title's
// profile chip). Installing twice is harmless.
class AvatarArt {
public:
  AvatarArt() = delete;
  static void install();
};
