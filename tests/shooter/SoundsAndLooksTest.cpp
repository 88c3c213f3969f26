// What the player hears and sees of a fight: footsteps by the surface underfoot, a soldier's barks,
// pain and death with the player's hit and kill confirmations, the soldier's model following its
// brain, the puffs a shot raises by surface, and the weapon raised to the sights while aiming.
#include <gtest/gtest.h>

#include "ShooterWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/EffectPool.h"
#include "engine/scene/ModelRenderer.h"
#include "shooter/CombatEffects.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Footsteps.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"
#include "shooter/WeaponMotion.h"
#include "shooter/Surface.h"

using engine::Vec3;
using shootertest::ShooterWorld;

namespace {

size_t played(ShooterWorld& w, const std::string& clip) { return engine::AudioSystem::of(w.engine()).recordsOf(clip).size(); }

TEST(Footsteps, StepsSoundOfTheSurfaceUnderfoot) {
  ShooterWorld w;
  w.floor();
  engine::GameObject& deck = w.wall({0, 0.05f, 20}, {6, 0.1f, 6}, "Deck");
  deck.addComponent<shooter::Surface>()->kind = shooter::SurfaceKind::Wood;
  engine::GameObject& player = w.spawn("shooter/Player", {0, 0, 0});
  auto* steps = player.getComponent<shooter::Footsteps>();
  ASSERT_NE(steps, nullptr);
  w.run(0.5);
  EXPECT_EQ(steps->steps, 0) << "standing still";
  // Walk onto the wooden deck and across it.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    w.engine().input().setAnalogAxis("Vertical", 1);
    w.frame();
  }
  EXPECT_GT(steps->steps, 5);
  EXPECT_GT(played(w, "dirt1") + played(w, "dirt2"), 0u) << "on the floor";
  EXPECT_GT(played(w, "wood1") + played(w, "wood2"), 0u) << "on the deck";
  EXPECT_EQ(w.errors(), "");
}

TEST(NpcSounds, ABarkOnSightPainOnEachHitAndADeathWithTheirConfirmations) {
  ShooterWorld w;
  w.floor();
  w.spawn("shooter/Player", {0, 0, 0});
  engine::GameObject& soldier = w.spawn("shooter/Soldier", {0, 0, 15}, 180);
  w.buildNavigation();
  w.run(2);
  EXPECT_EQ(played(w, "contact"), 1u) << "it saw the player";
  auto* damage = soldier.getComponent<shooter::NPCDamage>();
  damage->ApplyDamage(20, shooter::BodyPart::Torso, nullptr);
  w.frame();
  EXPECT_EQ(played(w, "pain"), 1u);
  EXPECT_EQ(played(w, "hit"), 1u);
  damage->ApplyDamage(500, shooter::BodyPart::Head, nullptr);
  w.frame();
  EXPECT_EQ(played(w, "dying"), 1u);
  EXPECT_EQ(played(w, "kill"), 1u);
  EXPECT_EQ(played(w, "pain"), 1u) << "the killing hit is no pain cry";
  w.run(1);
  EXPECT_EQ(soldier.transform().find("Body")->gameObject().getComponent<engine::ModelRenderer>()->clip, "Death");
}

TEST(CombatEffects, EachSurfaceRaisesItsPuffFromThePool) {
  ShooterWorld w;
  auto& pool = engine::EffectPool::of(w.engine());
  size_t before = 0;
  for (auto surface : {shooter::SurfaceKind::Dirt, shooter::SurfaceKind::Metal, shooter::SurfaceKind::Wood,
                       shooter::SurfaceKind::Flesh, shooter::SurfaceKind::Stone}) {
    shooter::impactEffect(w.engine(), {0, 1, 0}, {0, 0, -1}, surface);
    EXPECT_GT(pool.alive(), before) << static_cast<int>(surface);
    before = pool.alive();
  }
  shooter::explosionEffect(w.engine(), {0, 0, 0}, 6);
  EXPECT_GT(pool.alive(), before + 50);
  w.run(4);
  EXPECT_EQ(pool.alive(), 0u) << "everything has faded";
}

}  // namespace

// Aiming raises each weapon that can aim from the hip to the middle of the view and narrows the
// view to its aiming field, over a short time on game time; letting go brings both back. A scoped
// weapon only narrows the view: the scope overlay is its sight.
struct Aimed {
  int slot;
  bool raised;
};
class AimedWeapon : public ::testing::TestWithParam<Aimed> {};

TEST_P(AimedWeapon, ComesToTheSightLineAndNarrowsTheViewThenGoesBack) {
  ShooterWorld w;
  w.floor();
  auto* inventory = w.spawn("shooter/Player", {0, 0, 0}).getComponentInChildren<shooter::PlayerWeapons>(true);
  const int slot = GetParam().slot;
  inventory->GiveWeapons({slot});
  inventory->DrawWeapon(slot);
  inventory->EnableWeapon(slot);
  w.run(1);
  shooter::WeaponBehaviour& weapon = *inventory->currentWeaponBehaviour();
  ASSERT_EQ(inventory->currentWeapon, slot);
  const auto* camera = inventory->gameObject().getComponentInParent<engine::Camera>();
  auto* motion = weapon.gameObject().getComponentInChildren<shooter::WeaponMotion>();
  // Across the view from the middle, in the camera's frame.
  const auto offCentre = [&] {
    const Vec3 p = camera->transform().inverseTransformPoint(motion->transform().position());
    return std::abs(p.x);
  };
  const float hipOffCentre = offCentre();
  const float hipFov = camera->fieldOfView;
  ASSERT_GT(hipOffCentre, 0.1f) << "carried to the side at the hip";

  weapon.SetAiming(true);
  w.frame();
  w.frame();
  if (GetParam().raised) {
    EXPECT_GT(motion->aimBlend, 0.0f);
    EXPECT_LT(motion->aimBlend, 1.0f) << "on its way, not there at once";
  }
  w.run(0.5);
  EXPECT_EQ(motion->aimBlend, GetParam().raised ? 1.0f : 0.0f);
  if (GetParam().raised) EXPECT_LT(offCentre(), 0.01f) << "on the sight line";
  else EXPECT_NEAR(offCentre(), hipOffCentre, 1e-4f);
  EXPECT_NEAR(camera->fieldOfView, weapon.aimFov, 0.5f);
  EXPECT_LT(camera->fieldOfView, hipFov - 5);

  weapon.SetAiming(false);
  w.run(0.5);
  EXPECT_EQ(motion->aimBlend, 0.0f);
  EXPECT_NEAR(offCentre(), hipOffCentre, 1e-4f);
  EXPECT_NEAR(camera->fieldOfView, hipFov, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(ShopWeapons, AimedWeapon,
                         ::testing::Values(Aimed{2, true}, Aimed{3, true}, Aimed{4, true}, Aimed{5, false},
                                           Aimed{6, true}, Aimed{8, true}));  // 5: the sniper's scope
