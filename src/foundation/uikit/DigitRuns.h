#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>

#include "engine/Control.h"

class Label;

// An overlay laid on a one-line label that draws the label's text itself:
// every standalone whole number in the pixel number face (on its 8-pixel
// grid), the words between in the label's own face, all on one baseline, with
// an optional drop shadow. The label keeps its text, size and layout; its own
// ink is made invisible. The ribbon draws and measures its texts this way.
//
//   DigitRuns::attach(label, UiTokens::RIBBON_INK);   // again after set_text
class DigitRuns : public Control {
  Q_OBJECT
public:
  static constexpr double CAP_RATIO = 0.8;
  static inline const QString NODE_NAME = QStringLiteral("Runs");

  explicit DigitRuns(QGraphicsItem* parent = nullptr);

  QColor color = Qt::white;
  QColor shadow_color = Qt::transparent;
  QPointF shadow_offset;

  // Takes (or makes) the label's "Runs" child, sets its colours, hides the
  // label's own ink and queues a redraw.
  static DigitRuns* attach(Label* label, const QColor& ink, const QColor& shadow = Qt::transparent,
                           const QPointF& offset = {});
  // The digit size that goes with a word size: a multiple of 8, at least 8.
  static int title_px(int words_px);
  // The text cut into runs: (piece, is a number), in order.
  static QList<QPair<QString, bool>> split(const QString& text);
  // The width of the text as the overlay draws it.
  static double width(const QString& text, const QFont& font, int px);

  // Where the ink pass starts drawing, in the label's coordinates (for tests).
  QPointF pen_origin() const;
  // Whether a line's metrics come from the number face (a text of numbers only).
  bool metrics_from_numbers() const;
  int passes_drawn() const { return _passes; }

  void draw(QPainter* painter) override;

protected:
  void parent_resized() override;

private:
  Label* label() const;
  int _passes = 0;
};
