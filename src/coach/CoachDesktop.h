#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <optional>

#include "coach/CoachDim.h"
#include "coach/CoachPanel.h"
#include "coach/CoachPlacement.h"
#include "coach/CoachPointer.h"
#include "coach/CoachTab.h"

class Coach;
class Control;

// The coach as the desktop shows it: under the coach it builds, in drawing
// order, the dim ("Dim"), the lesson panel ("Panel"), the outlines
// ("Pointer") and the fold tab ("TabBox"), and at every refresh and frame
// it fills the panel, places it, cuts the dim's holes and rings the targets.
//
// What it shows is the coach's to decide; the presenter reads it through the
// coach's public face as one `Frame`, so a frame can also be handed to it
// whole.
class CoachDesktop : public QObject {
  Q_OBJECT
public:
  // What one refresh shows.
  struct Frame {
    bool shown = false;
    bool folded = false;
    // The texts only change when there is a step on view.
    bool has_step = false;
    CoachPanel::Look look;
    // In the coach's coordinates.
    QList<QRectF> targets;
    QList<QRectF> avoid;
    QList<QRectF> keep_clear;
    QRectF board;
    QRectF beside;
    // Without a host there are no spots: the panel keeps its place.
    bool has_host = false;
    // Changes whenever the coach asks for the panel to be placed anew.
    int spot_serial = 0;
  };

  // Builds the four layers under `coach`.
  explicit CoachDesktop(Control* coach);

  CoachDim* dim() const { return _dim; }
  CoachPanel* panel() const { return _panel; }
  CoachPointer* pointer() const { return _pointer; }
  CoachTab* tab() const { return _tab; }
  const CoachPlacement& placement() const { return _placement; }

  // The frame the coach's state gives now.
  static Frame frame_of(const Coach& coach);
  // Shows `frame`: visibility, texts, placement, dim and outlines.
  void show(const Frame& frame);
  // The pulse moves on by the frame's time (the coach calls it while shown).
  void advance(double seconds);
  // The visible panel's rectangle in the coach's coordinates, else empty.
  QRectF panel_rect() const;

private:
  void _place_panel(const Frame& frame);

  QPointer<Control> _coach;
  QPointer<CoachDim> _dim;
  QPointer<CoachPanel> _panel;
  QPointer<CoachPointer> _pointer;
  QPointer<CoachTab> _tab;
  CoachPlacement _placement;
  int _spot_serial = -1;
  // What the panel was last filled with: a frame that changes nothing leaves it alone.
  std::optional<CoachPanel::Look> _filled;
};
