// The reveal scene: when preparation ends, a face-down ghost stands on every
// card's spot, dust puffs pop over the cards one after another in a shuffled
// order, and at the middle of each puff the ghost gives way to the real token
// (or, for a bluff that went back to the hand, fades out). The order is the
// same on both clients: the rows are sorted first and shuffled with the
// stable generator from the shared seed.
#include <algorithm>
#include <cmath>

#include "board/BoardCell.h"
#include "board/BoardView.h"
#include "board/FreeControl.h"
#include "board/fx/DustFx.h"
#include "board/motion/BoardMotionState.h"
#include "board/motion/UnitFx.h"
#include "core/Clock.h"
#include "core/FrameClock.h"
#include "engine/StableRandom.h"
#include "foundation/uikit/UiTokens.h"
#include "state/MatchKeys.h"

namespace {

// Name of the property in which a puff keeps the number of the frame it last showed, so a step
// within the same frame leaves the texture alone.
const char* const FRAME_META = "reveal_frame";

// A QSet walks its values in no fixed order, so the id lists read from sets pass through here to
// compare equal from one call to the next.
QStringList sorted(QStringList ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

// Does nothing while a scene runs. Otherwise cancel_reveal comes first: it creates the run when
// there is none, so the pointer taken below is not null, and it frees the last scene's ghosts and
// puffs.
void BoardView::begin_reveal(const QList<CardView>& cards, const QSet<QString>& bluff_ids, qint64 seed) {
  if (_reveal_active) return;
  cancel_reveal();
  collect_cells();
  RevealRun* run = _reveal.get();
  // The layer is made once and kept between scenes; ending or cancelling a scene frees only its
  // children.
  if (!run->layer) {
    auto* layer = new Control(this);
    layer->setObjectName(QStringLiteral("RevealFx"));
    layer->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    layer->set_mouse_filter(MOUSE_FILTER_IGNORE);
    run->layer = layer;
  }
  run->bluffs = bluff_ids;
  run->intro_sent = false;
  ++run->scene;

  QList<RevealItem> rows;
  for (const CardView& card : cards) {
    RevealItem row;
    row.id = card.id();
    // A row without an id could not be matched with its token or with the bluffs, so it gets no
    // ghost.
    if (row.id.isEmpty()) continue;
    row.team = card.team();
    row.lane = int(card.lane());
    row.column = card.column();
    rows.append(row);
  }
  // Sorted before the shuffle, so the order of the rows given never matters.
  std::sort(rows.begin(), rows.end(), [](const RevealItem& a, const RevealItem& b) {
    if (a.lane != b.lane) return a.lane < b.lane;
    if (a.column != b.column) return a.column < b.column;
    return a.id < b.id;
  });
  QHash<QString, int> per_cell;
  // Two passes, because the count of a cell is known only once all its rows are numbered. Both
  // must run before the shuffle: two cards "a" and "b" in one cell take index 0 and 1 of 2 by id,
  // whatever order their puffs pop in.
  for (RevealItem& row : rows) row.cell_index = per_cell[BoardCell::cell_key(row.lane, row.column)]++;
  for (RevealItem& row : rows) row.cell_count = per_cell.value(BoardCell::cell_key(row.lane, row.column));
  StableRandom rng{static_cast<std::uint64_t>(seed)};
  // Fisher-Yates from the back. The signed index lets an empty list start at -1 and skip the loop.
  // The number and the bounds of the draws are part of the shared order, so both clients must make
  // the same ones.
  for (qsizetype i = rows.size() - 1; i >= 1; --i) {
    const qsizetype j = qsizetype(rng.range(0, i));
    if (j != i) rows.swapItemsAt(i, j);
  }

  const qsizetype n = rows.size();
  // Few cards spread their starts over REVEAL_WINDOW, so with 5 cards the gap is a quarter of it;
  // many cards never start closer than REVEAL_STAGGER, and the scene grows longer instead. One
  // card or none must not reach the division by n - 1.
  const double gap = n <= 1 ? REVEAL_STAGGER : std::max(REVEAL_WINDOW / double(n - 1), REVEAL_STAGGER);
  run->span = 0.0;
  _concealed.clear();
  for (qsizetype i = 0; i < n; ++i) {
    RevealItem& item = rows[i];
    item.which = int(i % 2);
    item.frames = DustFx::frame_count(item.which);
    item.duration = item.frames / REVEAL_FPS;
    item.start = REVEAL_INTRO + double(i) * gap;
    item.bluff = run->bluffs.contains(item.id);
    // The two kinds of puff may have different frame counts, so the last one to start need not be
    // the last to end.
    run->span = std::max(run->span, item.start + item.duration);
    // Only cards that stay on the board are concealed; a bluff has no real token to bring back at
    // its puff's middle.
    if (!item.bluff) _concealed.insert(item.id);
  }
  // Fixed for the whole scene, so a change of the animation setting halfway cannot make the clock
  // jump.
  run->scale = UiTokens::anim_scale();
  run->started_ms = Clock::now();
  _reveal_active = true;

  for (RevealItem& item : rows) {
    auto* ghost = new UnitToken(run->layer);
    ghost->setObjectName(QStringLiteral("Ghost"));
    // The ghost is bound to the id and team alone, with a null card type, so it carries nothing
    // that tells which card stands there.
    ghost->bind_card(CardView(
        QVariantMap{{MatchKeys::ID, item.id}, {MatchKeys::TEAM, item.team}, {MatchKeys::CARD_TYPE, QVariant()}}));
    ghost->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
    ghost->set_drag_enabled(false);
    item.ghost = ghost;
  }
  // A second loop, so that every puff is created after every ghost: sibling items stack in the
  // order they were added, and the puffs have to cover the ghosts.
  for (RevealItem& item : rows) {
    auto* dust = new TextureRect(run->layer);
    dust->setObjectName(QStringLiteral("Puff"));
    dust->set_nearest(true);
    dust->set_stretch_mode(TextureRect::STRETCH_SCALE);
    dust->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    dust->set_visible(false);
    item.dust = dust;
  }
  // Stored only now, when the rows hold their ghosts and puffs; the list keeps the shuffled order,
  // which reveal_order_ids reports.
  run->items = rows;
  place_reveal();
  for (BoardCell* cell : std::as_const(_cells)) cell->set_reveal_hidden(_concealed);
  // With no cards the scene still has to end with its signal, but not from inside this call. The
  // scene number keeps the deferred end from closing another scene begun in the meantime.
  if (run->items.isEmpty()) {
    const int scene = run->scene;
    FrameClock::instance().defer(this, [this, scene] {
      if (_reveal && _reveal->scene == scene) end_reveal();
    });
  }
}

// Runs on each step as well as at the start, so ghosts and puffs follow their cells when the board
// is moved or zoomed.
void BoardView::place_reveal() {
  RevealRun* run = _reveal.get();
  if (!run || !run->layer) return;
  for (RevealItem& item : run->items) {
    BoardCell* cell = cell_at(item.lane, item.column);
    if (!cell || !item.ghost) continue;
    const QPointF anchor = cell->reveal_anchor_global(item.cell_index, item.cell_count);
    const QSizeF own = cell->size_value();
    const QRectF screen = cell->global_rect();
    // How much larger the cell appears on screen than its own size: a cell 100 wide shown 150 wide
    // gives 1.5, so a token 40 wide gets a ghost of 60. A cell too small to divide by, or squeezed
    // to almost nothing, counts as 1.
    double kx = 1.0, ky = 1.0;
    if (own.width() > 1 && own.height() > 1) {
      kx = screen.width() / own.width();
      ky = screen.height() / own.height();
      if (kx < 0.01) kx = ky = 1.0;
    }
    const QSizeF ghost_size(item.ghost->token_size().width() * kx, item.ghost->token_size().height() * ky);
    UnitFx::place_rect(run->layer, item.ghost,
                       QRectF(anchor - QPointF(ghost_size.width(), ghost_size.height()) / 2, ghost_size));
    if (item.dust) {
      const double side = DustFx::FRAME * kx;
      UnitFx::place_rect(run->layer, item.dust, QRectF(anchor - QPointF(side, side) / 2, QSizeF(side, side)));
    }
  }
}

void BoardView::_step_reveal() {
  if (!_reveal_active || !_reveal) return;
  RevealRun* run = _reveal.get();
  // Scene time in unscaled seconds: 1500 ms at scale 0.5 is 3.0. The lower bound keeps a scale of
  // 0 from dividing by zero; 1 ms then counts as 10 s, which rushes the scene to its end.
  const double t = run->pin >= 0 ? run->pin : (Clock::now() - run->started_ms) / 1000.0 / std::max(run->scale, 0.0001);
  if (!run->intro_sent && t >= REVEAL_INTRO) {
    run->intro_sent = true;
    emit reveal_intro_finished();
    // A listener may have ended the scene from the signal, and then its items are gone.
    if (!_reveal_active) return;
  }
  place_reveal();
  for (RevealItem& item : run->items) {
    const double u = t - item.start;
    if (item.dust) {
      const bool showing = u >= 0 && u < item.duration;
      item.dust->set_visible(showing);
      if (showing) {
        const int frame = int(std::floor(u * REVEAL_FPS));
        // A new puff has no such property yet, which differs from 0 too, so the first frame is
        // also set.
        if (item.dust->property(FRAME_META) != frame) {
          item.dust->setProperty(FRAME_META, frame);
          item.dust->set_texture(DustFx::frame_texture(item.which, frame));
        }
      }
    }
    const double middle = item.frames * 0.5 / REVEAL_FPS;
    if (u < middle) continue;
    // Done once per card. A late step that jumps past several middles still hands over each of
    // those cards.
    if (!item.peaked) {
      item.peaked = true;
      if (!item.bluff) {
        if (item.ghost) item.ghost->set_visible(false);
        _concealed.remove(item.id);
        if (BoardCell* cell = cell_at(item.lane, item.column)) cell->reveal_show(item.id);
      }
    }
    if (item.bluff && item.ghost) {
      // The ghost of a bluff starts fading at the puff's middle and is hidden once REVEAL_FADE
      // seconds have passed.
      const double f = std::clamp((u - middle) / REVEAL_FADE, 0.0, 1.0);
      QColor c = item.ghost->modulate();
      c.setAlphaF(float(1 - f));
      item.ghost->set_modulate(c);
      item.ghost->set_visible(f < 1);
    }
  }
  // Must stay after the loop, since end_reveal empties the list the loop walks.
  if (t >= run->span) end_reveal();
}

// In real seconds, so the scene's scale is multiplied back in.
double BoardView::reveal_span() const { return _reveal ? _reveal->span * _reveal->scale : 0.0; }

double BoardView::reveal_intro_seconds() const {
  return REVEAL_INTRO * (_reveal ? _reveal->scale : UiTokens::anim_scale());
}

void BoardView::skip_reveal() { end_reveal(); }

// Drops the scene without any signal, unlike end_reveal. The layer, the pinned clock and the scene
// counter stay.
void BoardView::cancel_reveal() {
  if (!_reveal) _reveal = std::make_unique<RevealRun>();
  RevealRun* run = _reveal.get();
  _reveal_active = false;
  run->intro_sent = false;
  run->items.clear();
  run->bluffs.clear();
  _concealed.clear();
  for (BoardCell* cell : cells()) cell->set_reveal_hidden(_concealed);
  if (run->layer)
    for (Control* child : run->layer->child_controls()) free_control(child);
}

// Acts only on a running scene, so reveal_finished comes at most once for each. Everything is put
// away before the signal, which lets a listener begin the next scene at once; the bluff ids are
// kept and can still be read.
void BoardView::end_reveal() {
  if (!_reveal_active || !_reveal) return;
  RevealRun* run = _reveal.get();
  _reveal_active = false;
  _concealed.clear();
  for (BoardCell* cell : cells()) cell->set_reveal_hidden(_concealed);
  if (run->layer)
    for (Control* child : run->layer->child_controls()) free_control(child);
  run->items.clear();
  emit reveal_finished();
}

QStringList BoardView::reveal_bluff_ids() const { return _reveal ? sorted(_reveal->bluffs.values()) : QStringList(); }
QStringList BoardView::reveal_concealed_ids() const { return sorted(_concealed.values()); }

QStringList BoardView::reveal_ghost_ids() const {
  QStringList out;
  if (!_reveal) return out;
  for (const RevealItem& item : _reveal->items)
    if (item.ghost && item.ghost->isVisibleTo(_reveal->layer)) out.append(item.id);
  return sorted(out);
}

// In the order the puffs pop, not sorted; empty once the scene has ended.
QStringList BoardView::reveal_order_ids() const {
  QStringList out;
  if (!_reveal) return out;
  for (const RevealItem& item : _reveal->items) out.append(item.id);
  return out;
}

int BoardView::reveal_puffs_visible() const {
  int count = 0;
  if (!_reveal) return count;
  for (const RevealItem& item : _reveal->items)
    if (item.dust && item.dust->isVisibleTo(_reveal->layer)) ++count;
  return count;
}

Control* BoardView::reveal_layer() const { return _reveal ? _reveal->layer.data() : nullptr; }

// Holds the scene at the given second; a negative value lets the real clock run again. The run is
// created if needed, so the clock can be pinned before begin_reveal, which leaves the pin as it
// is.
void BoardView::pin_reveal_clock(double seconds) {
  if (!_reveal) _reveal = std::make_unique<RevealRun>();
  _reveal->pin = seconds < 0 ? -1.0 : seconds;
}
