/*
 * Runs a full-screen ad's clock and derives from it when the ad may close, when a video's reward
 * is earned and what the texts, bar and cards show. update() advances the clock and calls
 * refresh(), which the presenter also calls after setting the view up. Closing and earning go to
 * the presenter, which owns the ad's state.
 */
#include "adsdk/HouseAdView.h"

#include <cmath>
#include <string>

#include "HouseAdPresenter.h"
#include "ShowOne.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace adsdk {

namespace {
// Rounds up, so 2.1 seconds read as 3 and the count reaches 0 only when the time is out; a
// negative rest reads as 0.
int wholeSecondsLeft(float seconds) { return static_cast<int>(std::ceil(std::max(0.f, seconds))); }
}  // namespace

void HouseAdView::Close() {
  if (!closable || closed_) return;
  // Set before the presenter destroys the view, so onDestroy does not report the ad a second time.
  closed_ = true;
  if (presenter_) presenter_->closed(*this);
}

void HouseAdView::update() {
  elapsed += static_cast<float>(engine().unscaledDeltaTime());
  // Comes before refresh() so that the texts change in the frame the reward is earned;
  // rewardEarned keeps it from being reported again.
  if (isVideo() && !rewardEarned && elapsed >= rewardAfter) {
    rewardEarned = true;
    if (presenter_) presenter_->rewardEarned(*this);
  }
  refresh();
  // The back key (Escape, the gamepad's east button) closes what the close button would: the game's
  // keys are the ad's while it is in front.
  const engine::Input& input = engine().input();
  if (closable && (input.deviceKeyDown(engine::Key::Escape) || input.deviceKeyDown(engine::Key::PadEast))) Close();
}

void HouseAdView::refresh() {
  closable = elapsed >= closeAfter;
  if (engine::GameObject* button = closeButton.get()) button->setActive(closable);
  if (isVideo()) {
    if (countdownText) countdownText->setText(rewardEarned ? "Reward earned" : "Reward in " + std::to_string(wholeSecondsLeft(rewardAfter - elapsed)) + " s");
    if (closeLabel) closeLabel->setText(rewardEarned ? "Close" : "Skip video");
    if (progressFill) progressFill->setFillAmount(std::min(1.f, elapsed / rewardAfter));
    // A video walks through its cards: creative 1 with 5 seconds gone at 2 seconds a card gives 1
    // + 2 = 3, which showOne wraps to 0 in a list of three. The floor of 0.5 rules out a division
    // by zero.
    showCard(creative + static_cast<int>(elapsed / std::max(0.5f, cardSeconds)));
  } else {
    if (countdownText) countdownText->setText(closable ? "" : "Close in " + std::to_string(wholeSecondsLeft(closeAfter - elapsed)));
    if (closeLabel) closeLabel->setText("Close");
    showCard(creative);
  }
}

void HouseAdView::showCard(int index) { card = detail::showOne(cards, index); }

void HouseAdView::onDestroy() {
  if (!closed_ && presenter_) presenter_->viewGone(*this);
}

void HouseAdView::reflect(engine::TypeBuilder<HouseAdView>& t) {
  t.field("cards", &HouseAdView::cards)
      .field("closeButton", &HouseAdView::closeButton)
      .field("closeLabel", &HouseAdView::closeLabel)
      .field("countdownText", &HouseAdView::countdownText)
      .field("progressFill", &HouseAdView::progressFill)
      .field("testBadge", &HouseAdView::testBadge)
      .field("closeAfter", &HouseAdView::closeAfter)
      .field("rewardAfter", &HouseAdView::rewardAfter)
      .field("cardSeconds", &HouseAdView::cardSeconds);
  t.state("elapsed", &HouseAdView::elapsed)
      .state("closable", &HouseAdView::closable)
      .state("rewardEarned", &HouseAdView::rewardEarned)
      .state("card", &HouseAdView::card)
      .state("creative", &HouseAdView::creative);
  t.op("Close", &HouseAdView::Close);
}

TORVANE_DEFINE_TYPE(HouseAdView)

}  // namespace adsdk
