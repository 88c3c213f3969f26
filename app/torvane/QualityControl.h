#pragma once
// Sets the renderer up from the player's graphics quality each frame: the shadow map's size,
// filtering and reach, and the render scale, which automatic resolution moves to hold the frame
// time. On a first start (no quality in the settings file) the first frames are drawn at High and
// measured, and the preset their time calls for is chosen and saved.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GraphicsQuality.h"
#include "render/Renderer.h"
#include "render/ResolutionScaler.h"

namespace torvane {

class QualityControl {
 public:
  // `adaptive` false keeps every frame at the preset's largest scale and measures nothing: what
  // screenshot runs want, so the same scene gives the same picture.
  QualityControl(engine::Engine& engine, bool adaptive);

  // Before a frame is drawn.
  void apply(render::RendererSettings& settings);
  // After it was shown: its whole time, for the first-frame measurement and automatic resolution.
  void frameDone(double milliseconds);

  float renderScale() const { return scaler_.scale(); }
  bool measuring() const { return measuring_; }

  static constexpr int kMeasuredFrames = 8;  // after one frame of uploads and shader compiles

 private:
  void finishMeasuring();

  engine::Engine& engine_;
  engine::GraphicsQuality& quality_;
  render::ResolutionScaler scaler_;
  bool adaptive_;
  bool measuring_;
  std::uint64_t appliedRevision_ = 0;
  std::vector<double> firstFrames_;
};

}  // namespace torvane
