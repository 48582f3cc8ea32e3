/*
 * Reads the coach's state into a plain `Frame` and applies it to the four child layers. The order
 * in `show` matters: the panel is filled before it is placed, because its height comes from its
 * texts, and it is placed before the holes are cut, because its own rectangle is one of them.
 * Rectangles are handled in the coach's coordinates.
 */
#include "coach/CoachDesktop.h"

#include <QTransform>

#include "coach/Coach.h"
#include "coach/CoachDim.h"
#include "coach/CoachPointer.h"
#include "coach/CoachTab.h"
#include "coach/TargetResolver.h"
#include "coach/TutorialCopy.h"
#include "engine/Control.h"

namespace {

bool has_area(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

QRectF grown(const QRectF& r, qreal by) { return r.adjusted(-by, -by, by, by); }

}  // namespace

CoachDesktop::CoachDesktop(Control* coach) : QObject(coach), _coach(coach) {
  _dim = new CoachDim(coach);
  _panel = new CoachPanel(coach);
  _panel->set_visible(false);
  _pointer = new CoachPointer(coach);
  _tab = new CoachTab(coach);
}

CoachDesktop::Frame CoachDesktop::frame_of(const Coach& coach) {
  Frame f;
  f.shown = coach.shown();
  f.folded = coach.folded();
  const int viewed = coach.viewed_step();
  f.has_step = viewed >= 1;
  f.look.caption = coach.caption_text();
  f.look.done_tag = coach.done_tag_visible();
  f.look.step = viewed;
  f.look.title = coach.title_text();
  f.look.points = coach.points();
  f.look.prompt = coach.prompt_in_force();
  f.look.cards = coach.cards_visible();
  f.look.back = coach.back_visible();
  f.look.choice = coach.choice_visible();
  f.look.next = coach.next_visible();
  f.targets = coach.target_rects();
  f.avoid = coach.avoid_rects();
  f.keep_clear = coach.keep_clear_rects();
  f.has_host = coach.host() != nullptr;
  f.board = TargetResolver(coach.host(), &coach, MatchStateView(), QString()).node_rect(TutorialCopy::BOARD);
  f.beside = coach.beside_rect();
  f.spot_serial = coach.spot_serial();
  return f;
}

void CoachDesktop::show(const Frame& frame) {
  if (!_panel) return;
  // The stored serial starts at -1, so a first frame with serial 0 also clears the remembered
  // placement.
  if (frame.spot_serial != _spot_serial) {
    _spot_serial = frame.spot_serial;
    _placement.forget();
  }
  // An unset `_filled` differs from any look, so the first frame with a step fills the panel.
  // Without a step the old texts stay.
  if (frame.has_step && frame.look != _filled) {
    _panel->fill(frame.look);
    _filled = frame.look;
  }
  _panel->set_visible(frame.shown);
  _tab->set_visible(frame.folded);
  _dim->set_visible(frame.shown);
  _pointer->set_visible(frame.shown);
  if (frame.shown) _place_panel(frame);
  QList<QRectF> holes;
  if (frame.shown) {
    for (const QRectF& r : frame.targets) holes << grown(r, CoachPointer::OUTLINE_GROW);
    holes << panel_rect();
  }
  // With a `beside` rectangle the holes are still handed over, but the dim paints nothing.
  _dim->set_holes(holes, frame.shown && !has_area(frame.beside));
  _pointer->set_targets(frame.shown ? frame.targets : QList<QRectF>(), frame.shown);
}

void CoachDesktop::advance(double seconds) {
  if (_pointer) _pointer->advance(seconds);
}

QRectF CoachDesktop::panel_rect() const {
  if (!_panel || !_panel->isVisible() || !_coach) return {};
  // `global_rect` is undone by the coach's scene transform, to match the targets.
  return _coach->sceneTransform().inverted().mapRect(_panel->global_rect());
}

void CoachDesktop::_place_panel(const Frame& frame) {
  // The panel's width is fixed and its words wrap to it; only at large text
  // sizes, when a row of buttons cannot fit, does it grow, and the spots are
  // then worked out for the size it really has.
  _panel->set_size(QSizeF(CoachPlacement::WIDTH, _panel->combined_minimum_size().height()));
  const QSizeF size = _panel->size();
  if (has_area(frame.beside)) {
    // A place beside something wins over the corners, and `_placement` is neither asked nor
    // changed.
    _panel->set_position(CoachPlacement::beside_position(frame.beside));
    return;
  }
  if (!frame.has_host || !_coach) return;
  const QList<QRectF> spots = CoachPlacement::corners(frame.board, size, _coach->size());
  // When no spot is returned, the panel stays where it was.
  if (const auto at = _placement.place(spots, frame.avoid, frame.keep_clear)) _panel->set_position(*at);
}
