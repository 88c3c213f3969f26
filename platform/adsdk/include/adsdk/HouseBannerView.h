#pragma once
// A house banner at its anchor: a strip whose lines take turns; a click opens the ad in full.
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace adsdk {

namespace detail {
class HouseAdPresenter;
}

class HouseBannerView : public engine::Behaviour {
  TORVANE_COMPONENT(HouseBannerView, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> slides;  // shown in turn
  engine::Ref<engine::GameObject> testBadge;
  float slideSeconds = 4;

  float elapsed = 0;
  int slide = 0;
  int creative = 0;

  void Open();
  void update() override;
  static void reflect(engine::TypeBuilder<HouseBannerView>& t);

 private:
  friend class detail::HouseAdPresenter;
  void showSlide(int index);
  detail::HouseAdPresenter* presenter_ = nullptr;
};

}  // namespace adsdk
