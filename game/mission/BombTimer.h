#pragma once
// A time bomb placed in a level: from its first frame it counts down on the HUD counter and blows
// up when the time is out, unless it is defused first. The explosion and the defusal are
// objectives ("TimeBomb", "BombDiffuse"). A bomb that is there from the level's start is lit when
// the mission begins (the player closes the briefing), not while the briefing is still read.
#include <string>

#include "engine/Component.h"

namespace torvane {

class BombTimer : public engine::Behaviour {
  TORVANE_COMPONENT(BombTimer, engine::Behaviour)
 public:
  static constexpr float kExplosionDamage = 100;  // sets the bomb's explosive off

  engine::Ref<engine::GameObject> enableFire;  // switched on by the explosion
  engine::Ref<engine::GameObject> light;       // destroyed when the bomb blows up or is defused
  float next = 0;                              // game time of the next countdown display
  bool explode = true;                         // false once defused
  bool lit = false;                            // the fuse burns

  void Execute();
  void StopTimer();
  float secondsShown() const { return timeDuration; }

  // The counter's text: the seconds in the shortest form that reads back the same (30, 2.5).
  static std::string CountdownText(float seconds);

  void start() override;
  void update() override;
  static void reflect(engine::TypeBuilder<BombTimer>& t);

 private:
  float timeDuration = 0;  // seconds to the explosion, and the countdown shown
  bool showUI = false;     // show the countdown on the HUD counter

  void silence(bool loopingOnly);
  void lightFuse();
};

}  // namespace torvane
