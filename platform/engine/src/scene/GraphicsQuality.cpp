/*
 * Holds the player's graphics choices and keeps them in settings.json under the persistent data
 * path. The constructor reads the stored level, automatic resolution flag and render scale, and
 * each setter changes one of them and then writes all three through save. Where no level is known,
 * chooseFromFrameTime turns a measured frame time into one and stores it like a choice by hand.
 * presetOf maps a level to its rendering values.
 */
#include "engine/scene/GraphicsQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/Engine.h"

namespace engine {

namespace {

constexpr std::array<std::pair<QualityLevel, std::string_view>, 3> kNames{{
    {QualityLevel::Low, "Low"},
    {QualityLevel::Medium, "Medium"},
    {QualityLevel::High, "High"},
}};

// The lambda takes unsigned char because std::tolower is undefined for negative char values. The
// size check comes first, since std::equal reads b as far as a is long.
bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

std::string_view qualityName(QualityLevel level) {
  for (const auto& [value, name] : kNames)
    if (value == level) return name;
  return "High";
}

std::optional<QualityLevel> qualityFromName(std::string_view name) {
  for (const auto& [value, known] : kNames)
    if (sameLetters(known, name)) return value;
  return std::nullopt;
}

QualityPreset GraphicsQuality::presetOf(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return {512, ShadowFilter::Hard, 30, 0.6f, 0.4f, false};
    case QualityLevel::Medium: return {1024, ShadowFilter::Soft, 45, 0.75f, 0.5f, true};
    case QualityLevel::High: return {2048, ShadowFilter::Smooth, 60, 1.0f, 0.6f, true};
  }
  return {};
}

GraphicsQuality::GraphicsQuality(Engine& engine) {
  file_.open(engine.application().persistentDataPath() + "/settings.json", &engine.log());
  if (auto saved = qualityFromName(file_.getString("quality"))) {
    level_ = *saved;
    // chosen_ is set only when the stored name is a known level; a misspelt name is logged and
    // leaves the default level in place.
    chosen_ = true;
  } else if (file_.hasKey("quality")) {
    engine.log().error("settings.json: unknown quality '" + file_.getString("quality") +
                         "' (Low, Medium or High); measuring the first frames instead");
  }
  autoResolution_ = file_.getInt("autoResolution", 1) != 0;
  // Clamped on reading as well as in setFixedRenderScale, since the file can hold any number: 0.1
  // becomes 0.25 and 3 becomes 1.
  fixedRenderScale_ = std::clamp(file_.getFloat("renderScale", 1.0f), 0.25f, 1.0f);
}

GraphicsQuality& GraphicsQuality::of(Engine& engine) { return engine.service<GraphicsQuality>(); }

void GraphicsQuality::setLevel(QualityLevel level) {
  level_ = level;
  chosen_ = true;
  save();
}

void GraphicsQuality::cycle() {
  setLevel(level_ == QualityLevel::Low ? QualityLevel::Medium
           : level_ == QualityLevel::Medium ? QualityLevel::High
                                             : QualityLevel::Low);
}

void GraphicsQuality::setAutoResolution(bool on) {
  autoResolution_ = on;
  save();
}

void GraphicsQuality::setFixedRenderScale(float scale) {
  fixedRenderScale_ = std::clamp(scale, 0.25f, 1.0f);
  save();
}

// The limits are relative to the frame budget. If the budget were 10 ms, a median up to 8 ms would
// give High, up to 12.5 ms Medium, and anything slower Low.
QualityLevel GraphicsQuality::chooseFromFrameTime(double medianMs) {
  const QualityLevel level = medianMs <= kFrameBudgetMs * 0.8    ? QualityLevel::High
                             : medianMs <= kFrameBudgetMs * 1.25 ? QualityLevel::Medium
                                                                 : QualityLevel::Low;
  setLevel(level);
  return level;
}

void GraphicsQuality::save() {
  // The count rises on each save, even when the new value equals the old one.
  ++revision_;
  // The file is written on each set; a change of quality is rare enough for three small writes.
  file_.setInt("autoResolution", autoResolution_ ? 1 : 0);
  file_.setFloat("renderScale", fixedRenderScale_);
  file_.setString("quality", qualityName(level_));
}

}  // namespace engine
