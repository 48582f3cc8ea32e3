#pragma once

#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A material: one of the program's small shaders, by its packaged path, with
// the values of its parameters. The shaders are image effects (Effects)
// computed once per picture and parameters and cached; `apply` runs the one
// the path names over a picture. A path without an effect draws the picture
// unchanged.
//
//   ShaderMaterial grey(ShaderMaterial::DESATURATE);
//   grey.set_shader_parameter("saturation", 0.3);
//   sprite->set_texture(grey.apply(art));
class ShaderMaterial {
public:
  // SATURATION: the share of colour kept (1 keeps the colours, 0 is grey).
  static inline const QString DESATURATE = QStringLiteral("shaders/spent");
  // AMOUNT: how far the picture is turned grey (0 keeps it, 1 is fully grey).
  static inline const QString BOARD_GREY = QStringLiteral("shaders/board_grey");
  // The parameters the effects read.
  static inline const QString SATURATION = QStringLiteral("saturation");
  static inline const QString AMOUNT = QStringLiteral("amount");

  explicit ShaderMaterial(const QString& shader = QString()) : _shader(shader) {}

  const QString& shader() const { return _shader; }
  void set_shader_parameter(const QString& name, const QVariant& value) { _parameters.insert(name, value); }
  // The parameter's value, or no value when it was never set.
  QVariant shader_parameter(const QString& name) const { return _parameters.value(name); }

  QPixmap apply(const QPixmap& source) const;

private:
  QString _shader;
  QVariantMap _parameters;
};
