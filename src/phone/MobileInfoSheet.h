#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "engine/Control.h"
#include "panels/HoverCard.h"

class ColorRect;
class PanelContainer;

// The phone's stat card ("InfoSheet"): a long press on a board cell that holds
// one card or structure shows that thing's card over a dimmed screen, beside
// the cell, with "Tap anywhere to close" under it. The card is the desktop
// hover card's own, built by its builders, so both layouts state the same
// facts in the same words.
//
// The match screen opens it with the hover card's subject and the cell's
// on-screen rectangle, refreshes or closes it on every new state, closes it
// on any press, and hands it the largest scale and the area the card must
// stay inside (`set_fit`) whenever the phone frame is resized.
//
//   sheet->set_fit(shell->overlay_scale(), shell->overlay_rect());
//   sheet->open_on(HoverCard::describe(target, state), cell_rect);
//
// Children: "Dim", which takes the pointer so no touch reaches the board, and
// "Card", the stat card.
class MobileInfoSheet : public Control {
  Q_OBJECT
public:
  // Gap between the anchor and the card, in card units.
  static constexpr double GAP = 8;
  static inline const QString HINT = QStringLiteral("Tap anywhere to close");
  static constexpr int HINT_SIZE = 13;
  static constexpr QColor DIM{4, 6, 14, 89};  // 35 %

  explicit MobileInfoSheet(QGraphicsItem* parent = nullptr);

  // The largest scale and the on-screen area the card must stay inside.
  void set_fit(double scale_max, const QRectF& area);
  // Shows the card of `subject` beside `anchor` (an on-screen rectangle).
  void open_on(const HoverCard::Content& subject, const QRectF& anchor);
  // While open: a new anchor, and a new card only when the subject changed.
  void refresh(const HoverCard::Content& subject, const QRectF& anchor);
  void close();
  bool is_open() const;

  // The shown subject without its picture; empty while closed.
  HoverCard::Content content() const { return _content; }
  // The card's on-screen rectangle at its shown scale.
  QRectF card_rect() const;
  double shown_scale() const;
  QString signature() const { return _signature; }
  PanelContainer* card() const { return _card; }

  // The text that tells two subjects apart.
  static QString signature_of(const HoverCard::Content& subject);

protected:
  void resized_event() override;

private:
  void build(const HoverCard::Content& subject);
  void place();
  void place_later();

  HoverCard::Content _content;
  QString _signature;
  QRectF _anchor;
  double _fit_scale = 1.0;
  QRectF _fit_area;
  ColorRect* _dim = nullptr;
  PanelContainer* _card = nullptr;
  bool _place_queued = false;
};
