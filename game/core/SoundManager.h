#pragma once
// The music player: one looping track at a time, chosen by the screen that is shown.
#include <memory>

#include "engine/Component.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace torvane {

class SoundManager : public engine::Behaviour {
  TORVANE_COMPONENT(SoundManager, engine::Behaviour)
 public:
  static engine::Ref<SoundManager> Instance;

  std::shared_ptr<const engine::AudioClip> menuAudioClip;
  std::shared_ptr<const engine::AudioClip> gameplayAudioClip1;
  std::shared_ptr<const engine::AudioClip> gameplayAudioClip2;
  std::shared_ptr<const engine::AudioClip> levelCompleteAudioClip;
  std::shared_ptr<const engine::AudioClip> levelFailAudioClip;
  engine::Ref<engine::AudioSource> audioSource;  // the source on this object, fetched on creation

  void awake() override;
  void PlayMenuAudio() { switchTo(menuAudioClip); }
  void PlayGameplayAudio1() { switchTo(gameplayAudioClip1); }
  void PlayGameplayAudio2() { switchTo(gameplayAudioClip2); }
  void PlayLevelCompleteAudio() { switchTo(levelCompleteAudioClip); }
  void PlayLevelFailedAudio() { switchTo(levelFailAudioClip); }
  void SetVolume(float volume);
  static void reflect(engine::TypeBuilder<SoundManager>& t);

 private:
  // The track already playing keeps playing from where it is; another one starts from the top.
  void switchTo(const std::shared_ptr<const engine::AudioClip>& track);
};

}  // namespace torvane
