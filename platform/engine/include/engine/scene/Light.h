#pragma once
// A light source: the sun (directional) or a lamp (point or spot).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Behaviour {
  TORVANE_COMPONENT(Light, Behaviour)
 public:
  LightType lightType = LightType::Directional;  // a directional light shines along its forward axis
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  float range = 10;      // point and spot lights
  float spotAngle = 30;  // spot lights, degrees
  bool shadows = false;

  static void reflect(TypeBuilder<Light>& t);
};

}  // namespace engine

TORVANE_ENUM(engine::LightType, {engine::LightType::Directional, "Directional"}, {engine::LightType::Point, "Point"},
             {engine::LightType::Spot, "Spot"})
