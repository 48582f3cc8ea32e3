#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "engine/Control.h"

class ColorRect;
class HBoxContainer;
class Label;
class PanelContainer;
class VBoxContainer;

// The chip over the whole match screen that says the connection is in
// trouble. While this player's own connection is being restored it reads
// "Connection lost. Reconnecting…" with the time the server holds the seat,
// and a scrim ("Block") stops every click. While the opponent is away it
// names them and their time to return, and input passes.
//
// The banner times nothing itself: the match screen hands it the seconds left
// every frame.
//
// Children (the names are a contract): "Block" (full screen, hidden unless
// reconnecting), "Row" across the top with "Chip" and in it "Lines" holding
// "Title" and "Count".
class ConnectionBanner : public Control {
  Q_OBJECT
public:
  static inline const QString MODE_NONE = QString();
  static inline const QString MODE_RECONNECTING = QStringLiteral("reconnecting");
  static inline const QString MODE_OPPONENT = QStringLiteral("opponent_away");
  static inline const QString RECONNECTING_TITLE = QStringLiteral("Connection lost. Reconnecting…");
  static constexpr double TOP = 76.0;
  static constexpr int TITLE_FONT = 20;
  static constexpr int LINE_FONT = 17;
  static constexpr double BLOCK_ALPHA = 0.35;
  static constexpr double LINE_GAP = 2.0;

  explicit ConnectionBanner(QGraphicsItem* parent = nullptr);

  QString mode() const { return _mode; }

  // A negative count hides the count line (no deadline, or the game is over).
  void show_reconnecting(double seconds_left);
  void show_opponent_away(const QString& player_name, double seconds_left);
  void hide_banner();

  bool blocks_input() const;

  // Phone placement: the row scaled by `scale` (0: none), centred on `area`,
  // `top` below its top edge.
  void set_fit(double scale, const QRectF& area, double top);

  // "%d:%02d" of the seconds rounded up, never below 0.
  static QString clock(double seconds);

  // Inspection.
  double shown_scale() const;
  QRectF chip_rect() const;
  QString title_text() const;
  QString count_text() const;
  ColorRect* block() const { return _block; }
  HBoxContainer* row() const { return _row; }
  PanelContainer* chip() const { return _chip; }

protected:
  void resized_event() override;

private:
  void set_mode(const QString& mode, const QColor& edge);
  void set_label(Label* label, const QString& text);
  void place_row();

  QString _mode = MODE_NONE;
  double _fit_scale = 0;
  QRectF _fit_area;
  double _fit_top = 0;

  ColorRect* _block = nullptr;
  HBoxContainer* _row = nullptr;
  PanelContainer* _chip = nullptr;
  VBoxContainer* _lines = nullptr;
  Label* _title = nullptr;
  Label* _count = nullptr;
};
