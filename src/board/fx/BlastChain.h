#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

class AnimatedSprite;
class Control;

// How a castle or tower goes down: a chain of explosions at points of its
// standing picture, each link starting when the one before reaches its step
// frame. A link's peak puts out some of the structure's fires and may show
// another picture (a broken tower); the last link's peak shows the ruin.
// Static tables, class-wide tunables, the timing the board reports to the
// match screen, and the player of one chain.
//
//   BlastChain::play_chain(fx_layer, "tower", "red", corner, 1.0, slow, "Blast_red_tower_B",
//                          [](AnimatedSprite* blast) { keep(blast); },
//                          [](int link, const QStringList& out, bool last, const QString& stage) { ... });
class BlastChain {
public:
  BlastChain() = delete;

  struct Link {
    QPointF point;  // on the standing picture, mirrored for red
    int sheet = 0;
    double scale = 2.0;
    QStringList fires;  // fire slots its peak puts out
    QString stage;      // picture stage its peak shows ("" none)
  };
  using BlastCallback = std::function<void(AnimatedSprite*)>;
  using PeakCallback = std::function<void(int link, const QStringList& fires_out, bool last, const QString& stage)>;

  static constexpr double BLAST_SWAP_AT = 0.25;
  static constexpr double BLAST_SCALE = 2.0;
  static constexpr double BLAST_FPS = 10.0;
  static constexpr double BLAST_HOLD = 0.0;
  static constexpr double CHAIN_STEP = BLAST_SWAP_AT;
  static constexpr int CASTLE_CHAIN = 1;  // `which` of the timing functions; anything else is the tower's
  static const QHash<QString, QList<double>>& CHAIN_SCALES();
  static const QHash<QString, QList<int>>& CHAIN_SHEETS();
  static const QHash<QString, QStringList>& CHAIN_STAGES();
  static const QHash<QString, QList<QStringList>>& CHAIN_FIRES();

  // Class-wide tunables read by every chain and timing function.
  static double blast_fps;
  static double blast_hold;
  static double chain_step;
  static QHash<QString, QList<double>> chain_scales;
  static bool chain_on;
  static void reset_tunables();

  static QList<Link> chain(const QString& type, const QString& team);

  // Frames and unscaled seconds of explosion sheet `sheet`; callers multiply
  // the seconds by the slow-motion factor.
  static int blast_swap_frame(int sheet);
  static int chain_step_frame(int sheet);
  static int _hold_frame(int sheet);
  static double chain_step_seconds(int sheet);
  static double blast_seconds_of(int sheet);
  // From the first link's start to the end of the last explosion, and to the
  // moment the ruin shows, of the castle's chain (CASTLE_CHAIN) or the tower's.
  static double blast_seconds(int which);
  static double chain_peak_seconds(int which);

  // An explosion sprite of that sheet centred on `centre`, at BLAST_SCALE and
  // sped to blast_fps ÷ slow; not yet added to a layer nor playing.
  static AnimatedSprite* new_blast(int sheet, const QPointF& centre, double slow);
  // Plays the chain of a type on `layer` from `anchor`, the standing
  // picture's top left on the island, its points scaled by `point_scale`.
  // Nothing for a type without links.
  static void play_chain(Control* layer, const QString& type, const QString& team, const QPointF& anchor,
                         double point_scale, double slow, const QString& prefix, const BlastCallback& on_blast,
                         const PeakCallback& on_peak);

private:
  static void _chain_link(Control* layer, const QList<Link>& links, int index, const QPointF& anchor,
                          double point_scale, double slow, const QString& prefix, const BlastCallback& on_blast,
                          const PeakCallback& on_peak);
  static double fps_divisor() { return blast_fps < 0.01 ? 0.01 : blast_fps; }
};
