// The health bar over a hostile NPC: the fractions it shows, on the world-space bar and on the
// filled image, and when it shows and hides; fed by the framework on every hit.
#include "ActorsScene.h"
#include "actors/EnemyHealth.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "shooter/NPCDamage.h"

using namespace actorstest;
using torvane::EnemyHealth;

namespace {

// Each test gets a new scene with its own NPC. The bar under test is the component the rifleman
// template already carries, found on the copy.
struct HealthBar : ::testing::Test {
  HealthBar() {
    npc = &game.copy("enemies/Rifleman", {0, 0, 12});
    bar = npc->getComponent<EnemyHealth>();
    strip = &game.object("Strip");
    strip->transform().setLocalScale({1, 0.1f, 1});
    // Points the bar's width at a plain object the test owns, so its scale can be read directly.
    // Its height starts at 0.1, which shows up any change to the other axis.
    bar->filler.reset(&strip->transform());
  }
  bool shown() { return bar->healthBar->activeSelf(); }
  float fill() { return bar->healthFiller->fillAmount; }
  InPlay game;
  engine::GameObject* npc = nullptr;
  EnemyHealth* bar = nullptr;
  engine::GameObject* strip = nullptr;
};

}  // namespace

TEST_F(HealthBar, ShowsTheFractionLeftAndTheWorldBarHasNoWidthBelowFifteenPercent) {
  struct Case {
    float health, max, barWidth, fill;
  };
  // 10/100 is 0.1, under the limit, so the width drops to 0 while the image still fills to 0.1.
  // 15/100 and 36/240 both give exactly 0.15 and keep their width, so the limit itself counts as
  // visible. Health of -20 reads as 0 on both.
  const Case cases[] = {{100, 100, 1, 1},     {50, 100, 0.5f, 0.5f}, {10, 100, 0, 0.1f},
                        {15, 100, 0.15f, 0.15f}, {36, 240, 0.15f, 0.15f}, {-20, 100, 0, 0}};
  for (const Case& c : cases) {
    bar->HealthChange(c.health, c.max);
    EXPECT_FLOAT_EQ(strip->transform().localScale().x, c.barWidth) << c.health << "/" << c.max;
    EXPECT_FLOAT_EQ(strip->transform().localScale().y, 0.1f) << "only the width shows the fraction";
    EXPECT_FLOAT_EQ(fill(), c.fill) << c.health << "/" << c.max;
  }
}

// The second hit lands at 3 s. The checks fall at 3.95 s and 4.05 s, whereas a restarted timer
// would hold the bar until 7 s.
TEST_F(HealthBar, TheFirstHitShowsItForFourSecondsWhichLaterHitsDoNotExtend) {
  EXPECT_FALSE(shown());
  bar->HealthChange(80, 100);
  EXPECT_TRUE(shown());
  game.s.seconds(3);
  bar->HealthChange(60, 100);
  EXPECT_FLOAT_EQ(fill(), 0.6f);
  game.s.seconds(0.95);
  EXPECT_TRUE(shown());
  game.s.seconds(0.1);
  EXPECT_FALSE(shown()) << "gone four seconds after the first hit";
  // Once hidden, the next hit opens a full new period, checked at 3.9 s and 4.1 s after it.
  bar->HealthChange(40, 100);
  EXPECT_TRUE(shown());
  game.s.seconds(3.9);
  EXPECT_TRUE(shown());
  game.s.seconds(0.2);
  EXPECT_FALSE(shown());
}

TEST_F(HealthBar, APlayersShotFeedsItAndTheBarFacesTheCamera) {
  game.s.frames(2);
  game.draw(2);  // the pistol
  game.shootAt(npc->transform().position() + Vec3(0, 1.2f, 0));
  auto& damage = *npc->getComponent<shooter::NPCDamage>();
  ASSERT_LT(damage.hitPoints, damage.maxHitPoints);
  EXPECT_TRUE(shown());
  // Compared with the NPC's own hit points, so the test holds whatever damage the pistol does.
  EXPECT_FLOAT_EQ(fill(), damage.hitPoints / damage.maxHitPoints);
  game.s.frames(1);
  const engine::Transform& canvas = bar->healthBar->transform();
  const engine::Transform& camera = game.mission().mainCamera->transform();
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(canvas.forward(), camera.forward()), 1, 1e-3) << "turned like the camera, to face the screen";
  EXPECT_TRUE(canvas.gameObject().getComponent<engine::Canvas>()->isWorldSpace());
}
