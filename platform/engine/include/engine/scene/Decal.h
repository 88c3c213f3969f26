#pragma once
// A mark laid on a surface (a bullet hole, a scorch): at its object's position, facing along the
// object's up axis, fading out by its alpha.
#include <string>

#include "engine/Engine.h"

namespace engine {

class Decal : public Behaviour {
  TORVANE_COMPONENT(Decal, Behaviour)
 public:
  float size = 0.2f;
  Color color{0.08f, 0.08f, 0.08f, 1};
  float alpha = 1;  // 0 is gone
  std::shared_ptr<const Sprite> sprite;  // drawn instead of the round mark when set

  static void reflect(TypeBuilder<Decal>& t);
};

}  // namespace engine
