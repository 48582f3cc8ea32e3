#pragma once

#include <QString>

#include "engine/Button.h"

namespace SettingsUi {

// One binding slot drawn as a key cap: a face with a ledge under it, in one
// of four looks (a key, an empty slot, listening, in conflict). It measures
// itself from its words and measures again after a text-size change.
class KeyCap : public Button {
  Q_OBJECT
public:
  static inline const QString KEY = QStringLiteral("key");
  static inline const QString EMPTY = QStringLiteral("empty");
  static inline const QString LISTENING = QStringLiteral("listening");
  static inline const QString CONFLICT = QStringLiteral("conflict");
  static constexpr double HEIGHT = 36.0;
  static constexpr double MIN_WIDTH = 44.0;
  static constexpr double PAD = 12.0;
  static constexpr int RADIUS = 6;
  static constexpr double BAND = 3.0;
  static constexpr int FONT_SIZE = 15;

  explicit KeyCap(QGraphicsItem* parent = nullptr);

  QString state = KEY;
  QString text_value;
  bool other_conflict = false;

  void show_state(const QString& new_state, const QString& words, bool other);
  // The width the cap takes for `words` at the present text size.
  static double width_for(const QString& words);

  void draw(QPainter* painter) override;
  QMarginsF draw_margins() const override;

public slots:
  void _on_text_size_changed() override;
};

}  // namespace SettingsUi
