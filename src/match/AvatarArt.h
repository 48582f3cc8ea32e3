#pragma once

// Hands the framed avatars of the UI kit their portraits: the board's art
// table (a side's portrait of a card type) and the card catalogue's pictures
// (the fallback). The UI kit sits below both, so the chrome installs them; the
// top bar does it when it is made, and any screen that shows avatars before a
// match (the title's profile chip) calls it at start-up. Installing twice is
// harmless.
class AvatarArt {
public:
  AvatarArt() = delete;
  static void install();
};
