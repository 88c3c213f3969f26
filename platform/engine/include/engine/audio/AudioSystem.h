#pragma once
// The engine's sound state: the global listener volume, the record of everything played, the
// backend that renders sound, and the distance rule of positional sources. One per engine (see
// EngineServices); it outlives scene loads, so the listener volume lasts until the program ends.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Reflection.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class Engine;
class AudioListener;
class AudioSource;

// One start of a sound, as tests and the automation driver read them back.
struct PlayRecord {
  double time = 0;          // game clock
  std::string source;       // path of the source's object ("GameplayController")
  std::string clip;         // clip name (file name without folders and extension)
  float volume = 1;         // the source's volume times the one-shot's volume scale
  float audibleVolume = 1;  // as heard: mute, distance, listener present and listener volume applied
  bool oneShot = false;
  bool loop = false;
  float pitch = 1;
};

enum class AudioRolloff { Logarithmic, Linear };

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine);
  static AudioSystem& of(Engine& engine);
  static AudioSystem* find(const Engine& engine);

  // The listener volume governs every sound (0 silences the game); clamped to 0..1.
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);

  // The first active, enabled listener, or none (then nothing is heard).
  AudioListener* activeListener() const;
  // Listeners say when they are enabled and disabled, so that finding the active one (for every
  // sound that plays) looks at them only, not at every component of the scene.
  void listenerEnabled(AudioListener& listener);
  void listenerDisabled(AudioListener& listener);

  // Gain of a positional sound at `distance`: 1 up to `minDistance`, falling off to `maxDistance`
  // (Logarithmic: minDistance / distance, held beyond maxDistance; Linear: down to 0 at maxDistance).
  static float distanceGain(float distance, float minDistance, float maxDistance, AudioRolloff rolloff);
  // Gain of a source at its position for the active listener, blended by its spatialBlend
  // (0: not positional, 1: fully); 0 without a listener.
  float spatialGain(const AudioSource& source) const;

  AudioBackend& backend() { return *backend_; }
  void setBackend(std::unique_ptr<AudioBackend> backend);
  VoiceId newVoice() { return ++lastVoice_; }

  // Play records, oldest first; the oldest go once there are more than kKeptRecords.
  const std::deque<PlayRecord>& records() const { return records_; }
  std::vector<PlayRecord> recordsOf(const std::string& clipName) const;
  void clearRecords() { records_.clear(); }
  void addRecord(PlayRecord record);
  static constexpr std::size_t kKeptRecords = 10000;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::deque<PlayRecord> records_;
  float listenerVolume_ = 1;
  VoiceId lastVoice_ = 0;
  std::vector<AudioListener*> enabledListeners_;
};

}  // namespace engine

TORVANE_ENUM(engine::AudioRolloff, {engine::AudioRolloff::Logarithmic, "Logarithmic"},
             {engine::AudioRolloff::Linear, "Linear"})
