#pragma once
// A level's own sky, fog and ambient light: while its object is active (the level is being played)
// they are the scene's render settings; when it is switched off the scene's own come back. Put on
// the root object of a level, so each level of a scene has its weather.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class LevelEnvironment : public Behaviour {
  TORVANE_COMPONENT(LevelEnvironment, Behaviour)
 public:
  Color ambientLight{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.78f, 0.86f, 1};
  float fogStartDistance = 30;
  float fogEndDistance = 200;
  Color skyZenith{0.24f, 0.45f, 0.80f, 1};
  Color skyHorizon{0.74f, 0.84f, 0.93f, 1};
  Color skyGround{0.40f, 0.38f, 0.35f, 1};
  float skyClouds = 0.45f;

  static void reflect(TypeBuilder<LevelEnvironment>& t);

  void onEnable() override;
  void onDisable() override;

 private:
  struct Saved {
    Color ambientLight, fogColor, skyZenith, skyHorizon, skyGround;
    bool fog = false;
    float fogStartDistance = 0, fogEndDistance = 0, skyClouds = 0;
  };
  bool applied_ = false;
  Saved saved_;
};

}  // namespace engine
