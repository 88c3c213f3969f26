#pragma once
// The ears of the scene (on the player's camera). Sources are heard relative to the first active,
// enabled listener; with none, nothing is heard. The global listener volume is the mute switch of
// the whole game and lasts across scene loads.
#include "engine/Component.h"

namespace engine {

class AudioListener : public Behaviour {
  TORVANE_COMPONENT(AudioListener, Behaviour)
 public:
  static float volume(Engine& engine);
  static void setVolume(Engine& engine, float volume);
  // The same for the running game's engine.
  static float volume();
  static void setVolume(float volume);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
