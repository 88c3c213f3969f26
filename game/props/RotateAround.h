#pragma once
// Turns its object about the vertical by `speed` × 10 degrees a second: around `target`'s
// position when it has one (a drone circling a mast), otherwise in place about its own up axis (a
// radar dish, a weathervane).
#include "engine/Component.h"

namespace torvane {

class RotateAround : public engine::Behaviour {
  TORVANE_COMPONENT(RotateAround, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> target;
  float speed = 5;

  void update() override;
  static void reflect(engine::TypeBuilder<RotateAround>& t);
};

}  // namespace torvane
