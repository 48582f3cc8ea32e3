/*
 * Keeps three records per piece id: ruined by the rule, ruined as shown, and turned but not yet
 * settled. _build_village must run first, since painting does nothing to the pieces before it.
 * _paint_village then updates the rule record and queues new ruins, and settle_village empties
 * that queue, either at once or through timers that lead to _puff_piece. Delayed steps compare
 * rule and shown state again before they change a picture, so a late one does no harm.
 */
#include "board/island/IslandVillage.h"

#include <algorithm>
#include <cmath>

#include "board/AnimatedSprite.h"
#include "board/FreeControl.h"
#include "board/ScaledArt.h"
#include "board/fx/DustFx.h"
#include "core/Timer.h"
#include "engine/ResourceCache.h"
#include "engine/TextureRect.h"
#include "foundation/uikit/UiTokens.h"

namespace {
const QString RUIN = QStringLiteral("ruin");
const QString INTACT = QStringLiteral("intact");
}  // namespace

IslandVillage::IslandVillage(Control* village_layer, QObject* parent) : QObject(parent), _layer(village_layer) {}

void IslandVillage::_build_village(const MatchStateView& state) {
  if (_built || !_layer) return;
  _built = true;
  _state = state;
  QList<const BoardVillage::Piece*> order;
  for (const BoardVillage::Piece& p : BoardVillage::PIECES()) order.append(&p);
  // Pieces lower on the island draw over those above them.
  std::stable_sort(order.begin(), order.end(), [](const BoardVillage::Piece* a, const BoardVillage::Piece* b) {
    return BoardVillage::base(*a).y() < BoardVillage::base(*b).y();
  });
  for (const BoardVillage::Piece* p : order) {
    auto* sprite = new TextureRect(_layer);
    sprite->setObjectName(p->id);
    sprite->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    sprite->set_stretch_mode(TextureRect::STRETCH_SCALE);
    _village_sprites.insert(p->id, sprite);
    // A piece already ruined at build time shows its ruin directly and is not queued, so it raises
    // no dust.
    const bool ruined = BoardVillage::is_ruined(*p, state);
    _village_ruined.insert(p->id, ruined);
    _show_piece(*p, ruined);
  }
}

// Sets picture, tint and rect together, as the same sprite serves both states. The shown record is
// written even when the sprite is gone.
void IslandVillage::_show_piece(const BoardVillage::Piece& piece, bool ruined) {
  _village_shown[piece.id] = ruined;
  TextureRect* sprite = _village_sprites.value(piece.id);
  if (!sprite) return;
  const QString path = ruined ? piece.ruin : piece.intact;
  const QPixmap image = ResourceCache::texture(path);
  // Scale and foot belong to the intact picture (and to a ruin that is the same picture).
  const bool own = path == piece.intact;
  // A separate ruin picture is drawn at its own size with its bottom edge on the base point.
  const double scale = own ? piece.scale : 1.0;
  const double foot = own ? piece.foot * scale : 0.0;
  const QSize size(int(std::floor(image.width() * scale)), int(std::floor(image.height() * scale)));
  const QPointF base = BoardVillage::base(piece);
  QPixmap shown = scale < 1.0 ? ScaledArt::smooth(image, size) : image;
  // Reduced pictures are filtered once, in ScaledArt; drawing stays on whole pixels.
  sprite->set_nearest(true);
  if (ruined && piece.monastery) {
    // The material is made for the first ruined monastery and reused afterwards.
    if (!_drained_material) {
      _drained_material.emplace(ShaderMaterial::DESATURATE);
      _drained_material->set_shader_parameter(QStringLiteral("saturation"), MONASTERY_RUIN_SATURATION);
    }
    shown = _drained_material->apply(shown);
    sprite->set_self_modulate(MONASTERY_RUIN_TINT);
    sprite->setProperty("drained", true);
  } else {
    // Clears the tint that an earlier ruin may have left on this sprite.
    sprite->set_self_modulate(Qt::white);
    sprite->setProperty("drained", false);
  }
  sprite->set_texture(shown);
  // Centres the picture on the base and lets it reach foot pixels below. A 192 by 256 picture with
  // scale 0.5 and foot 20 becomes 96 by 128 with foot 10; on base (320, 300) its top left is (272,
  // 182) and its bottom is at 310.
  sprite->set_rect(QRectF(
      QPointF(std::floor(base.x() - size.width() / 2.0), std::floor(base.y() - (size.height() - foot))), QSizeF(size)));
}

void IslandVillage::_paint_village(const MatchStateView& state) {
  _state = state;
  if (!_built) return;
  for (const BoardVillage::Piece& p : BoardVillage::PIECES()) {
    const bool ruined = BoardVillage::is_ruined(p, state);
    // Compares with the last rule result, not the shown one, so a piece waiting to fall is not
    // queued again on the next bind.
    if (ruined == _village_ruined.value(p.id)) continue;
    _village_ruined[p.id] = ruined;
    if (ruined) {
      if (!_village_turned.contains(p.id)) _village_turned.append(p.id);
    } else {
      _village_turned.removeAll(p.id);
      _show_piece(p, false);
    }
  }
}

void IslandVillage::settle_village(bool animate, double after) {
  _village_puffed.clear();
  const QStringList taken = _village_turned;
  _village_turned.clear();
  // Goes through all pieces rather than the queue, so it also finishes falls whose timers are
  // still pending; those timers then find the ruin shown and return.
  if (!animate) {
    for (const BoardVillage::Piece& p : BoardVillage::PIECES())
      if (_village_shown.value(p.id) != _village_ruined.value(p.id)) _show_piece(p, _village_ruined.value(p.id));
    return;
  }
  const QStringList order = BoardVillage::collapse_order(taken);
  _village_first = after >= 0 ? after : VILLAGE_FALL_DELAY;
  _village_scale = UiTokens::anim_scale();
  const double slow = _village_scale;
  QPointer<IslandVillage> self(this);
  for (int i = 0; i < order.size(); ++i) {
    const QString id = order[i];
    _village_puffed.append(id);
    // With a start of 1.0 and a scale of 2, the first three pieces fall at 2.0, 2.24 and 2.48. Two
    // puff sheets alternate along the order.
    Timer::after(this, (_village_first + VILLAGE_FALL_STAGGER * i) * slow, [self, id, i] {
      if (self) self->_puff_piece(id, i % 2);
    });
  }
}

void IslandVillage::_puff_piece(const QString& id, int sheet) {
  const BoardVillage::Piece* piece = BoardVillage::piece(id);
  if (!piece || !_village_ruined.value(id) || _village_shown.value(id)) return;
  TextureRect* sprite = _village_sprites.value(id);
  const auto frames = DustFx::sprite_frames(sheet);
  // Without a sprite, layer or puff animation the ruin is shown without dust, so the piece does
  // not stay standing.
  if (!sprite || !_layer || !frames->has_animation(DustFx::PUFF)) {
    _show_piece(*piece, true);
    return;
  }
  auto* puff = new AnimatedSprite(_layer);
  puff->setObjectName(QStringLiteral("Puff_") + id);
  puff->set_sprite_frames(frames);
  puff->set_nearest(true);
  puff->set_centered(true);
  const QRectF r = sprite->rect_in_parent();
  puff->set_position({r.center().x(), r.top() + 0.6 * r.height()});
  puff->set_uniform_scale(VILLAGE_PUFF_SCALE);
  // The sheet keeps no rate of its own (one frame a second), so the speed is the rate.
  puff->set_speed_scale(REVEAL_FPS / std::max(_village_scale, 0.01) / std::max(frames->fps(DustFx::PUFF), 0.01));
  // The picture changes while dust covers it: with 8 frames, floor(2.8) makes it frame 2.
  const int swap_at = int(std::floor(frames->frame_count(DustFx::PUFF) * VILLAGE_SWAP_AT));
  QPointer<IslandVillage> self(this);
  auto swap = [self, id] {
    if (!self) return;
    const BoardVillage::Piece* p = BoardVillage::piece(id);
    // The rule may have let go of the piece while the dust rose.
    if (p && self->_village_ruined.value(id) && !self->_village_shown.value(id)) self->_show_piece(*p, true);
  };
  connect(puff, &AnimatedSprite::frame_changed, this, [swap, swap_at](int frame) {
    // Testing for at least swap_at copes with skipped frames, and the shown check inside swap
    // makes repeated calls harmless.
    if (frame >= swap_at) swap();
  });
  QPointer<AnimatedSprite> me(puff);
  connect(puff, &AnimatedSprite::animation_finished, this, [swap, me] {
    swap();
    free_control(me);
  });
  puff->play(DustFx::PUFF, 0);
  // With one or two frames swap_at is 0, so the swap is made here instead of waiting for a frame
  // change.
  if (swap_at == 0) swap();
}

// The rule's view, which runs ahead of village_shown from the bind that ruins a piece until its
// picture is swapped.
QVariantMap IslandVillage::village_states() const {
  QVariantMap out;
  for (auto it = _village_ruined.cbegin(); it != _village_ruined.cend(); ++it)
    out.insert(it.key(), it.value() ? RUIN : INTACT);
  return out;
}

QVariantMap IslandVillage::village_shown() const {
  QVariantMap out;
  for (auto it = _village_shown.cbegin(); it != _village_shown.cend(); ++it)
    out.insert(it.key(), it.value() ? RUIN : INTACT);
  return out;
}
