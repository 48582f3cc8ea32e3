#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "state/MatchStateView.h"

// The two villages round the castles: 28 houses, markets, a forge, a
// lighthouse and a monastery per side, each placed on an anchor row of a board
// tile, with the rule that turns a piece to a ruin. A side's pieces fall in
// waves as its castle loses health, the ones on the tiles round the towers
// while their cell is contested, and a few stand ruined from the start.
// Static data and pure operations only; the board view draws them.
class BoardVillage {
public:
  BoardVillage() = delete;

  static constexpr int WAVE_ONE_BELOW = 15;
  static constexpr int WAVE_TWO_BELOW = 10;
  static constexpr int LIGHTHOUSE_AT = 5;
  static inline const QList<int> TOWER_LANES = {2, 3, 4, 6, 7, 8};
  static constexpr double HOUSE3_SCALE = 0.4;
  static constexpr double MONASTERY_SCALE = 0.3;
  static inline const QString DIR = QStringLiteral(":/assets/duneholme/village/");

  struct Piece {
    QString id;
    QString side;
    QString intact;  // picture paths
    QString ruin;
    int lane = 0;
    QString row;  // anchor row: A, cliff, B, river or C
    QPointF at;
    int castle_wave = 0;
    bool starts_ruined = false;
    bool lighthouse = false;
    bool monastery = false;
    QString cell;  // cell key whose contest ruins it, or ""
    double scale = 1.0;
    double foot = 0.0;
  };

  static const QList<Piece>& PIECES();
  // The piece of that id; nullptr for an unknown id.
  static const Piece* piece(const QString& id);

  // Where a piece stands on the island: its tile's left edge plus at.x, the
  // top of its anchor row plus at.y.
  static QPointF base(const Piece& piece);
  static bool is_ruined(const Piece& piece, const MatchStateView& state);
  // Where that side's castle gate stands, from which collapses spread.
  static QPointF gate(const QString& side);
  // Ids in collapse order: nearest to their castle's gate first.
  static QStringList collapse_order(const QStringList& ids);
};
