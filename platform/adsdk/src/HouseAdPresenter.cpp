/*
 * Builds ad views from templates and keeps track of them in front_, the one full-screen ad, and
 * banners_, the banner slots. openFullScreen fills front_ and takes the game's input; releaseFront
 * and viewGone empty it, give the input back and, except on a withdrawal, report the ad closed
 * through AdNetworkWork. addBanner only lists a banner: frame later compares the slot with its
 * banner and makes, replaces, hides or drops the view. Views call back with themselves as the
 * argument, which is matched against front_ or the slots before an ad is told anything.
 */
#include "HouseAdPresenter.h"

#include <algorithm>
#include <map>
#include <string>

#include "AdNetworkWork.h"
#include "adsdk/AdSdk.h"
#include "adsdk/BannerView.h"
#include "adsdk/HouseAdView.h"
#include "adsdk/HouseBannerView.h"
#include "adsdk/RewardedAd.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace adsdk::detail {

namespace {

// Fills the "{name}" places of the copy's texts with the host's values; a place the host has no
// value for reads as a dash, never as its name.
void fillValues(engine::GameObject& copy, const std::map<std::string, std::string>& values) {
  for (engine::Text* text : copy.getComponentsInChildren<engine::Text>(true)) {
    std::string& t = text->text;
    for (std::size_t open = t.find('{'); open != std::string::npos; open = t.find('{', open)) {
      const std::size_t close = t.find('}', open);
      // A brace that is never closed ends the scan and leaves the rest of the text as it is.
      if (close == std::string::npos) break;
      const auto value = values.find(t.substr(open + 1, close - open - 1));
      const std::string with = value != values.end() ? value->second : "-";
      t.replace(open, close - open + 1, with);
      // Goes on behind the inserted value, so braces inside a value are not filled again. In "{n}
      // left" with n as 7, open is 0 and close is 2; the text becomes "7 left" and the search
      // resumes at 1.
      open += with.size();
    }
  }
}

void setTestBadge(const engine::Ref<engine::GameObject>& badge, bool shown) {
  if (engine::GameObject* b = badge.get()) b->setActive(shown);
}

// Anchors of each banner position in the screen: the pivot sits on the anchor.
engine::Vec2 anchorOf(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0, 0};
}

}  // namespace

engine::GameObject& HouseAdPresenter::root() {
  // A root already marked for destruction counts as gone: a view parented to it would go down with
  // it.
  if (engine::GameObject* existing = root_.get(); existing && !existing->isDestroyPending()) return *existing;
  engine::GameObject& made = sdk_.engine().createObject(kRootName);
  auto* canvas = made.addComponent<engine::Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1280, 720};
  canvas->screenMatchMode = engine::CanvasScreenMatch::Expand;  // the whole card on any screen
  made.dontDestroyOnLoad();
  root_.reset(&made);
  return made;
}

HouseAdView& HouseAdPresenter::openFullScreen(const char* templateName, const std::shared_ptr<AdObject>& ad) {
  engine::Engine& engine = sdk_.engine();
  const auto look = engine.findTemplate(templateName);
  if (!look) throw std::runtime_error(std::string("no template ") + templateName);
  engine::GameObject* copy = engine.instantiate(*look, &root().transform());
  HouseAdView* view = copy ? copy->getComponent<HouseAdView>() : nullptr;
  if (!view) {
    // The copy already hangs under the root, so it has to be removed before the throw.
    if (copy) engine.destroy(*copy);
    throw std::runtime_error(std::string("template ") + templateName + " has no HouseAdView");
  }
  view->presenter_ = this;
  // The creative has to be set before refresh(), which picks the card from it.
  view->creative = AdNetworkWork::creative(*ad);
  fillValues(*copy, sdk_.houseAdValues_ ? sdk_.houseAdValues_() : std::map<std::string, std::string>{});
  setTestBadge(view->testBadge, sdk_.requestConfiguration().servesTestAds());
  view->refresh();
  // Set only after the last throw above, so a look that cannot be made leaves no ad in front. The
  // view is kept twice: as a Ref for reaching it, and as a plain address that names the holder of
  // the input.
  front_ = Front{ad, engine::Ref<HouseAdView>(view), view};
  engine.input().holdForOverlay(view);
  return *view;
}

void HouseAdPresenter::present(const std::shared_ptr<AdObject>& ad) {
  openFullScreen(ad->kind() == AdObject::Kind::Rewarded ? kRewardedTemplate : kInterstitialTemplate, ad);
}

bool HouseAdPresenter::fullScreenShowing() const { return front_.has_value(); }

void HouseAdPresenter::releaseFront(bool notifyClosed) {
  if (!front_) return;
  // front_ is emptied before anything is called, so a call that comes back in finds no ad in front
  // and cannot close the same one twice.
  Front front = std::move(*front_);
  front_.reset();
  sdk_.engine().input().releaseOverlay(front.holder);
  if (HouseAdView* view = front.view.get()) {
    // Keeps the view's onDestroy from reporting through viewGone an ad that is already being
    // released here.
    view->closed_ = true;
    sdk_.engine().destroy(view->gameObject());
  }
  if (notifyClosed) AdNetworkWork::closed(sdk_, front.ad);
}

void HouseAdPresenter::closed(HouseAdView& view) {
  if (front_ && front_->view.get() == &view) releaseFront(true);
}

void HouseAdPresenter::viewGone(HouseAdView& view) {
  sdk_.engine().input().releaseOverlay(&view);
  // Matched by the stored address, so the test does not depend on what the Ref yields while the
  // view is being destroyed.
  if (front_ && front_->holder == &view) {
    // Taken off the screen by something else (the game going away): the ad has closed all the same.
    Front front = std::move(*front_);
    front_.reset();
    AdNetworkWork::closed(sdk_, front.ad);
  }
}

void HouseAdPresenter::rewardEarned(HouseAdView& view) {
  // The kind check is also what makes the cast below valid.
  if (!front_ || front_->view.get() != &view || front_->ad->kind() != AdObject::Kind::Rewarded) return;
  auto& video = static_cast<RewardedAd&>(*front_->ad);
  // The flag lives on the ad, not on the view, and exchange tests and sets it in one step.
  if (video.rewardEarned_.exchange(true)) return;  // once per video
  AdNetworkWork::rewarded(sdk_, front_->ad);
}

// One ad can match both parts: a banner opened in full is in front and has its slot too. The slot
// itself stays listed until frame() finds its banner destroyed or gone.
void HouseAdPresenter::withdraw(const AdObject& ad) {
  if (front_ && front_->ad.get() == &ad) releaseFront(false);
  for (Banner& slot : banners_)
    if (slot.ad.lock().get() == &ad)
      if (engine::GameObject* view = slot.view.get()) sdk_.engine().destroy(*view);
}

// ---- banners ----------------------------------------------------------------------------------

void HouseAdPresenter::addBanner(const std::shared_ptr<BannerView>& banner) { banners_.push_back({banner, {}, 0}); }

void HouseAdPresenter::placeBanner(Banner& slot, BannerView& banner) {
  engine::Engine& engine = sdk_.engine();
  const auto look = engine.findTemplate(kBannerTemplate);
  engine::GameObject* copy = look ? engine.instantiate(*look, &root().transform()) : nullptr;
  if (!copy) return;
  auto* rect = copy->getComponent<engine::RectTransform>();
  if (!rect) rect = copy->addComponent<engine::RectTransform>();
  const engine::Vec2 anchor = anchorOf(banner.position());
  // With the pivot on the anchor, the banner's own edge or corner meets the screen's: Top gives
  // {0.5, 1}, the middle of the banner's upper edge on the middle of the screen's.
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {static_cast<float>(banner.size().width), static_cast<float>(banner.size().height)};
  fillValues(*copy, sdk_.houseAdValues_ ? sdk_.houseAdValues_() : std::map<std::string, std::string>{});
  if (auto* view = copy->getComponent<HouseBannerView>()) {
    view->presenter_ = this;
    view->creative = AdNetworkWork::creative(banner);
    setTestBadge(view->testBadge, sdk_.requestConfiguration().servesTestAds());
    view->showSlide(view->creative);
  }
  slot.view.reset(copy);
}

void HouseAdPresenter::frame() {
  if (banners_.empty()) return;
  for (Banner& slot : banners_) {
    const std::shared_ptr<BannerView> banner = slot.ad.lock();
    engine::GameObject* view = slot.view.get();
    if (!banner || banner->isDestroyed()) {
      if (view) sdk_.engine().destroy(*view);
      // Only marks the slot: the reset pointer counts as expired, and erase_if removes the slot
      // after the loop, which must not lose elements while it runs.
      slot.ad.reset();
      continue;
    }
    const int generation = banner->generation_.load(std::memory_order_acquire);
    const bool wanted = banner->isLoaded() && !banner->isHidden();
    // A slot showing load 1 whose banner is at load 2 gets a fresh copy. A load that arrives while
    // the banner is hidden waits here until it is shown, since the slot's number stays behind.
    if (wanted && generation != slot.generation) {
      // A new load: its creative on the screen, and the impression told once.
      if (view) sdk_.engine().destroy(*view);
      placeBanner(slot, *banner);
      slot.generation = generation;
      AdNetworkWork::bannerSeen(sdk_, banner);
    } else if (view && view->activeSelf() != wanted) {
      view->setActive(wanted);
    }
  }
  std::erase_if(banners_, [](const Banner& slot) { return slot.ad.expired(); });
}

void HouseAdPresenter::bannerClicked(HouseBannerView& view) {
  // A click while a full-screen ad is in front is ignored, so front_ is not overwritten.
  if (front_) return;
  for (Banner& slot : banners_)
    if (slot.view.get() == &view.gameObject())
      if (std::shared_ptr<BannerView> banner = slot.ad.lock()) {
        HouseAdView& full = openFullScreen(kInterstitialTemplate, banner);
        full.closeAfter = 0;  // an ad the player opened closes at once
        full.creative = view.creative;
        // openFullScreen has already refreshed with the template's own wait, so the button and
        // card are brought up to date again; with closeAfter at 0 the view is closable from the
        // start.
        full.refresh();
        AdNetworkWork::bannerOpened(sdk_, banner);
        return;
      }
}

}  // namespace adsdk::detail
