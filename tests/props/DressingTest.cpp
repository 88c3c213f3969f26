// The dressing pieces on the physics world: the breakable crate falling apart into its boards by
// each of its causes (and holding together short of them), and random points spread evenly over a
// mesh's surface.
#include <functional>

#include "PropsScene.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/Rigidbody.h"
#include "props/Destruction.h"
#include "props/RandomMeshPoint.h"
#include "shooter/Blast.h"

using namespace propstest;
using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using torvane::Destruction;
using torvane::RandomMeshPoint;

namespace {

int boardsInLevel(PropsScene& s) {
  int n = 0;
  for (GameObject* o : s.engine().objects())
    if (o->name() == "Board" && o->activeInHierarchy() && !o->isDestroyPending()) ++n;
  return n;
}

}  // namespace

TEST(Destruction, TheCrateBreaksByEachOfItsCausesAndHoldsShortOfThem) {
  struct Case {
    const char* what;
    float height;  // of the crate's base above the ground
    bool standsOnBox;
    std::function<void(PropsScene&, Destruction&, GameObject& support)> act;
    bool breaks;
  };
  const auto blastAt = [](float distance) {
    return [distance](PropsScene& s, Destruction& d, GameObject&) {
      shooter::BlastSettings grenade;
      grenade.radius = 7;
      grenade.force = 10;
      shooter::detonate(s.engine(), d.transform().position() + Vec3(distance, 0.5f, 0), grenade, {}, nullptr);
    };
  };
  const auto shots = [](int n) {
    return [n](PropsScene&, Destruction& d, GameObject&) {
      for (int i = 0; i < n; ++i) d.onShot();
    };
  };
  const auto nothing = [](PropsScene&, Destruction&, GameObject&) {};
  const Case cases[] = {
      {"a hard landing", 2, false, nothing, true},
      {"a soft landing", 0.1f, false, nothing, false},
      {"a blast close by", 0, false, blastAt(1.5f), true},
      {"a blast at the edge of its reach", 0, false, blastAt(6.5f), false},
      {"the box it stands on goes", 0, true, [](PropsScene& s, Destruction&, GameObject& box) { s.engine().destroy(box); }, true},
      {"three shots", 0, false, shots(3), true},
      {"two shots", 0, false, shots(2), false},
      {"a scene event", 0, false, [](PropsScene&, Destruction& d, GameObject&) { d.Break(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PropsScene s;
    GameObject& support = s.object("Support", {0, 0.5f, 0});
    support.addComponent<engine::BoxCollider>();
    if (!c.standsOnBox) support.setActive(false);
    GameObject& crate = s.copy("props/BreakableCrate", {0, c.height + (c.standsOnBox ? 1.0f : 0.0f), 0});
    auto* d = crate.getComponent<Destruction>();
    if (c.height > 0.5f) d->breakOnLostSupport = false;  // a drop, judged by its landing alone
    const Ref<GameObject> whole(&crate);
    s.seconds(1.5);  // settled
    ASSERT_EQ(static_cast<bool>(whole), !(c.height > 0.5f && c.breaks)) << s.errors();
    if (whole) c.act(s, *d, support);
    s.seconds(0.5);
    EXPECT_EQ(!whole, c.breaks);
    EXPECT_EQ(boardsInLevel(s), c.breaks ? 10 : 0);
    EXPECT_EQ(s.errors(), "");
  }
}

TEST(Destruction, TheBoardsFlyApartUnderPhysicsAndGoAfterTheirTime) {
  PropsScene s;
  GameObject& crate = s.copy("props/BreakableCrate", {0, 0, 0});
  s.seconds(0.5);
  crate.getComponent<Destruction>()->Break();
  s.frames(1);
  std::vector<GameObject*> boards;
  for (GameObject* o : s.engine().objects())
    if (o->name() == "Board" && o->activeInHierarchy()) boards.push_back(o);
  ASSERT_EQ(boards.size(), 10u);
  float spread = 0;
  for (GameObject* b : boards) {
    auto* body = b->getComponent<engine::Rigidbody>();
    ASSERT_TRUE(body && body->isInWorld());
    spread += glm::length(Vec3(body->velocity().x, 0, body->velocity().z));
  }
  EXPECT_GT(spread / 10, 0.5f);  // outwards from the middle
  const Ref<GameObject> group(&boards.front()->transform().parent()->gameObject());
  s.seconds(7.5);
  EXPECT_TRUE(group);
  s.seconds(1);
  EXPECT_FALSE(group);
}

TEST(RandomMeshPoint, PointsLieOnTheColliderMeshAsPlacedAndScaled) {
  PropsScene s;
  GameObject& field = s.object("Field", {10, 0, 5});
  field.transform().setLocalScale({4, 1, 2});  // the plane is 10 m × 10 m: now 40 m × 20 m
  field.addComponent<engine::MeshCollider>()->mesh = "plane";
  auto* points = field.addComponent<RandomMeshPoint>();
  EXPECT_NEAR(points->area(), 800, 0.5f);
  float west = 1e9f, east = -1e9f;
  for (int i = 0; i < 500; ++i) {
    const RandomMeshPoint::SurfacePoint p = points->RandomPoint();
    EXPECT_NEAR(p.position.y, 0, 1e-4f);
    EXPECT_LE(std::abs(p.position.x - 10), 20.001f);
    EXPECT_LE(std::abs(p.position.z - 5), 10.001f);
    EXPECT_NEAR(p.normal.y, 1, 1e-4f);  // the side it faces
    west = std::min(west, p.position.x);
    east = std::max(east, p.position.x);
  }
  EXPECT_GT(east - west, 36);  // the whole field, not a corner of it
}

// A box 10 m long: its two ends are 2 of its 42 m², so about one point in 21 lands on them.
TEST(RandomMeshPoint, EveryPartOfTheSurfaceIsAsLikelyAsAnyOther) {
  PropsScene s;
  GameObject& beam = s.object("Beam", {0, 5, 0});
  beam.transform().setLocalScale({10, 1, 1});
  beam.addComponent<engine::MeshCollider>()->mesh = "box";
  auto* points = beam.addComponent<RandomMeshPoint>();
  constexpr int kDraws = 4200;
  int onEnds = 0;
  for (int i = 0; i < kDraws; ++i) onEnds += std::abs(points->RandomPoint().position.x) > 4.999f ? 1 : 0;
  EXPECT_NEAR(onEnds, kDraws * 2 / 42, 60);  // 200, give or take four standard deviations
}

TEST(RandomMeshPoint, AModelsSurfaceServesWithoutACollider) {
  PropsScene s;
  GameObject& crate = s.copy("props/Crate", {3, 0, 0});
  auto* points = crate.addComponent<RandomMeshPoint>();
  EXPECT_GT(points->area(), 6);
  int onTop = 0;
  for (int i = 0; i < 200; ++i) {
    const RandomMeshPoint::SurfacePoint point = points->RandomPoint();
    const Vec3 p = point.position - Vec3(3, 0, 0);
    if (p.y > 0.9999f && std::abs(p.x) < 0.45f && std::abs(p.z) < 0.45f) {
      EXPECT_GT(point.normal.y, 0.99f);  // facing out of the crate
      ++onTop;
    }
    EXPECT_LE(std::abs(p.x), 0.52f);
    EXPECT_LE(std::abs(p.z), 0.52f);
    EXPECT_GE(p.y, -1e-4f);
    EXPECT_LE(p.y, 1.0001f);
  }
  EXPECT_GT(onTop, 0);
}

// The stones scattered on the first frame: as many as asked, on the surface, beside the object,
// and in the same places on every run with the same seed.
TEST(RandomMeshPoint, ScattersCopiesOverTheSurfaceTheSameWayForTheSameSeed) {
  const auto scatter = [](std::uint64_t seed) {
    PropsScene s(seed);
    GameObject& level = s.object("Level");
    GameObject& slope = s.object("Slope", {0, 0, 0});
    slope.transform().setParent(&level.transform());
    slope.transform().setLocalScale({2, 1, 2});
    slope.addComponent<engine::MeshCollider>()->mesh = "plane";
    auto* points = slope.addComponent<RandomMeshPoint>();
    points->scatter = s.engine().findTemplate("props/Rock");
    points->scatterCount = 12;
    s.frames(1);
    std::vector<Vec3> placed;
    for (engine::Transform* child : level.transform().children())
      if (child->gameObject().name() == "Rock") placed.push_back(child->position());
    for (const Vec3& p : placed) {
      EXPECT_NEAR(p.y, 0, 1e-4f);
      EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 10.001f);
    }
    return placed;
  };
  const std::vector<Vec3> first = scatter(5);
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(scatter(5), first);
  EXPECT_NE(scatter(6), first);
}
