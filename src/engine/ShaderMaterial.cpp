/*
 * Picks an image effect by the shader path and feeds it the stored parameters.
 */
#include "engine/ShaderMaterial.h"

#include "core/Rec.h"
#include "engine/Effects.h"

QPixmap ShaderMaterial::apply(const QPixmap& source) const {
  if (_shader == DESATURATE) return Effects::desaturate(source, Rec::real(_parameters, SATURATION, 1.0));
  // Amount is turned into colour kept: 0.3 keeps 0.7.
  if (_shader == BOARD_GREY)
    return Effects::desaturate(source, 1.0 - qBound(0.0, Rec::real(_parameters, AMOUNT, 0.0), 1.0));
  return source;
}
