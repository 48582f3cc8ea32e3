// The board's motion playback and card flights: copies of the unit tokens
// (motion tokens) slide, lunge, fall and fly in the layer `MotionFx` while the
// real tokens, still bound to the newest state, are hidden; white flashes and
// floating numbers mark the hits, and the life dials count down at each hit.
// Every pose comes from UnitFx at the motion clock's present value.
#include <QGraphicsScene>
#include <algorithm>

#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "board/FreeControl.h"
#include "board/LifeDial.h"
#include "board/motion/BoardMotionState.h"
#include "board/motion/UnitFx.h"
#include "core/Clock.h"
#include "core/Rec.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "foundation/uikit/UiTokens.h"
#include "state/CardView.h"
#include "state/GameStateFixture.h"
#include "state/MatchKeys.h"
#include "state/StructureView.h"
#include "state/Team.h"

namespace {

const QString PIECE = QStringLiteral("piece");
const QString FLASH = QStringLiteral("flash");
const QString NUMBER = QStringLiteral("number");
const QString PAUSE = QStringLiteral("pause");
const QString FLIGHT = QStringLiteral("flight");
const QString KIND_CARD = QStringLiteral("card");
const QString KIND_STRUCTURE = QStringLiteral("structure");

// A real token counts while it still stands in a cell: a rebind takes the old
// ones out of the tree at once and frees them later.
bool standing(const Control* token) { return token && token->parentItem(); }

// The effect sizes given in a token's own pixels, at the board's zoom.
double world_px(Control* node, const QRectF& rect) {
  // A node that is no unit token, or one with hardly any height, takes factor 1, which also keeps
  // the division away from zero. A token 80 pixels high by its own measure and drawn 40 high gives
  // 0.5, so an effect of 20 pixels shrinks to 10.
  auto* token = qobject_cast<UnitToken*>(node);
  if (!token || token->token_size().height() <= 0.5) return 1.0;
  return rect.height() / token->token_size().height();
}

QRectF cell_rect_of(BoardView* board, const MotionBeat::Cell& cell) {
  return board->cell_global_rect(cell.lane, cell.column);
}

// Stacking in the motion layer: copies and shadows at 0 in the order made,
// then flashes, then numbers; the unhosted flight layer is at FLIGHT_Z.
constexpr int FLASH_Z = 1;
constexpr int NUMBER_Z = 2;

bool has_size(const QRectF& r) { return r.width() > 0 && r.height() > 0; }

}  // namespace

// The working set of one play_motion call: the token views, the marks and the
// pieces being made, shared by the beat layout and the hits.
struct MotionStepper {
  // A laid-out run starts now and lasts until its last item ends, at the
  // animation speed read at its start.
  static void start_clock(BoardView::MotionRun& run) {
    // Start, duration and span are seconds before scaling; motion_clock divides the real time by
    // scale instead. A span of 1.2 at scale 0.5 is therefore over after 0.6 real seconds. Keeping
    // the scale in the run means a setting changed halfway does not make the clock jump.
    run.span = 0.0;
    for (const MotionItem& item : std::as_const(run.items)) run.span = std::max(run.span, item.start + item.duration);
    run.scale = UiTokens::anim_scale();
    run.started_ms = Clock::now();
  }

  BoardView* board;
  BoardView::MotionRun* run;
  // The real tokens now in the cells, by card id.
  QHash<QString, UnitToken*> views;
  // What was remembered of the cards before the new state: their old place and their old card
  // data.
  QHash<QString, BoardView::MotionMark> marks;
  QList<MotionItem> pieces;
  QList<MotionItem> extra;  // flashes, numbers and pauses
  // Sum of the changes the beats have shown, by "kind:id" tag. A QMap sorts by tag, so shown_order
  // beside it keeps the order of first showing.
  QMap<QString, int> shown;
  QStringList shown_order;
  QString viewer_team;

  // Gives an index and not a reference, because appending to pieces may move its items. With
  // gone_only a card that moved but still stands is passed over, so a hit on it goes to its real
  // token.
  int piece_of(const QString& card_id, bool gone_only = false) const {
    for (int i = 0; i < pieces.size(); ++i)
      if (pieces[i].card_id == card_id && (!gone_only || pieces[i].gone)) return i;
    return -1;
  }

  CardView bound_card(const QString& id) const { return MatchStateView(board->snapshot()).card(id); }
  CardView remembered(const QString& id) const {
    const auto it = marks.constFind(id);
    return it != marks.cend() ? it->card : CardView();
  }
  // Either source stands in for the other when it has no team; the flag decides which is asked
  // first. The answer is empty when neither knows the card.
  QString team_of(const QString& id, bool remembered_first) const {
    const QString bound = bound_card(id).team();
    const QString old = remembered(id).team();
    if (remembered_first) return old.isEmpty() ? bound : old;
    return bound.isEmpty() ? old : bound;
  }

  UnitToken* stand_in(Control* layer, const CardView& card, Control* like) {
    const QString id = card.id();
    // The test for an empty id keeps a card without one from looking selected when nothing is
    // selected.
    return UnitFx::new_stand_in(layer, card, like, !id.isEmpty() && id == board->selected_card_id());
  }

  bool add_hit(const QString& kind, const QString& id, int delta, double start);
  void set_fall(MotionItem& piece, double at, const MotionBeat& beat);
  double fall_edge(const QRectF& home, double direction);
  void lay_beats(const QList<MotionBeat>& beats);
};

// Returns false when there is nothing to draw the hit on. lay_beats then leaves the amount out of
// shown, so it stays in the rest that play_motion tries to show at the start.
bool MotionStepper::add_hit(const QString& kind, const QString& id, int delta, double start) {
  std::optional<FlashSource> source;
  QString team;
  Control* follow = nullptr;
  if (kind == KIND_STRUCTURE) {
    source = board->structure_flash_source(id);
    team = MatchStateView(board->snapshot()).structure(id).team();
  } else {
    UnitToken* token = nullptr;
    const int gone = piece_of(id, true);
    // A card that has left is struck on its copy, since its real token no longer stands for it;
    // any other card is struck on the token in views. Structures leave follow null and have just
    // the rectangle taken below.
    if (gone >= 0) token = qobject_cast<UnitToken*>(pieces[gone].node.data());
    if (!token) token = views.value(id);
    if (!token) return false;
    follow = token;
    source = token->flash_source();
    team = team_of(id, false);
  }
  if (!source) return false;
  const QRectF rect = source->rect;
  // The flash and the number ride on the struck piece, hidden until their start.
  const auto add_effect = [&](const QString& type, Control* node, int z, double duration) {
    MotionItem effect;
    effect.type = type;
    effect.node = node;
    node->set_z_index(z);
    node->set_visible(false);
    effect.follow = follow;
    effect.has_follow = follow != nullptr;
    effect.rect = rect;
    effect.start = start;
    effect.duration = duration;
    extra.append(effect);
  };
  // Flashes draw over every copy, numbers over the flashes, whatever was made first.
  if (delta < 0 || start > 0)
    add_effect(FLASH, UnitFx::new_flash(run->layer, *source), FLASH_Z, UnitFx::flash_seconds());
  // A beat of amount 0 that lands after time 0 flashes but gets no number and no dial step. A gain
  // at time 0 is the reverse: a number and a step without a flash.
  if (delta != 0) {
    add_effect(NUMBER, UnitFx::new_number(run->layer, delta, team == viewer_team), NUMBER_Z, UnitFx::float_seconds());
    const QString tag = kind + QLatin1Char(':') + id;
    if (!run->ticks.contains(tag)) {
      // The -1 is a placeholder for an unknown starting health. play_motion fills it in once all
      // steps are known, because it works backwards from the health after the motion.
      run->ticks.insert(tag, MotionTick{kind, id, -1, {}});
      run->tick_order.append(tag);
    }
    run->ticks[tag].steps.append({start, delta});
  }
  return true;
}

double MotionStepper::fall_edge(const QRectF& home, double direction) {
  const QRectF bounds = board->global_rect();
  // Starts at the board's side and moves inward to the nearest castle cell on that side. Falling
  // left from a centre at 500, with the board starting at 0 and a castle cell ending at 120, the
  // edge becomes 120; castle cells right of 500 do not count.
  double edge = direction < 0 ? bounds.left() : bounds.right();
  // A card never sweeps into a castle cell.
  for (BoardCell* cell : board->cells()) {
    if (!cell->is_castle_cell() || !cell->is_visible_in_tree()) continue;
    const QRectF r = cell->global_rect();
    if (direction < 0 && r.center().x() < home.center().x()) edge = std::max(edge, r.right());
    if (direction > 0 && r.center().x() > home.center().x()) edge = std::min(edge, r.left());
  }
  return edge;
}

void MotionStepper::set_fall(MotionItem& piece, double at, const MotionBeat& beat) {
  // The first destroying beat settles the fall; later ones leave its time and direction alone.
  if (piece.fall_at >= 0) return;
  // The remembered team comes first, because the card has left the place it falls from and the new
  // state may not hold its data.
  const double direction = UnitFx::fall_direction(team_of(piece.card_id, true));
  const QRectF home = piece.to;
  const QRectF cell = cell_rect_of(board, beat.target_cell);
  const double width = has_size(cell) ? cell.width() : 2 * home.width();
  piece.fall_at = at;
  piece.fall_direction = direction;
  piece.sweep =
      UnitFx::fall_room(piece.node, home, direction, UnitFx::fall_sweep_cells() * width, fall_edge(home, direction));
  // A negative time means no fade: a piece either falls or fades.
  piece.fade_at = -1.0;
}

void MotionStepper::lay_beats(const QList<MotionBeat>& beats) {
  // A gone card that fought elsewhere first slides to where it fought.
  for (MotionItem& piece : pieces) {
    // This pass comes first because a gone card's new place decides where it falls from, and its
    // slide decides how late the beats may begin.
    if (!piece.gone) continue;
    for (const MotionBeat& beat : beats) {
      const bool actor = beat.actor == piece.card_id;
      const bool target = beat.target == piece.card_id && beat.target_kind == KIND_CARD;
      if (!actor && !target) continue;
      const CardView card = remembered(piece.card_id);
      const QRectF old_cell = board->cell_global_rect(int(card.lane()), card.column());
      const QRectF beat_cell = cell_rect_of(board, actor ? beat.actor_cell : beat.target_cell);
      if (has_size(old_cell) && has_size(beat_cell) && old_cell.topLeft() != beat_cell.topLeft()) {
        // Moving by the difference of the cells' corners keeps the token's offset inside its cell.
        // With cells at (100, 200) and (300, 200), a token at (110, 205) goes to (310, 205).
        piece.to = piece.from.translated(beat_cell.topLeft() - old_cell.topLeft());
        piece.slide = true;
        piece.duration = std::max(piece.duration, UnitFx::slide_seconds());
      }
      // The first beat the card takes part in decides its place, even when that beat needs no
      // slide.
      break;
    }
  }
  const bool any_slide = std::any_of(pieces.cbegin(), pieces.cend(), [](const MotionItem& p) { return p.slide; });
  // One sliding piece is enough to hand the slide's length to the schedule for all beats.
  // step_piece lets a slide go before a lunge, so a lunge during the slide would not be seen.
  const QList<UnitFx::BeatTime> schedule = UnitFx::schedule_beats(beats, any_slide ? UnitFx::slide_seconds() : 0.0);
  for (int i = 0; i < beats.size(); ++i) {
    const MotionBeat& beat = beats[i];
    const double start = schedule[i].start;
    const double hit = schedule[i].hit;
    const QString& actor = beat.actor;
    int at = actor.isEmpty() ? -1 : piece_of(actor);
    // An actor that neither moved nor left has no piece yet. It gets a copy that starts hidden and
    // follows the real token, and step_piece shows the copy while it lunges. The piece is kept for
    // the actor's later beats, so a card that strikes twice has one copy with two lunges.
    if (at < 0 && !actor.isEmpty()) {
      UnitToken* view = views.value(actor);
      if (view && view->isVisible()) {
        MotionItem piece;
        piece.type = PIECE;
        piece.card_id = actor;
        piece.node = stand_in(run->layer, bound_card(actor), view);
        piece.node->set_visible(false);
        piece.follow = view;
        piece.has_follow = true;
        piece.from = piece.to = view->global_rect();
        pieces.append(piece);
        at = int(pieces.size()) - 1;
      }
    }
    if (at >= 0) {
      // Taken after the append above, which could have left an earlier reference dangling. add_hit
      // further down appends to extra and leaves pieces alone.
      MotionItem& piece = pieces[at];
      QString team = team_of(actor, false);
      if (team.isEmpty()) team = beat.actor_team;
      const QRectF cell = cell_rect_of(board, beat.actor_cell);
      // Without a usable cell rectangle, two token widths stand in for the cell width, as in
      // set_fall.
      const double reach = UnitFx::lunge_distance() * (has_size(cell) ? cell.width() : 2 * piece.from.width());
      piece.lunges.append({start, UnitFx::lunge_direction(team), reach});
      // Lunge starts are times on the motion clock, so this sum is an end time, and the maximum
      // keeps the latest one.
      piece.duration = std::max(piece.duration, start + UnitFx::lunge_seconds());
    } else {
      // With no token to lunge, the pause has no node and draws nothing. Its start and duration
      // still count in the run's span, so the beat keeps its time.
      MotionItem pause;
      pause.type = PAUSE;
      pause.start = start;
      pause.duration = UnitFx::lunge_seconds();
      extra.append(pause);
    }
    const QString& kind = beat.target_kind;
    const QString& target = beat.target;
    const int amount = beat.amount;
    const bool destroyed = beat.destroyed;
    // A beat's amount is damage, hence the minus sign. Beats of 2 and 3 on one card leave shown at
    // -5, which play_motion later compares with the net change.
    if (add_hit(kind, target, -amount, hit)) {
      const QString tag = kind + QLatin1Char(':') + target;
      if (!shown.contains(tag)) shown_order.append(tag);
      shown[tag] -= amount;
    }
    if (kind == KIND_CARD) {
      // A gone card stays in sight until it has been struck: a destroying beat makes it fall at
      // the hit, any other beat holds its fade back to the hit, and the latest such hit counts.
      const int gone = piece_of(target, true);
      if (gone >= 0) {
        if (destroyed)
          set_fall(pieces[gone], hit, beat);
        else
          pieces[gone].fade_at = std::max(pieces[gone].fade_at, hit);
      }
    }
    run->beats.append({actor.isEmpty() ? beat.actor_key : actor, target, kind, amount, destroyed, start, hit});
  }
  // The ends of the gone pieces are set last, because a later beat can add a lunge or a fall. A
  // fall wins over a fade. Otherwise the fade waits for the last lunge: one starting at 1.0 and
  // lasting 0.4 puts it at 1.4 or later.
  for (MotionItem& piece : pieces) {
    if (!piece.gone) continue;
    if (piece.fall_at >= 0) {
      piece.fade_at = -1.0;
      piece.duration = std::max(piece.duration, piece.fall_at + UnitFx::fall_seconds());
      continue;
    }
    for (const MotionLunge& lunge : std::as_const(piece.lunges))
      piece.fade_at = std::max(piece.fade_at, lunge.start + UnitFx::lunge_seconds());
    piece.duration = std::max(piece.duration, piece.fade_at + UnitFx::fade_seconds());
  }
}

// --- Starting and ending -------------------------------------------------------------

bool BoardView::play_motion(const MotionChanges& changes, const QString& viewer_team, const QList<MotionBeat>& beats) {
  // Ends the run in progress before the checks, so an older motion stops even when the new changes
  // start nothing. It also empties the lists of the run, which are used again below.
  cut_motion();
  if (motion_is_empty(changes) || _reveal_active) return false;
  ensure_motion_layer();
  MotionRun* run = _motion.get();
  // Filled by position: the six empty braces are views to shown_order. A field put in before
  // viewer_team needs its own brace here.
  MotionStepper s{this, run, {}, {}, {}, {}, {}, {}, viewer_team};
  for (BoardCell* cell : cells())
    for (Control* view : cell->occupant_views())
      if (auto* token = qobject_cast<UnitToken*>(view); token && !token->card_id().isEmpty())
        s.views.insert(token->card_id(), token);
  for (const MotionMark& mark : std::as_const(_motion_marks)) s.marks.insert(mark.card_id, mark);

  for (const QString& id : changes.moved) {
    // A moved card needs both ends of its way: a visible token where it stands now and a mark of
    // where it stood. Lacking either, it gets no copy and simply appears in its new place.
    UnitToken* view = s.views.value(id);
    if (!view || !view->isVisible() || !s.marks.contains(id)) continue;
    MotionItem piece;
    piece.type = PIECE;
    piece.card_id = id;
    piece.node = s.stand_in(run->layer, s.bound_card(id), view);
    // The slide's goal is read from the followed token in each step, so from and to both hold the
    // old rectangle here.
    piece.follow = view;
    piece.has_follow = true;
    piece.from = piece.to = s.marks.value(id).rect;
    piece.slide = true;
    piece.duration = UnitFx::slide_seconds();
    UnitFx::place_rect(run->layer, piece.node, piece.from);
    s.pieces.append(piece);
    _motion_hidden.insert(id);
  }
  for (const QString& id : changes.gone) {
    if (!s.marks.contains(id)) continue;
    const MotionMark mark = s.marks.value(id);
    MotionItem piece;
    piece.type = PIECE;
    piece.card_id = id;
    // The copy lies in the clip, which bounds what is drawn of its fall, and is built from the
    // remembered card as there is no token to copy. It fades at once unless lay_beats puts the
    // fade off or makes it a fall.
    piece.node = s.stand_in(run->fall_clip, mark.card, nullptr);
    piece.from = piece.to = mark.rect;
    piece.gone = true;
    piece.fade_at = 0.0;
    piece.duration = UnitFx::fade_seconds();
    UnitFx::place_rect(run->fall_clip, piece.node, piece.from);
    s.pieces.append(piece);
  }
  if (!beats.isEmpty()) s.lay_beats(beats);
  // Marks where the beats' effects end in extra; the hits added below go behind this point and are
  // split off again when items is put together.
  const qsizetype beat_items = s.extra.size();

  // Whatever change of health no beat showed is shown at the start.
  QMap<QString, int> net;
  QStringList order;
  for (const MotionChanges::Hit& hit : changes.hits) {
    const QString tag = hit.kind + QLatin1Char(':') + hit.id;
    if (!net.contains(tag)) order.append(tag);
    // The delta is the whole change of that target, so it is assigned and not added up; for a tag
    // given twice the last one stands.
    net[tag] = hit.delta;
  }
  for (const QString& tag : std::as_const(s.shown_order))
    if (!net.contains(tag)) {
      net[tag] = 0;
      order.append(tag);
    }
  // A blow bigger than the health left (overkill) shows more than the health
  // lost; that leftover is no change of its own, and showing it would put a
  // gain on a card or tower that only took hits. So a rest of the opposite
  // sign to what the beats showed is dropped, and the dial starts from the
  // health before the motion all the same.
  QMap<QString, int> dropped;
  for (const QString& tag : std::as_const(order)) {
    const int shown = s.shown.value(tag);
    // A net change of -5 with -3 shown leaves -2, which appears at time 0. A net change of -2 with
    // -3 shown leaves 1, which is the overkill case and is dropped.
    const int rest = net.value(tag) - shown;
    if (rest == 0) continue;
    if ((shown < 0 && rest > 0) || (shown > 0 && rest < 0)) {
      dropped[tag] = rest;
      continue;
    }
    // Splits at the first colon, so an id may contain colons but a kind may not.
    const int colon = int(tag.indexOf(QLatin1Char(':')));
    s.add_hit(tag.left(colon), tag.mid(colon + 1), rest, 0.0);
  }

  // In order: what the beats made, the pieces, then the hits shown at the start.
  run->items = s.extra.mid(0, beat_items);
  run->items.append(s.pieces);
  run->items.append(s.extra.mid(beat_items));
  push_hidden();
  if (run->items.isEmpty()) {
    run->ticks.clear();
    run->tick_order.clear();
    return false;
  }
  // The dials start from the health before the motion and step at each hit.
  for (auto it = run->ticks.begin(); it != run->ticks.end(); ++it) {
    MotionTick& tick = *it;
    // The dropped rest and the steps add up to the net change. A card with 2 health hit for 3 has
    // a step of -3 and a dropped rest of 1, so total is -2; with 0 health now, the dial starts
    // from 0 - (-2) = 2.
    int total = dropped.value(it.key());
    for (const auto& step : std::as_const(tick.steps)) total += step.second;
    std::optional<qint64> now;
    if (tick.kind == KIND_STRUCTURE) {
      now = MatchStateView(snapshot()).structure(tick.id).current_health();
    } else {
      const CardView card = s.bound_card(tick.id);
      if (!card.is_empty()) {
        now = card.current_health();
      } else if (const auto old = s.remembered(tick.id).current_health()) {
        // The remembered health is the one before the motion. Adding total here cancels the
        // subtraction below, so from becomes the old health itself.
        now = *old + total;
      }
    }
    // An unknown health stays -1, and _step_motion then leaves the dial on its own value.
    tick.from = now ? int(*now - total) : -1;
  }
  MotionStepper::start_clock(*run);
  // The first pose is set at once, so the copies and effects are in place before the next frame.
  _step_motion();
  return true;
}

void BoardView::cut_motion() {
  if (!_motion) return;
  MotionRun* run = _motion.get();
  const bool had = !run->items.isEmpty();
  // Has to come before items is cleared: tick_dials finds the dials of the copies through it. A
  // run without items has shown nothing, so it needs no reset and sends no signal.
  if (had) {
    // Every dial shows the real health again.
    for (const QString& tag : std::as_const(run->tick_order)) {
      const MotionTick tick = run->ticks.value(tag);
      for (LifeDial* dial : tick_dials(tick)) dial->clear_shown();
    }
  }
  run->ticks.clear();
  run->tick_order.clear();
  run->items.clear();
  run->targets = nullptr;
  run->span = 0.0;
  run->beats.clear();
  if (!_motion_hidden.isEmpty()) {
    _motion_hidden.clear();
    push_hidden();
  }
  if (run->layer) {
    // The clip and the flight layer are kept for the next run and just emptied. The flight layer
    // is emptied separately because it may hang in the host and not under this layer.
    for (Control* child : run->layer->child_controls())
      if (child != run->fall_clip && child != run->flight_fx) free_control(child);
    if (run->fall_clip)
      for (Control* child : run->fall_clip->child_controls()) free_control(child);
  }
  if (run->flight_fx)
    for (Control* child : run->flight_fx->child_controls()) free_control(child);
  // Sent last, when the lists, hidden tokens and copies are already cleared, so a receiver finds
  // no motion active and can start another.
  if (had) emit motion_finished();
}

// --- Read-outs -----------------------------------------------------------------------

bool BoardView::motion_active() const { return _motion && !_motion->items.isEmpty(); }

QStringList BoardView::motion_kinds() const {
  QStringList out;
  if (!motion_active()) return out;
  // At time 0 or before, everything laid out is listed; later a slide, lunge or effect drops out
  // once its end is reached. One piece can add several entries, such as a slide and two lunges. A
  // gone piece keeps its fall or fade entry until the run ends.
  const double t = motion_clock();
  for (const MotionItem& item : std::as_const(_motion->items)) {
    if (item.type != PIECE) {
      if (item.start + item.duration > t || t <= 0) out.append(item.type);
      continue;
    }
    if (item.slide && (UnitFx::slide_seconds() > t || t <= 0)) out.append(QStringLiteral("slide"));
    for (const MotionLunge& lunge : item.lunges)
      if (lunge.start + UnitFx::lunge_seconds() > t || t <= 0) out.append(QStringLiteral("lunge"));
    if (item.gone) out.append(item.fall_at >= 0 ? QStringLiteral("fall") : QStringLiteral("fade"));
  }
  return out;
}

double BoardView::motion_beats_end() const {
  if (!_motion || _motion->beats.isEmpty()) return -1.0;
  // Time on the motion clock, before scaling, taken from the beat added last; -1 stands for no
  // beats.
  return _motion->beats.last().hit + UnitFx::flash_seconds();
}

// Real seconds, unlike motion_beats_end: a span of 2 at scale 0.5 gives 1.
double BoardView::motion_span_seconds() const { return _motion ? _motion->span * _motion->scale : 0.0; }

QStringList BoardView::motion_numbers() const {
  QStringList out;
  if (!_motion) return out;
  for (const MotionItem& item : std::as_const(_motion->items))
    if (item.type == NUMBER)
      if (auto* label = qobject_cast<Label*>(item.node.data())) out.append(label->text());
  return out;
}

QList<BoardView::PlayedBeat> BoardView::motion_beats() const { return _motion ? _motion->beats : QList<PlayedBeat>(); }

QMap<QString, MotionTick> BoardView::motion_ticks() const {
  return _motion ? _motion->ticks : QMap<QString, MotionTick>();
}

void BoardView::pin_motion_clock(double seconds) {
  ensure_motion_layer();
  // Any negative value lets the clock run again from the run's real start, so a run whose time has
  // passed ends in the step below. cut_motion does not touch the pin, so it holds for later runs
  // too.
  _motion->pin = seconds < 0 ? -1.0 : seconds;
  _step_motion();
}

Control* BoardView::motion_layer() const { return _motion ? _motion->layer.data() : nullptr; }
Control* BoardView::flight_layer() const { return _motion ? _motion->flight_fx.data() : nullptr; }
Control* BoardView::flight_host() const { return _motion ? _motion->flight_host.data() : nullptr; }

void BoardView::set_flight_host(Control* host) {
  // Makes the run but not its layers, because ensure_motion_layer picks the flight layer's parent
  // when it builds them. A host set after that does not take over the existing flight layer.
  if (!_motion) _motion = std::make_unique<MotionRun>();
  _motion->flight_host = host;
}

void BoardView::ensure_motion_layer() {
  if (!_motion) _motion = std::make_unique<MotionRun>();
  MotionRun* run = _motion.get();
  if (run->layer) return;
  auto* layer = new Control(this);
  layer->setObjectName(QStringLiteral("MotionFx"));
  layer->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  layer->set_mouse_filter(MOUSE_FILTER_IGNORE);
  run->layer = layer;
  auto* clip = new Control(layer);
  clip->setObjectName(QStringLiteral("FallClip"));
  clip->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  clip->set_mouse_filter(MOUSE_FILTER_IGNORE);
  clip->set_clip_contents(true);
  run->fall_clip = clip;
  // The flight layer's place is chosen once: in the host above the panels
  // when there is one, else over the screen on top of the motion layer.
  Control* host = run->flight_host;
  auto* flights = new Control(host ? host : layer);
  flights->setObjectName(QStringLiteral("FlightFx"));
  flights->set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (!host) flights->set_z_index(FLIGHT_Z);
  run->flight_fx = flights;
}

double BoardView::motion_clock() const {
  if (!_motion) return 0.0;
  if (_motion->pin >= 0) return _motion->pin;
  // The lower bound avoids a division by zero. At scale 0 one real millisecond counts as 10
  // seconds, so a run is over almost at once.
  return (Clock::now() - _motion->started_ms) / 1000.0 / std::max(_motion->scale, 0.0001);
}

void BoardView::push_hidden() {
  for (BoardCell* cell : cells()) cell->set_motion_hidden(_motion_hidden);
}

QList<LifeDial*> BoardView::tick_dials(const MotionTick& tick) {
  QList<LifeDial*> out;
  if (tick.kind == KIND_STRUCTURE) {
    if (LifeDial* dial = structure_dial(tick.id)) out.append(dial);
    return out;
  }
  for (BoardCell* cell : cells())
    for (Control* view : cell->occupant_views())
      if (auto* token = qobject_cast<UnitToken*>(view); token && token->card_id() == tick.id)
        out.append(token->life_dial_node());
  // A card can have a dial on its real token and another on its copy, and which of the two is
  // visible changes during the run, so both get the value. They are looked up in every step, which
  // also finds tokens made by a rebind.
  if (_motion)
    for (const MotionItem& item : std::as_const(_motion->items))
      if (item.type == PIECE && item.card_id == tick.id)
        if (auto* token = qobject_cast<UnitToken*>(item.node.data())) out.append(token->life_dial_node());
  return out;
}

// --- Each frame ------------------------------------------------------------------------

bool BoardView::step_piece(MotionItem& item, double t) {
  auto* node = qobject_cast<UnitToken*>(item.node.data());
  Control* follow = standing(item.follow) ? item.follow.data() : nullptr;
  // A card that is still on the board but whose token has left the tree has nowhere to go. Its
  // copy is hidden, and false keeps the id out of the hidden set.
  if (!item.gone && !follow) {
    node->set_visible(false);
    return false;
  }
  // A gone card heads for a fixed place. The others take their token's present rectangle, so they
  // still arrive correctly when the board scrolls or zooms during the run.
  const QRectF home = item.gone ? item.to : follow->global_rect();
  Control* parent = node->parent_control() ? node->parent_control() : _motion->layer.data();
  bool moved = false;
  if (item.slide && t < UnitFx::slide_seconds()) {
    UnitFx::step_slide(parent, node, item.from, home, t);
    moved = true;
  } else {
    for (const MotionLunge& lunge : std::as_const(item.lunges)) {
      const double local = t - lunge.start;
      // The end is exclusive, so of two lunges meeting at 1.4 the second has that moment. At most
      // one lunge poses the copy in a step.
      if (local < 0 || local >= UnitFx::lunge_seconds()) continue;
      UnitFx::step_lunge(parent, node, home, lunge.reach, UnitFx::lunge_lift_px() * world_px(node, home),
                         lunge.direction, local);
      moved = true;
      break;
    }
  }
  // At rest a gone card's copy stays in view, as nothing else shows the card. Any other copy hides
  // and leaves the view to the real token.
  if (!moved) {
    UnitFx::place_rect(parent, node, home);
    node->set_visible(item.gone);
  }
  if (item.gone) {
    if (item.fall_at >= 0 && t >= item.fall_at) {
      UnitFx::step_fall(_motion->fall_clip, node, home, item.fall_direction, item.sweep, t - item.fall_at);
    } else if (item.fade_at >= 0 && t >= item.fade_at) {
      UnitFx::step_fade(node, t - item.fade_at);
    } else {
      // The clock can be pinned back to a time before the fade, so full opacity is set again and
      // not taken for granted.
      QColor c = node->modulate();
      c.setAlphaF(1.0f);
      node->set_modulate(c);
    }
    return false;
  }
  // True asks for the real token to be hidden, so that card and copy are not seen together.
  // Visibility is tested up to the parent, so a hidden board does not change the answer. Gone
  // cards returned false above, having no token to hide.
  return node->isVisibleTo(node->parentItem());
}

void BoardView::_step_motion() {
  if (!_motion || _motion->items.isEmpty()) return;
  MotionRun* run = _motion.get();
  const double t = motion_clock();
  // A pinned clock does not end the run, so any moment can be held, even one past the span.
  if (run->pin < 0 && t >= run->span) {
    cut_motion();
    return;
  }
  QSet<QString> hidden;
  for (MotionItem& item : run->items)
    if (item.type == PIECE && item.node && step_piece(item, t)) hidden.insert(item.card_id);
  // Comes after the pieces, because a flash or number riding on a copy reads the place the copy
  // was just given.
  for (MotionItem& item : run->items) {
    if (item.type == PIECE || !item.node) continue;
    const double local = t - item.start;
    Control* follow = item.has_follow && standing(item.follow) ? item.follow.data() : nullptr;
    // Handled before the test for a start still to come: a waiting flight stays visible at its
    // home, while waiting flashes and numbers are hidden.
    if (item.type == FLIGHT) {
      step_flight_item(item, t);
      continue;
    }
    if (local < 0) {
      item.node->set_visible(false);
      continue;
    }
    if (item.type == FLASH)
      UnitFx::step_flash(run->layer, item.node, UnitFx::follow_rect(follow, item.rect), local, follow);
    else if (item.type == NUMBER)
      UnitFx::step_number(run->layer, item.node, UnitFx::follow_rect(follow, item.rect), local);
  }
  for (const QString& tag : std::as_const(run->tick_order)) {
    const MotionTick& tick = run->ticks[tag];
    // Worked out from the start in each step and not counted down, so it is right for a clock
    // pinned backwards as well. From 9 with steps of -2 at 0.5 and -3 at 1.2, the dial shows 7 at
    // 0.8 and 4 from 1.2 on.
    int value = tick.from;
    for (const auto& step : tick.steps)
      if (step.first <= t) value += step.second;
    for (LifeDial* dial : tick_dials(tick)) {
      if (tick.from < 0)
        dial->clear_shown();
      else
        dial->show_value(value);
    }
  }
  // The cells are told when the set changes, not in each frame.
  if (hidden != _motion_hidden) {
    _motion_hidden = hidden;
    push_hidden();
  }
}

// --- Card flights ------------------------------------------------------------------------

bool BoardView::play_flight(const QStringList& card_ids, FlightTargets targets, double start) {
  // Comes before the targets are stored, since cut_motion clears them.
  cut_motion();
  if (card_ids.isEmpty() || _reveal_active) return false;
  ensure_motion_layer();
  MotionRun* run = _motion.get();
  run->targets = std::move(targets);
  QHash<QString, MotionMark> marks;
  for (const MotionMark& mark : std::as_const(_motion_marks)) marks.insert(mark.card_id, mark);
  QList<MotionMark> flying;
  // Cards without a mark are skipped and take no start time; the rest fly in the order of
  // card_ids.
  for (const QString& id : card_ids)
    if (marks.contains(id)) flying.append(marks.value(id));
  const QList<double> starts = UnitFx::flight_starts(int(flying.size()), std::max(start, 0.0));
  // The layer gets its position and size before copies are placed in it by their global
  // rectangles.
  fit_flight_layer();
  for (int i = 0; i < flying.size(); ++i) {
    const MotionMark& mark = flying[i];
    MotionItem item;
    item.type = FLIGHT;
    item.card_id = mark.card_id;
    item.node = UnitFx::new_stand_in(run->flight_fx, mark.card, nullptr, mark.card_id == _selected_card_id);
    UnitFx::place_rect(run->flight_fx, item.node, mark.rect);
    // The shadow stays in the motion layer even when the card flies in the host above the panels.
    item.shadow = UnitFx::new_flight_shadow(run->layer);
    item.shadow->set_visible(false);
    item.base = UnitFx::base_on(item.node, mark.rect);
    item.team = mark.card.team();
    item.card_type = mark.card.card_type();
    item.home = mark.rect;
    item.start = starts[i];
    item.duration = UnitFx::flight_seconds();
    run->items.append(item);
  }
  if (run->items.isEmpty()) {
    run->targets = nullptr;
    return false;
  }
  MotionStepper::start_clock(*run);
  _step_motion();
  return true;
}

QRectF BoardView::flight_target(const MotionItem& item) {
  // Asked anew in each step, so the flight follows a target that moves. Without a callback, or
  // when it gives a rectangle without size, the flight goes to the cell of lane 10 for red and
  // lane 0 for any other team.
  if (_motion && _motion->targets) {
    const QRectF r = _motion->targets(item.team, item.card_type);
    if (has_size(r)) return r;
  }
  return cell_global_rect(item.team == Team::RED ? 10 : 0, QString());
}

void BoardView::fit_flight_layer() {
  Control* layer = _motion ? _motion->flight_fx.data() : nullptr;
  if (!layer) return;
  Control* host = _motion->flight_host;
  // The parent is compared too, because a host may have been set after the layer was made; such a
  // layer is treated as not hosted.
  if (host && layer->parent_control() == host) {
    layer->set_position({0, 0});
    layer->set_size(host->size_value());
    return;
  }
  // Not hosted: the layer lies over the whole screen from its top-left corner.
  layer->set_global_position({0, 0});
  if (layer->scene()) layer->set_size(layer->scene()->sceneRect().size());
}

void BoardView::step_flight_item(MotionItem& item, double t) {
  // Held at 0 until the flight's start, which keeps a waiting card in its first pose.
  const double local = std::max(t - item.start, 0.0);
  const double rise = UnitFx::flight_rise_px() * world_px(item.node, item.home);
  fit_flight_layer();
  UnitFx::step_flight(_motion->flight_fx, item.node, item.home, flight_target(item), rise, local);
  if (item.shadow) UnitFx::step_flight_shadow(_motion->layer, item.shadow, item.base, local);
}

QList<BoardView::Flight> BoardView::motion_flights() const {
  QList<Flight> out;
  if (!_motion) return out;
  for (const MotionItem& item : std::as_const(_motion->items)) {
    if (item.type != FLIGHT) continue;
    // The cast is needed because flight_target is not const; its body assigns no member. The
    // target is where the flight would go now, not where it was headed at its start.
    out.append(
        {item.card_id, item.team, item.card_type, item.start, const_cast<BoardView*>(this)->flight_target(item)});
  }
  return out;
}
