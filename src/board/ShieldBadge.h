#pragma once

#include <QColor>
#include <QString>

#include "engine/Control.h"

// A team-coloured shield on a defending unit and on a structure that units
// shield. Drawn by the control itself: an outline shield, the team's colour
// inside it and a white chevron.
class ShieldBadge : public Control {
  Q_OBJECT
public:
  static inline const QColor OUTLINE = QColor::fromRgbF(0.05f, 0.06f, 0.09f, 0.95f);
  static inline const QColor BLUE = QColor::fromRgbF(0.3f, 0.6f, 1.0f);
  static inline const QColor RED = QColor::fromRgbF(1.0f, 0.36f, 0.38f);
  static inline const QColor CHEVRON = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.85f);

  // `edge` wide and edge × 1.15 high.
  static ShieldBadge* make(const QString& for_team, qreal edge, QGraphicsItem* parent = nullptr);
  explicit ShieldBadge(QGraphicsItem* parent = nullptr);

  QString team() const { return _team; }
  void set_team(const QString& team);
  // "red" fills red; any other team, the empty one included, blue.
  QColor fill_color() const;

  void draw(QPainter* painter) override;

private:
  QString _team;
};
