#pragma once
// A soldier's voice and the player's confirmations: a bark when it first spots the player (one of
// two, taken in turn), a cry of pain when hit and a groan when it dies, and for the player a tick on
// every hit it takes and a chime on the kill. Watches the brain and the hit points on its object.
#include <memory>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "shooter/NPCBrain.h"

namespace shooter {

class NPCSounds : public engine::Behaviour {
  TORVANE_COMPONENT(NPCSounds, engine::Behaviour)
 public:
  std::shared_ptr<const engine::AudioClip> alertSound;
  std::shared_ptr<const engine::AudioClip> alertSound2;
  std::shared_ptr<const engine::AudioClip> painSound;
  std::shared_ptr<const engine::AudioClip> dyingSound;
  std::shared_ptr<const engine::AudioClip> hitConfirmSound;   // heard by the player, not placed
  std::shared_ptr<const engine::AudioClip> killConfirmSound;
  float barkSeconds = 6;  // at least this long between barks

  static void reflect(engine::TypeBuilder<NPCSounds>& t);

  void onEnable() override;
  void update() override;

 private:
  void say(const std::shared_ptr<const engine::AudioClip>& clip);

  NPCState lastState_ = NPCState::Idle;
  float lastHitPoints_ = 0;
  bool wasDead_ = false;
  double nextBark_ = 0;
  int barks_ = 0;
};

}  // namespace shooter
