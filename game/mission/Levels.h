#pragma once
// One entry of the mission controller's level table: entry n − 1 belongs to campaign level n. All
// values come from the gameplay scene.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace torvane {

class Levels {
 public:
  engine::Ref<engine::GameObject> LevelsObject;  // the level's object group, off until it is chosen
  int targetScore = 0;                           // 0 or less: no score target
  int totalAmmo = 0;                             // shown as the ammunition counter's maximum
  int totalTime = 0;
  engine::Vec3 windDirection{0, 0, 0};
  std::vector<std::string> objectives;  // what must happen; achieved entries read "Done"

  static void reflect(engine::RecordBuilder<Levels>& r) {
    r.field("LevelsObject", &Levels::LevelsObject)
        .field("targetScore", &Levels::targetScore)
        .field("totalAmmo", &Levels::totalAmmo)
        .field("totalTime", &Levels::totalTime)
        .field("windDirection", &Levels::windDirection)
        .field("objectives", &Levels::objectives);
  }
};

}  // namespace torvane
