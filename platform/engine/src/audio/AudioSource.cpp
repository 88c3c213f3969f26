/*
 * Plays one main clip, which can loop and pause, and any number of overlapping one-shots, each on
 * its own backend voice. The backend is not asked how far a sound is: the playhead is worked out
 * from engine time, as position_ plus the time since syncedAt_ times the pitch. Whoever changes
 * one of those two must keep the other in step. After Play, update folds in the time played, drops
 * what has ended and sends changed volumes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"

namespace engine {

TORVANE_DEFINE_TYPE(AudioSource)

namespace {
constexpr float kVolumeEpsilon = 1e-4f;
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("rolloffMode", &AudioSource::rolloffMode);
  t.op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("Pause", &AudioSource::Pause)
      .op("UnPause", &AudioSource::UnPause)
      .op("isPlaying", &AudioSource::isPlaying);
}

AudioSystem& AudioSource::audio() const { return AudioSystem::of(engine()); }
double AudioSource::now() const { return engine().time(); }

double AudioSource::secondsAtPitch(const AudioClip& c) const {
  // A 3 s clip at pitch 1.5 takes 2 s; at pitch 0 or below it never ends, hence infinity.
  return pitch > 0 ? c.length / pitch : std::numeric_limits<double>::infinity();
}

double AudioSource::playhead() const {
  // While stopped or paused the stored position stands still. Playing, a position_ of 1 with 2 s
  // since the sync at pitch 0.5 gives 2.
  if (!playing_ || paused_) return position_;
  return position_ + (now() - syncedAt_) * std::max(0.0f, pitch);
}

bool AudioSource::clipSounding() const {
  // A clip swapped since Play counts as silent at once, even before the next update stops its
  // voice.
  if (!playing_ || paused_ || !playingClip_ || clip != playingClip_) return false;
  return loop || playhead() < playingClip_->length;
}

bool AudioSource::oneShotSounding() const {
  const double t = now();
  return std::any_of(oneShots_.begin(), oneShots_.end(), [t](const OneShot& s) { return s.endsAt > t; });
}

bool AudioSource::isPlaying() const { return isActiveAndEnabled() && (clipSounding() || oneShotSounding()); }

double AudioSource::time() const {
  if (!playing_ || !playingClip_) return 0;
  const double length = playingClip_->length;
  const double head = playhead();
  if (length <= 0) return 0;
  // For a 3 s clip a playhead of 7 reads as 1 when looping and as 3 when not.
  return loop ? std::fmod(head, length) : std::min(head, length);
}

void AudioSource::setTime(double seconds) {
  // syncedAt_ moves along with position_, or the time already played would be added to the new
  // position.
  position_ = std::max(0.0, seconds);
  syncedAt_ = now();
}

float AudioSource::backendVolume(float volumeScale) const {
  if (mute) return 0;
  // The listener volume is left out here because the backend already holds it as master volume;
  // audibleVolume multiplies it in.
  return std::clamp(volume, 0.0f, 1.0f) * volumeScale * audio().spatialGain(*this);
}

float AudioSource::audibleVolume() const { return backendVolume(1) * audio().listenerVolume(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) return;
  // Play on a paused source resumes where it was; with another clip set, it starts that one from
  // the beginning.
  if (paused_ && playingClip_ == clip) return UnPause();
  stopClip();
  startClip();
}

void AudioSource::startClip() {
  playing_ = true;
  paused_ = false;
  playingClip_ = clip;
  position_ = 0;
  syncedAt_ = now();
  voice_ = audio().newVoice();
  sentVolume_ = backendVolume(1);
  audio().backend().play({voice_, playingClip_, sentVolume_, pitch, loop, 0});
  record(*playingClip_, 1, false);
}

void AudioSource::stopClip() {
  // Voice 0 means nothing was started. find may return null, in which case there is no backend to
  // tell and just the state is cleared.
  if (voice_ != 0)
    if (AudioSystem* system = AudioSystem::find(engine())) system->backend().stop(voice_);
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  playingClip_.reset();
  position_ = 0;
}

void AudioSource::stopOneShots() {
  if (AudioSystem* system = AudioSystem::find(engine()))
    for (const OneShot& s : oneShots_) system->backend().stop(s.voice);
  oneShots_.clear();
}

void AudioSource::Stop() {
  stopClip();
  stopOneShots();
}

void AudioSource::Pause() {
  if (!clipSounding()) return;
  // Must be taken before paused_ is set, because playhead returns the old position_ once the
  // source is paused.
  position_ = playhead();
  paused_ = true;
  audio().backend().setPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Restarts the clock, so that the time spent paused is not counted as played.
  syncedAt_ = now();
  audio().backend().setPaused(voice_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  // The end time is fixed with the pitch of this moment; a later pitch change does not move it.
  OneShot shot{audio().newVoice(), oneShot, volumeScale, now() + secondsAtPitch(*oneShot), backendVolume(volumeScale)};
  audio().backend().play({shot.voice, oneShot, shot.sentVolume, pitch, false, 0});
  record(*oneShot, volumeScale, true);
  oneShots_.push_back(std::move(shot));
}

void AudioSource::record(const AudioClip& played, float volumeScale, bool oneShot) {
  PlayRecord r;
  r.time = now();
  r.source = gameObject().path();
  r.clip = played.name();
  // The volume as set, without mute or distance; audibleVolume below includes both and the
  // listener volume.
  r.volume = std::clamp(volume, 0.0f, 1.0f) * volumeScale;
  r.audibleVolume = backendVolume(volumeScale) * audio().listenerVolume();
  r.oneShot = oneShot;
  r.loop = oneShot ? false : loop;
  r.pitch = pitch;
  audio().addRecord(std::move(r));
}

GameObject* AudioSource::playClipAtPoint(Engine& engine, std::shared_ptr<const AudioClip> clip, Vec3 position,
                                         float volume) {
  PointSound settings;
  settings.volume = volume;
  return playClipAtPoint(engine, std::move(clip), position, settings);
}

GameObject* AudioSource::playClipAtPoint(Engine& engine, std::shared_ptr<const AudioClip> clip, Vec3 position,
                                         const PointSound& settings) {
  if (!clip) return nullptr;
  GameObject& object = engine.createObject("One shot audio");
  object.transform().setPosition(position);
  auto* source = object.addComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  source->volume = settings.volume;
  source->spatialBlend = settings.spatialBlend;
  source->pitch = settings.pitch;
  source->minDistance = settings.minDistance;
  source->maxDistance = settings.maxDistance;
  // Play hands volume and pitch to the backend, so the settings have to be in place before it.
  source->Play();
  // The object lives as long as its sound: a 2 s clip at pitch 0.5 keeps it for 4 s.
  engine.destroy(object, source->secondsAtPitch(*clip));
  return &object;
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::update() {
  syncClip();
  std::erase_if(oneShots_, [t = now()](const OneShot& s) { return s.endsAt <= t; });
  syncVolumes();
}

// Folds the time played into the position, so that a pitch change counts from now on.
void AudioSource::syncClip() {
  if (!playing_ || paused_) return;
  if (clip != playingClip_) return stopClip();  // a new clip waits for Play
  position_ = playhead();
  syncedAt_ = now();
  const double length = playingClip_->length;
  // Wrapping keeps position_ within the clip however long it loops.
  if (loop && length > 0) position_ = std::fmod(position_, length);
  else if (!loop && position_ >= length) stopClip();
}

void AudioSource::syncVolumes() {
  if (playing_) {
    const float v = backendVolume(1);
    // Compares with the volume last sent, not the last computed, so slow fades add up until they
    // pass the threshold and are sent.
    if (std::abs(v - sentVolume_) > kVolumeEpsilon) {
      sentVolume_ = v;
      audio().backend().setVolume(voice_, v);
    }
  }
  for (OneShot& s : oneShots_) {
    const float v = backendVolume(s.volumeScale);
    if (std::abs(v - s.sentVolume) > kVolumeEpsilon) {
      s.sentVolume = v;
      audio().backend().setVolume(s.voice, v);
    }
  }
}

}  // namespace engine
