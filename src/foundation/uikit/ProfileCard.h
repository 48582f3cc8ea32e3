#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include "engine/Control.h"

class Label;
class FramedAvatar;
class ProfileBanner;
class VBoxContainer;

// A player's profile as a card: the banner, the framed avatar rising out of
// it, the name and one line below it (the record), on a rounded face with an
// outline in the frame's colour. On its own it is the sign-in drawer's preview
// of the profile being edited; the games browser's card is this card with a
// Join button below the record.
//
//   auto* card = new ProfileCard();
//   card->show_profile("Hana", "archer", "steel", "night", ProfileCard::record_text(3, 1));
class ProfileCard : public Control {
  Q_OBJECT
public:
  static constexpr double WIDTH = 240;
  static constexpr double HEIGHT = 276;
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

  explicit ProfileCard(QGraphicsItem* parent = nullptr);

  // Shows a profile; `frame` and `banner` are the ids as the record holds them.
  void show_profile(const QString& name, const QString& avatar, const QVariant& frame, const QVariant& banner,
                    const QString& meta);
  // "3W 1L".
  static QString record_text(qint64 wins, qint64 losses);

  QString host_name() const;
  QString meta() const;
  Label* name_label() const { return _name; }
  QColor edge_color() const { return _edge_color; }
  // The colour the outline is drawn in now.
  virtual QColor outline_color() const { return _edge_color; }
  FramedAvatar* avatar() const { return _avatar; }
  ProfileBanner* banner() const { return _banner; }

protected:
  // The column under the avatar that holds the name and the record; a card
  // built on this one adds its own controls at the end.
  VBoxContainer* column() const { return _column; }
  void redraw_outline();

private:
  QColor _edge_color;
  Control* _body = nullptr;
  ProfileBanner* _banner = nullptr;
  FramedAvatar* _avatar = nullptr;
  VBoxContainer* _column = nullptr;
  Label* _name = nullptr;
  Label* _meta = nullptr;
  Control* _edge = nullptr;
};
