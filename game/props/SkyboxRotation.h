#pragma once
// Turns the scene's sky with the game clock: every frame the sky material's "_Rotation" becomes
// the game time in seconds (one degree a second), so the clouds drift on and stop while the game
// is paused.
#include "engine/Component.h"

namespace torvane {

class SkyboxRotation : public engine::Behaviour {
  TORVANE_COMPONENT(SkyboxRotation, engine::Behaviour)
 public:
  void update() override;
  static void reflect(engine::TypeBuilder<SkyboxRotation>& t);
};

}  // namespace torvane
