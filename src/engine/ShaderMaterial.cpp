#include "engine/ShaderMaterial.h"

#include "core/Rec.h"
#include "engine/Effects.h"

QPixmap ShaderMaterial::apply(const QPixmap& source) const {
  if (_shader == DESATURATE)
    return Effects::desaturate(source, Rec::real(_parameters, QStringLiteral("saturation"), 1.0));
  return source;
}
