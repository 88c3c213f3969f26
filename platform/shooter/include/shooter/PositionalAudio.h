#pragma once
// One-shot sounds at a point in the world, through a temporary source that goes when the clip ends.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioSource.h"

namespace shooter {

struct SoundSettings {
  float volume = 0.75f;
  float spatialBlend = 1;
  float pitch = 1;
  float minDistance = 1;
  float maxDistance = 500;
};

// Plays `clip` once at `position`. Nothing without a clip. Returns the temporary object, if any.
engine::GameObject* playSoundAt(engine::Engine& engine, const std::shared_ptr<const engine::AudioClip>& clip,
                                engine::Vec3 position, const SoundSettings& settings = {});

}  // namespace shooter
