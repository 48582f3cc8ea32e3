#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <functional>

#include "engine/Control.h"

// The online screens' portrait and banner. The UI kit's framed avatar and
// profile banner are not in this tree yet; these two draw the same facts (the
// frame's colour, the banner's two colours, the portrait mirrored or not)
// with the same calls, so the cards switch to the UI kit's widgets by type.
//
// Portraits come from above this layer (the board's art tables): whoever
// shows the screens hands a look-up in with `set_portrait_source`; without
// one the well shows the avatar key's initial.
class OnlineAvatar : public Control {
  Q_OBJECT
public:
  static inline const QString STEEL = QStringLiteral("steel");
  static inline const QString FALLBACK_AVATAR = QStringLiteral("knight");
  using PortraitSource = std::function<QPixmap(const QString& team, const QString& avatar)>;
  static void set_portrait_source(PortraitSource source);
  // The source's portrait, or none without a source.
  static QPixmap portrait(const QString& team, const QString& avatar);

  // "steel" for anything that is not one of the four frames.
  static QString resolve_frame(const QVariant& frame_id);
  // What a card's outline takes from a frame: the plain card edge for steel,
  // the frame's colour at 0.75 for the glowing ones.
  static QColor card_edge(const QVariant& frame_id);

  explicit OnlineAvatar(QGraphicsItem* parent = nullptr);
  void set_side(int side);
  int side() const { return _side; }
  void show_avatar(const QString& avatar, const QVariant& frame_id, const QString& team = QString(), bool flip = false);
  QString avatar() const { return _avatar; }
  QString frame_id() const { return _frame; }
  bool flipped() const { return _flip; }

  void draw(QPainter* painter) override;

private:
  int _side = 150;
  QString _avatar = FALLBACK_AVATAR;
  QString _frame = STEEL;
  QString _team;
  bool _flip = false;
  QPixmap _portrait;
};

// A profile banner: the banner's colours top to bottom, or nothing for none.
class OnlineBanner : public Control {
  Q_OBJECT
public:
  static inline const QString NONE = QStringLiteral("none");
  // The banner's id, or "none" for anything outside the table.
  static QString resolve_banner(const QVariant& banner_id);

  explicit OnlineBanner(QGraphicsItem* parent = nullptr);
  void show_banner(const QVariant& banner_id);
  void set_radius(double radius, bool round_bottom = true);
  QString banner_id() const { return _banner; }
  bool is_none() const { return _banner == NONE; }

  void draw(QPainter* painter) override;

private:
  QString _banner = NONE;
  double _radius = 0;
  bool _round_bottom = true;
};
