#pragma once
// Where sound goes: the windowed front end plugs in a mixer; headless runs keep the silent one.
// The engine decides what plays and for how long (on the game clock); a backend only renders it.
#include <cstdint>
#include <memory>

#include "engine/Assets.h"

namespace engine {

using VoiceId = std::uint64_t;

// One sound being played: a source's clip, or a one-shot on it.
struct Voice {
  VoiceId id = 0;
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  // the source's volume, scale, distance and mute; the listener volume is the master
  float pitch = 1;
  bool loop = false;
  double startAt = 0;  // seconds into the clip
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(const Voice& voice) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // The global listener volume, applied over every voice.
  virtual void setMasterVolume(float volume) = 0;
};

// Plays nothing: headless runs and tests, which read the audio system's play records instead.
class SilentAudioBackend : public AudioBackend {
 public:
  void play(const Voice&) override {}
  void stop(VoiceId) override {}
  void setPaused(VoiceId, bool) override {}
  void setVolume(VoiceId, float) override {}
  void setMasterVolume(float) override {}
};

}  // namespace engine
