#pragma once
// A breakable range target (a balloon, a bottle, a clay plate): a shot that hits it, or its fall
// onto ground tagged "Dirt", scores it (when it is a target), plays its sound, leaves its break
// effect and removes it.
#include "actors/ArcherTargetParent.h"
#include "shooter/Receivers.h"

namespace engine {
class Rigidbody;
}

namespace torvane {

class ArcherTarget : public ArcherTargetParent, public shooter::ShotTarget {
  TORVANE_COMPONENT(ArcherTarget, ArcherTargetParent)
 public:
  engine::Ref<engine::AudioSource> audioSource;  // its own, fetched on the first frame
  engine::Ref<engine::Rigidbody> rb;             // its own, fetched on the first frame

  void Damage();
  void Explode();

  void onShot() override { Damage(); }
  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<ArcherTarget>& t);

 private:
  void touched(const engine::GameObject& other);
};

}  // namespace torvane
