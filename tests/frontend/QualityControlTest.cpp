// How the front end sets the renderer up from the graphics quality: a first start measures its
// first frames at High and keeps the preset they call for; automatic resolution then moves the
// render scale within the preset; screenshot runs stay at the preset's largest scale.
#include <gtest/gtest.h>

#include "QualityControl.h"
#include "engine/TempContent.h"

namespace {

using engine::GraphicsQuality;
using engine::QualityLevel;

// Plays `frames` frames that each take `ms`, setting the renderer up before each.
void play(torvane::QualityControl& control, render::RendererSettings& settings, int frames, double ms) {
  for (int i = 0; i < frames; ++i) {
    control.apply(settings);
    control.frameDone(ms);
  }
}

TEST(QualityControl, AFirstStartMeasuresAtHighThenKeepsThePresetItsFramesCallFor) {
  struct Case {
    double frameMs;
    QualityLevel chosen;
  } cases[] = {{9, QualityLevel::High}, {19, QualityLevel::Medium}, {37, QualityLevel::Low}};
  for (const Case& c : cases) {
    enginetest::TempContent content;
    auto e = content.engine();
    torvane::QualityControl control(*e, true);
    render::RendererSettings settings;
    control.apply(settings);
    EXPECT_TRUE(control.measuring());
    EXPECT_FLOAT_EQ(settings.renderScale, 1.0f) << "measured at full scale";
    EXPECT_EQ(settings.shadowMapSize, GraphicsQuality::presetOf(QualityLevel::High).shadowMapSize);
    play(control, settings, torvane::QualityControl::kMeasuredFrames + 1, c.frameMs);
    EXPECT_FALSE(control.measuring());
    EXPECT_EQ(GraphicsQuality::of(*e).level(), c.chosen) << c.frameMs << " ms";
    control.apply(settings);
    const auto preset = GraphicsQuality::presetOf(c.chosen);
    EXPECT_EQ(settings.shadowMapSize, preset.shadowMapSize);
    EXPECT_FLOAT_EQ(settings.renderScale, preset.maxRenderScale);
    // The next start reads the choice and measures nothing.
    torvane::QualityControl again(*content.engine(), true);
    EXPECT_FALSE(again.measuring());
  }
}

TEST(QualityControl, SlowFramesLowerTheScaleWithinThePresetAndTheQualityButtonResetsIt) {
  enginetest::TempContent content;
  auto e = content.engine();
  GraphicsQuality::of(*e).setLevel(QualityLevel::Medium);
  torvane::QualityControl control(*e, true);
  render::RendererSettings settings;
  play(control, settings, 120, 30);  // far over the budget
  const auto medium = GraphicsQuality::presetOf(QualityLevel::Medium);
  EXPECT_FLOAT_EQ(settings.renderScale, medium.minRenderScale) << "held at the preset's lowest";
  GraphicsQuality::of(*e).cycle();  // to High
  control.apply(settings);
  EXPECT_FLOAT_EQ(settings.renderScale, 1.0f) << "a new preset starts at its largest scale";
  EXPECT_EQ(settings.shadowFiltering, render::ShadowFiltering::Smooth);
}

TEST(QualityControl, ScreenshotRunsKeepThePresetsLargestScaleAndMeasureNothing) {
  enginetest::TempContent content;
  auto e = content.engine();
  torvane::QualityControl control(*e, false);
  render::RendererSettings settings;
  EXPECT_FALSE(control.measuring());
  play(control, settings, 60, 40);
  EXPECT_FLOAT_EQ(settings.renderScale, 1.0f);
  EXPECT_FALSE(GraphicsQuality::of(*e).chosen()) << "nothing saved";
}

}  // namespace
