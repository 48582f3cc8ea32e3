#pragma once

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

#include "engine/Control.h"
#include "foundation/uikit/AvatarMetricsView.h"

class Panel;
class TextureRect;

// A player's avatar portrait in a cosmetic frame: a square control in which a
// rounded portrait well sits inside a coloured frame. The free frame stands on
// a hard shadow; the paid frames have a dark ring, a soft drop shadow and a
// glow in their own colour.
//
//   auto* avatar = new FramedAvatar(parent);
//   avatar->set_side(84);
//   avatar->show_avatar(profile["avatar"].toString(), profile["frame"], "blue");
//
// Its layers are child panels named, back to front, "Drop", "Hard", "Glow",
// "Ring", "Face" and "Well", with the picture "Portrait" inside "Well", which
// clips it to its rounded shape. Everything lets the pointer through.
//
// The statics are the program's frame table: keys in picker order, display
// names, which frames are paid and the edge colour cards take from a frame.
class FramedAvatar : public Control {
  Q_OBJECT
public:
  static inline const QString STEEL = QStringLiteral("steel");
  static constexpr int DEFAULT_SIDE = 150;
  static inline const QString FALLBACK_AVATAR = QStringLiteral("knight");

  struct Frame {
    QString name;
    QColor fill;
    QColor edge;
    QColor glow;  // invalid for the free frame
  };
  static const QMap<QString, Frame>& FRAMES();
  static inline const QStringList ORDER = {QStringLiteral("steel"), QStringLiteral("gold"), QStringLiteral("amethyst"),
                                           QStringLiteral("emerald")};

  // Where portraits come from. The art tables (the board's portraits, the card
  // catalogue's pictures) live above this layer, so whoever shows avatars
  // first hands the look-ups in; until then every portrait is empty.
  //   portrait(team, card_type): the side's portrait of a type, or none;
  //   card_art(card_type): the catalogue's fallback picture of a type, or none.
  struct ArtSource {
    std::function<QPixmap(const QString& team, const QString& card_type)> portrait;
    std::function<QPixmap(const QString& card_type)> card_art;
  };
  static void set_art_source(const ArtSource& source);
  static bool has_art_source();

  // ---- The frame table (any value may be passed; it is compared as text) ----
  static QString resolve_frame(const QVariant& frame_id);
  static bool is_paid(const QVariant& frame_id);
  static QColor card_edge(const QVariant& frame_id);
  static QString frame_name(const QVariant& frame_id);
  // The portrait of an avatar key for a team (blue when none): the side's
  // portrait, else the catalogue picture of the key, else the knight's.
  static QPixmap avatar_texture(const QString& team, const QString& avatar);

  explicit FramedAvatar(QGraphicsItem* parent = nullptr);

  void set_side(int side);
  int side() const { return _side; }
  void show_avatar(const QString& avatar, const QVariant& frame_id, const QString& team = QString(), bool flip = false);
  QString frame_id() const { return _frame; }
  QString avatar() const { return _avatar; }
  QString team() const { return _team; }
  bool flipped() const { return _flip; }
  // border, padding, radius, portrait_radius, ring, glow, drop_y, drop_blur, hard_y.
  virtual AvatarMetricsView metrics() const;

protected:
  // For AvatarFrame: its own starting team and side.
  FramedAvatar(QGraphicsItem* parent, const QString& team, int side);
  void entered_scene() override;
  void paint_layers();

private:
  void build();

  int _side = DEFAULT_SIDE;
  QString _team;
  QString _avatar = FALLBACK_AVATAR;
  QString _frame = STEEL;
  bool _flip = false;

  Panel* _drop = nullptr;
  Panel* _hard = nullptr;
  Panel* _glow = nullptr;
  Panel* _ring = nullptr;
  Panel* _face = nullptr;
  Panel* _well = nullptr;
  TextureRect* _portrait = nullptr;
};
