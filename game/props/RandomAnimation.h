#pragma once
// Starts its object's animation on the first frame: the animator plays the state named like the
// clip `playAnim` (a guard's idle, a flag's flutter). The animator is kept in `animator`.
#include <memory>

#include "engine/Component.h"

namespace engine {
class Animator;
class AnimationClip;
}  // namespace engine

namespace torvane {

class RandomAnimation : public engine::Behaviour {
  TORVANE_COMPONENT(RandomAnimation, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> animator;  // set on the first frame
  std::shared_ptr<const engine::AnimationClip> playAnim;

  void start() override;
  static void reflect(engine::TypeBuilder<RandomAnimation>& t);
};

}  // namespace torvane
