#pragma once
// What the pilot of a fight needs to pick its shots: where its eye is and which raider it can hit.
#include <optional>

#include "mission/Pilot.h"
#include "shooter/Ballistics.h"
#include "shooter/NPCDamage.h"

namespace actorstest {

using engine::Vec3;

inline Vec3 eye(missiontest::Pilot& p) { return p.object("Player/CameraRig/Main Camera").transform().position(); }

// The nearest raider still standing that a shot from the eye would reach, aimed at the chest.
inline std::optional<Vec3> nextTarget(missiontest::Pilot& p) {
  std::optional<Vec3> best;
  for (auto* npc : p.engine().findObjectsOfType<shooter::NPCDamage>()) {
    if (npc->dead) continue;
    const Vec3 chest = npc->transform().position() + Vec3(0, 1.2f, 0);
    const Vec3 d = chest - eye(p);
    auto hit = shooter::castShot(p.engine(), eye(p), glm::normalize(d), glm::length(d) + 1, &p.object("Player"));
    if (!hit || hit->gameObject().getComponentInParent<shooter::NPCDamage>() != npc) continue;
    if (!best || glm::length(d) < glm::length(*best - eye(p))) best = chest;
  }
  return best;
}

// One look round: a shot at the nearest raider in sight, if there is one, then `frames` frames.
inline void fire(missiontest::Pilot& p, int frames = 6) {
  if (auto target = nextTarget(p)) {
    p.aimAt(*target);
    p.key("LeftControl");
  }
  p.frames(frames);
}

}  // namespace actorstest
