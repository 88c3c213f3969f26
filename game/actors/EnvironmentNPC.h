#pragma once
// The common part of the wandering background animals: their look, their character controller,
// and the standing and walking phases that take turns every few seconds, each walk in a new random
// direction. It does nothing by itself each frame; AnimalNPC runs it.
#include <memory>

#include "engine/Component.h"

namespace engine {
class Animator;
class AudioClip;
class CharacterController;
}  // namespace engine

namespace torvane {

class EnvironmentNPC : public engine::Behaviour {
  TORVANE_COMPONENT(EnvironmentNPC, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> mainModel;  // the visible model; its animator is used
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CharacterController> controller;
  bool isWalk = false;
  bool isIdle = false;  // true after the first frame
  bool allowDir = true;  // a new direction is due when the walk starts
  bool ignoreYAxis = false;  // keeps the animal level instead of a random pitch
  engine::Vec3 originalPos{0, 0, 0};
  float x = -45;
  float tempSpeed = 0;
  bool dead = false;
  float runSpeed = 0;
  float dist = 0;
  float detectRange = 20;
  bool lookat = true;
  std::shared_ptr<const engine::AudioClip> attackSound;
  float walkSpeed = 0;  // the animal walks at half of it
  float stateDelay = 5;  // seconds per phase
  float next = 1;        // game time of the next phase change
  engine::Quat rot{1, 0, 0, 0};  // the heading it turns towards

  virtual void Movement() {}

  static void reflect(engine::TypeBuilder<EnvironmentNPC>& t);

 protected:
  // Standing becomes walking (with a new direction due), walking becomes standing.
  void ChangeState();
  // A random heading from one half of the compass; a random pitch unless kept level.
  void ChangeDirection();
};

}  // namespace torvane
