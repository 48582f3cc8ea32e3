#pragma once

#include <QFont>
#include <QString>

class Button;
class Control;

// What every button drawn on a parchment sheet has in common: the button
// itself is bare (no text, no styles of its own, the pointing hand) and is
// filled by a face control that carries the whole look; holding it shifts the
// face down; pointing at some faces brightens them.
//
//   auto* face = new Ribbon();
//   auto* button = new Button();
//   SheetButtons::dress(button, face);
//   SheetButtons::shift_on_hold(button, face, RoundEndPanel::CONTINUE_PRESS_DY);
class SheetButtons {
public:
  SheetButtons() = delete;

  // Dynamic property on a brightened control: the factor in force.
  static inline const char* const TINT_META = "hover_tint";

  // Makes `face` the button's only look: it fills the button, the button's
  // least size follows the face's, the button draws nothing of its own, shows
  // the pointing hand and never takes keyboard focus.
  static void dress(Button* button, Control* face);
  // While the button is held down the face stands `dy` pixels lower.
  static void shift_on_hold(Button* button, Control* face, double dy);
  // Multiplies the colours that `root` and everything below it draw by
  // `factor` (above 1 brightens); 1 clears it. The engine's tint cannot go
  // above 1, so each control draws itself a second time, added at factor − 1.
  static void set_tint(Control* root, double factor);
  static double tint(const Control* root);
  // Lays the parchment sheet that shows `content` out again, so that it takes
  // the content's new height; nothing when the content is not on a sheet.
  static void refit_sheet(Control* content);
};
