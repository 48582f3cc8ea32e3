#pragma once

#include <QColor>
#include <QString>

#include "engine/Control.h"

// A small drawn symbol for a stat: a sword (attack), a heart (health), an
// arrow (move) or a ring with a dot (range, and any other kind), in one tint.
class StatGlyph : public Control {
  Q_OBJECT
public:
  static inline const QString ATTACK = QStringLiteral("attack");
  static inline const QString HEALTH = QStringLiteral("health");
  static inline const QString MOVE = QStringLiteral("move");
  static inline const QString RANGE = QStringLiteral("range");

  StatGlyph(const QString& kind, const QColor& tint, QGraphicsItem* parent = nullptr);

  QString kind() const { return _kind; }
  QColor tint() const { return _tint; }
  void draw(QPainter* painter) override;

private:
  QString _kind;
  QColor _tint;
};
