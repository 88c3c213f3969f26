/*
 * Plays a footstep sound for each stride walked on the ground. update() sums the horizontal
 * distance from frame to frame; when a stride is full it finds the surface below, builds a clip
 * path from its kind and plays that clip at the walker's position.
 */
#include "shooter/Footsteps.h"

#include "engine/Engine.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Physics.h"
#include "shooter/PositionalAudio.h"

namespace shooter {

void Footsteps::reflect(engine::TypeBuilder<Footsteps>& t) {
  t.field("stride", &Footsteps::stride)
      .field("volume", &Footsteps::volume)
      .field("folder", &Footsteps::folder)
      .state("steps", &Footsteps::steps);
}

void Footsteps::onEnable() {
  // Taken afresh, so that a move made while the component was disabled does not count as walking.
  last_ = transform().position();
  walked_ = 0;
}

std::string Footsteps::clipPath(SurfaceKind surface, int variant) const {
  // Indexed by the numeric value of SurfaceKind, so the order must follow the enum and a new kind
  // needs an entry.
  static const char* names[] = {"dirt", "metal", "wood", "dirt", "stone"};  // flesh underfoot sounds like dirt
  return folder + "/" + names[static_cast<int>(surface)] + std::to_string(variant) + ".wav";
}

SurfaceKind Footsteps::surfaceUnderfoot() const {
  // Starts 0.3 above the position so that ground level with the feet is not missed; the ray of
  // length 1 thus reaches 0.7 below them.
  const engine::Vec3 from = transform().position() + engine::Vec3(0, 0.3f, 0);
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(engine(), from, {0, -1, 0}, 1.0f, false))
    if (!hit.gameObject().transform().isChildOf(transform())) return surfaceOf(hit.gameObject());
  return SurfaceKind::Dirt;
}

void Footsteps::update() {
  const engine::Vec3 now = transform().position();
  const auto* controller = getComponent<engine::CharacterController>();
  const engine::Vec3 moved = now - last_;
  // Stored before the grounded check, so that distance covered in the air is dropped and not added
  // on landing.
  last_ = now;
  if (controller && !controller->isGrounded()) return;
  walked_ += glm::length(engine::Vec3(moved.x, 0, moved.z));
  if (walked_ < stride) return;
  // Any excess is dropped: with a stride of 2, a sum of 2.3 starts again from 0.
  walked_ = 0;
  ++steps;
  try {
    // Alternates two clips: an odd count of steps plays variant 2, an even one variant 1.
    const auto clip = engine().assets().load<engine::AudioClip>(clipPath(surfaceUnderfoot(), 1 + steps % 2));
    playSoundAt(engine(), clip, now, SoundSettings{volume, 0});
  } catch (const engine::AssetError& e) {
    engine().log().error("Footsteps on '" + gameObject().name() + "': " + e.what());
    stride = 1e9f;  // said once; no more steps from a folder without them
  }
}

TORVANE_DEFINE_TYPE(Footsteps)

}  // namespace shooter
