// The scenes' bindings of the controller's event lists: the result screen's music stops while an
// ad is open and goes on when it closes, the ad having been asked for as the level was won.
#include "adsdk/InterstitialAd.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "mission/ResultSceneFixture.h"

using namespace missiontest;

TEST_F(ResultScene, TheMusicStopsWhileTheAdTheWinAskedForIsOpen) {
  open({.level = 1, .won = true});
  engine::AudioSource& music = *torvane::SoundManager::Instance->audioSource;
  ASSERT_TRUE(music.isPlaying());
  for (int i = 0; i < 120 && !(ads->interstitialAd && ads->interstitialAd->isLoaded()); ++i) e->tick(1.0 / 60);
  ads->ShowInterstitialAd();
  e->runFrames(2);
  EXPECT_FALSE(music.isPlaying());
  e->runFrames(5 * 60);
  EXPECT_EQ(engine::UiSystem::of(*e).click(at("AdSdk/Interstitial/Frame/Close")), "");
  e->runFrames(2);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(errorCount(), 0);
}
