/*
 * Turns each bound match state into pictures on the island and lets destruction show later than it
 * is known. Binding stores the state and repaints; the repaint compares each ruin flag with the
 * one seen before, queues the keys that have just fallen and goes on drawing them unruined.
 * Settling drains that queue, either at once or through timers whose blasts report their peaks
 * back, and a peak moves the shown stage on and repaints. So a state has to be bound before the
 * settle that plays its falls. Queries answer from the live holders, the fire table and the same
 * per-key maps.
 */
#include "board/island/IslandStructures.h"

#include <algorithm>
#include <cmath>

#include "board/AnimatedSprite.h"
#include "board/DuneholmeArt.h"
#include "board/FreeControl.h"
#include "board/LifeDial.h"
#include "board/ShieldBadge.h"
#include "board/fx/BlastChain.h"
#include "board/fx/BoardFire.h"
#include "board/island/IslandGeometry.h"
#include "core/Timer.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/UiTokens.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"

namespace {

// Rounds towards the upper left, also for negative coordinates (-0.5 becomes -1), so a picture
// moves by less than one pixel and in the same direction everywhere on the board.
QPointF floored(const QPointF& p) { return {std::floor(p.x()), std::floor(p.y())}; }

// Looks at direct children only and takes the first match. building() adds the picture before the
// dial and the badge, so that order has to stay. Null when there is no holder or no picture.
TextureRect* picture_of(const Control* holder) {
  if (!holder) return nullptr;
  for (Control* c : holder->child_controls())
    if (auto* t = qobject_cast<TextureRect*>(c)) return t;
  return nullptr;
}

}  // namespace

IslandStructures::IslandStructures(Control* structures_layer, Control* fx_layer, QObject* parent)
    : QObject(parent), _layer(structures_layer), _fx(fx_layer) {}

// Without a parent to insert into, the new layer is returned unparented and belongs to the caller.
Control* IslandStructures::_build_fx_layer(Control* structures) {
  auto* fx = new Control();
  fx->setObjectName(QStringLiteral("StructureFx"));
  fx->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  Control* world = structures ? structures->parent_control() : nullptr;
  if (world) {
    world->add_child(fx);
    // The next index up draws the effects over the buildings but still under whatever followed the
    // structures layer.
    world->move_child(fx, structures->index_in_parent() + 1);
  }
  return fx;
}

// Reads the state bound now. A timer or blast callback that asks late therefore gets the current
// record, not the one from when its fall was scheduled.
StructureView IslandStructures::record(const QString& key) const { return _state.structure(key); }

// ---- Placing ------------------------------------------------------------------------

QPointF IslandStructures::_structure_ground(const StructureView& s) {
  // The cell decides both coordinates: a tower stands on its centre line, a fixed lift above the
  // bottom edge, while a castle is measured from the top edge.
  const QRectF cell = IslandGeometry::_cell_rect(int(s.lane()), s.column());
  if (s.structure_type() != StructureView::CASTLE)
    return {cell.center().x(), cell.bottom() - IslandGeometry::TOWER_LIFT};
  double x = cell.center().x();
  // The standing picture is measured whatever the present stage, so a castle keeps its ground
  // point when it turns to ruin.
  const AtlasTexture standing = DuneholmeArt::structure_texture(s.team(), s.structure_type(), false);
  const double wide = standing.width() * DuneholmeArt::structure_scale(s.structure_type());
  if (!standing.is_null() && wide > cell.width()) {
    // A castle wider than its cell leans inward, so it never hangs off the island.
    const double shift = (wide - cell.width()) / 2;
    // Half the excess width moves the castle towards the middle of the world. With a 100 px cell
    // and a 140 px picture the shift is 20: a centred picture on the left half goes 20 px right,
    // and its outer edge lands on the cell's edge.
    x += x < IslandGeometry::world_size().x() / 2 ? shift : -shift;
  }
  return {x, cell.top() + IslandGeometry::CASTLE_GROUND_Y};
}

// The holder comes back without a parent, so the caller has to add or free it; picture and dial
// are created under it. Its ground_y property keeps the unrounded ground line for
// structure_draw_rects().
Control* IslandStructures::building(const AtlasTexture& image, double scale, const QPointF& foot, const QPointF& ground,
                                    bool ruined, int current, int maximum, const QString& team) {
  auto* holder = new Control();
  holder->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  const QSizeF size(std::floor(image.width() * scale), std::floor(image.height() * scale));
  // Puts the picture's foot on the ground point. Ground (100, 200), foot (30.5, 60) and scale 0.5
  // give (84.75, 170), floored to (84, 170).
  const QPointF at = floored(ground - foot * scale);
  holder->set_rect(QRectF(at, size));
  auto* picture = new TextureRect(image.pixmap(), holder);
  picture->setObjectName(QStringLiteral("Picture"));
  picture->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  picture->set_stretch_mode(TextureRect::STRETCH_SCALE);
  picture->set_nearest(true);
  picture->set_rect(QRectF(QPointF(0, 0), size));
  // A ruin has no health to show, and a maximum of 0, which is also what a missing value becomes
  // in the repaint, gives no dial.
  if (!ruined && maximum > 0) {
    LifeDial* dial = LifeDial::make(true, holder);
    // Holder coordinates, measured from the floored corner back to the exact ground point, so the
    // fraction lost by flooring does not shift the dial.
    const QPointF p = ground - at + LifeDial::structure_offset;
    dial->set_position({double(qRound(p.x())), double(qRound(p.y()))});
    dial->set_health(current, maximum, team);
  }
  holder->setProperty("ground_y", ground.y());
  return holder;
}

Control* IslandStructures::_add_building(const AtlasTexture& image, double scale, const QPointF& foot,
                                         const QPointF& ground, bool ruined, int current, int maximum,
                                         const QString& team) {
  Control* holder = building(image, scale, foot, ground, ruined, current, maximum, team);
  if (_layer) _layer->add_child(holder);
  return holder;
}

// ---- Painting -----------------------------------------------------------------------

void IslandStructures::bind_state(const MatchStateView& state) {
  _state = state;
  _paint_structures();
}

// Updates the memory of one structure and returns whether it is falling: ruined in the state, not
// yet shown as a ruin. Repeating it with the same state changes nothing, which matters because
// each repaint calls it.
bool IslandStructures::_track_fall(const QString& key, bool ruined_now) {
  if (!_structure_ruined.contains(key)) {
    // First sight: whatever the state says is simply how it stands.
    _structure_shown[key] = ruined_now;
  } else if (ruined_now && !_structure_ruined.value(key)) {
    if (!_structure_turned.contains(key)) _structure_turned.append(key);
  } else if (!ruined_now) {
    // A structure standing again loses its queued fall and its in-between stage, so a later
    // destruction counts as a new fall.
    _structure_shown[key] = false;
    _structure_stage.remove(key);
    _structure_turned.removeAll(key);
  }
  // Written last, since the branches above compare against the previous value.
  _structure_ruined[key] = ruined_now;
  return ruined_now && !ruin_shown(key);
}

void IslandStructures::_paint_structures() {
  // What each building is drawn from, in drawing order. A refresh that leaves
  // every building as it stands (most of them) keeps the holders instead of
  // making them anew; any change to any of them rebuilds them all, so the
  // drawing order stays the key order.
  struct Wanted {
    QString key;
    StructureView view;
    bool falling = false, shown = false;
    QString stage;
    AtlasTexture image;
    QPointF ground;
  };
  QList<Wanted> all;
  QList<QVariantList> inputs;
  const MatchStateView match(_state);
  const int round = int(match.round_number());
  // A named copy keeps the map alive while the iterators walk it. QMap iterates in key order, and
  // that becomes the drawing order.
  const QMap<QString, StructureView> structures = match.structures();
  for (auto it = structures.cbegin(); it != structures.cend(); ++it) {
    Wanted w;
    w.key = it.key();
    w.view = *it;
    // A structure without a lane stands on no cell: it is drawn nowhere, as
    // every other reader of the match state finds it nowhere.
    if (w.view.lane() < 0) continue;
    // Done before the picture test below, so a structure without a picture still has its fall
    // tracked and settled.
    w.falling = _track_fall(w.key, w.view.is_ruined());
    w.shown = ruin_shown(w.key);
    w.stage = w.shown ? DuneholmeArt::RUIN : _structure_stage.value(w.key, DuneholmeArt::STANDING);
    w.image = DuneholmeArt::stage_texture(w.view.team(), w.view.structure_type(), w.stage);
    if (w.image.is_null()) continue;
    w.ground = _structure_ground(w.view);
    // Whatever changes a holder's look has to be in this list, or a stale holder would be kept.
    // The round is left out because it affects only smouldering, and fires are synced below in
    // either case.
    inputs.append({w.key, w.view.record(), w.stage, w.shown, w.ground});
    all.append(w);
  }
  // Equal inputs are not enough: each holder must also still exist and sit in this layer. One
  // deleted or moved elsewhere forces a full rebuild.
  bool keep = _layer && inputs == _holder_inputs && _holders.size() == all.size();
  for (const QPointer<Control>& h : std::as_const(_holders)) keep = keep && h && h->parent_control() == _layer;
  if (!keep) {
    for (const QPointer<Control>& h : std::as_const(_holders)) free_control(h);
    _holders.clear();
  }
  _holder_inputs = inputs;

  StructureFires::Wants wanted;
  for (int i = 0; i < all.size(); ++i) {
    const Wanted& w = all[i];
    const QString &key = w.key, &stage = w.stage;
    const StructureView& view = w.view;
    const QString team = view.team(), type = view.structure_type();
    const int current = int(view.current_health().value_or(0)), maximum = int(view.max_health().value_or(0));
    Control* holder = nullptr;
    if (keep) {
      // Indexes match because keeping requires equal counts and equal inputs, and holders are
      // appended in the order of `all`.
      holder = _holders[i];
      // A kept dial reads the state again, as a new one would, whatever a
      // motion last showed on it.
      if (LifeDial* dial = structure_dial(key)) {
        dial->clear_shown();
        dial->set_health(current, maximum, team);
      }
    } else {
      // An in-between stage counts as ruined here, so the dial disappears as soon as the picture
      // is no longer the standing one.
      holder = _add_building(w.image, DuneholmeArt::structure_scale(type, stage),
                             DuneholmeArt::stage_foot(team, type, stage), w.ground,
                             w.shown || stage != DuneholmeArt::STANDING, current, maximum, team);
      const bool shielded = view.is_shielded() && !w.shown;
      // holder() finds a building by this property, and structure_shielded() reads the next one,
      // so both describe what is drawn.
      holder->setProperty("structure_key", key);
      holder->setProperty("shielded", shielded);
      if (shielded) {
        ShieldBadge* badge = ShieldBadge::make(team, SHIELD_EDGE, holder);
        badge->setObjectName(QStringLiteral("Shield"));
        const QSizeF hs = holder->size_value(), bs = badge->size_value();
        // Centred across the holder and 18% down from its top: a holder 101 px wide and 100 px
        // high with a 22 px badge puts it at (39, 18).
        badge->set_position({std::floor((hs.width() - bs.width()) / 2), std::floor(hs.height() * SHIELD_TOP)});
      }
      _holders.append(holder);
    }
    // Only a fall played by an animated settle has a round on record; for others the lookup gives
    // -1.
    const bool smoulders = w.shown && DuneholmeArt::smoulders(_fell_round.value(key, -1), round);
    // A broken tower's fires keep the standing picture's places.
    QPointF anchor = holder->position();
    if (stage == DuneholmeArt::BROKEN)
      anchor = floored(w.ground - DuneholmeArt::stage_foot(team, type, DuneholmeArt::STANDING) *
                                      DuneholmeArt::structure_scale(type));
    const StructureFires::Wants wants =
        StructureFires::fire_wants(key, view, anchor, w.falling, smoulders, _fires_out.value(key));
    for (auto f = wants.cbegin(); f != wants.cend(); ++f) wanted.insert(f.key(), *f);
  }
  // Receives the complete set of wanted fires for all structures, whether holders were kept or
  // rebuilt.
  if (_fx) StructureFires::sync_fires(_fx, _fires, wanted);
}

// ---- Settling -----------------------------------------------------------------------

double IslandStructures::settle_structures(bool animate, double after) {
  // The queue is taken and emptied first, so a fall is handed to one settle only; the list of
  // falling ids covers just this call.
  _structure_falling.clear();
  QStringList taken = _structure_turned;
  _structure_turned.clear();
  if (!animate) {
    _cut_falls();
    // A copy of the keys, because each fall repaints and the repaint writes to the same hash.
    const QStringList known = _structure_ruined.keys();
    for (const QString& key : known) _fall_structure_now(key);
    // Needed even if no structure changed to ruin above, since cutting the falls may have cleared
    // stages and fire slots that are still on screen.
    _paint_structures();
    return 0.0;
  }
  auto is_castle = [this](const QString& key) { return record(key).structure_type() == StructureView::CASTLE; };
  // Towers come before castles, and equals go by key, so the order of the blasts does not depend
  // on the order in which falls were noticed.
  std::sort(taken.begin(), taken.end(), [&](const QString& a, const QString& b) {
    const bool ca = is_castle(a), cb = is_castle(b);
    return ca != cb ? cb : a < b;
  });
  const double slow = UiTokens::anim_scale();
  const int round = int(MatchStateView(_state).round_number());
  // A negative `after` means the caller gave no time; 0 is a real value and starts the first blast
  // without delay.
  double start = after >= 0 ? after : FALL_DELAY;
  double end = 0;
  for (const QString& key : taken) {
    const int which = is_castle(key) ? BlastChain::CASTLE_CHAIN : 0;
    _structure_falling.append(key);
    _fell_round[key] = round;
    QPointer<IslandStructures> self(this);
    _fall_timers.append(Timer::after(this, start * slow, [self, key, slow] {
      if (self) self->_blast_structure(key, slow);
    }));
    // The longest blast decides the end, not the last one started. If a blast lasted 1.2 s and
    // peaked at 0.5 s, two towers with `after` 1 would start at 1 and 1.5, giving an end of 2.7,
    // or 5.4 with a factor of 2. With nothing taken it stays 0.
    end = std::max(end, start + BlastChain::blast_seconds(which));
    // The next structure begins to blast when this one's ruin shows.
    start += BlastChain::chain_peak_seconds(which);
  }
  return end * slow;
}

// Brings the shown state in line with the bound one, in either direction, and drops what the chain
// left behind. Does nothing when they already agree, which spares a repaint.
void IslandStructures::_fall_structure_now(const QString& key) {
  const bool ruined = _structure_ruined.value(key, false);
  if (ruin_shown(key) == ruined) return;
  _structure_shown[key] = ruined;
  _fires_out.remove(key);
  _structure_stage.remove(key);
  _paint_structures();
}

// Stops pending timers as well as running blasts, so no fall begins afterwards. It does not
// repaint; the caller has to.
void IslandStructures::_cut_falls() {
  for (const QPointer<Timer>& t : _fall_timers)
    if (t) t->stop(), t->deleteLater();
  _fall_timers.clear();
  for (const QPointer<AnimatedSprite>& b : _blasts)
    if (b) b->stop(), free_control(b);
  _blasts.clear();
  _fires_out.clear();
  _structure_stage.clear();
}

void IslandStructures::forget_falls() {
  // With no round on record no ruin can change its smouldering, so the repaint is skipped.
  if (_fell_round.isEmpty()) return;
  _fell_round.clear();
  _paint_structures();
}

void IslandStructures::_blast_structure(const QString& key, double slow) {
  // The timer may fire after the structure was restored or already settled; then there is nothing
  // left to play.
  if (!_structure_ruined.value(key, false) || ruin_shown(key)) return;
  Control* h = holder(key);
  const StructureView view = record(key);
  const QString team = view.team(), type = view.structure_type();
  // Without a holder to blast or a chain for this type and team, the ruin is shown directly, so
  // the fall still completes.
  if (!h || BlastChain::chain(type, team).isEmpty()) {
    _fall_structure_now(key);
    return;
  }
  _fires_out.remove(key);
  _structure_stage.remove(key);
  const QPointF ground = _structure_ground(view);
  const double scale = DuneholmeArt::structure_scale(type);
  // The corner of the standing picture, computed as in building(), so the blasts line up with it
  // whatever stage is drawn meanwhile.
  const QPointF corner = floored(ground - DuneholmeArt::stage_foot(team, type, DuneholmeArt::STANDING) * scale);
  QPointer<IslandStructures> self(this);
  BlastChain::play_chain(
      _fx, type, team, corner, scale, slow, QStringLiteral("Blast_") + key,
      [self](AnimatedSprite* blast) {
        if (self) self->_track_blast(blast);
      },
      [self, key](int link, const QStringList& out, bool last, const QString& stage) {
        if (self) self->_chain_peak(link, out, last, stage, key);
      });
}

// Keeps the sprite in the list until its animation ends, so it can be counted and cut short.
void IslandStructures::_track_blast(AnimatedSprite* blast) {
  _blasts.append(blast);
  QPointer<IslandStructures> self(this);
  QPointer<AnimatedSprite> b(blast);
  connect(blast, &AnimatedSprite::animation_finished, this, [self, b] {
    if (self) self->_blasts.removeAll(b);
  });
}

void IslandStructures::_chain_peak(int link, const QStringList& slots_out, bool last, const QString& stage,
                                   const QString& key) {
  Q_UNUSED(link);
  // A peak can arrive after the fall was settled another way; acting on it would bring an
  // in-between stage back over a ruin.
  if (!_structure_ruined.value(key, false) || ruin_shown(key)) return;
  if (last) {
    // The ruin takes the standing picture's place under the still playing blast.
    _fall_structure_now(key);
    return;
  }
  // Slots gather over the links of one chain, so a fire put out by an early blast stays out at the
  // later ones.
  QStringList& out = _fires_out[key];
  for (const QString& slot : slots_out)
    if (!out.contains(slot)) out.append(slot);
  // A link without a stage of its own leaves the picture from the previous link in place.
  if (!stage.isEmpty()) _structure_stage[key] = stage;
  _paint_structures();
}

// ---- Queries ------------------------------------------------------------------------

QList<Control*> IslandStructures::holders() const {
  QList<Control*> out;
  for (const QPointer<Control>& h : _holders)
    if (h) out.append(h);
  return out;
}

Control* IslandStructures::holder(const QString& key) const {
  for (const QPointer<Control>& h : _holders)
    if (h && h->property("structure_key").toString() == key) return h;
  return nullptr;
}

// A known cell wins over the pointer position, because pictures can reach beyond their cells. If
// no lane is given or the cell holds no building, the first picture in drawing order whose
// rectangle contains the point is taken; an empty string means none.
QString IslandStructures::structure_key_at_point(const QPointF& screen_point, int lane, const QString& column) const {
  if (lane >= 0) {
    for (Control* h : holders()) {
      const QString key = h->property("structure_key").toString();
      const StructureView s = record(key);
      if (s.lane() == lane && s.column() == column) return key;
    }
  }
  for (Control* h : holders())
    if (h->global_rect().contains(screen_point)) return h->property("structure_key").toString();
  return QString();
}

bool IslandStructures::structure_shielded(const QString& key) const {
  const Control* h = holder(key);
  return h && h->property("shielded").toBool();
}

QRectF IslandStructures::structure_global_rect(const QString& key) const {
  const Control* h = holder(key);
  return h ? h->global_rect() : QRectF();
}

std::optional<FlashSource> IslandStructures::structure_flash_source(const QString& key) const {
  const TextureRect* picture = picture_of(holder(key));
  if (!picture) return std::nullopt;
  return FlashSource{picture->texture(), false, picture->global_rect()};
}

LifeDial* IslandStructures::structure_dial(const QString& key) const {
  const Control* h = holder(key);
  if (!h) return nullptr;
  for (Control* c : h->child_controls())
    if (c->objectName() == QLatin1String("LifeDial")) return qobject_cast<LifeDial*>(c);
  return nullptr;
}

QVariantMap IslandStructures::structure_life_dial(const QString& key) const {
  const LifeDial* dial = structure_dial(key);
  return dial ? dial->state() : QVariantMap();
}

// Covers each tracked structure, including one that has no picture and therefore no holder.
QVariantMap IslandStructures::structure_shown() const {
  QVariantMap out;
  for (auto it = _structure_ruined.cbegin(); it != _structure_ruined.cend(); ++it)
    out.insert(it.key(),
               ruin_shown(it.key()) ? DuneholmeArt::RUIN : _structure_stage.value(it.key(), DuneholmeArt::STANDING));
  return out;
}

int IslandStructures::blasts_playing() const {
  int n = 0;
  // A sprite destroyed before its animation finished leaves a null pointer here, which is not
  // counted.
  for (const QPointer<AnimatedSprite>& b : _blasts)
    if (b) ++n;
  return n;
}

QVariantList IslandStructures::structure_draw_rects() const {
  QVariantList out;
  for (Control* h : holders())
    out.append(QVariantMap{{QStringLiteral("key"), h->property("structure_key")},
                           {QStringLiteral("rect"), h->rect_in_parent()},
                           {QStringLiteral("ground_y"), h->property("ground_y")}});
  return out;
}

QVariantMap IslandStructures::structure_fx_states() const {
  QVariantMap out;
  for (Control* h : holders()) {
    const QString key = h->property("structure_key").toString();
    // A fire counts only while its sprite exists; a table entry whose pointer is null does not.
    auto burns = [&](const QString& slot) {
      const auto it = _fires.constFind(StructureFires::fire_id(key, slot));
      return it != _fires.constEnd() && *it;
    };
    // Stays "none" as well when only the low fire burns, since "both" requires the top one too.
    QString state = QStringLiteral("none");
    if (ruin_shown(key))
      state = burns(StructureFires::EMBER) ? QStringLiteral("smoulder") : QStringLiteral("ruin");
    else if (burns(DuneholmeArt::TOP) && burns(DuneholmeArt::LOW))
      state = QStringLiteral("both");
    else if (burns(DuneholmeArt::TOP))
      state = QStringLiteral("top");
    out.insert(key, state);
  }
  return out;
}

QVariantList IslandStructures::structure_fires() const {
  QVariantList out;
  for (auto it = _fires.cbegin(); it != _fires.cend(); ++it) {
    if (!*it) continue;
    out.append(QVariantMap{{QStringLiteral("id"), it.key()},
                           {QStringLiteral("size"), (*it)->fire_size()},
                           {QStringLiteral("at"), (*it)->position()},
                           {QStringLiteral("bursts"), (*it)->burst_count()}});
  }
  return out;
}
