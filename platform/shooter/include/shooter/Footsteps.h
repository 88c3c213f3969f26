#pragma once
// The player's footsteps: a step every `stride` metres walked on the ground, its sound chosen by the
// surface underfoot ("<folder>/dirt1.wav", "stone2.wav", … two of each, taken in turn).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "shooter/Surface.h"

namespace shooter {

class Footsteps : public engine::Behaviour {
  TORVANE_COMPONENT(Footsteps, engine::Behaviour)
 public:
  float stride = 1.6f;  // metres between steps
  float volume = 0.45f;
  std::string folder = "audio/footsteps";
  int steps = 0;        // taken so far (the driver reads it)

  static void reflect(engine::TypeBuilder<Footsteps>& t);

  void onEnable() override;
  void update() override;

  // The clip for a surface, "<folder>/<surface><1 or 2>.wav".
  std::string clipPath(SurfaceKind surface, int variant) const;

 private:
  SurfaceKind surfaceUnderfoot() const;

  engine::Vec3 last_{0, 0, 0};
  float walked_ = 0;
};

}  // namespace shooter
