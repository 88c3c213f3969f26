#pragma once
// A scripted extra: after a short wait it walks to one point at 4 m/s on its character controller,
// then plays a second animation there. It walks once.
#include <memory>

#include "engine/Component.h"

namespace engine {
class AnimationClip;
class Animator;
class CharacterController;
class Rigidbody;
}  // namespace engine

namespace torvane {

class NPCBehaviour1 : public engine::Behaviour {
  TORVANE_COMPONENT(NPCBehaviour1, engine::Behaviour)
 public:
  static constexpr float kWalkSpeed = 4;      // metres per second
  static constexpr float kFallSpeed = 10;     // metres per second while off the ground
  static constexpr float kArrivalRadius = 1;  // metres from the goal

  engine::Ref<engine::GameObject> actor;  // what turns to face the goal: the own object
  engine::Ref<engine::Transform> moveTowardPoint;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::CharacterController> controller;
  float moveAfterTime = 1;
  bool move = false;
  std::shared_ptr<const engine::AnimationClip> secondAnimation;  // its name is the state played on arrival

  void StartMoving();
  void StopMoving();

  void start() override;
  void update() override;
  static void reflect(engine::TypeBuilder<NPCBehaviour1>& t);
};

}  // namespace torvane
