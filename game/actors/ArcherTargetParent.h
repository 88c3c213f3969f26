#pragma once
// The scoring targets of the range levels (balloons, bottles, archery boards): what they share.
// Every target is worth `scoreEffect` points, paid into the mission score, or taken from it for
// a target that must not be hit.
#include <memory>

#include "engine/Component.h"

namespace engine {
class AudioSource;
}

namespace torvane {

class ArcherTargetParent : public engine::Behaviour {
  TORVANE_COMPONENT(ArcherTargetParent, engine::Behaviour)
 public:
  static inline int scoreEffect = 5;  // points per target; the HUD counts targets by it

  bool isTarget = true;  // breakable targets score only when set
  bool loseScore = false;  // boards cost points instead of paying them
  std::shared_ptr<const engine::AudioClip> soundFX;       // hit sound
  std::shared_ptr<const engine::Template> breakEffect;    // debris or burst left by a hit

  ~ArcherTargetParent() override = 0;

  void AddScore(int score);
  void LoseScore(int loseAmount);
  // The sound on `audioSource` (if any) and the break effect here; no score.
  void DamageTarget(engine::AudioSource* audioSource);

  static void reflect(engine::TypeBuilder<ArcherTargetParent>& t);

 protected:
  void playHitSound(engine::AudioSource* audioSource) const;
  void leaveBreakEffectAt(engine::Vec3 position) const;

 private:
  // Scene events name the object whose audio source plays.
  void damageTargetOp(engine::GameObject* withAudio);
};

}  // namespace torvane
