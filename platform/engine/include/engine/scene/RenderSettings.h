#pragma once
// The scene's environment: ambient light, fog and the sky. One per scene; the sky's material
// properties are set by name the way game code addresses a sky material ("_Rotation").
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RenderSettings : public Component {
  TORVANE_COMPONENT(RenderSettings, Component)
 public:
  Color ambientLight{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.78f, 0.86f, 1};
  float fogStartDistance = 30;
  float fogEndDistance = 200;
  std::shared_ptr<const Material> skybox;  // optional: its texture is drawn as the sky
  Color skyZenith{0.24f, 0.45f, 0.80f, 1};
  Color skyHorizon{0.74f, 0.84f, 0.93f, 1};
  Color skyGround{0.40f, 0.38f, 0.35f, 1};
  float skyRotation = 0;  // degrees about the vertical axis: the sky material's "_Rotation"
  float skyClouds = 0.45f;  // 0 a clear sky .. 1 overcast

  static void reflect(TypeBuilder<RenderSettings>& t);

  // The settings of the running scene, or none.
  static RenderSettings* find(Engine& engine);
  // The same, creating a default "RenderSettings" object in the scene when there is none.
  static RenderSettings& of(Engine& engine);

  // Float properties of the sky material. "_Rotation" is `skyRotation`; other names are kept for
  // whoever reads them. An unset property reads as 0.
  void setFloat(std::string_view property, float value);
  float getFloat(std::string_view property) const;
  bool hasFloat(std::string_view property) const;

 private:
  std::map<std::string, float, std::less<>> skyProperties_;
};

}  // namespace engine
