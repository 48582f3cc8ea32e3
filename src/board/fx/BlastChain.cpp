/*
 * Builds the list of explosions that brings down a structure, works out how long it lasts and
 * plays it on a layer. chain joins the tables to the points from DuneholmeArt, and both the timing
 * functions and the playback work from its links and the same frame numbers. play_chain starts the
 * first link, and each link starts the next from its own animation signals, so a run's state lives
 * in the callbacks. The frame rate, hold and step are read while links play, so changing them
 * affects a chain already running.
 */
#include "board/fx/BlastChain.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "board/AnimatedSprite.h"
#include "board/DuneholmeArt.h"
#include "board/FreeControl.h"
#include "board/fx/FireFx.h"
#include "core/Timer.h"
#include "state/Team.h"

namespace {
const QString CASTLE = QStringLiteral("castle");
const QString TOWER = QStringLiteral("tower");
}  // namespace

const QHash<QString, QList<double>>& BlastChain::CHAIN_SCALES() {
  static const QHash<QString, QList<double>> table = {{TOWER, {1.75, 1.0, 1.75, 1.5}}, {CASTLE, {2.0, 2.0, 1.75, 2.5}}};
  return table;
}

const QHash<QString, QList<int>>& BlastChain::CHAIN_SHEETS() {
  static const QHash<QString, QList<int>> table = {{TOWER, {0, 0, 0, 1}}, {CASTLE, {0, 0, 1, 1}}};
  return table;
}

const QHash<QString, QStringList>& BlastChain::CHAIN_STAGES() {
  static const QHash<QString, QStringList> table = {{TOWER, {QString(), DuneholmeArt::BROKEN, QString(), QString()}}};
  return table;
}

// Indexed by link: the tower's second blast puts out the top fire and its third the low one. The
// castle has no entry on purpose of chain's fallback, which assigns its fires by distance.
const QHash<QString, QList<QStringList>>& BlastChain::CHAIN_FIRES() {
  static const QHash<QString, QList<QStringList>> table = {{TOWER, {{}, {DuneholmeArt::TOP}, {DuneholmeArt::LOW}, {}}}};
  return table;
}

double BlastChain::blast_fps = BlastChain::BLAST_FPS;
double BlastChain::blast_hold = BlastChain::BLAST_HOLD;
double BlastChain::chain_step = BlastChain::CHAIN_STEP;
// Calls a table that reads TOWER and CASTLE, so those constants must stay defined above this line;
// within a file, such objects are initialised in order of definition.
QHash<QString, QList<double>> BlastChain::chain_scales = BlastChain::CHAIN_SCALES();
bool BlastChain::chain_on = true;

void BlastChain::reset_tunables() {
  blast_fps = BLAST_FPS;
  blast_hold = BLAST_HOLD;
  chain_step = CHAIN_STEP;
  chain_scales = CHAIN_SCALES();
  chain_on = true;
}

QList<BlastChain::Link> BlastChain::chain(const QString& type, const QString& team) {
  QList<Link> links;
  // With chaining off, a single blast at the picture's centre puts out both fires; missing art
  // puts it at the top left corner.
  if (!chain_on) {
    const AtlasTexture art = DuneholmeArt::structure_texture(team, type, false);
    Link one;
    one.point = art.is_null() ? QPointF() : QPointF(art.width() / 2.0, art.height() / 2.0);
    one.sheet = type == CASTLE ? 1 : 0;
    one.scale = BLAST_SCALE;
    one.fires = {DuneholmeArt::TOP, DuneholmeArt::LOW};
    links.append(one);
    return links;
  }
  const QList<QPointF> points = DuneholmeArt::chain_points(team, type);
  const QList<int> sheets = CHAIN_SHEETS().value(type);
  const QList<double> scales = chain_scales.value(type);
  const QStringList stages = CHAIN_STAGES().value(type);
  const bool has_fires = CHAIN_FIRES().contains(type);
  const QList<QStringList> fires = CHAIN_FIRES().value(type);
  // The points decide how many links there are. Shorter tables fall back to sheet 0, BLAST_SCALE,
  // no fires and no stage, and surplus entries are ignored.
  for (int i = 0; i < points.size(); ++i) {
    Link link;
    link.point = points[i];
    link.sheet = i < sheets.size() ? sheets[i] : 0;
    link.scale = i < scales.size() ? scales[i] : BLAST_SCALE;
    link.fires = i < fires.size() ? fires[i] : QStringList();
    link.stage = i < stages.size() ? stages[i] : QString();
    links.append(link);
  }
  if (has_fires || links.isEmpty()) return links;
  // Without a table each fire goes out at the blast nearest to it, never at
  // the last one, which shows the ruin anyway.
  const int candidates = std::max(1, int(links.size()) - 1);
  for (const QString& slot : {DuneholmeArt::TOP, DuneholmeArt::LOW}) {
    const QPointF at = DuneholmeArt::fire_point(team, type, slot);
    int best = 0;
    double best_d = std::numeric_limits<double>::max();
    for (int i = 0; i < candidates; ++i) {
      const QPointF d = links[i].point - at;
      const double dist = std::hypot(d.x(), d.y());
      // The strict comparison gives a tie to the earlier blast.
      if (dist < best_d) best_d = dist, best = i;
    }
    links[best].fires.append(slot);
  }
  return links;
}

int BlastChain::blast_swap_frame(int sheet) {
  // A sheet of 10 frames swaps at frame 2, the floor of 2.5.
  return int(std::floor(FireFx::blast_frame_count(sheet) * BLAST_SWAP_AT));
}

int BlastChain::chain_step_frame(int sheet) {
  const int n = FireFx::blast_frame_count(sheet);
  // Without frames the upper bound below would be -1, and std::clamp is undefined when its bounds
  // are reversed.
  if (n <= 0) return 0;
  // The clamp keeps the step on a frame that exists: with 10 frames, a chain_step of 1.0 gives 9.
  return std::clamp(int(std::floor(n * chain_step)), 0, n - 1);
}

int BlastChain::_hold_frame(int sheet) {
  // One frame after the swap, so the new picture is already up when the blast pauses; a one-frame
  // sheet holds on frame 0.
  return std::min(blast_swap_frame(sheet) + 1, FireFx::blast_frame_count(sheet) - 1);
}

double BlastChain::chain_step_seconds(int sheet) {
  double s = chain_step_frame(sheet) / fps_divisor();
  // The hold delays the next link only if it comes before the step. With 10 frames the hold is at
  // 3: a step at 2 is not delayed, one at 5 is. Equal frames add nothing, since playback steps
  // before it pauses.
  if (blast_hold > 0 && _hold_frame(sheet) < chain_step_frame(sheet)) s += blast_hold;
  return s;
}

double BlastChain::blast_seconds_of(int sheet) {
  return FireFx::blast_frame_count(sheet) / fps_divisor() + std::max(blast_hold, 0.0);
}

double BlastChain::blast_seconds(int which) {
  // Blue serves for both teams, as the sums use the links' number and sheets, not their points.
  const QList<Link> links = chain(which == CASTLE_CHAIN ? CASTLE : TOWER, Team::BLUE);
  if (links.isEmpty()) return 0.0;
  double s = 0;
  // Links overlap, so all but the last count only up to their step. Four links of 10 frames at the
  // default tunables take 3 × 0.2 + 1.0 = 1.6 seconds.
  for (int i = 0; i + 1 < links.size(); ++i) s += chain_step_seconds(links[i].sheet);
  return s + blast_seconds_of(links.last().sheet);
}

double BlastChain::chain_peak_seconds(int which) {
  const QList<Link> links = chain(which == CASTLE_CHAIN ? CASTLE : TOWER, Team::BLUE);
  if (links.isEmpty()) return 0.0;
  double s = 0;
  for (int i = 0; i + 1 < links.size(); ++i) s += chain_step_seconds(links[i].sheet);
  // The last link's hold is left out because its peak runs before the pause.
  return s + blast_swap_frame(links.last().sheet) / fps_divisor();
}

AnimatedSprite* BlastChain::new_blast(int sheet, const QPointF& centre, double slow) {
  auto* blast = new AnimatedSprite();
  const auto frames = FireFx::blast_frames(sheet);
  blast->set_sprite_frames(frames);
  blast->set_nearest(true);
  blast->set_centered(true);
  blast->set_position({std::floor(centre.x()), std::floor(centre.y())});
  blast->set_uniform_scale(BLAST_SCALE);
  const double stored = std::max(frames->fps(FireFx::BLAST), 0.01);
  // Scales the sheet's stored rate to the wanted one: stored 20, blast_fps 10 and slow 2 give
  // 0.25, which plays at 5 frames a second. The floors of 0.01 prevent division by zero.
  blast->set_speed_scale(blast_fps / stored / std::max(slow, 0.01));
  return blast;
}

void BlastChain::play_chain(Control* layer, const QString& type, const QString& team, const QPointF& anchor,
                            double point_scale, double slow, const QString& prefix, const BlastCallback& on_blast,
                            const PeakCallback& on_peak) {
  const QList<Link> links = chain(type, team);
  if (links.isEmpty() || !layer) return;
  _chain_link(layer, links, 0, anchor, point_scale, slow, prefix, on_blast, on_peak);
}

void BlastChain::_chain_link(Control* layer, const QList<Link>& links, int index, const QPointF& anchor,
                             double point_scale, double slow, const QString& prefix, const BlastCallback& on_blast,
                             const PeakCallback& on_peak) {
  if (!layer || index >= links.size()) return;
  const Link link = links[index];
  const bool last = index == links.size() - 1;
  // The layer can be destroyed while a blast is still running; the guarded pointer then ends the
  // chain instead of dangling.
  QPointer<Control> where(layer);
  auto next = [=] {
    if (!last && where) _chain_link(where, links, index + 1, anchor, point_scale, slow, prefix, on_blast, on_peak);
  };
  // on_blast is not called for such a link, and the next one starts within the same call, so a
  // chain without any frames finishes before play_chain returns.
  if (FireFx::blast_frame_count(link.sheet) == 0) {
    // No picture to show: the link's work happens at once.
    if (on_peak) on_peak(index, link.fires, last, link.stage);
    next();
    return;
  }
  AnimatedSprite* blast = new_blast(link.sheet, anchor + link.point * point_scale, slow);
  blast->set_uniform_scale(link.scale);
  blast->setObjectName(index == 0 ? prefix : QStringLiteral("%1_%2").arg(prefix).arg(index + 1));

  struct Once {
    bool peaked = false;
    bool stepped = false;
    bool held = false;
  };
  // Shared, because the callbacks below are copies that must see the same flags; several frames
  // pass the >= tests, but each action may run only once.
  auto once = std::make_shared<Once>();
  const int peak_at = blast_swap_frame(link.sheet);
  const int step_at = chain_step_frame(link.sheet);
  const int hold_at = _hold_frame(link.sheet);
  auto run_peak = [=] {
    if (once->peaked) return;
    once->peaked = true;
    if (on_peak) on_peak(index, link.fires, last, link.stage);
  };
  auto run_step = [=] {
    if (once->stepped || last) return;
    once->stepped = true;
    next();
  };
  QPointer<AnimatedSprite> me(blast);
  QObject::connect(blast, &AnimatedSprite::frame_changed, blast, [=](int frame) {
    // Testing with >= still catches a peak or step whose exact frame was skipped. The peak goes
    // first, so a link reports before its successor starts.
    if (frame >= peak_at) run_peak();
    if (frame >= step_at) run_step();
    if (blast_hold > 0 && frame == hold_at && !once->held && me && where) {
      once->held = true;
      me->pause();
      // The pause is stretched by slow like the frames: a hold of 0.2 at slow 2 lasts 0.4 seconds.
      Timer::after(where, blast_hold * slow, [me] {
        if (me) me->play();
      });
    }
  });
  QObject::connect(blast, &AnimatedSprite::animation_finished, blast, [=] {
    // Makes up for a peak or step that no frame signal triggered, so the ruin still appears and
    // the chain goes on.
    run_peak();
    run_step();
    free_control(me);
  });
  layer->add_child(blast);
  // The caller receives the sprite before it plays, and so before this link's peak.
  if (on_blast) on_blast(blast);
  blast->play(FireFx::BLAST, 0);
  // Frame 0 may bring no change signal. A sheet of 3 frames peaks at 0, so it is handled here; the
  // flags absorb a repeat.
  if (peak_at == 0) run_peak();
  if (step_at == 0) run_step();
}
