/*
 * Maps engine voices onto a fixed pool of SDL_mixer channels and keeps loaded clips in a cache by
 * path. The mixer reuses a channel once its sound ends, so channels_ and voices_ record both
 * directions, and channelOf trusts a pair only when the two agree. Stop, pause and volume calls go
 * through that check.
 */
#include "MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <stdexcept>

namespace torvane {

namespace {
constexpr int kChannels = 32;
// Clamps, then rounds to the nearest of the mixer's 0 to 128 steps: 0.7 gives 89.6 + 0.5, cut to
// 90.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

MixerBackend::MixerBackend(std::string contentDir) : contentDir_(std::move(contentDir)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(std::string("no audio: ") + SDL_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error(std::string("no audio device: ") + Mix_GetError());
  }
  Mix_AllocateChannels(kChannels);
}

MixerBackend::~MixerBackend() {
  // Playback has to end before the chunks are freed, since channels still read from them.
  Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV((contentDir_ + "/" + path).c_str());
  chunks_[path] = c;  // a clip that cannot be loaded stays silent, once
  return c;
}

// If voice 5 played on channel 3 and voice 9 took it over, channels_ still says 5 is on 3 but
// voices_ says 9, so the answer for 5 is -1. Without this, stopping 5 would cut off 9.
int MixerBackend::channelOf(engine::VoiceId voice) const {
  auto it = channels_.find(voice);
  if (it == channels_.end()) return -1;
  auto owner = voices_.find(it->second);
  return (owner != voices_.end() && owner->second == voice) ? it->second : -1;
}

void MixerBackend::play(const engine::Voice& voice) {
  if (!voice.clip) return;
  Mix_Chunk* c = chunk(voice.clip->path());
  if (!c) return;
  const int channel = Mix_PlayChannel(-1, c, voice.loop ? -1 : 0);
  if (channel < 0) return;  // every channel busy: the quietest sounds of a busy moment are lost
  Mix_Volume(channel, mixVolume(voice.volume));
  channels_[voice.id] = channel;
  voices_[channel] = voice.id;
}

void MixerBackend::stop(engine::VoiceId voice) {
  if (int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
  channels_.erase(voice);
}

void MixerBackend::setPaused(engine::VoiceId voice, bool paused) {
  if (int ch = channelOf(voice); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
}

void MixerBackend::setVolume(engine::VoiceId voice, float volume) {
  if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void MixerBackend::setMasterVolume(float volume) { Mix_MasterVolume(mixVolume(volume)); }

}  // namespace torvane
