#pragma once
// A sound emitter on an object: one clip at a time (music, a ticking bomb) plus any number of
// overlapping one-shots (clicks, hits). Playback runs on the game clock: it stands while the time
// scale is 0 and a clip at pitch p lasts length / p seconds of game time. A source that is
// disabled, or whose object is inactive, does not play; switching it off stops it.
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

// Settings of a temporary positional sound (see AudioSource::playClipAtPoint).
struct PointSound {
  float volume = 1;
  float spatialBlend = 1;
  float pitch = 1;
  float minDistance = 1;
  float maxDistance = 500;
};

class AudioSource : public Behaviour {
  TORVANE_COMPONENT(AudioSource, Behaviour)
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` each time the source becomes active and enabled
  bool mute = false;
  float spatialBlend = 0;  // 0: heard the same everywhere, 1: fully positional
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloff rolloffMode = AudioRolloff::Logarithmic;

  static void reflect(TypeBuilder<AudioSource>& t);

  // Plays `clip` from the beginning (a paused clip resumes instead). Nothing happens without a
  // clip or while the source is disabled or its object inactive.
  void Play();
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever plays, at the source's volume times `volumeScale`.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

  // True while the clip has time left (or loops) and is not paused, or a one-shot is still sounding.
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;
  void setTime(double seconds);
  // The volume the clip is heard at now, the listener volume included.
  float audibleVolume() const;

  // Plays a clip once at a position through a temporary source, which destroys itself when the
  // clip has ended. Returns the temporary object (none without a clip).
  static GameObject* playClipAtPoint(Engine& engine, std::shared_ptr<const AudioClip> clip, Vec3 position,
                                     float volume = 1);
  static GameObject* playClipAtPoint(Engine& engine, std::shared_ptr<const AudioClip> clip, Vec3 position,
                                     const PointSound& settings);

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  struct OneShot {
    VoiceId voice;
    std::shared_ptr<const AudioClip> clip;
    float volumeScale;
    double endsAt;  // game clock
    float sentVolume;
  };

  AudioSystem& audio() const;
  double now() const;
  double playhead() const;  // seconds into the clip, unwrapped
  bool clipSounding() const;
  bool oneShotSounding() const;
  double secondsAtPitch(const AudioClip& c) const;
  float backendVolume(float volumeScale) const;  // everything but the listener volume
  void startClip();
  void stopClip();
  void stopOneShots();
  void record(const AudioClip& played, float volumeScale, bool oneShot);
  void syncClip();
  void syncVolumes();

  bool playing_ = false;
  bool paused_ = false;
  std::shared_ptr<const AudioClip> playingClip_;
  double position_ = 0;  // seconds into the clip at `syncedAt_`
  double syncedAt_ = 0;
  VoiceId voice_ = 0;
  float sentVolume_ = -1;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
