#pragma once

#include <QColor>
#include <QVariantMap>

#include "engine/Control.h"

class Button;
class Label;
class FramedAvatar;
class ProfileBanner;
class VBoxContainer;

// One open game in the browser: the host's banner, framed avatar, name and
// record (with "Password" for a private game) and a gold Join button. It
// only shows a game summary and reports the press; the sign-in drawer shows
// the same card without its button as a preview of the player's profile.
class GameCard : public Control {
  Q_OBJECT
public:
  static constexpr QSizeF CARD_SIZE{240, 390};
  static constexpr int EDGE = 2;
  static constexpr int BANNER_HEIGHT = 105;
  static constexpr int AVATAR_SIDE = 150;
  static constexpr int AVATAR_RISE = 82;
  static constexpr int PAD_TOP = 12;
  static constexpr int PAD_X = 18;
  static constexpr int PAD_BOTTOM = 18;
  static constexpr int GAP = 6;
  static constexpr int NAME_FONT = 28;
  static constexpr int META_FONT = 19;
  static constexpr int JOIN_FONT = 21;
  static constexpr int JOIN_HEIGHT = 66;
  static inline const QString JOIN_TEXT = QStringLiteral("Join");
  static inline const QString JOIN_PRIVATE_TEXT = QStringLiteral("Enter password");
  static inline const QString PASSWORD_TEXT = QStringLiteral("Password");
  static constexpr int PREVIEW_HEIGHT = 276;

  explicit GameCard(QGraphicsItem* parent = nullptr);

  void bind(const QVariantMap& game);
  void show_as_preview();
  static bool is_private(const QVariantMap& game);
  static QString meta_text(const QVariantMap& game);

  QVariantMap game() const { return _game; }
  QString host_name() const;
  Label* name_label() const { return _name; }
  QString meta() const;
  Button* join_button() const { return _join; }
  QColor edge_color() const { return _edge_color; }
  // The colour the outline is drawn in now (the hover colour while hovered).
  QColor outline_color() const;
  bool is_hovered_card() const { return _hovered; }
  FramedAvatar* avatar() const { return _avatar; }
  ProfileBanner* banner() const { return _banner; }

signals:
  void join_requested(const QVariantMap& game);

private:
  void _set_hovered(bool on);

  QVariantMap _game;
  QColor _edge_color;
  bool _hovered = false;
  Control* _body = nullptr;
  ProfileBanner* _banner = nullptr;
  FramedAvatar* _avatar = nullptr;
  VBoxContainer* _column = nullptr;
  Label* _name = nullptr;
  Label* _meta = nullptr;
  Button* _join = nullptr;
  Control* _edge = nullptr;
};
