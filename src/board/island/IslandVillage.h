#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "board/BoardVillage.h"
#include "board/motion/UnitFx.h"
#include "engine/ShaderMaterial.h"
#include "engine/TextureRect.h"
#include "state/MatchStateView.h"

class Control;

// The village pieces on the island's `Village` layer: one picture per piece,
// made once and only retextured and moved afterwards. Each bound state turns
// pieces to ruins by the rule of BoardVillage, but a newly ruined piece keeps
// standing until the village is settled: then the pieces collapse one after
// the other, nearest to their castle first, each under a dust puff; settled
// without animation, they show their ruins at once. A piece whose rule stops
// holding stands again at once.
//
//   _village = new IslandVillage(village_layer, this);
//   _village->_build_village();
//   _village->_paint_village(state);      // on every bind
//   _village->settle_village(true, beats_end);
class IslandVillage : public QObject {
  Q_OBJECT
public:
  static constexpr double VILLAGE_PUFF_SCALE = 1.25;
  // A unit's slide plus its hit flash: the first house falls after the blow.
  static constexpr double VILLAGE_FALL_DELAY = UnitFx::SLIDE + UnitFx::FLASH;
  static constexpr double VILLAGE_FALL_STAGGER = 0.12;
  static constexpr double VILLAGE_SWAP_AT = 0.35;
  static constexpr double MONASTERY_RUIN_SATURATION = 0.15;
  static inline const QColor MONASTERY_RUIN_TINT = QColor::fromRgbF(0.52f, 0.5f, 0.5f, 1.0f);
  // The puff's frame rate, the reveal's own.
  static constexpr double REVEAL_FPS = 30.0;

  explicit IslandVillage(Control* village_layer, QObject* parent = nullptr);

  // Makes the sprites (once) and shows each as the rule says for `state`.
  void _build_village(const MatchStateView& state = MatchStateView());
  void _paint_village(const MatchStateView& state);
  void settle_village(bool animate, double after = -1.0);

  // id → "ruin" or "intact", by the rule and as shown.
  QVariantMap village_states() const;
  QVariantMap village_shown() const;
  double village_fall_start() const { return _village_first; }
  QStringList village_puffed_ids() const { return _village_puffed; }
  TextureRect* sprite(const QString& id) const { return _village_sprites.value(id); }

  void _puff_piece(const QString& id, int sheet);

private:
  void _show_piece(const BoardVillage::Piece& piece, bool ruined);

  QPointer<Control> _layer;
  MatchStateView _state;
  QHash<QString, QPointer<TextureRect>> _village_sprites;
  QHash<QString, bool> _village_ruined;
  QHash<QString, bool> _village_shown;
  QStringList _village_turned;
  QStringList _village_puffed;
  double _village_first = VILLAGE_FALL_DELAY;
  double _village_scale = 1.0;
  std::optional<ShaderMaterial> _drained_material;
  bool _built = false;
};
