/*
 * Registers a light's type, color, intensity, range, spot angle and shadows as named reflected
 * fields, with no lighting work.
 */
#include "engine/scene/Light.h"

namespace engine {

TORVANE_DEFINE_TYPE(Light)

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("type", &Light::lightType)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows);
}

}  // namespace engine
