#pragma once

#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "board/fx/BoardFire.h"
#include "state/StructureView.h"

class Control;

// Which fires a castle or tower wants and how the effects layer follows them.
// A damaged structure burns at its `top` and `low` slots by its health, a
// falling one at both whatever its health until its chain puts them out, and
// a fresh ruin smoulders with one small ember. Fires that stay wanted are
// kept across repaints (only moved and rescaled), so flames never restart.
class StructureFires {
public:
  StructureFires() = delete;

  struct Wanted {
    int size = 0;
    QPointF at;  // the fire's anchor on the island
    double scale = 1.0;
  };
  using Wants = QMap<QString, Wanted>;               // fire id → wanted fire
  using Table = QMap<QString, QPointer<BoardFire>>;  // fire id → fire on the layer

  static QString fire_id(const QString& key, const QString& slot) { return key + QLatin1Char('/') + slot; }
  static inline const QString EMBER = QStringLiteral("ember");

  // The fires one structure wants; `anchor` is its standing picture's top left.
  static Wants fire_wants(const QString& key, const StructureView& structure, const QPointF& anchor, bool falling,
                          bool smouldering, const QStringList& put_out = {});
  static void sync_fires(Control* layer, Table& fires, const Wants& wanted);
  static BoardFire* new_fire(Control* parent, const QString& id, int size);
};
