#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "board/AtlasTexture.h"
#include "state/StructureView.h"

// The table of the board's castle and tower art: for each team, structure type
// and stage the picture, the point of it that stands on the ground, its scale,
// where its fires burn and how big, where the blasts of its fall go off, where
// its ruin smoulders and for how long. Static data and pure look-ups only.
//
// Points are in the picture's own pixels from its top left, before scaling.
// Fire and blast points are given as drawn for blue and mirrored for red
// across the width of red's standing picture; feet and embers are per team.
class DuneholmeArt {
public:
  DuneholmeArt() = delete;

  static inline const QString STANDING = QStringLiteral("standing");
  static inline const QString BROKEN = QStringLiteral("broken");
  static inline const QString RUIN = QStringLiteral("ruin");
  static inline const QString TOP = QStringLiteral("top");
  static inline const QString LOW = QStringLiteral("low");

  static constexpr int FIRE_SMALL = 0;
  static constexpr int FIRE_MEDIUM = 1;
  static constexpr int FIRE_BIG = 2;
  static constexpr int SMOULDER_ROUNDS = 2;

  // team → art key (castle, castle_ruin, tower, tower_ruin, tower_broken) → picture path.
  static const QHash<QString, QHash<QString, QString>>& STRUCTURES();
  static const QHash<QString, QHash<QString, QPointF>>& STRUCTURE_FOOT();
  static const QHash<QString, double>& STRUCTURE_SCALE();
  static const QHash<QString, double>& FIRE_SCALE();
  // type → slot → point (blue), and → size.
  static const QHash<QString, QHash<QString, QPointF>>& FIRE_POINTS();
  static const QHash<QString, QHash<QString, int>>& FIRE_SIZES();
  static const QHash<QString, QList<QPointF>>& CHAIN_POINTS();
  static const QHash<QString, QHash<QString, QPointF>>& RUIN_FIRE_POINTS();

  static AtlasTexture structure_texture(const QString& team, const QString& type, bool ruined = false);
  static QPointF structure_foot(const QString& team, const QString& type, bool ruined = false);
  static double structure_scale(const QString& type, const QString& stage = STANDING);
  static AtlasTexture stage_texture(const QString& team, const QString& type, const QString& stage);
  static QPointF stage_foot(const QString& team, const QString& type, const QString& stage);
  // The picture of a structure record for panels: the drawn structure of its
  // team (its ruin once ruined), else the catalogue's picture of its type.
  static AtlasTexture structure_art(const StructureView& structure);
  static double fire_scale(const QString& type);
  static QStringList fire_slots(const StructureView& structure);
  static int fire_size(const QString& type, const QString& slot);
  static QPointF fire_point(const QString& team, const QString& type, const QString& slot);
  static QList<QPointF> chain_points(const QString& team, const QString& type);
  static QPointF ruin_fire_point(const QString& team, const QString& type);
  static bool smoulders(int fell_round, int round_number);

private:
  static QString art_key(const QString& type, const QString& stage);
  static QPointF mirrored(const QString& team, const QString& type, const QPointF& point);
};
