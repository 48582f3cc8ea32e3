#pragma once

#include <QList>
#include <QString>

#include "engine/Control.h"
#include "state/LogEntryView.h"

// The tall tab on the phone frame's right edge ("StatusTab") that shows the
// newest battle-log sentence, written upward. A tap raises `pressed`, which
// opens the status sheet. The tab is a touch strip `HIT_W` wide whose right
// `FACE_W` is drawn.
//
// Any left press or release on it is taken, so it never reaches the board
// below; the release that ends a long press raises nothing.
class MobileStatusTab : public Control {
  Q_OBJECT
public:
  // Lengths in mock px.
  static constexpr double FACE_W = 34;
  static constexpr double HIT_W = 44;
  static constexpr double HEIGHT = 250;
  static constexpr double PAD = 10;
  static constexpr double ARROW_H = 12;
  static constexpr double ARROW_GAP = 8;
  static constexpr double ARROW_DRAW_H = 8;
  static constexpr double ARROW_DRAW_W = 7;
  static constexpr double EDGE = 2;
  static constexpr double RADIUS = 8;
  static constexpr int FONT_PX = 13;
  static constexpr QColor BG{0x0f, 0x15, 0x30};

  explicit MobileStatusTab(QGraphicsItem* parent = nullptr);

  // Shows the newest sentence of the log.
  void bind_logs(const QList<LogEntryView>& logs);
  // The newest sentence; empty when the log has none.
  QString sentence() const { return _sentence; }
  // The text drawn: the sentence or the empty-log words, cut to the room.
  QString shown_text() const;
  // Raises `pressed` as a tap would.
  void tap() { emit pressed(); }

  void draw(QPainter* painter) override;

signals:
  void pressed();

protected:
  void gui_input(QEvent* event) override;

private:
  QString _sentence;
};
