#pragma once
// The second scripted act: an actor walks to a locked door, works the lock, the door swings open
// (its animation controller, off in the scene, is switched on) and the actor walks through. It
// starts on the first frame after its object is switched on; at the end the actor goes back,
// switched off, to where it stood and the act switches its object off.
#include <vector>

#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace torvane {

class CutsceneAct2 : public engine::Behaviour {
  TORVANE_COMPONENT(CutsceneAct2, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> actor;                 // the walking character
  std::vector<engine::Ref<engine::Transform>> waypoint;  // [0] start, [1] the lock, [2] behind the door
  engine::Ref<engine::Animator> animator;                // the actor's, fetched on the first frame
  engine::Ref<engine::GameObject> door;                  // its animation controller opens it
  engine::Vec3 previousActorPosition{0, 0, 0};
  bool phase1 = false;  // walking to the door
  bool phase2 = false;  // walking through

  void start() override;
  void update() override;

  void UnlockDoor();
  void MoveForward();
  void Stop();
  void End();

  static void reflect(engine::TypeBuilder<CutsceneAct2>& t);
};

}  // namespace torvane
