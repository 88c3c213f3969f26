#pragma once
// A physical projectile (an arrow): it flies under gravity on its Rigidbody, nose along its
// velocity while that is faster than 0.01, and sticks into the first solid thing on its path,
// hurting it as a shot would. Stuck, it rides along with what it hit, its collider stays a trigger
// (so that trigger volumes notice it) and it is retagged "Usable": the player can pick it up again
// (`PickUpItem`, one arrow back to its weapon).
//
// Wind: once it holds a wind (direction d, strength f) it moves its own position by d × f × frame
// time every frame until it hits something, on top of the physics motion, without touching the
// body's velocity.
#include "engine/Component.h"

namespace engine {
class Rigidbody;
struct RaycastHit;
}

namespace shooter {

class Projectile : public engine::Behaviour {
  TORVANE_COMPONENT(Projectile, engine::Behaviour)
 public:
  float damage = 60;
  float length = 0.8f;       // nose to tail
  float stickDepth = 0.12f;  // how deep the nose goes in
  float flightSeconds = 10;  // lost after flying this long
  float stuckSeconds = 30;   // gone this long after sticking; 0 stays
  int weaponNumber = 6;      // the weapon that gets it back when picked up
  engine::Vec3 windDirection{0, 0, 0};
  float windStrength = 0;
  bool hasWind = false;
  bool flying = false;
  bool stuck = false;
  bool falling = false;  // let go by what it stuck in: it drops and can be picked up

  static void reflect(engine::TypeBuilder<Projectile>& t);

  // Sends it off at `velocity`; `shooter`'s own colliders are never hit.
  void launch(engine::Vec3 velocity, engine::GameObject* shooter, float damage, int fromWeapon);
  void SetWind(engine::Vec3 direction, float strength);
  void PickUpItem();

  void awake() override;
  void update() override;

 private:
  void stick(const engine::RaycastHit& hit, engine::Vec3 direction);

  engine::Rigidbody* body_ = nullptr;
  engine::Ref<engine::GameObject> shooter_;
  engine::Vec3 lastPosition_{0, 0, 0};
  float flown_ = 0;
};

}  // namespace shooter
