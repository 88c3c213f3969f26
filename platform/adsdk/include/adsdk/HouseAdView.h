#pragma once
// A full-screen house ad on the screen: the interstitial (one card, the close button after a few
// seconds) or the rewarded video (its cards in turn, a countdown and a progress bar; the reward
// when the countdown completes; the close button at once, and closing early earns nothing). The
// looks are templates under content/templates/ui/ads/; the SDK puts a copy under its canvas. The
// close button's click, or the back key once it shows, closes the ad.
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace adsdk {

namespace detail {
class HouseAdPresenter;
}

class HouseAdView : public engine::Behaviour {
  TORVANE_COMPONENT(HouseAdView, engine::Behaviour)
 public:
  // The look (authored).
  std::vector<engine::Ref<engine::GameObject>> cards;  // one creative each
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::Text> closeLabel;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::Image> progressFill;  // the video's progress
  engine::Ref<engine::GameObject> testBadge;
  float closeAfter = 5;   // seconds before the close button shows
  float rewardAfter = 0;  // seconds of video before the reward; 0: no reward (an interstitial)
  float cardSeconds = 5;  // a video shows its cards in turn, this long each

  // Where it is (runtime).
  float elapsed = 0;
  bool closable = false;
  bool rewardEarned = false;
  int card = 0;
  int creative = 0;  // the card the network served

  bool isVideo() const { return rewardAfter > 0; }
  void Close();
  void update() override;
  void onDestroy() override;
  static void reflect(engine::TypeBuilder<HouseAdView>& t);

 private:
  friend class detail::HouseAdPresenter;
  void refresh();
  void showCard(int index);
  detail::HouseAdPresenter* presenter_ = nullptr;
  bool closed_ = false;
};

}  // namespace adsdk
