// The music player: one track per screen, kept playing across screens that share it.
#include <gtest/gtest.h>

#include <fstream>

#include "core/SingltonClass.h"
#include "core/SoundManager.h"
#include "engine/TempContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace torvane;

namespace {

// A silent 16-bit mono PCM file of `seconds`.
void writeWav(const std::string& path, double seconds) {
  // A sample takes two bytes: two seconds at 8000 samples a second are 16000 samples and 32000
  // bytes of data.
  const std::uint32_t rate = 8000, samples = static_cast<std::uint32_t>(rate * seconds), data = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // WAV numbers have their lowest byte first. The helpers write a value's bytes as they lie in
  // memory, so they rely on a little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes and counts 36 bytes of headers plus the data:
  // 32036 for two seconds.
  u32(36 + data);
  out << "WAVEfmt ";
  // The format block in order: its length of 16, PCM, one channel, samples a second, bytes a
  // second, bytes per sample frame, bits per sample.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(data);
  out << std::string(data, '\0');
}

// Mainmenu has the player on the same object as the progress holder, and Quiet has no player, so a
// track heard in Quiet comes from a player that survived the change of scene.
struct Music : ::testing::Test {
  void SetUp() override {
    // This makes the audio folder exist before writeWav runs, because an ofstream creates files
    // but no folders.
    content.write("audio/.keep", "");
    for (const char* track : {"menu", "gameplay1", "gameplay2", "complete", "fail"})
      writeWav(content.dir() + "/audio/" + track + ".wav", 2.0);
    const std::string player = R"({"id": 1, "name": "Progress", "components": [{"type": "SingltonClass"},
      {"type": "AudioSource"}, {"type": "SoundManager", "fields": {"menuAudioClip": "audio/menu.wav",
       "gameplayAudioClip1": "audio/gameplay1.wav", "gameplayAudioClip2": "audio/gameplay2.wav",
       "levelCompleteAudioClip": "audio/complete.wav", "levelFailAudioClip": "audio/fail.wav"}}]})";
    content.scene("Mainmenu", "[" + player + R"(, {"id": 9, "name": "Listener", "components": [{"type": "AudioListener"}]}])");
    content.scene("Quiet", R"([{"id": 1, "name": "Nobody"}])");
    e = content.engine();
  }
  // Counts how often a clip was started, so 1 after two requests for the same track means that it
  // was not restarted.
  int starts(const std::string& clip) { return static_cast<int>(engine::AudioSystem::of(*e).recordsOf(clip).size()); }
  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> e;
};

}  // namespace

TEST_F(Music, EachScreenPicksItsTrackAndASurvivingPlayerKeepsItPlaying) {
  ASSERT_TRUE(e->loadSceneNow("Mainmenu"));
  SingltonClass::Instance()->gameObject().dontDestroyOnLoad();  // the player sits on the surviving holder
  ASSERT_TRUE(SoundManager::Instance);
  auto& music = *SoundManager::Instance;
  EXPECT_TRUE(music.audioSource->loop);
  music.PlayMenuAudio();
  music.SetVolume(0.9f);
  e->runFrames(30);
  ASSERT_TRUE(e->loadSceneNow("Quiet"));  // level selection: the same player, the same track
  music.PlayMenuAudio();
  music.SetVolume(0.9f);
  EXPECT_EQ(starts("menu"), 1);
  EXPECT_TRUE(music.audioSource->isPlaying());
  music.PlayGameplayAudio1();
  music.SetVolume(0.4f);
  EXPECT_EQ(starts("gameplay1"), 1);
  EXPECT_FLOAT_EQ(music.audioSource->volume, 0.4f);
  EXPECT_EQ(music.audioSource->clip->name(), "gameplay1");
  // Clips are two seconds long. At 60 frames a second this is ten seconds, so a track that did not
  // loop would have ended.
  e->runFrames(600);  // every track loops
  EXPECT_TRUE(music.audioSource->isPlaying());
}

TEST_F(Music, WithoutAPlayerThereIsNoInstance) {
  ASSERT_TRUE(e->loadSceneNow("Quiet"));
  // A scene opened without the menu before it has no player, so code that wants music has to
  // expect an empty Instance.
  EXPECT_FALSE(SoundManager::Instance);
}
