// Hostile shooters and threat indicators on the gameplay scene: the sniper's laser sliding after
// its target, the machine gun knocked out by the player's shots, the attacker camera's 4 s showings
// and the HUD's hit arrows for hits from each side.
#include <cmath>

#include "ActorScene.h"
#include "actors/AttackIndicator.h"
#include "actors/DamageIndicator.h"
#include "actors/KnockOutTarget.h"
#include "actors/OpenFireEvent.h"
#include "actors/SniperBehaviour.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/NPCDamage.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using namespace actorstest;
using engine::Vec3;

namespace {

const Vec3 kPlayerStart{10, 0, 0};

// The attacker camera: an inset camera (off) and the indicator that shows it.
void addAttackerCamera(ActorScene& scene) {
  Json camera = entry("attackcam", "AttackerCamera", {0, 0, 0},
                      Json::array({{{"type", "Camera"}, {"fields", {{"depth", 20}, {"viewportRect", {{"x", 0.75}, {"y", 0.62}, {"width", 0.23}, {"height", 0.26}}}}}}}));
  camera.erase("parent");
  camera["active"] = false;
  scene.add(camera);
  Json indicator = entry("indicator", "AttackIndicator", {0, 0, 0},
                         Json::array({{{"type", "AttackIndicator"},
                                       {"fields", {{"indicatorCamera", "attackcam"}, {"insetFrame", "hud/attackerinset"}}}}}));
  indicator.erase("parent");
  scene.add(indicator);
}

// Turns the player's view onto a point and pulls the trigger of the weapon in hand.
void shootAt(missiontest::MissionScene& s, Vec3 point) {
  s.object("Player/CameraRig").getComponent<shooter::LookController>()->LookAt(point);
  s.frames(1);
  s.object("Player").getComponent<shooter::FPSPlayer>()->inventory()->currentWeaponBehaviour()->PullTrigger();
  s.frames(30);
}

}  // namespace

// The aim point closes a share of min(1, 2 × frame time) of the gap each frame (a thirtieth at 60
// frames a second) and snaps on within 5 cm; the line runs from it to the sniper. A dead sniper's
// laser goes out.
TEST(SniperLaser, SlidesAfterItsTargetAndSnapsOn) {
  ActorScene scene;
  scene.add(entry("mark", "Mark", {20, 1, 40}));
  scene.add(copyOf("sniper", "actors/Sniper", {20, 0, 60}, 180,
                   {{"laser", {{"components", {{"SniperBehaviour", {{"target", "mark"}}}}}}},
                    {"root", {{"components", {{"NPCBrain", {{"sightRange", 1}}}}}}}}));
  auto& s = scene.start();
  auto& laser = *s.object("Level1/Sniper/Muzzle/Laser").getComponent<torvane::SniperBehaviour>();
  auto& line = *s.object("Level1/Sniper/Muzzle/Laser").getComponent<engine::LineRenderer>();
  engine::Transform& mark = s.object("Level1/Mark").transform();
  EXPECT_EQ(laser.attackPosition, mark.position());
  mark.setPosition({26, 1, 40});  // six metres aside
  for (int frame = 1; frame <= 3; ++frame) {
    s.frames(1);
    const float gap = glm::length(mark.position() - laser.attackPosition);
    EXPECT_NEAR(gap, 6 * std::pow(1 - 1.0 / 30, frame), 1e-3) << frame;
  }
  EXPECT_EQ(line.GetPosition(0), laser.attackPosition);
  EXPECT_EQ(line.GetPosition(1), s.object("Level1/Sniper/Muzzle/Laser").transform().position());
  int frames = 3;
  while (laser.attackPosition != mark.position() && frames < 600) {
    const float before = glm::length(mark.position() - laser.attackPosition);
    s.frames(1);
    ++frames;
    if (laser.attackPosition != mark.position()) {
      EXPECT_LT(glm::length(mark.position() - laser.attackPosition), before);
    }
  }
  // 6 × (29/30)^n ≤ 0.05 from n = 142 on: the next frame snaps.
  EXPECT_EQ(frames, 143);
  s.object("Level1/Sniper").getComponent<shooter::NPCDamage>()->Die(false);
  s.frames(1);
  EXPECT_FALSE(line.enabled());
}

// Six shots on the gun knock it out: the gunner is let go where he stands, the wreck takes the
// nest's place and the nest is gone; shots on the sandbags do not count.
TEST(MachineGun, ShotsOnTheGunKnockItOutAndFreeTheGunner) {
  ActorScene scene;
  scene.add(copyOf("nest", "actors/MachineGunNest", kPlayerStart + Vec3(0, 0, 7), 180,
                   {{"gunner", {{"components", {{"NPCBrain", {{"sightRange", 1}}}}}}}}));
  auto& s = scene.start();
  s.seconds(3.5);
  engine::GameObject& nest = s.object("Level1/MachineGunNest");
  auto& gun = *s.object("Level1/MachineGunNest/Gun").getComponent<torvane::KnockOutTarget>();
  shootAt(s, nest.transform().position() + Vec3(1.1f, 0.3f, 0.6f));  // the sandbags
  EXPECT_EQ(gun.hits, 0);
  const Vec3 gunAt = s.object("Level1/MachineGunNest/Gun").transform().position() + Vec3(0, 0, -0.3f);
  for (int shot = 1; shot <= 5; ++shot) shootAt(s, gunAt);
  EXPECT_EQ(gun.hits, 5);
  engine::GameObject& gunner = s.object("Level1/MachineGunNest/Gunner");
  const Vec3 gunnerAt = gunner.transform().position();
  const Vec3 nestAt = nest.transform().position();
  shootAt(s, gunAt);
  EXPECT_EQ(s.engine().findByPath("Level1/MachineGunNest"), nullptr);
  EXPECT_EQ(gunner.transform().parent(), nullptr);
  EXPECT_EQ(gunner.transform().position(), gunnerAt);
  EXPECT_FALSE(gunner.getComponent<shooter::NPCDamage>()->dead);
  engine::GameObject* wreck = s.engine().find("MachineGunWreck");
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->transform().position(), nestAt);
}

// A showing lasts 4 s from its request, riding on the NPC from its anchor; requests meanwhile are
// ignored; afterwards the next one shows again. An NPC destroyed during a showing ends it at once
// and the camera stays for the next.
TEST(AttackerCamera, ShowsAnNpcForFourSecondsAndSurvivesItsDestruction) {
  ActorScene scene;
  addAttackerCamera(scene);
  for (int i : {1, 2})
    scene.add(copyOf("s" + std::to_string(i), "shooter/Soldier", kPlayerStart + Vec3(i * 6.0f, 0, 30), 180,
                     {{"root", {{"name", "Soldier" + std::to_string(i)}, {"components", {{"NPCBrain", {{"sightRange", 1}}}}}}}}));
  auto& s = scene.start();
  auto& indicator = *s.object("AttackIndicator").getComponent<torvane::AttackIndicator>();
  engine::GameObject& first = s.object("Level1/Soldier1");
  auto show = [&](const std::string& npc) { indicator.StartAttackIndicatorCamera(&s.object("Level1/" + npc + "/Head")); };

  show("Soldier1");
  engine::GameObject& camera = *indicator.indicatorCamera;
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_TRUE(s.shown("HUD/AttackerInset"));
  EXPECT_EQ(camera.transform().parent(), &first.transform());
  EXPECT_LT(glm::length(camera.transform().position() - s.object("Level1/Soldier1/IndicatorAnchor").transform().position()), 1e-4f);
  EXPECT_TRUE(s.mission().viewModes().isIn(torvane::ViewMode::AttackerCamera));
  s.seconds(1);
  show("Soldier2");
  EXPECT_EQ(camera.transform().parent(), &first.transform()) << "ignored while showing";
  first.transform().setPosition(first.transform().position() + Vec3(3, 0, 0));
  EXPECT_LT(glm::length(camera.transform().position() - s.object("Level1/Soldier1/IndicatorAnchor").transform().position()), 1e-4f)
      << "it rides on the NPC";
  s.seconds(2.95);
  EXPECT_TRUE(camera.activeSelf());
  s.seconds(0.1);
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_EQ(camera.transform().parent(), nullptr);
  EXPECT_FALSE(s.shown("HUD/AttackerInset"));
  EXPECT_FALSE(s.mission().viewModes().isIn(torvane::ViewMode::AttackerCamera));
  s.seconds(0.95);
  show("Soldier2");
  EXPECT_EQ(camera.transform().parent(), &s.object("Level1/Soldier2").transform());

  s.seconds(1);
  s.engine().destroy(s.object("Level1/Soldier2"));
  s.frames(1);
  EXPECT_TRUE(indicator.allowCamera);
  ASSERT_TRUE(indicator.indicatorCamera);
  EXPECT_FALSE(indicator.indicatorCamera->activeSelf());
  EXPECT_EQ(indicator.indicatorCamera->transform().parent(), nullptr);
  EXPECT_FALSE(s.shown("HUD/AttackerInset"));
  show("Soldier1");
  EXPECT_TRUE(indicator.indicatorCamera->activeSelf());
  EXPECT_EQ(indicator.indicatorCamera->transform().parent(), &first.transform());
  EXPECT_EQ(s.errors(), "");
}

// What carries no body part, or belongs to an NPC without an anchor, is not shown.
TEST(AttackerCamera, IgnoresWhatItCannotShow) {
  ActorScene scene;
  addAttackerCamera(scene);
  scene.add(copyOf("s", "shooter/Soldier", kPlayerStart + Vec3(0, 0, 30), 180,
                   {{"root", {{"components", {{"NPCBrain", {{"sightRange", 1}}}, {"NPCDamage", {{"indicatorCameraAnchor", nullptr}}}}}}}}));
  scene.add(entry("post", "Post", kPlayerStart + Vec3(0, 0, 10)));
  auto& s = scene.start();
  auto& indicator = *s.object("AttackIndicator").getComponent<torvane::AttackIndicator>();
  for (const char* target : {"Level1/Post", "Level1/Soldier/Head"}) {
    indicator.StartAttackIndicatorCamera(&s.object(target));
    EXPECT_TRUE(indicator.allowCamera) << target;
    EXPECT_FALSE(indicator.indicatorCamera->activeSelf()) << target;
  }
}

// A soldier opening fire on the player has the level show him: his OpenFireEvent calls the camera.
TEST(AttackerCamera, ASoldierOpeningFireIsShown) {
  ActorScene scene;
  addAttackerCamera(scene);
  Json soldier = copyOf("s", "shooter/Soldier", kPlayerStart + Vec3(0, 0, 15), 180,
                        {{"root", {{"components", {{"NPCBrain", {{"shotDamage", 0}}}}}}}});
  scene.add(soldier);
  auto& s = scene.start();
  s.mission().HideStartInstructionPanel();  // soldiers fight once the briefing is closed
  auto* alarm = s.object("Level1/Soldier").addComponent<torvane::OpenFireEvent>();
  alarm->onOpenFire.add({&s.object("AttackIndicator"), "AttackIndicator", "StartAttackIndicatorCamera",
                         engine::Ref<engine::GameObject>(&s.object("Level1/Soldier/Head"))});
  auto& indicator = *s.object("AttackIndicator").getComponent<torvane::AttackIndicator>();
  for (int i = 0; i < 10 * 60 && indicator.allowCamera; ++i) s.frames(1);
  EXPECT_TRUE(alarm->fired);
  EXPECT_EQ(indicator.indicatorCamera->transform().parent(), &s.object("Level1/Soldier").transform());
}

// The framework's direction table picks the arrow by the signed angle from the player's facing to
// the attacker's; each arrow hides itself again within a second. Other directions change nothing.
TEST(HitArrows, OneForEachSideOfAHit) {
  struct Case {
    float attackerYaw;  // the player faces +X (yaw 90)
    const char* arrow;
  };
  const Case cases[] = {{90 + 180, "FrontHit"}, {90, "BackHit"},   {90 + 90, "LeftHit"},  {90 - 90, "RightHit"},
                        {90 + 120, "BackHit"},  {90 - 60, "BackHit"}, {90 + 140, "FrontHit"}, {90 + 41, "LeftHit"},
                        {90 - 119, "RightHit"}};
  ActorScene scene;
  scene.add(entry("attacker", "Attacker", kPlayerStart + Vec3(5, 0, 0)));
  auto& s = scene.start();
  s.seconds(3.5);
  auto& player = *s.object("Player").getComponent<shooter::FPSPlayer>();
  engine::GameObject& attacker = s.object("Level1/Attacker");
  const char* arrows[] = {"FrontHit", "BackHit", "LeftHit", "RightHit"};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.attackerYaw - 90);
    attacker.transform().setEulerAngles({0, k.attackerYaw, 0});
    player.ApplyDamage(1, &attacker);
    for (const char* arrow : arrows) EXPECT_EQ(s.shown(std::string("HUD/HitArrows/") + arrow), std::string(arrow) == k.arrow) << arrow;
    s.seconds(1);
    for (const char* arrow : arrows) EXPECT_FALSE(s.shown(std::string("HUD/HitArrows/") + arrow)) << arrow << " hides itself";
    player.hitPoints = player.maxHitPoints;
  }
  auto* indicator = s.object("HUD/HitArrows").getComponent<torvane::DamageIndicator>();
  for (int dir : {0, 5}) indicator->ShowDamageDirection(dir);
  for (const char* arrow : arrows) EXPECT_FALSE(s.shown(std::string("HUD/HitArrows/") + arrow));
}
