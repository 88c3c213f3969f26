#pragma once
// Plays the engine's voices through SDL2_mixer: one mixer channel per sounding voice.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace torvane {

class MixerBackend : public engine::AudioBackend {
 public:
  // Opens the audio device; throws std::runtime_error when there is none.
  explicit MixerBackend(std::string contentDir);
  ~MixerBackend() override;

  void play(const engine::Voice& voice) override;
  void stop(engine::VoiceId voice) override;
  void setPaused(engine::VoiceId voice, bool paused) override;
  void setVolume(engine::VoiceId voice, float volume) override;
  void setMasterVolume(float volume) override;

 private:
  Mix_Chunk* chunk(const std::string& path);
  int channelOf(engine::VoiceId voice) const;

  std::string contentDir_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<engine::VoiceId, int> channels_;
  std::map<int, engine::VoiceId> voices_;  // which voice a channel was last given to
};

}  // namespace torvane
