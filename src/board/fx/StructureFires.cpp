/*
 * Works out the fires one structure should have and brings the layer's fires in line with such a
 * list. fire_wants() calculates from the structure's state and the art's tables; sync_fires()
 * compares wanted fires with the table by id, first dropping what no longer fits, then creating,
 * placing and scaling the rest.
 */
#include "board/fx/StructureFires.h"

#include <cmath>

#include "board/DuneholmeArt.h"
#include "board/FreeControl.h"
#include "board/fx/BoardFire.h"
#include "core/Rec.h"

StructureFires::Wants StructureFires::fire_wants(const QString& key, const StructureView& structure,
                                                 const QPointF& anchor, bool falling, bool smouldering,
                                                 const QStringList& put_out) {
  Wants out;
  const QString team = structure.team();
  const QString type = structure.structure_type();
  const QStringList burning =
      falling ? QStringList{DuneholmeArt::TOP, DuneholmeArt::LOW} : DuneholmeArt::fire_slots(structure);
  const double standing = DuneholmeArt::structure_scale(type);
  for (const QString& slot : burning) {
    if (put_out.contains(slot)) continue;
    out.insert(fire_id(key, slot),
               {DuneholmeArt::fire_size(type, slot), anchor + DuneholmeArt::fire_point(team, type, slot) * standing,
                DuneholmeArt::fire_scale(type)});
  }
  if (smouldering) {
    const double ruin = DuneholmeArt::structure_scale(type, DuneholmeArt::RUIN);
    out.insert(fire_id(key, EMBER),
               {DuneholmeArt::FIRE_SMALL, anchor + DuneholmeArt::ruin_fire_point(team, type) * ruin,
                DuneholmeArt::fire_scale(type)});
  }
  return out;
}

void StructureFires::sync_fires(Control* layer, Table& fires, const Wants& wanted) {
  for (auto it = fires.begin(); it != fires.end();) {
    const auto want = wanted.constFind(it.key());
    // A fire stays only if it still exists, is still wanted and has the same size. The size is
    // given at construction, so a change of size needs a new fire.
    if (*it && want != wanted.constEnd() && want->size == (*it)->fire_size()) {
      ++it;
      continue;
    }
    free_control(*it);
    it = fires.erase(it);
  }
  for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
    // operator[] adds an empty entry for a new id, which the next line fills; a kept fire is found
    // here and skips creation.
    QPointer<BoardFire>& fire = fires[it.key()];
    if (!fire) fire = new_fire(layer, it.key(), it->size);
    // Rounds down to whole pixels: 10.7 becomes 10 and -0.3 becomes -1.
    fire->set_position({std::floor(it->at.x()), std::floor(it->at.y())});
    fire->set_uniform_scale(it->scale);
  }
}

BoardFire* StructureFires::new_fire(Control* parent, const QString& id, int size) {
  auto* fire = new BoardFire(id, size);
  if (parent) parent->add_child(fire);
  return fire;
}
