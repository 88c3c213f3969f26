#pragma once
// The player's graphics quality, kept in settings.json in the data directory: a preset (Low,
// Medium, High) that sets the shadow map's size, filtering and reach and the largest render scale,
// and whether the render scale follows the frame time. Until the player (or an earlier run) has
// chosen, the front end draws its first frames at High, measures them and picks the preset with
// chooseFromFrameTime. Nothing here draws: the front end reads it and sets up its renderer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/PlayerPrefs.h"

namespace engine {

class Engine;

enum class QualityLevel { Low, Medium, High };
// Off: no shadows. Hard: one nearest texel. Soft: the four nearest texels blended. Smooth: four
// blended taps (a 3×3-texel footprint).
enum class ShadowFilter { Off, Hard, Soft, Smooth };

struct QualityPreset {
  int shadowMapSize = 2048;
  ShadowFilter shadowFilter = ShadowFilter::Soft;
  float shadowDistance = 60;  // metres from the camera that get shadows
  float maxRenderScale = 1;   // the 3D view's resolution as a fraction of the screen's, at most
  float minRenderScale = 0.5f;
  bool smoothUpscale = true;  // a view below full scale is filtered up, else its pixels just grow
};

std::string_view qualityName(QualityLevel level);
std::optional<QualityLevel> qualityFromName(std::string_view name);  // letter case ignored

class GraphicsQuality {
 public:
  explicit GraphicsQuality(Engine& engine);

  static GraphicsQuality& of(Engine& engine);
  static QualityPreset presetOf(QualityLevel level);

  QualityLevel level() const { return level_; }
  // True once a level is in the settings file (picked by the player or by a measured start).
  bool chosen() const { return chosen_; }
  QualityPreset preset() const { return presetOf(level_); }
  // Sets and saves the level.
  void setLevel(QualityLevel level);
  // Low → Medium → High → Low: the pause dialog's quality button.
  void cycle();

  // With automatic resolution the render scale moves between the preset's bounds to hold the
  // frame time; without it the fixed scale (clamped to the preset's bounds) is used.
  bool autoResolution() const { return autoResolution_; }
  void setAutoResolution(bool on);
  float fixedRenderScale() const { return fixedRenderScale_; }
  void setFixedRenderScale(float scale);

  // The preset for a machine whose first frames at High took `medianMs` each (whole frames, the
  // window's present included), saved as the player's level. Frame cost falls about with the pixel
  // count, so a machine up to a quarter over the budget is given Medium (at most three quarters of
  // the width and height, a smaller shadow map) and a slower one Low.
  QualityLevel chooseFromFrameTime(double medianMs);

  // Grows on every change, so a front end knows when to set its renderer up again.
  std::uint64_t revision() const { return revision_; }

  static constexpr double kFrameBudgetMs = 1000.0 / 60.0;

 private:
  void save();

  PlayerPrefs file_;
  QualityLevel level_ = QualityLevel::High;
  bool chosen_ = false;
  bool autoResolution_ = true;
  float fixedRenderScale_ = 1;
  std::uint64_t revision_ = 1;
};

}  // namespace engine
