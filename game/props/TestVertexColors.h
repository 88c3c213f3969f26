#pragma once
// A rendering test piece: on the first frame every vertex of its object's own model turns opaque
// blue (the object gets its own copy of the model; others that show it are left alone). A
// built-in shape has no vertices of its own and is tinted blue instead. The game's scenes do not
// use it.
#include "engine/Component.h"

namespace torvane {

class TestVertexColors : public engine::Behaviour {
  TORVANE_COMPONENT(TestVertexColors, engine::Behaviour)
 public:
  void start() override;
  static void reflect(engine::TypeBuilder<TestVertexColors>& t);
};

}  // namespace torvane
