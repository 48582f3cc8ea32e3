// The running motion and reveal of a BoardView: what the board keeps between
// frames. Private to the board's motion sources.
#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariantList>

#include "board/BoardView.h"
#include "board/UnitToken.h"
#include "engine/TextureRect.h"

struct MotionLunge {
  double start = 0.0;
  double direction = 1.0;
  double reach = 0.0;
};

// One thing the motion drives: a card's copy ("piece"), a white "flash", a
// floating "number", a "pause" that only keeps a beat's time, or a "flight".
struct MotionItem {
  QString type;
  QPointer<Control> node;
  double start = 0.0;
  double duration = 0.0;
  // Pieces.
  QString card_id;
  QPointer<Control> follow;
  bool has_follow = false;
  QRectF from;
  QRectF to;
  bool slide = false;
  bool gone = false;
  QList<MotionLunge> lunges;
  double fade_at = -1.0;
  double fall_at = -1.0;
  double fall_direction = 0.0;
  double sweep = 0.0;
  // Flashes (their rectangle) and numbers (their anchor).
  QRectF rect;
  // Flights.
  QPointer<Control> shadow;
  QRectF base;
  QString team;
  QString card_type;
  QRectF home;
};

struct BoardView::MotionRun {
  QPointer<Control> layer;
  QPointer<Control> fall_clip;
  QPointer<Control> flight_fx;
  QPointer<Control> flight_host;
  QList<MotionItem> items;
  QSet<QString> hidden;
  qint64 started_ms = 0;
  double scale = 1.0;
  double span = 0.0;
  double pin = -1.0;
  QList<PlayedBeat> beats;
  QMap<QString, MotionTick> ticks;
  QStringList tick_order;
  FlightTargets targets;
};

struct RevealItem {
  QString id;
  QString team;
  int lane = -1;
  QString column;
  int cell_index = 0;
  int cell_count = 1;
  int which = 0;
  int frames = 0;
  double start = 0.0;
  double duration = 0.0;
  bool bluff = false;
  bool peaked = false;
  QPointer<UnitToken> ghost;
  QPointer<TextureRect> dust;
};

struct BoardView::RevealRun {
  bool intro_sent = false;
  qint64 started_ms = 0;
  double pin = -1.0;
  double scale = 1.0;
  double span = 0.0;
  QList<RevealItem> items;
  QSet<QString> bluffs;
  QPointer<Control> layer;
  // Counts the scenes begun, so a deferred end finds only its own scene.
  int scene = 0;
};
