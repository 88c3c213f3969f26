/*
 * Plays a clip at a world position by copying the caller's settings into an engine point sound. A
 * null clip plays nothing and returns null, so callers can pass an unset sound.
 */
#include "shooter/PositionalAudio.h"

#include "engine/Engine.h"

namespace shooter {

engine::GameObject* playSoundAt(engine::Engine& engine, const std::shared_ptr<const engine::AudioClip>& clip,
                                engine::Vec3 position, const SoundSettings& settings) {
  if (!clip) return nullptr;
  engine::PointSound sound;
  sound.volume = settings.volume;
  sound.spatialBlend = settings.spatialBlend;
  sound.pitch = settings.pitch;
  sound.minDistance = settings.minDistance;
  sound.maxDistance = settings.maxDistance;
  return engine::AudioSource::playClipAtPoint(engine, clip, position, sound);
}

}  // namespace shooter
