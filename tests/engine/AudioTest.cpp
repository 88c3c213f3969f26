// Audio sources, the listener volume and the play records, on the headless game clock.
#include <gtest/gtest.h>

#include <memory>

#include "TempContentDir.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {

// Gives each test its own content folder, an engine reading from it, and two clips of known
// length: click lasts 0.5 s (30 frames) and music 2 s (120 frames).
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    content.writeWav("audio/click.wav", 0.5);
    content.writeWav("audio/music.wav", 2.0);
    game = std::make_unique<Engine>(EngineOptions{content.path(), content.path() + "/data"});
    click = game->assets().load<AudioClip>("audio/click.wav");
    music = game->assets().load<AudioClip>("audio/music.wav");
  }

  // Turns playOnAwake off and only then assigns the clip, so a source makes no sound and leaves no
  // play record until the test asks for it.
  AudioSource& source(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    auto* s = game->createObject(name).addComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return *s;
  }
  // Looks the system up on each call instead of keeping a reference, so it still works after a
  // test has replaced the engine.
  AudioSystem& audio() { return AudioSystem::of(*game); }

  // Declared before the engine and therefore destroyed after it, so the folder is still there
  // while the engine shuts down.
  torvane_test::TempContentDir content;
  std::unique_ptr<Engine> game;
  std::shared_ptr<const AudioClip> click, music;
};

TEST_F(AudioTest, PlayIsRecordedAndEndsAfterTheClipLengthAtPitch) {
  struct Case {
    float pitch;
    int framesStillPlaying, framesEnded;
  };
  // Playing time is length divided by pitch: 0.5 s lasts 30 frames at pitch 1, 15 at pitch 2 and
  // 60 at pitch 0.5. Each case checks one frame before and one frame after that point.
  for (const Case c : {Case{1, 29, 31}, Case{2, 14, 16}, Case{0.5f, 59, 61}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource& s = source("Speaker", click);
    s.pitch = c.pitch;
    // Each round adds another source to the same engine, so old records are cleared to make the
    // front one belong to this round.
    audio().clearRecords();
    s.Play();
    ASSERT_EQ(audio().records().size(), 1u);
    const PlayRecord& r = audio().records().front();
    EXPECT_EQ(r.source, "Speaker");
    EXPECT_EQ(r.clip, "click");
    EXPECT_FALSE(r.oneShot);
    EXPECT_FALSE(r.loop);
    EXPECT_DOUBLE_EQ(r.time, game->time());
    game->runFrames(c.framesStillPlaying);
    EXPECT_TRUE(s.isPlaying());
    game->runFrames(c.framesEnded - c.framesStillPlaying);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
  }
}

TEST_F(AudioTest, TimeScaleZeroFreezesThePlaybackPosition) {
  AudioSource& s = source("Speaker", click);
  s.Play();
  game->runFrames(15);
  const double before = s.time();
  game->setTimeScale(0);
  // Ten seconds of frames, far longer than the clip, must not move the position while the clock
  // stands. Afterwards 15 + 14 = 29 frames are still playing and 31 are past the end.
  game->runFrames(600);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_DOUBLE_EQ(s.time(), before);
  game->setTimeScale(1);
  game->runFrames(14);
  EXPECT_TRUE(s.isPlaying());
  game->runFrames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, LoopingClipPlaysOnAndWrapsItsTime) {
  AudioSource& s = source("Music", music);
  s.loop = true;
  s.Play();
  game->runFrames(150);  // 2.5 s of a 2 s clip
  EXPECT_TRUE(s.isPlaying());
  // The position wraps at the clip length: 2.5 - 2 = 0.5.
  EXPECT_NEAR(s.time(), 0.5, 1e-6);
  EXPECT_TRUE(audio().records().back().loop);
}

TEST_F(AudioTest, DisabledOrInactiveSourcesDoNotPlay) {
  AudioSource& s = source("Bomb", music);
  s.setEnabled(false);
  // Both calls are dropped while the source is off. They are not kept for later and leave no
  // record.
  s.Play();
  s.PlayOneShot(click);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(audio().records().empty());

  s.setEnabled(true);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  s.gameObject().setActive(false);  // switching off stops it
  EXPECT_FALSE(s.isPlaying());
  s.gameObject().setActive(true);
  EXPECT_FALSE(s.isPlaying()) << "without playOnAwake nothing restarts it";

  s.playOnAwake = true;
  // With playOnAwake set, switching the source on again starts it without a Play call. That is the
  // second record; the first came from the Play above.
  s.setEnabled(false);
  s.setEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(audio().records().size(), 2u);
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndStopEndsThemAll) {
  AudioSource& s = source("Controller", music);
  s.volume = 0.8f;
  s.Play();
  s.PlayOneShot(click, 0.5f);
  ASSERT_EQ(audio().records().size(), 2u);
  const PlayRecord& shot = audio().records().back();
  EXPECT_TRUE(shot.oneShot);
  EXPECT_EQ(shot.clip, "click");
  // The one-shot's own volume is multiplied by the source's: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(shot.volume, 0.4f);
  EXPECT_EQ(s.clip, music) << "a one-shot leaves the source's clip alone";

  s.Stop();
  EXPECT_FALSE(s.isPlaying());

  // A one-shot alone keeps the source playing for its length.
  s.PlayOneShot(click);
  game->runFrames(29);
  EXPECT_TRUE(s.isPlaying());
  game->runFrames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayResumes) {
  AudioSource& s = source("Music", music);
  s.Play();
  game->runFrames(30);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  // Five seconds of frames while paused leave the position at the 0.5 s reached before.
  game->runFrames(300);
  EXPECT_NEAR(s.time(), 0.5, 1e-6);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5, 1e-6);
  EXPECT_EQ(audio().records().size(), 1u) << "resuming is not a new start";
  // With the 30 frames before the pause this makes 119 of the clip's 120; two more take it past
  // the end.
  game->runFrames(89);
  EXPECT_TRUE(s.isPlaying());
  game->runFrames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, ListenerVolumeIsGlobalClampedAndLastsAcrossSceneLoads) {
  content.write("scenes/Next.json", R"({"objects": [{"id": "a", "name": "Anything"}]})");
  EXPECT_EQ(AudioListener::volume(*game), 1.0f);
  AudioListener::setVolume(*game, 0);
  source("Speaker", click).Play();
  // The listener volume lowers only what is heard. The record keeps the source's own volume of 1
  // beside it.
  EXPECT_EQ(audio().records().back().audibleVolume, 0.0f);
  EXPECT_EQ(audio().records().back().volume, 1.0f);

  ASSERT_TRUE(game->loadSceneNow("Next"));
  EXPECT_EQ(AudioListener::volume(), 0.0f) << "the running engine's volume";
  // Values above the range are clamped, so 7 is read back as 1.
  AudioListener::setVolume(7);
  EXPECT_EQ(AudioListener::volume(*game), 1.0f);
}

TEST_F(AudioTest, EachEngineHasItsOwnAudioState) {
  AudioListener::setVolume(*game, 0.25f);
  source("Speaker", click).Play();
  // Destroys the old engine before the new one is built. Assigning the new one directly would have
  // both alive for a moment.
  game.reset();
  // A new engine, quite possibly at the same address, starts afresh.
  game = std::make_unique<Engine>(EngineOptions{content.path(), content.path() + "/data"});
  EXPECT_EQ(AudioListener::volume(*game), 1.0f);
  EXPECT_TRUE(audio().records().empty());
}

TEST(AudioDistance, GainFallsOffBetweenMinAndMaxDistance) {
  struct Case {
    float distance;
    AudioRolloff rolloff;
    float gain;
  };
  // With a minimum of 2 and a maximum of 10, logarithmic gain is minimum / distance, so 2 / 4 =
  // 0.5. The distance stops counting at the maximum, so 100 gives 2 / 10 = 0.2. Linear gain runs
  // down to zero: (10 - 6) / (10 - 2) = 0.5. Within the minimum both give 1.
  for (const Case c : {Case{0.5f, AudioRolloff::Logarithmic, 1}, Case{4, AudioRolloff::Logarithmic, 0.5f},
                       Case{100, AudioRolloff::Logarithmic, 0.2f}, Case{2, AudioRolloff::Linear, 1},
                       Case{6, AudioRolloff::Linear, 0.5f}, Case{20, AudioRolloff::Linear, 0}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(AudioSystem::distanceGain(c.distance, 2, 10, c.rolloff), c.gain, 1e-6f);
  }
}

TEST_F(AudioTest, PositionalSourcesAreHeardRelativeToTheListener) {
  AudioSource& s = source("Siren", music);
  s.spatialBlend = 0.5f;
  s.minDistance = 1;
  s.maxDistance = 100;
  s.transform().setPosition({0, 0, 4});
  EXPECT_EQ(s.audibleVolume(), 0.0f) << "no listener, nothing heard";

  auto* listener = game->createObject("Player").addComponent<AudioListener>();
  // Half of the sound ignores distance and half follows it. Four units away with a minimum of 1
  // the gain is 1 / 4, which gives 0.5 + 0.5 * 0.25 = 0.625.
  EXPECT_NEAR(s.audibleVolume(), 0.5f + 0.5f * 0.25f, 1e-6f);
  listener->setEnabled(false);
  EXPECT_EQ(s.audibleVolume(), 0.0f);
  listener->setEnabled(true);

  // Of two listeners the first object's is heard; the later one only while the first is off.
  const float nearby = 0.5f + 0.5f * 0.25f, far = 0.5f + 0.5f * 0.01f;
  auto* spectator = game->createObject("Spectator").addComponent<AudioListener>();
  // Places the second listener 100 units from the siren at z 4, for a gain of 1 / 100. The two
  // results, 0.625 and 0.505, show which listener is being used.
  spectator->transform().setPosition({0, 0, -96});
  EXPECT_NEAR(s.audibleVolume(), nearby, 1e-6f);
  listener->gameObject().setActive(false);
  EXPECT_NEAR(s.audibleVolume(), far, 1e-6f);
  listener->gameObject().setActive(true);
  EXPECT_NEAR(s.audibleVolume(), nearby, 1e-6f);
  game->destroy(listener->gameObject());
  // Runs one frame after destroying the first listener's object, before checking that the second
  // one has taken over.
  game->tick(1.0 / 60);
  EXPECT_NEAR(s.audibleVolume(), far, 1e-6f);

  s.mute = true;
  EXPECT_EQ(s.audibleVolume(), 0.0f);
}

TEST_F(AudioTest, ClipAtPointPlaysThroughATemporarySourceThatGoesAway) {
  game->createObject("Player").addComponent<AudioListener>();
  GameObject* temp = AudioSource::playClipAtPoint(*game, click, {0, 0, 2}, PointSound{0.75f, 1, 1, 1, 500});
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->transform().position(), Vec3(0, 0, 2));
  const PlayRecord& r = audio().records().back();
  EXPECT_EQ(r.clip, "click");
  EXPECT_FLOAT_EQ(r.volume, 0.75f);
  EXPECT_FLOAT_EQ(r.audibleVolume, 0.75f * 0.5f);  // 1 / 2 at two units
  // Turns false once the object is destroyed. The plain pointer can't tell, so it must not be used
  // after the clip's 30 frames.
  Ref<GameObject> alive(temp);
  game->runFrames(29);
  EXPECT_TRUE(alive);
  game->runFrames(2);
  EXPECT_FALSE(alive);
  // Without a clip no temporary object is made.
  EXPECT_EQ(AudioSource::playClipAtPoint(*game, nullptr, {0, 0, 0}), nullptr);
}

struct BackendCalls : AudioBackend {
  // Points to the test's own list, because the backend itself is handed over to the audio system
  // and the test still has to read the calls.
  std::vector<std::string>* log;
  explicit BackendCalls(std::vector<std::string>* l) : log(l) {}
  void play(const Voice& v) override { log->push_back("play " + v.clip->name() + (v.loop ? " loop" : "")); }
  void stop(VoiceId) override { log->push_back("stop"); }
  void setPaused(VoiceId, bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  // std::to_string writes six decimals, so the first four characters turn 0.500000 into "0.50".
  void setVolume(VoiceId, float v) override { log->push_back("volume " + std::to_string(v).substr(0, 4)); }
  void setMasterVolume(float v) override { log->push_back("master " + std::to_string(v).substr(0, 4)); }
};

TEST_F(AudioTest, BackendIsToldWhatToPlayStopAndHowLoud) {
  std::vector<std::string> calls;
  // The new backend is told the master volume straight away, which is why "master 1.00" comes
  // before the first play.
  audio().setBackend(std::make_unique<BackendCalls>(&calls));
  game->createObject("Player").addComponent<AudioListener>();
  AudioSource& s = source("Music", music);
  s.loop = true;
  s.Play();
  s.volume = 0.5f;
  // A changed volume field reaches the backend when a frame runs. The pause, resume, master volume
  // and stop calls below are passed on without one.
  game->runFrames(1);
  s.Pause();
  s.UnPause();
  AudioListener::setVolume(*game, 0);
  s.Stop();
  EXPECT_EQ(calls, (std::vector<std::string>{"master 1.00", "play music loop", "volume 0.50", "pause", "resume",
                                             "master 0.00", "stop"}));
}

TEST_F(AudioTest, SceneFileSourcesPlayOnAwakeAndBadClipsAreRefused) {
  content.write("scenes/Menu.json", R"({"objects": [{"id": "m", "name": "SoundManager", "components": [
      {"type": "AudioSource", "fields": {"clip": "audio/music.wav", "loop": true, "volume": 0.9}}]}]})");
  content.write("scenes/Broken.json", R"({"objects": [{"id": "m", "name": "SoundManager", "components": [
      {"type": "AudioSource", "fields": {"clip": "audio/missing.wav"}}]}]})");
  ASSERT_TRUE(game->loadSceneNow("Menu"));
  // The scene file says nothing about playOnAwake, so this single record also shows that a source
  // plays on load by default.
  ASSERT_EQ(audio().records().size(), 1u);
  EXPECT_EQ(audio().records().front().source, "SoundManager");
  EXPECT_FLOAT_EQ(audio().records().front().volume, 0.9f);
  EXPECT_TRUE(game->find("SoundManager")->getComponent<AudioSource>()->isPlaying());

  // A clip file that is missing refuses the whole scene, and the error names both the scene file
  // and the field.
  EXPECT_FALSE(game->loadSceneNow("Broken"));
  const std::string error = game->log().lines().back().text;
  EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("field 'clip'"), std::string::npos) << error;
}

}  // namespace
