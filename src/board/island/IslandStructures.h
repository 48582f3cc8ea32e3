#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "board/AnimatedSprite.h"
#include "board/AtlasTexture.h"
#include "board/FlashSource.h"
#include "board/fx/StructureFires.h"
#include "board/motion/UnitFx.h"
#include "core/Timer.h"
#include "state/MatchStateView.h"
#include "state/StructureView.h"

class Control;
class LifeDial;

// The castles and towers of the match state on the island: each drawn as its
// team's picture for its stage, standing on its cell's ground point, with its
// health dial, a shield badge while units shield it, and its fires. A
// structure that is destroyed between two states is not swapped at once: the
// fall is remembered, and the next settle plays it as a chain of blasts (or
// shows it at once) and says how long the falls take.
//
// The board view owns one, over its `Structures` layer and the `StructureFx`
// effects layer above it, and hands it every bound state:
//
//   _structures = new IslandStructures(structures_layer, fx_layer, this);
//   _structures->bind_state(state);
//   const double hold = _structures->settle_structures(true, beats_end);
//
// Every time is on the shared clock; fall timers are scaled by the
// slow-motion factor read once per settle.
class IslandStructures : public QObject {
  Q_OBJECT
public:
  // A unit's slide plus its hit flash: the fall waits for the blow that caused it.
  static constexpr double FALL_DELAY = UnitFx::SLIDE + UnitFx::FLASH;
  static constexpr double SHIELD_EDGE = 22.0;
  static constexpr double SHIELD_TOP = 0.18;

  IslandStructures(Control* structures_layer, Control* fx_layer, QObject* parent = nullptr);

  // The effects layer: a control named StructureFx right above `structures`
  // in its parent's drawing order.
  static Control* _build_fx_layer(Control* structures);

  void bind_state(const MatchStateView& state);
  double settle_structures(bool animate, double after = -1.0);
  void forget_falls();

  QString structure_key_at_point(const QPointF& screen_point, int lane = -1, const QString& column = QString()) const;
  bool structure_shielded(const QString& key) const;
  QRectF structure_global_rect(const QString& key) const;
  std::optional<FlashSource> structure_flash_source(const QString& key) const;
  LifeDial* structure_dial(const QString& key) const;
  QVariantMap structure_life_dial(const QString& key) const;

  // A holder for a picture standing with `foot` on `ground`, not added anywhere.
  static Control* building(const AtlasTexture& image, double scale, const QPointF& foot, const QPointF& ground,
                           bool ruined, int current, int maximum, const QString& team = QString());
  Control* _add_building(const AtlasTexture& image, double scale, const QPointF& foot, const QPointF& ground,
                         bool ruined, int current, int maximum, const QString& team = QString());
  // Where a structure's picture stands on the island.
  static QPointF _structure_ground(const StructureView& structure);

  // key → "ruin", the in-between stage, or "standing".
  QVariantMap structure_shown() const;
  QStringList structure_falling_ids() const { return _structure_falling; }
  int blasts_playing() const;
  // Per holder, in drawing order: key, rect (on the island) and ground_y.
  QVariantList structure_draw_rects() const;
  // key → "smoulder", "ruin", "both", "top" or "none".
  QVariantMap structure_fx_states() const;
  // Per fire: id, size, at and bursts.
  QVariantList structure_fires() const;
  QList<Control*> holders() const;
  Control* holder(const QString& key) const;
  Control* fx_layer() const { return _fx; }

  // Starts one structure's chain; the fall timers call it.
  void _blast_structure(const QString& key, double slow);

private:
  void _paint_structures();
  bool _track_fall(const QString& key, bool ruined_now);
  void _fall_structure_now(const QString& key);
  void _cut_falls();
  void _chain_peak(int link, const QStringList& slots_out, bool last, const QString& stage, const QString& key);
  void _track_blast(AnimatedSprite* blast);
  bool ruin_shown(const QString& key) const { return _structure_shown.value(key, false); }
  StructureView record(const QString& key) const;

  QPointer<Control> _layer;
  QPointer<Control> _fx;
  MatchStateView _state;
  QList<QPointer<Control>> _holders;
  // What each holder was drawn from, for keeping them while nothing changes.
  QList<QVariantList> _holder_inputs;
  QHash<QString, bool> _structure_ruined;
  QHash<QString, bool> _structure_shown;
  QStringList _structure_turned;
  QHash<QString, QString> _structure_stage;
  QHash<QString, QStringList> _fires_out;
  QHash<QString, int> _fell_round;
  QStringList _structure_falling;
  QList<QPointer<Timer>> _fall_timers;
  QList<QPointer<AnimatedSprite>> _blasts;
  StructureFires::Table _fires;
};
