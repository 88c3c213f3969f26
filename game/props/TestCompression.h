#pragma once
// A placeholder left from an asset-compression trial: it does nothing.
#include "engine/Component.h"

namespace torvane {

class TestCompression : public engine::Behaviour {
  TORVANE_COMPONENT(TestCompression, engine::Behaviour)
 public:
  static void reflect(engine::TypeBuilder<TestCompression>& t);
};

}  // namespace torvane
