#pragma once
// A wandering background animal: it stands for a few seconds, then walks off in a new random
// direction on its character controller for as long, turning smoothly towards its heading.
#include "actors/EnvironmentNPC.h"

namespace torvane {

class AnimalNPC : public EnvironmentNPC {
  TORVANE_COMPONENT(AnimalNPC, EnvironmentNPC)
 public:
  static constexpr float kTurnRate = 4;     // of the way to the heading per second
  static constexpr float kFallSpeed = 20;   // metres per second while off the ground

  void Movement() override;

  void start() override;
  void update() override;
  static void reflect(engine::TypeBuilder<AnimalNPC>&) {}

 private:
  void turn();
};

}  // namespace torvane
