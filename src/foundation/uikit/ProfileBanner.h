#pragma once

#include <QColor>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "engine/Control.h"
#include "engine/ShaderMaterial.h"

// A player's cosmetic banner: a strip painted from two colours with the
// packaged board picture laid over them, or nothing for no banner. Its owner
// sizes it, sets its corners and lays its own content over it.
//
//   auto* strip = new ProfileBanner(card);
//   strip->set_size({183, 85});
//   strip->set_radius(5);
//   strip->show_banner(profile["banner"]);
//
// Its one child "Fill" covers it and is drawn through the banner's material
// (the shader `shaders/profile_banner` and its parameters). In the cosmetics
// picker no banner shows as a dashed outline (`dashed_none`).
class ProfileBanner : public Control {
  Q_OBJECT
public:
  static inline const QString NONE = QStringLiteral("none");
  static inline const QString NONE_NAME = QStringLiteral("No banner");
  static constexpr int DASH = 6;
  static inline const QString ART = QStringLiteral(":/assets/ui/banner_board.png");
  static inline const QString SHADER = QStringLiteral("shaders/profile_banner");
  // The strip shader's parameters, set from the banner and read when it is drawn.
  static inline const QString PARAM_ART = QStringLiteral("art");
  static inline const QString PARAM_ART_SIZE = QStringLiteral("art_size");
  static inline const QString PARAM_RECT_SIZE = QStringLiteral("rect_size");
  static inline const QString PARAM_TOP = QStringLiteral("top");
  static inline const QString PARAM_BOTTOM = QStringLiteral("bottom");
  static inline const QString PARAM_ART_ALPHA = QStringLiteral("art_alpha");
  static inline const QString PARAM_LUMINOSITY = QStringLiteral("luminosity");
  static inline const QString PARAM_ART_POS = QStringLiteral("art_pos");
  static inline const QString PARAM_RADIUS = QStringLiteral("radius");
  static inline const QString PARAM_ROUND_BOTTOM = QStringLiteral("round_bottom");
  static constexpr QSizeF DEFAULT_SIZE{240, 105};

  struct Banner {
    QString name;
    QColor top;
    QColor bottom;
    double art = 0.22;
    QString blend;  // "luminosity" or "normal"
    QPointF pos;    // a point of the picture, as fractions of its size
  };
  static const QMap<QString, Banner>& BANNERS();
  static inline const QStringList ORDER = {QStringLiteral("night"), QStringLiteral("battlefield"),
                                           QStringLiteral("gilded"), QStringLiteral("twilight"),
                                           QStringLiteral("grove")};

  static QString resolve_banner(const QVariant& banner_id);
  static QString banner_name(const QVariant& banner_id);

  explicit ProfileBanner(QGraphicsItem* parent = nullptr);

  void show_banner(const QVariant& banner_id);
  void set_radius(double radius, bool round_bottom = true);
  bool is_none() const { return _banner == NONE; }
  QString banner_id() const { return _banner; }
  bool dashed_none() const { return _dashed_none; }
  void set_dashed_none(bool on);
  // The material "Fill" is drawn through, with its present parameters.
  const ShaderMaterial& material() const { return _material; }

  void draw(QPainter* painter) override;

  // Paints a strip the way the banner shader does, from a material's parameters.
  static void paint_strip(QPainter* painter, const QRectF& rect, const ShaderMaterial& material);

protected:
  void resized_event() override;

private:
  void repaint_banner();

  QString _banner = NONE;
  double _radius = 0;
  bool _round_bottom = true;
  bool _dashed_none = false;
  ShaderMaterial _material{SHADER};
  Control* _fill = nullptr;
};
