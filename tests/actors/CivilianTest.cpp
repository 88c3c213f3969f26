// The escorted civilian on the gameplay scene: its once-a-second look around, following the player
// with its stop-and-go band, the extraction point taking over for good, the two texts of its death
// and the escort counted at the extraction point. The hostage variant and its release.
#include <cmath>
#include <vector>

#include "ActorScene.h"
#include "actors/BodyPartIK.h"
#include "actors/CivilianAI.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/world/NavMeshAgent.h"
#include "shooter/Blast.h"

using namespace actorstest;
using torvane::CivilianAI;
using AIState = CivilianAI::AIState;
using engine::Vec3;

namespace {

const Vec3 kPlayerStart{10, 0, 0};

CivilianAI& civilian(missiontest::MissionScene& s, const std::string& name = "Civilian") {
  return *s.object("Level1/" + name).getComponent<CivilianAI>();
}
void putPlayerAt(missiontest::MissionScene& s, Vec3 at) { s.object("Player").transform().setPosition(at); }
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(CivilianEscort, LooksAroundOnceASecondOnlyWhileItFollows) {
  ActorScene scene;
  scene.add(copyOf("follower", "actors/Civilian", kPlayerStart + Vec3(0, 0, 3)));
  scene.add(copyOf("waiting", "actors/Civilian", kPlayerStart + Vec3(0, 0, -2), 0,
                   {{"root", {{"name", "Waiting"}, {"components", {{"CivilianAI", {{"followPlayer", false}}}}}}}}));
  auto& s = scene.start();
  CivilianAI& follower = civilian(s);
  EXPECT_EQ(follower.player.get(), &s.object("Player").transform()) << "the first look comes on the first frame";
  std::vector<double> looks;
  float last = follower.next;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    s.frames(1);
    if (follower.next != last) looks.push_back(s.engine().time());
    last = follower.next;
  }
  ASSERT_EQ(looks.size(), 4u);
  for (std::size_t i = 1; i < looks.size(); ++i) EXPECT_NEAR(looks[i] - looks[i - 1], 1.0, 1.5 / 60);
  // Two metres from the player, it never looks.
  CivilianAI& waiting = civilian(s, "Waiting");
  EXPECT_EQ(waiting.next, 0);
  EXPECT_FALSE(waiting.player);
  EXPECT_EQ(waiting.aiState, AIState::Idle);
}

// Stopped within 5 of its target, it starts again only beyond 10 (and within 30); running, it keeps
// after the target wherever it goes.
TEST(CivilianEscort, RunsAfterThePlayerWithAStopAndGoBand) {
  ActorScene scene;
  scene.add(copyOf("c", "actors/Civilian", kPlayerStart + Vec3(0, 0, 12)));
  auto& s = scene.start();
  CivilianAI& c = civilian(s);
  engine::Animator& animator = *c.animator;
  s.seconds(0.5);
  EXPECT_EQ(c.aiState, AIState::Run);
  EXPECT_EQ(animator.GetFloat("movementX"), 2);
  s.seconds(4);
  EXPECT_EQ(c.aiState, AIState::Idle);
  EXPECT_LE(c.dist, 5.0f);
  EXPECT_GT(c.dist, 3.5f) << "it stops at the stopping distance, not on the player";
  EXPECT_EQ(animator.GetFloat("movementX"), 0);

  const Vec3 here = s.object("Level1/Civilian").transform().position();
  struct Case {
    float away;
    bool runs;
  };
  for (const Case& k : {Case{8, false}, Case{11, true}}) {
    SCOPED_TRACE(k.away);
    putPlayerAt(s, here + Vec3(k.away, 0, 0));
    s.seconds(1.2);
    EXPECT_EQ(c.aiState == AIState::Run, k.runs);
    if (!k.runs) {
      EXPECT_LT(flatDistance(s.object("Level1/Civilian").transform().position(), here), 0.05f);
    }
  }
  s.seconds(4);
  EXPECT_EQ(c.aiState, AIState::Idle);
  EXPECT_LE(c.dist, 5.0f);
}

// Listed before the player or after it, the extraction point wins the same search, and nothing
// takes the civilian off it again.
TEST(CivilianEscort, TheExtractionPointTakesOverForGoodWhateverTheOrder) {
  for (bool extractionFirst : {true, false}) {
    SCOPED_TRACE(extractionFirst ? "extraction listed first" : "extraction listed last");
    ActorScene scene;
    Json point = extractionPoint("exit", kPlayerStart + Vec3(0, 0, 25), 3);
    point.erase("parent");
    scene.add(point, extractionFirst);
    scene.add(copyOf("c", "actors/Civilian", kPlayerStart + Vec3(0, 0, 4)));
    auto& s = scene.start();
    CivilianAI& c = civilian(s);
    EXPECT_EQ(c.player.get(), &s.object("ExtractionPoint").transform());
    EXPECT_FALSE(c.searchTarget);
    const float lastSearch = c.next;
    putPlayerAt(s, s.object("Level1/Civilian").transform().position() + Vec3(1, 0, 0));
    s.seconds(3);
    EXPECT_EQ(c.player.get(), &s.object("ExtractionPoint").transform()) << "never back to the player";
    EXPECT_EQ(c.next, lastSearch) << "no more searches";
  }
}

// Two civilians led towards the extraction point switch to it once it is within 30 m, run in and
// tick off the two "Civilian" objectives, which wins the level.
TEST(CivilianEscort, TwoCiviliansReachingTheExtractionPointWinTheLevel) {
  ActorScene scene;
  scene.objectives({"Civilian", "Civilian"});
  scene.add(extractionPoint("exit", {10, 0, 62}));
  scene.add(copyOf("c1", "actors/Civilian", kPlayerStart + Vec3(-2, 0, 6)));
  scene.add(copyOf("c2", "actors/Civilian", kPlayerStart + Vec3(2, 0, 6), 0, {{"root", {{"name", "Civilian2"}}}}));
  auto& s = scene.start();
  s.seconds(3.5);  // in play; both stand by the player
  EXPECT_TRUE(s.mission().level[0].objectives == (std::vector<std::string>{"Civilian", "Civilian"}));
  // The player walks ahead in steps; they follow, and take over towards the point.
  for (float z : {18.0f, 30.0f, 42.0f}) {
    putPlayerAt(s, {10, 0, z});
    s.seconds(4);
  }
  for (const char* name : {"Civilian", "Civilian2"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(civilian(s, name).player.get(), &s.object("Level1/ExtractionPoint").transform());
  }
  s.seconds(6);
  EXPECT_EQ(s.mission().level[0].objectives, (std::vector<std::string>{"Done", "Done"}));
  EXPECT_TRUE(s.mission().leveldone);
  for (const char* name : {"Civilian", "Civilian2"})
    EXPECT_LT(flatDistance(s.object("Level1/" + std::string(name)).transform().position(), {10, 0, 62}), 6) << name;
}

// Who killed it decides the text; a hit that leaves exactly 0 does not kill; the mission hears of
// the death once, a body is left and the result scene follows 3 s later.
TEST(CivilianEscort, DyingFailsTheMissionWithTheTextOfWhoKilledIt) {
  struct Case {
    const char* attacker;
    const char* text;
  };
  for (const Case& k : {Case{"Player", "You killed an innocent"}, Case{"Enemy", "You failed to protect the innocent"}}) {
    SCOPED_TRACE(k.attacker);
    ActorScene scene;
    scene.add(copyOf("c", "actors/Civilian", kPlayerStart + Vec3(0, 0, 4)));
    auto& s = scene.start();
    s.seconds(3.5);
    CivilianAI& c = civilian(s);
    const Vec3 at = s.object("Level1/Civilian").transform().position();
    c.onCivilianHit(100, k.attacker);
    s.frames(1);
    EXPECT_EQ(c.health, 0);
    EXPECT_FALSE(c.dead);
    EXPECT_FALSE(s.shown("HUD/ObjectiveNotifier"));
    if (std::string(k.attacker) == "Player") {
      c.onCivilianHit(1, "Player");
    } else {
      // A grenade's blast beside it: the framework tells the civilian it was hit by "Enemy".
      shooter::detonate(s.engine(), at + Vec3(1, 0.5f, 0), shooter::BlastSettings{}, {}, nullptr);
    }
    EXPECT_TRUE(c.dead);
    c.onCivilianHit(50, "Player");  // already dead: not told again
    s.frames(1);
    EXPECT_EQ(s.textOf("HUD/ObjectiveNotifier/Message"), k.text);
    EXPECT_EQ(s.engine().findByPath("Level1/Civilian"), nullptr);
    int bodies = 0;
    for (engine::GameObject* o : s.engine().objects())
      if (o->name() == "CivilianBody") {
        ++bodies;
        EXPECT_LT(flatDistance(o->transform().position(), at), 0.01f);
      }
    EXPECT_EQ(bodies, 1);
    s.seconds(3.1);
    EXPECT_EQ(s.engine().activeSceneName(), "GameOver");
    EXPECT_TRUE(torvane::GameOver::levelfail());
  }
}

// Held, its hands are pinned to the two grips behind its back (the model's hands reach them); the
// scene event lets go of the hands, it talks and starts to follow. A pin on the head pins nothing.
TEST(Hostage, HeldHandsAndTheReleaseBySceneEvent) {
  ActorScene scene;
  scene.add(copyOf("h", "actors/Hostage", kPlayerStart + Vec3(0, 0, 14), 180));
  auto& s = scene.start();
  s.frames(2);
  engine::GameObject& hostage = s.object("Level1/Hostage");
  CivilianAI& c = *hostage.getComponent<CivilianAI>();
  engine::Animator& animator = *c.animator;
  EXPECT_TRUE(animator.currentState().isName("Held"));
  EXPECT_FALSE(c.player) << "a hostage does not look around";
  const Vec3 leftGrip = s.object("Level1/Hostage/LeftGrip").transform().position();
  EXPECT_EQ(animator.ik(engine::AvatarIKGoal::LeftHand).positionWeight, 1);
  EXPECT_EQ(animator.GetIKPosition(engine::AvatarIKGoal::LeftHand), leftGrip);
  EXPECT_EQ(animator.GetIKPosition(engine::AvatarIKGoal::RightHand), s.object("Level1/Hostage/RightGrip").transform().position());
  // The model's left hand is where the grip is.
  auto& body = *s.object("Level1/Hostage/Body").getComponent<engine::ModelRenderer>();
  body.evaluate();
  const int hand = body.model->findNode("LeftHand");
  const Vec3 handAt = Vec3(body.transform().localToWorldMatrix() * body.nodeTransforms()[static_cast<std::size_t>(hand)][3]);
  EXPECT_LT(glm::length(handAt - leftGrip), 0.02f);

  hostage.getComponent<torvane::BodyPartIK>()->bodyPart = torvane::BodyPartIK::BodyPart::Head;
  s.frames(1);
  EXPECT_EQ(animator.ik(engine::AvatarIKGoal::LeftHand).positionWeight, 0);
  EXPECT_EQ(animator.ik(engine::AvatarIKGoal::RightHand).positionWeight, 0);

  c.RestoreBehaviour();
  s.frames(1);
  EXPECT_EQ(hostage.getComponent<torvane::BodyPartIK>(), nullptr);
  EXPECT_TRUE(animator.currentState().isName("Chat"));
  EXPECT_TRUE(c.followPlayer);
  EXPECT_EQ(c.player.get(), &s.object("Player").transform());
  s.seconds(1);
  EXPECT_EQ(c.aiState, AIState::Run);
  EXPECT_TRUE(animator.currentState().isName("Blend Tree") || animator.nextState().isName("Blend Tree"))
      << "running ends the talk";
}
