/*
 * Holds the audio state that an engine's sources and listeners share: the backend, the listener
 * volume, the enabled listeners and a capped log of what was played. Sources ask spatialGain for
 * their level, which picks the active listener and applies distanceGain. backend_ is never null,
 * as a silent backend fills in whenever no other is given.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/EngineServices.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem& AudioSystem::of(Engine& engine) { return EngineServices::of<AudioSystem>(engine); }
AudioSystem* AudioSystem::find(const Engine& engine) { return EngineServices::find<AudioSystem>(engine); }

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setMasterVolume(listenerVolume_);
}

// The first in object order: the oldest object (objects are numbered as they are made), and on one
// object the first of its listeners.
AudioListener* AudioSystem::activeListener() const {
  AudioListener* first = nullptr;
  // Pairs compare by object number first, then by place on the object: place 2 on object 3 comes
  // before place 0 on object 5.
  const auto position = [](const AudioListener& l) {
    const auto& components = l.gameObject().components();
    const auto at = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &l; });
    return std::pair(l.gameObject().instanceId(), at - components.begin());
  };
  for (AudioListener* l : enabledListeners_) {
    // A listener about to be destroyed may still be in the list, so it is passed over here.
    if (!l->isActiveAndEnabled() || l->isDestroyPending()) continue;
    if (!first || position(*l) < position(*first)) first = l;
  }
  return first;
}

void AudioSystem::listenerEnabled(AudioListener& listener) {
  // Keeps each listener in the list once, even if it is reported enabled twice.
  if (std::find(enabledListeners_.begin(), enabledListeners_.end(), &listener) == enabledListeners_.end())
    enabledListeners_.push_back(&listener);
}

void AudioSystem::listenerDisabled(AudioListener& listener) { std::erase(enabledListeners_, &listener); }

float AudioSystem::distanceGain(float distance, float minDistance, float maxDistance, AudioRolloff rolloff) {
  // Keeping lo above 0 and hi at least lo rules out a division by zero below. With distances 1 to
  // 11, a source at 6 gets 0.5 when linear and 1/6 otherwise; beyond 11 linear is silent while the
  // other curve stays at 1/11.
  const float lo = std::max(minDistance, 1e-4f);
  const float hi = std::max(maxDistance, lo);
  if (distance <= lo) return 1;
  if (rolloff == AudioRolloff::Linear) return distance >= hi ? 0.0f : 1 - (distance - lo) / (hi - lo);
  return lo / std::min(distance, hi);
}

float AudioSystem::spatialGain(const AudioSource& source) const {
  const AudioListener* listener = activeListener();
  // Without a listener nothing is heard, not even sources with no spatial blend.
  if (!listener) return 0;
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend == 0) return 1;
  const float distance = glm::length(source.transform().position() - listener->transform().position());
  const float gain = distanceGain(distance, source.minDistance, source.maxDistance, source.rolloffMode);
  // Half blended, a distance gain of 0.2 gives 0.5 + 0.5 × 0.2 = 0.6.
  return (1 - blend) + blend * gain;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  // A new backend does not know the volume set earlier, so it is sent again.
  backend_->setMasterVolume(listenerVolume_);
}

std::vector<PlayRecord> AudioSystem::recordsOf(const std::string& clipName) const {
  std::vector<PlayRecord> out;
  std::copy_if(records_.begin(), records_.end(), std::back_inserter(out),
               [&](const PlayRecord& r) { return r.clip == clipName; });
  return out;
}

void AudioSystem::addRecord(PlayRecord record) {
  // The newest record goes in at the back, and the oldest drop off the front beyond kKeptRecords.
  records_.push_back(std::move(record));
  while (records_.size() > kKeptRecords) records_.pop_front();
}

}  // namespace engine
