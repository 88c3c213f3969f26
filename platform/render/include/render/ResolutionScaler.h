#pragma once
// Automatic resolution: moves the 3D views' render scale to hold the frame time under a budget. A
// frame's cost falls about with the pixel count (the square of the scale), so after frames over the
// target it steps down by the square root of the overshoot at once; after a long run of frames well
// under it, it steps back up a little. Scales come in steps of 1/20, so the views' target is not
// remade for every small change, and a change is given a few frames to show before the next.
#include <cstddef>
#include <vector>

namespace render {

class ResolutionScaler {
 public:
  explicit ResolutionScaler(double budgetMs = 1000.0 / 60.0);

  // The scale never leaves [minScale, maxScale] (each within 0.25..1); the current one is clamped.
  void setLimits(float minScale, float maxScale);
  float scale() const { return scale_; }
  float minScale() const { return min_; }
  float maxScale() const { return max_; }
  // Starts over at `scale` with no frames seen.
  void reset(float scale);

  // One whole frame's time; returns the scale for the next frame.
  float addFrame(double milliseconds);

  static constexpr float kStep = 0.05f;
  static constexpr int kSettleFrames = 4;   // frames after a change that are not judged
  static constexpr int kWindow = 6;         // frames judged together
  static constexpr int kRaiseAfter = 45;    // frames under the raise threshold before a step up

 private:
  double medianOfWindow() const;
  void change(float scale);

  double target_;      // aimed at, below the budget so the spread of frame times stays inside it
  double spike_;       // a single frame this long steps down at once
  double raiseBelow_;  // frames this quick count towards a step up
  float min_ = 0.5f, max_ = 1;
  float scale_ = 1;
  int settle_ = 0;
  int quick_ = 0;
  std::vector<double> window_;
};

}  // namespace render
