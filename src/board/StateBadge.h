#pragma once

#include <QColor>
#include <QString>

#include "engine/Control.h"

// A tiny drawn badge of a unit's condition: crossed swords while an enemy
// engages it, an eye while it watches (green) or once it has watched and fired
// (grey). Drawn by the control itself, so it scales to any size.
//
//   StateBadge* engaged = StateBadge::make("engaged", 14);
//   watch->set_kind("fired");   // then the holder asks for a redraw (set_kind does)
class StateBadge : public Control {
  Q_OBJECT
public:
  static inline const QColor OUTLINE = QColor::fromRgbF(0.05f, 0.06f, 0.09f, 0.95f);
  static inline const QColor ENGAGED = QColor::fromRgbF(1.0f, 0.54f, 0.5f);
  static inline const QColor WATCHING = QColor::fromRgbF(0.56f, 0.89f, 0.66f);
  static inline const QColor FIRED = QColor::fromRgbF(0.49f, 0.53f, 0.65f);

  static StateBadge* make(const QString& for_kind, qreal edge, QGraphicsItem* parent = nullptr);
  explicit StateBadge(QGraphicsItem* parent = nullptr);

  QString kind() const { return _kind; }
  void set_kind(const QString& kind);
  // The colour the badge draws its sign in.
  QColor sign_color() const;
  // Width of its lines at its present size.
  qreal line_width() const;

  void draw(QPainter* painter) override;

private:
  QString _kind = QStringLiteral("engaged");
};
