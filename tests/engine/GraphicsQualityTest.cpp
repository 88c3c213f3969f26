// The graphics quality: kept in the settings file, chosen from a measured start, stepped by the
// pause dialog's quality button; and a level's own environment.
#include <gtest/gtest.h>

#include <fstream>

#include "TempContent.h"
#include "engine/Engine.h"
#include "engine/scene/GraphicsQuality.h"
#include "engine/scene/LevelEnvironment.h"
#include "engine/scene/RenderSettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::GraphicsQuality;
using engine::QualityLevel;

// Engines run one after another over the same content directory. The second sets nothing itself,
// so what it reports has to come from the settings kept by the first.
TEST(GraphicsQuality, TheChoiceIsKeptInTheSettingsFileAndAnUnknownOneIsMeasuredAgain) {
  enginetest::TempContent content;
  {
    auto e = content.engine();
    auto& quality = GraphicsQuality::of(*e);
    EXPECT_FALSE(quality.chosen()) << "a first start measures";
    quality.setLevel(QualityLevel::Medium);
    quality.setAutoResolution(false);
    // Medium and 0.7 differ from the High and 1.0 that the last engine below ends up with, so
    // falling back to those values could not pass for reading the file.
    quality.setFixedRenderScale(0.7f);
  }
  {
    auto e = content.engine();
    const auto& quality = GraphicsQuality::of(*e);
    EXPECT_TRUE(quality.chosen());
    EXPECT_EQ(quality.level(), QualityLevel::Medium);
    EXPECT_FALSE(quality.autoResolution());
    EXPECT_FLOAT_EQ(quality.fixedRenderScale(), 0.7f);
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next engine starts. Opening it also truncates the file, which drops the kept Medium.
  std::ofstream(content.dir() + "/data/settings.json") << R"({"quality": "Ultra", "renderScale": 9})";
  auto e = content.engine();
  const auto& quality = GraphicsQuality::of(*e);
  // An unknown name counts as no choice at all: the level stands at High while chosen() stays
  // false, so a measurement may still decide.
  EXPECT_FALSE(quality.chosen());
  EXPECT_EQ(quality.level(), QualityLevel::High);
  EXPECT_FLOAT_EQ(quality.fixedRenderScale(), 1.0f) << "clamped";
  // Only the newest log line is searched, so anything logged after the complaint during start-up
  // would break this check.
  EXPECT_NE(e->log().lines().back().text.find("Ultra"), std::string::npos);
}

TEST(GraphicsQuality, TheFirstFramesPickThePresetAndPresetsGetCheaperDownwards) {
  // The times sit close on either side of each limit: High gives way to Medium between 13.3 and 14
  // ms, and Medium to Low between 20.8 and 21 ms.
  struct Case {
    double medianMs;
    QualityLevel expected;
  } cases[] = {{7.6, QualityLevel::High}, {13.3, QualityLevel::High}, {14, QualityLevel::Medium},
               {20.8, QualityLevel::Medium}, {21, QualityLevel::Low}, {37, QualityLevel::Low}};
  enginetest::TempContent content;
  auto e = content.engine();
  auto& quality = GraphicsQuality::of(*e);
  // One object takes all the times in turn, so each measurement must replace the level picked by
  // the one before.
  for (const Case& c : cases) {
    EXPECT_EQ(quality.chooseFromFrameTime(c.medianMs), c.expected) << c.medianMs << " ms";
    EXPECT_TRUE(quality.chosen());
  }
  const auto low = GraphicsQuality::presetOf(QualityLevel::Low);
  const auto medium = GraphicsQuality::presetOf(QualityLevel::Medium);
  const auto high = GraphicsQuality::presetOf(QualityLevel::High);
  EXPECT_LT(low.shadowMapSize, medium.shadowMapSize);
  EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
  EXPECT_LT(low.maxRenderScale, medium.maxRenderScale);
  // Medium and High may share a top render scale, while the shadow map has to shrink at every step
  // down.
  EXPECT_LE(medium.maxRenderScale, high.maxRenderScale);
  for (const auto& p : {low, medium, high}) EXPECT_LE(p.minRenderScale, p.maxRenderScale);
}

TEST(GraphicsQuality, TheQualityButtonStepsThroughThePresetsAndShowsTheCurrentOne) {
  enginetest::TempContent content;
  // References inside the scene go by id: the button's click calls Next on its own QualitySetting,
  // whose label field points at the text object. The find calls below go by name instead. The
  // label is no raycast target, so it cannot take the click from the image beneath it.
  content.scene("Menu", R"([
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "button", "name": "Quality", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 50]}},
      {"type": "Image", "fields": {"raycastTarget": true}},
      {"type": "Button", "fields": {"onClick": [{"target": "button", "component": "QualitySetting", "operation": "Next"}]}},
      {"type": "QualitySetting", "fields": {"label": "label"}}]},
    {"id": "label", "name": "Label", "parent": "button", "components": [
      {"type": "RectTransform"}, {"type": "Text", "fields": {"text": "", "raycastTarget": false}}]}
  ])");
  auto e = content.engine();
  // A known level set before loading fixes where the stepping starts.
  GraphicsQuality::of(*e).setLevel(QualityLevel::Medium);
  ASSERT_TRUE(e->loadSceneNow("Menu"));
  e->tick(1.0 / 60);
  auto* label = e->find("Label")->getComponent<engine::Text>();
  EXPECT_EQ(label->text, "QUALITY: MEDIUM");
  // Stepping goes upwards and wraps: Medium to High, High round to Low, then back to Medium after
  // three clicks.
  const char* expected[] = {"QUALITY: HIGH", "QUALITY: LOW", "QUALITY: MEDIUM"};
  for (const char* text : expected) {
    EXPECT_EQ(engine::UiSystem::of(*e).click(*e->find("Quality")), "");
    // No tick runs between click and check, so the step has to rewrite the label within the click
    // itself.
    EXPECT_EQ(label->text, text);
  }
}

// A level's environment holds while the level is on and gives the scene's back when it goes.
TEST(LevelEnvironment, TheActiveLevelsSkyAndFogAreTheScenesAndTheScenesReturn) {
  enginetest::TempContent content;
  // Dusk starts inactive so that the scene's own values can be seen first. Each value checked
  // below differs between the two, for example clouds 0.2 against 0.9.
  content.scene("Levels", R"([
    {"id": "settings", "name": "RenderSettings", "components": [
      {"type": "RenderSettings", "fields": {"fog": false, "skyClouds": 0.2, "skyZenith": [0, 0, 1, 1]}}]},
    {"id": "dusk", "name": "Dusk", "active": false, "components": [
      {"type": "LevelEnvironment", "fields": {"fog": true, "fogEndDistance": 90, "skyClouds": 0.9,
                                              "skyZenith": [0.3, 0.1, 0.2, 1]}}]}
  ])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("Levels"));
  auto& rs = engine::RenderSettings::of(*e);
  EXPECT_FALSE(rs.fog);
  // Passing true includes inactive objects; Dusk is still switched off here and would otherwise be
  // missed.
  const auto levels = e->findObjectsOfType<engine::LevelEnvironment>(true);
  ASSERT_EQ(levels.size(), 1u);
  engine::GameObject& dusk = levels[0]->gameObject();
  // The same rs reference is read before and after with no tick between, so the values must change
  // during setActive.
  dusk.setActive(true);
  EXPECT_TRUE(rs.fog);
  EXPECT_FLOAT_EQ(rs.fogEndDistance, 90);
  EXPECT_FLOAT_EQ(rs.skyClouds, 0.9f);
  EXPECT_FLOAT_EQ(rs.skyZenith.r, 0.3f);
  dusk.setActive(false);
  EXPECT_FALSE(rs.fog);
  EXPECT_FLOAT_EQ(rs.skyClouds, 0.2f);
  // Blue tells the two skies apart: 1 in the scene's settings, 0.2 in Dusk's.
  EXPECT_FLOAT_EQ(rs.skyZenith.b, 1.0f);
}
