/*
 * Plays one music track by swapping the clip on the AudioSource found beside the manager. The Play
 * methods for the tracks all go through switchTo, which relies on the source that awake fetches,
 * so awake has to come first.
 */
#include "core/SoundManager.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace torvane {

engine::Ref<SoundManager> SoundManager::Instance;

void SoundManager::awake() {
  // A later manager leaves the slot alone while the first still exists.
  if (!Instance) Instance.reset(this);
  audioSource.reset(getComponent<engine::AudioSource>());
  if (audioSource) {
    audioSource->playOnAwake = true;
    audioSource->loop = true;
  }
}

void SoundManager::switchTo(const std::shared_ptr<const engine::AudioClip>& track) {
  // Clips are compared by pointer: the same sound loaded twice counts as two tracks and starts
  // over.
  if (audioSource->clip == track) return;
  audioSource->clip = track;
  audioSource->Play();
}

void SoundManager::SetVolume(float volume) { audioSource->volume = volume; }

void SoundManager::reflect(engine::TypeBuilder<SoundManager>& t) {
  t.field("menuAudioClip", &SoundManager::menuAudioClip);
  t.field("gameplayAudioClip1", &SoundManager::gameplayAudioClip1);
  t.field("gameplayAudioClip2", &SoundManager::gameplayAudioClip2);
  t.field("levelCompleteAudioClip", &SoundManager::levelCompleteAudioClip);
  t.field("levelFailAudioClip", &SoundManager::levelFailAudioClip);
  t.op("PlayMenuAudio", &SoundManager::PlayMenuAudio);
  t.op("PlayGameplayAudio1", &SoundManager::PlayGameplayAudio1);
  t.op("PlayGameplayAudio2", &SoundManager::PlayGameplayAudio2);
  t.op("PlayLevelCompleteAudio", &SoundManager::PlayLevelCompleteAudio);
  t.op("PlayLevelFailedAudio", &SoundManager::PlayLevelFailedAudio);
  t.op("SetVolume", &SoundManager::SetVolume);
}

TORVANE_DEFINE_TYPE(SoundManager)

}  // namespace torvane
