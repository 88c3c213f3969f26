#pragma once
// On the player's body: turns two kinds of volume into shooter-framework actions. A volume whose
// object is named "DeathTrigger" kills the player outright; a volume tagged "Usable" offers its item
// for pickup while the player stands in it.
#include "engine/Component.h"

namespace shooter {
class FPSPlayer;
}

namespace torvane {

class PlayerTriggerEvents : public engine::Behaviour {
  TORVANE_COMPONENT(PlayerTriggerEvents, engine::Behaviour)
 public:
  static constexpr float kDeathDamage = 1000;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<PlayerTriggerEvents>& t);

 private:
  shooter::FPSPlayer& body() const;
  engine::Ref<shooter::FPSPlayer> player_;  // the framework's player on this object
};

}  // namespace torvane
