#pragma once

#include <QColor>

#include "foundation/uikit/ProfileCard.h"
#include "net/GameSummaryView.h"

class Button;

// One open game in the browser: the host's profile card (banner, framed
// avatar, name and record, with "Password" for a private game) and a gold
// Join button below it. It only shows a game summary and reports the press.
class GameCard : public ProfileCard {
  Q_OBJECT
public:
  static constexpr QSizeF CARD_SIZE{240, 390};
  static constexpr int JOIN_FONT = 21;
  static constexpr int JOIN_HEIGHT = 66;
  static inline const QString JOIN_TEXT = QStringLiteral("Join");
  static inline const QString JOIN_PRIVATE_TEXT = QStringLiteral("Enter password");
  static inline const QString PASSWORD_TEXT = QStringLiteral("Password");

  explicit GameCard(QGraphicsItem* parent = nullptr);

  void bind(const GameSummaryView& game);
  static bool is_private(const GameSummaryView& game);
  static QString meta_text(const GameSummaryView& game);

  GameSummaryView game() const { return _game; }
  Button* join_button() const { return _join; }
  // The hover colour while hovered, the frame's colour otherwise.
  QColor outline_color() const override;
  bool is_hovered_card() const { return _hovered; }

signals:
  void join_requested(const GameSummaryView& game);

private:
  void _set_hovered(bool on);

  GameSummaryView _game;
  bool _hovered = false;
  Button* _join = nullptr;
};
