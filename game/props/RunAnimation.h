#pragma once
// Starts its object's animation on the first frame: the animator plays the state named like the
// clip `defaultAnimation`.
#include <memory>

#include "engine/Component.h"

namespace engine {
class AnimationClip;
}

namespace torvane {

class RunAnimation : public engine::Behaviour {
  TORVANE_COMPONENT(RunAnimation, engine::Behaviour)
 public:
  std::shared_ptr<const engine::AnimationClip> defaultAnimation;

  void start() override;
  static void reflect(engine::TypeBuilder<RunAnimation>& t);
};

}  // namespace torvane
