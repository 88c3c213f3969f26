// The house ads drawn over a scene the way the game draws them: the full-screen ads cover the
// game with their backdrop and draw their card and every text; the banner draws in its corner.
// Skips where no display can be had. With TORVANE_AD_SHOTS=DIR the pictures are written there.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "OffscreenView.h"
#include "ads/GoogleAdMobController.h"
#include "adsdk/AdSdk.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/VirtualDisplay.h"

namespace {

// The rectangles in the tests below are given in pixels of this picture size.
constexpr int kWidth = 1280, kHeight = 720;

// Counts pixels whose first three bytes differ, leaving out the fourth. The rectangle is clipped
// to the picture, so an ad item reaching past the edge does no harm, but both pictures need the
// same size.
int changedPixels(const render::Image& a, const render::Image& b, const engine::Rect& r) {
  int changed = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.height, static_cast<int>(r.y + r.height)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.width, static_cast<int>(r.x + r.width)); ++x)
      if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 3) != 0) ++changed;
  return changed;
}

// Samples every third pixel both ways, enough to tell a flat area from a picture: a 120x60 area
// gives 800 samples. There is no clipping here, so the rectangle must lie inside the image.
int distinctColours(const render::Image& image, const engine::Rect& r) {
  std::set<std::uint32_t> seen;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 3)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 3) {
      const std::uint8_t* p = image.pixel(x, y);
      seen.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    }
  return static_cast<int>(seen.size());
}

class HouseAdsDrawn : public ::testing::Test {
 protected:
  // Skipping and fatal assertions return from the function they stand in, so this work belongs in
  // SetUp and not in a constructor. After a skip the test body does not run, and the pointers stay
  // null.
  void SetUp() override {
    const auto display = render::ensureDisplay();
    if (!display.available) GTEST_SKIP() << "no display for drawing: " << display.message;
    view = std::make_unique<frontendtest::OffscreenView>(kWidth, kHeight);
    engine::EngineOptions eo;
    eo.contentDir = TORVANE_CONTENT_DIR;
    // The process id keeps test processes that run side by side from sharing one data directory.
    eo.dataDir = testing::TempDir() + "/torvane-house-ads-" + std::to_string(::getpid());
    e = std::make_unique<engine::Engine>(eo);
    ASSERT_TRUE(e->loadSceneNow("Lineup"));
    ads = e->instantiate(*e->findTemplate("ads/AdController"))->getComponent<torvane::GoogleAdMobController>();
    e->runFrames(60);
  }
  template <class Done>
  void until(Done done) {
    // Gives up after 600 ticks, ten seconds of engine time, so an ad that does not load fails the
    // test instead of hanging it.
    for (int i = 0; i < 600 && !done(); ++i) e->tick(1.0 / 60);
    ASSERT_TRUE(done());
  }
  // Draws the frame; checks that the ad's texts are drawn where they stand; keeps it to look at.
  render::Image drawAd(const std::string& name) {
    const render::Image full = view->draw(*e);
    // The picture is saved before the redraw below, which draws the frame without its texts.
    if (const char* dir = std::getenv("TORVANE_AD_SHOTS")) view->save(std::string(dir) + "/" + name + ".png");
    // Text items are taken out of the view's draw list, and redraw paints what is left. The two
    // pictures then differ just where text was drawn.
    std::erase_if(view->list.ui, [](const render::UiItem& item) { return std::holds_alternative<render::UiText>(item); });
    const render::Image withoutTexts = view->redraw();
    for (const engine::UiDrawItem& item : engine::UiSystem::of(*e).drawOrder()) {
      const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
      // Finding the prefix at position 0 means the path starts with "AdSdk". The game's own texts
      // and empty ones are skipped, as they say nothing about the ads.
      if (!text || text->gameObject().path().rfind("AdSdk", 0) != 0 || text->visibleText().empty()) continue;
      EXPECT_GT(changedPixels(full, withoutTexts, item.screenRect), 20) << "no text drawn for '" << text->gameObject().path() << "'";
    }
    return full;
  }

  // Members are destroyed in reverse order, so the engine goes before the view. The controller
  // pointer does not own anything; its object was instantiated in the engine.
  std::unique_ptr<frontendtest::OffscreenView> view;
  std::unique_ptr<engine::Engine> e;
  torvane::GoogleAdMobController* ads = nullptr;
};

}  // namespace

TEST_F(HouseAdsDrawn, FullScreenAdsCoverTheGameWithTheirCard) {
  // Taken before any ad is shown, as the reference for what the game alone looks like.
  const render::Image game = view->draw(*e);
  ads->RequestInterstitial();
  // The rewarded ad is tested for null before it is asked whether it has loaded, so the wait also
  // covers the time until it exists. Both ads are needed later in this test.
  until([&] { return ads->interstitialAd->isLoaded() && ads->rewardedAd && ads->rewardedAd->isLoaded(); });
  ads->ShowInterstitialAd();
  e->runFrames(2);
  const render::Image interstitial = drawAd("interstitial");
  const engine::Rect corner{0, 0, 120, 60}, card{200, 150, 880, 420};
  // The corner may hold at most one colour more than the bare game did, so a busy scene showing
  // through or extra drawing there would be noticed.
  EXPECT_LT(distinctColours(interstitial, corner), distinctColours(game, corner) + 2) << "the backdrop hides the game";
  for (int x : {5, kWidth - 5})
    for (int y : {kHeight / 2, kHeight - 5}) {
      const std::uint8_t* p = interstitial.pixel(x, y);
      // The three channels sum to 765 for white; below 90 means under 30 per channel on average,
      // close to black. The points lie 5 pixels in from the sides, outside the card.
      EXPECT_LT(p[0] + p[1] + p[2], 90) << x << "," << y;
    }
  EXPECT_GT(distinctColours(interstitial, card), 40) << "the card's picture";
  // The ad is left running for 300 frames before its close button is used, and it has to be closed
  // before the rewarded ad is shown.
  e->runFrames(5 * 60);
  drawAd("interstitial-closable");
  EXPECT_EQ(engine::UiSystem::of(*e).click(*e->findByPath("AdSdk/Interstitial/Frame/Close")), "");
  e->runFrames(2);

  ads->ShowRewardedAd();
  e->runFrames(6 * 60);
  const render::Image video = drawAd("rewarded");
  EXPECT_GT(distinctColours(video, card), 40);
}

TEST_F(HouseAdsDrawn, TheBannerDrawsInTheBottomLeftCorner) {
  const render::Image game = view->draw(*e);
  ads->RequestSmallBannerAd();
  until([&] { return e->findByPath("AdSdk/Banner") != nullptr; });
  e->runFrames(1);
  const render::Image banner = drawAd("banner");
  // Image rows count from the top, so the bottom strip starts at 720 - 50 = 670. Of its 320 * 50 =
  // 16000 pixels more than 14400 must change; the remaining tenth allows for banner pixels that
  // happen to match the scene behind.
  EXPECT_GT(changedPixels(game, banner, {0, kHeight - 50, 320, 50}), 320 * 50 * 9 / 10);
}
