#pragma once
// Puts the SDK's house ads on the screen: the full-screen interstitial and rewarded video, the
// banners at their anchors and a banner opened in full. Everything lives under one canvas object,
// "AdSdk", drawn over the game and kept across scene loads; while a full-screen ad is in front it
// holds the game's input. The looks are templates under content/templates/ui/ads/. Main thread.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace adsdk {
class AdObject;
class AdSdk;
class BannerView;
class HouseAdView;
class HouseBannerView;
}  // namespace adsdk

namespace adsdk::detail {

class HouseAdPresenter {
 public:
  static constexpr const char* kRootName = "AdSdk";
  static constexpr const char* kInterstitialTemplate = "ui/ads/Interstitial";
  static constexpr const char* kRewardedTemplate = "ui/ads/Rewarded";
  static constexpr const char* kBannerTemplate = "ui/ads/Banner";
  static constexpr int kSortOrder = 30000;  // over every canvas of the game

  explicit HouseAdPresenter(AdSdk& sdk) : sdk_(sdk) {}

  // Puts a loaded full-screen ad in front; throws when its look cannot be made.
  void present(const std::shared_ptr<AdObject>& ad);
  bool fullScreenShowing() const;
  void addBanner(const std::shared_ptr<BannerView>& banner);
  // A destroyed ad leaves the screen at once, without a notice.
  void withdraw(const AdObject& ad);
  // Once a frame: banners on and off the screen as they load, hide and go.
  void frame();

  // From the views.
  void closed(HouseAdView& view);
  void rewardEarned(HouseAdView& view);
  void viewGone(HouseAdView& view);
  void bannerClicked(HouseBannerView& view);

 private:
  struct Front {
    std::shared_ptr<AdObject> ad;
    engine::Ref<HouseAdView> view;
    const void* holder;  // what holds the input: the view, as it was put up
  };
  struct Banner {
    std::weak_ptr<BannerView> ad;
    engine::Ref<engine::GameObject> view;
    int generation = 0;  // the load it shows
  };
  engine::GameObject& root();
  HouseAdView& openFullScreen(const char* templateName, const std::shared_ptr<AdObject>& ad);
  void releaseFront(bool notifyClosed);
  void placeBanner(Banner& slot, BannerView& banner);

  AdSdk& sdk_;
  engine::Ref<engine::GameObject> root_;
  std::optional<Front> front_;
  std::vector<Banner> banners_;
};

}  // namespace adsdk::detail
