/*
 * Turns a banner's slides by its own clock, starting from its creative, and passes a click to the
 * presenter, which opens the banner in full. Without a presenter a click does nothing.
 */
#include "adsdk/HouseBannerView.h"

#include <algorithm>

#include "HouseAdPresenter.h"
#include "ShowOne.h"
#include "engine/Engine.h"

namespace adsdk {

void HouseBannerView::Open() {
  if (presenter_) presenter_->bannerClicked(*this);
}

void HouseBannerView::update() {
  elapsed += static_cast<float>(engine().unscaledDeltaTime());
  // Creative 2 after 9 seconds at 4 seconds a slide asks for 4, wrapped round the list.
  showSlide(creative + static_cast<int>(elapsed / std::max(0.5f, slideSeconds)));
}

void HouseBannerView::showSlide(int index) { slide = detail::showOne(slides, index); }

void HouseBannerView::reflect(engine::TypeBuilder<HouseBannerView>& t) {
  t.field("slides", &HouseBannerView::slides).field("testBadge", &HouseBannerView::testBadge).field("slideSeconds", &HouseBannerView::slideSeconds);
  t.state("elapsed", &HouseBannerView::elapsed).state("slide", &HouseBannerView::slide).state("creative", &HouseBannerView::creative);
  t.op("Open", &HouseBannerView::Open);
}

TORVANE_DEFINE_TYPE(HouseBannerView)

}  // namespace adsdk
