#pragma once
// A target vehicle: it drives itself to one waypoint, turning towards it and slowing down as it
// arrives, and parks 3 m short of it. Explosives destroy it (gunfire does not): it leaves a wreck,
// counts as a killed target and switches its scene objects over.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace engine {
class Rigidbody;
}

namespace shooter {
class NPCBrain;
}

namespace torvane {

class VehicleBehaviour : public engine::Behaviour, public shooter::BlastTarget {
  TORVANE_COMPONENT(VehicleBehaviour, engine::Behaviour)
 public:
  static constexpr float kArrivalRadius = 3;  // metres short of the waypoint it parks
  static constexpr float kTurnRate = 10;      // of the way to the heading per second
  static constexpr float kWheelSpin = 45;     // degrees per metre per second of speed, per second

  float health = 100;
  float speed = 10;  // overwritten every physics step with the remaining distance
  engine::Ref<shooter::NPCBrain> ai;  // taken out of the NPCs' registry on destruction
  std::shared_ptr<const engine::Template> deathPrefab;  // the wreck
  engine::Ref<engine::GameObject> wayPoint;  // cleared on arrival
  std::vector<engine::Ref<engine::GameObject>> wheels;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::GameObject> target;
  engine::Quat rot{1, 0, 0, 0};  // the heading it turns towards
  float distance = 0;            // left beyond the arrival radius
  std::vector<engine::Ref<engine::GameObject>> enableObjects;
  std::vector<engine::Ref<engine::GameObject>> disableObjects;

  void Damage(int dmg);
  void EnableDisable();

  void onBlast(int damage) override { Damage(damage); }

  void awake() override;
  void fixedUpdate() override;
  static void reflect(engine::TypeBuilder<VehicleBehaviour>& t);

 private:
  void drive(float step);
};

}  // namespace torvane
