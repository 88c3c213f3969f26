#pragma once
// The actors' tests play in the mission tests' gameplay scene (the controller, the game's real
// player, HUD and overlay): mission/MissionTestScene.h. This adds what they build in it: plain
// objects and solids, copies of templates, the player's aim and shots, and who heard what.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Rigidbody.h"
#include "mission/MissionTestScene.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace actorstest {

using engine::Vec3;
using missiontest::Json;
using missiontest::MissionScene;

// A mission in play on level 1 of the fixture: past the get-ready pause, the briefing closed.
class InPlay {
 public:
  explicit InPlay(const Json& scene = missiontest::fixtureScene(), std::uint64_t seed = 1) : s(scene, seed) {
    s.load();
    s.startAndRun(3.1);
    s.mission().HideStartInstructionPanel();
  }

  engine::Engine& engine() { return s.engine(); }
  torvane::GamePlay& mission() { return s.mission(); }

  engine::GameObject& object(const std::string& name, Vec3 at = {0, 0, 0}) {
    engine::GameObject& o = engine().createObject(name);
    o.transform().setPosition(at);
    return o;
  }
  // A box collider of `size` centred on `at` (a solid, or a trigger volume).
  engine::GameObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
    engine::GameObject& o = object(name, at);
    o.transform().setLocalScale(size);
    o.addComponent<engine::BoxCollider>()->isTrigger = trigger;
    return o;
  }
  engine::GameObject& copy(const std::string& templateName, Vec3 at) {
    engine::GameObject* o = engine().instantiate(*engine().findTemplate(templateName), at, engine::Quat{1, 0, 0, 0});
    if (!o) throw std::runtime_error("could not copy " + templateName);
    return *o;
  }

  shooter::FPSPlayer& player() { return *mission().player->getComponent<shooter::FPSPlayer>(); }
  shooter::PlayerWeapons& weapons() { return *player().inventory(); }
  // The weapon of `slot` in hand, dead accurate.
  shooter::WeaponBehaviour& draw(int slot) {
    weapons().DrawWeapon(slot);
    shooter::WeaponBehaviour& weapon = *weapons().currentWeaponBehaviour();
    weapon.hipSpread = weapon.aimSpread = 0;
    return weapon;
  }
  // Looks at `point` and fires the weapon in hand once.
  void shootAt(Vec3 point) {
    player().gameObject().getComponentInChildren<shooter::LookController>()->LookAt(point);
    s.frames(1);
    if (!weapons().FireOnce()) throw std::runtime_error("the weapon in hand did not fire");
  }
  // Runs until the weapon in hand can fire again.
  void rearm() { s.seconds(1.5); }

  int plays(const std::string& clip) {
    return static_cast<int>(engine::AudioSystem::of(engine()).recordsOf(clip).size());
  }
  int score() { return mission().score(); }

  MissionScene s;
};

}  // namespace actorstest
