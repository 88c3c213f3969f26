// Automatic resolution: how the render scale answers frame times.
#include "render/ResolutionScaler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace render {
namespace {

constexpr double kBudget = 1000.0 / 60.0;

// Frame time of a frame whose cost is `fixed` plus `perPixel` at full scale, drawn at `scale`.
double frameAt(float scale, double fixed, double perPixel) { return fixed + perPixel * scale * scale; }

// Plays `frames` frames of a machine with that cost model and returns the scale it settles on.
float settle(ResolutionScaler& scaler, double fixed, double perPixel, int frames = 600) {
  for (int i = 0; i < frames; ++i) scaler.addFrame(frameAt(scaler.scale(), fixed, perPixel));
  return scaler.scale();
}

TEST(ResolutionScaler, SettlesWhereTheFrameFitsTheBudgetAndStaysInItsLimits) {
  struct Case {
    const char* machine;
    double fixed, perPixel;
    float expectLow, expectHigh;
  } cases[] = {
      {"fast: full scale", 2, 6, 1.0f, 1.0f},
      {"twice the budget: scaled down until it fits", 4, 30, 0.5f, 0.7f},
      {"hopeless: held at the lowest scale", 20, 40, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    ResolutionScaler scaler(kBudget);
    scaler.setLimits(0.5f, 1.0f);
    scaler.reset(1.0f);
    const float scale = settle(scaler, c.fixed, c.perPixel);
    EXPECT_GE(scale, c.expectLow) << c.machine;
    EXPECT_LE(scale, c.expectHigh) << c.machine;
    if (c.expectLow > 0.5f && c.expectHigh < 1.0f)
      EXPECT_LE(frameAt(scale, c.fixed, c.perPixel), kBudget) << c.machine << ": settled within the budget";
    EXPECT_NEAR(std::fmod(scale + 1e-4f, ResolutionScaler::kStep), 0.0f, 1e-3f) << c.machine << ": whole steps";
  }
}

TEST(ResolutionScaler, ASpikeStepsDownAtOnceAndQuickFramesClimbBackSlowly) {
  ResolutionScaler scaler(kBudget);
  scaler.setLimits(0.5f, 1.0f);
  scaler.reset(1.0f);
  for (int i = 0; i < ResolutionScaler::kSettleFrames; ++i) scaler.addFrame(10);
  scaler.addFrame(40);  // one frame far over budget
  const float afterSpike = scaler.scale();
  EXPECT_LT(afterSpike, 1.0f);
  // Quick frames raise it one step at a time, no sooner than kRaiseAfter frames apart.
  int frames = 0;
  while (scaler.scale() == afterSpike && frames < 1000) {
    scaler.addFrame(5);
    ++frames;
  }
  EXPECT_GE(frames, ResolutionScaler::kSettleFrames + ResolutionScaler::kRaiseAfter);
  EXPECT_NEAR(scaler.scale(), afterSpike + ResolutionScaler::kStep, 1e-4f);
}

TEST(ResolutionScaler, NarrowedLimitsClampTheScaleAndBadTimesAreIgnored) {
  ResolutionScaler scaler(kBudget);
  scaler.reset(1.0f);
  scaler.setLimits(0.4f, 0.6f);
  EXPECT_FLOAT_EQ(scaler.scale(), 0.6f);
  scaler.setLimits(0.1f, 2.0f);  // beyond 0.25..1
  EXPECT_FLOAT_EQ(scaler.minScale(), 0.25f);
  EXPECT_FLOAT_EQ(scaler.maxScale(), 1.0f);
  const float before = scaler.scale();
  for (const double bad : {0.0, -3.0, double(NAN), double(INFINITY)}) EXPECT_FLOAT_EQ(scaler.addFrame(bad), before);
}

}  // namespace
}  // namespace render
