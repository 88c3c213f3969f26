/*
 * Steers a render scale by measured frame times: long frames lower it, a run of quick ones raises
 * it a step. Frames go in one at a time and the current scale comes back. An actual change empties
 * the history and starts a settling count during which frames are ignored, so later decisions rest
 * on times taken at the new scale.
 */
#include "render/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

float clampScale(float scale) { return std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f); }

// Down to the step below (so a change is never lost to rounding), within [low, high].
float snapDown(float scale, float low, float high) {
  const float steps = std::floor(scale / ResolutionScaler::kStep + 1e-4f);
  return std::clamp(steps * ResolutionScaler::kStep, low, high);
}

}  // namespace

ResolutionScaler::ResolutionScaler(double budgetMs)
    : target_(budgetMs * 0.85), spike_(budgetMs * 1.4), raiseBelow_(budgetMs * 0.62) {}

void ResolutionScaler::setLimits(float minScale, float maxScale) {
  min_ = clampScale(minScale);
  max_ = std::max(min_, clampScale(maxScale));
  scale_ = std::clamp(scale_, min_, max_);
}

void ResolutionScaler::reset(float scale) {
  scale_ = std::clamp(clampScale(scale), min_, max_);
  settle_ = kSettleFrames;
  quick_ = 0;
  window_.clear();
}

double ResolutionScaler::medianOfWindow() const {
  std::vector<double> sorted = window_;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

void ResolutionScaler::change(float scale) {
  if (std::abs(scale - scale_) < 1e-4f) return;
  scale_ = scale;
  settle_ = kSettleFrames;
  quick_ = 0;
  window_.clear();
}

float ResolutionScaler::addFrame(double milliseconds) {
  if (!std::isfinite(milliseconds) || milliseconds <= 0) return scale_;
  if (settle_ > 0) {
    --settle_;
    return scale_;
  }
  quick_ = milliseconds < raiseBelow_ ? quick_ + 1 : 0;
  if (milliseconds > spike_ && scale_ > min_) {
    // The square root treats frame time as growing with the square of the scale. With a budget of
    // 16 the target is 13.6, so a 32 ms frame at scale 1 asks for about 0.65 before snapping.
    change(snapDown(scale_ * static_cast<float>(std::sqrt(target_ / milliseconds)), min_, max_));
    return scale_;
  }
  window_.push_back(milliseconds);
  if (window_.size() > static_cast<size_t>(kWindow)) window_.erase(window_.begin());
  if (window_.size() == static_cast<size_t>(kWindow)) {
    const double typical = medianOfWindow();
    if (typical > target_ && scale_ > min_) {
      // A median barely over target gives a factor near 1; taking off at least a step makes the
      // scale move.
      change(snapDown(std::min(scale_ * static_cast<float>(std::sqrt(target_ / typical)), scale_ - kStep), min_, max_));
      return scale_;
    }
  }
  if (quick_ >= kRaiseAfter && scale_ < max_) change(std::min(max_, scale_ + kStep));
  return scale_;
}

}  // namespace render
