/*
 * Each frame, apply() writes the current preset into the renderer's settings and frameDone() takes
 * back the time the frame took. While measuring_ is set those times are collected, until
 * finishMeasuring() has a level chosen from them; after that they feed the scaler if automatic
 * resolution is on. The scale it arrives at reaches the renderer with the next apply().
 */
#include "QualityControl.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace torvane {

namespace {

render::ShadowFiltering filteringOf(engine::ShadowFilter filter) {
  switch (filter) {
    case engine::ShadowFilter::Hard: return render::ShadowFiltering::Hard;
    case engine::ShadowFilter::Smooth: return render::ShadowFiltering::Smooth;
    // Off lands here too, but apply() then sets the shadow map's size to 0.
    default: return render::ShadowFiltering::Soft;
  }
}

}  // namespace

// measuring_ is initialised from quality_, so quality_ has to stay declared before it in the
// class.
QualityControl::QualityControl(engine::Engine& engine, bool adaptive)
    : engine_(engine),
      quality_(engine::GraphicsQuality::of(engine)),
      scaler_(engine::GraphicsQuality::kFrameBudgetMs),
      adaptive_(adaptive),
      measuring_(adaptive && !quality_.chosen()) {}

void QualityControl::apply(render::RendererSettings& settings) {
  const engine::QualityPreset preset =
      engine::GraphicsQuality::presetOf(measuring_ ? engine::QualityLevel::High : quality_.level());
  // Only a new revision resets the scaler; a reset on each frame would throw away the scale it had
  // reached from the frame times.
  if (appliedRevision_ != quality_.revision()) {
    appliedRevision_ = quality_.revision();
    scaler_.setLimits(preset.minRenderScale, preset.maxRenderScale);
    const bool automatic = adaptive_ && !measuring_ && quality_.autoResolution();
    scaler_.reset(automatic ? preset.maxRenderScale : std::clamp(quality_.fixedRenderScale(), preset.minRenderScale,
                                                                  preset.maxRenderScale));
  }
  settings.shadowMapSize = preset.shadowFilter == engine::ShadowFilter::Off ? 0 : preset.shadowMapSize;
  settings.shadowFiltering = filteringOf(preset.shadowFilter);
  settings.shadowDistance = preset.shadowDistance;
  settings.renderScale = measuring_ ? 1.0f : scaler_.scale();
  settings.smoothScaling = preset.smoothUpscale;
}

void QualityControl::frameDone(double milliseconds) {
  if (measuring_) {
    firstFrames_.push_back(milliseconds);
    // True at the ninth frame: one to leave out and eight to measure.
    if (firstFrames_.size() > static_cast<size_t>(kMeasuredFrames)) finishMeasuring();
    return;
  }
  if (adaptive_ && quality_.autoResolution()) scaler_.addFrame(milliseconds);
}

void QualityControl::finishMeasuring() {
  std::vector<double> frames(firstFrames_.begin() + 1, firstFrames_.end());
  std::sort(frames.begin(), frames.end());
  // Of eight sorted times this is index 4, the fifth smallest, so a single stalled frame hardly
  // moves it.
  const double median = frames[frames.size() / 2];
  const engine::QualityLevel level = quality_.chooseFromFrameTime(median);
  measuring_ = false;
  char text[160];
  std::snprintf(text, sizeof text, "graphics quality %s, chosen from the first frames at High (%.1f ms each)",
                std::string(engine::qualityName(level)).c_str(), median);
  engine_.log().info(text);
}

}  // namespace torvane
