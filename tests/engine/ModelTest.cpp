// glTF models: a small skinned fixture built here byte by byte, its joint matrices at a time
// checked against values worked out by hand, and damaged files refused with a clear error.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/model/GltfLoader.h"
#include "engine/model/Pose.h"

namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;
using nlohmann::json;

std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
  }
  return out;
}

template <class T>
void put(std::vector<unsigned char>& bytes, std::initializer_list<T> values) {
  for (T v : values) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
  }
}

// A leg: "Hip" at the origin with "Knee" one metre up (glTF's right-handed space), a triangle with
// one corner on each joint and one shared half and half. "Bend" turns the knee from rest to 90°
// about Z over one second (linear) and moves the hip by step keys.
json skinnedLeg() {
  std::vector<unsigned char> b;
  put<float>(b, {0, 0, 0, 1, 1, 0, 0, 1, 0});                          // positions      0..36
  put<unsigned char>(b, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});         // joints        36..48
  put<float>(b, {1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0});           // weights       48..96
  put<float>(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,       // bind: hip     96..160
                 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});    //       knee   160..224
  put<float>(b, {0, 1});                                               // key times    224..232
  const float s = std::sqrt(0.5f);
  put<float>(b, {0, 0, 0, 1, 0, 0, s, s});                             // knee turns   232..264
  put<float>(b, {0, 0, 0, 0, 0.5f, 0});                                // hip moves    264..288
  auto view = [](int offset, int length) { return json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}}; };
  auto accessor = [](int view, int type, int count, const char* kind) {
    return json{{"bufferView", view}, {"componentType", type}, {"count", count}, {"type", kind}};
  };
  json positions = accessor(0, 5126, 3, "VEC3");
  positions["min"] = {0, 0, 0};
  positions["max"] = {1, 1, 0};
  return {
      {"asset", {{"version", "2.0"}}},
      {"buffers", {{{"byteLength", b.size()}, {"uri", "data:application/octet-stream;base64," + base64(b)}}}},
      {"bufferViews", {view(0, 36), view(36, 12), view(48, 48), view(96, 128), view(224, 8), view(232, 32), view(264, 24)}},
      {"accessors",
       {positions, accessor(1, 5121, 3, "VEC4"), accessor(2, 5126, 3, "VEC4"), accessor(3, 5126, 2, "MAT4"),
        accessor(4, 5126, 2, "SCALAR"), accessor(5, 5126, 2, "VEC4"), accessor(6, 5126, 2, "VEC3")}},
      {"materials", {{{"name", "Cloth"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 1}}}}}}},
      {"meshes",
       {{{"name", "Leg"},
         {"primitives", {{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 1}, {"WEIGHTS_0", 2}}}, {"material", 0}}}}}}},
      {"skins", {{{"joints", {1, 2}}, {"inverseBindMatrices", 3}}}},
      {"nodes",
       {{{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
        {{"name", "Hip"}, {"children", {2}}},
        {{"name", "Knee"}, {"translation", {0, 1, 0}}}}},
      {"animations",
       {{{"name", "Bend"},
         {"samplers", {{{"input", 4}, {"output", 5}}, {{"input", 4}, {"output", 6}, {"interpolation", "STEP"}}}},
         {"channels",
          {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
           {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}}},
      {"scenes", {{{"nodes", {0, 1}}}}},
  };
}

std::shared_ptr<engine::Model> load(const json& gltf) {
  const std::string text = gltf.dump();
  return engine::loadGltfFromMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), "leg.gltf");
}

Vec3 apply(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1)); }

void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(GltfModel, JointMatricesOfASkinnedLegFollowTheClipAsWorkedOutByHand) {
  const auto model = load(skinnedLeg());
  ASSERT_EQ(model->nodes.size(), 3u);
  ASSERT_EQ(model->clips.size(), 1u);
  EXPECT_FLOAT_EQ(model->clips[0].duration, 1.0f);
  EXPECT_EQ(model->findClip("bend"), 0) << "clip names ignore letter case";
  EXPECT_EQ(model->findNode("Knee"), 2);
  // Material colour is in the vertex colours; X is mirrored into the left-handed world.
  const auto& leg = model->meshes[0].primitives[0];
  EXPECT_FLOAT_EQ(leg.vertices[1].colour.g, 0.25f);
  expectNear(leg.vertices[1].position, {-1, 1, 0}, "mirrored corner");

  struct Case {
    float seconds;
    Vec3 kneeCorner;  // where the rest corner (−1, 1, 0) goes, by the knee's matrix
    Vec3 hipOrigin;   // where the origin goes, by the hip's matrix
  } cases[] = {
      // Rest: both matrices are identity.
      {0.0f, {-1, 1, 0}, {0, 0, 0}},
      // Half way: the knee has turned 45° about Z in glTF's space: (1, 1, 0) → (cos 45°, 1 + sin 45°, 0);
      // mirrored that is (−0.7071, 1.7071, 0). The hip's step key still holds its first value.
      {0.5f, {-0.70711f, 1.70711f, 0}, {0, 0, 0}},
      // The end: 90°: (1, 1, 0) → (0, 2, 0); the hip has stepped up by 0.5, carrying the knee.
      {1.0f, {0, 2.5f, 0}, {0, 0.5f, 0}},
      // Past the end holds the last keys.
      {3.0f, {0, 2.5f, 0}, {0, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    engine::Pose pose;
    engine::restPose(*model, pose);
    engine::sampleClip(*model, model->clips[0], c.seconds, pose);
    std::vector<Mat4> transforms, joints;
    engine::modelTransforms(*model, pose, transforms);
    engine::jointMatrices(*model, 0, transforms, joints);
    ASSERT_EQ(joints.size(), 2u);
    const std::string at = "at " + std::to_string(c.seconds) + " s";
    expectNear(apply(joints[1], {-1, 1, 0}), c.kneeCorner, "knee " + at);
    expectNear(apply(joints[0], {0, 0, 0}), c.hipOrigin, "hip " + at);
  }
}

TEST(GltfModel, BlendingTwoPosesWeighsThemAndSlerpsTurns) {
  const auto model = load(skinnedLeg());
  engine::Pose rest, bent, half;
  engine::restPose(*model, rest);
  bent = rest;
  engine::sampleClip(*model, model->clips[0], 1.0f, bent);
  engine::blendPoses(rest, bent, 0.5f, half);
  std::vector<Mat4> transforms, joints;
  engine::modelTransforms(*model, half, transforms);
  engine::jointMatrices(*model, 0, transforms, joints);
  // Half of a 90° turn is 45°; the hip half way up: 0.25.
  expectNear(apply(joints[1], {-1, 1, 0}), {-0.70711f, 1.95711f, 0}, "knee");
  engine::blendPoses(rest, bent, 0.0f, half);
  expectNear(half[2].translation, rest[2].translation, "weight 0 is the first pose");
}

TEST(GltfModel, DamagedFilesAreRefusedWithTheFaultNamed) {
  struct Case {
    const char* fault;
    void (*damage)(json&);
    const char* message;
  } cases[] = {
      {"not glTF at all", [](json& g) { g = json::array({1, 2}); }, "not a readable glTF"},
      {"an accessor past its buffer", [](json& g) { g["accessors"][0]["count"] = 300; }, "past the end"},
      {"an index past the vertices",
       [](json& g) {
         g["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 3}});  // 0, 0, 128
         g["accessors"].push_back({{"bufferView", 7}, {"componentType", 5121}, {"count", 3}, {"type", "SCALAR"}});
         g["meshes"][0]["primitives"][0]["indices"] = 7;
       },
       "index past the last vertex"},
      {"a node cycle", [](json& g) { g["nodes"][2]["children"] = {1}; }, "cycle"},
      {"a cycle without a root", [](json& g) { g["nodes"][0]["children"] = {0}; }, "two parents"},
      {"a joint the skin lacks",
       [](json& g) { g["skins"][0]["joints"] = {1}; g["skins"][0].erase("inverseBindMatrices"); }, "joint 1 of a skin with 1"},
      {"too many joints", [](json& g) { g["skins"][0]["joints"] = json(std::vector<int>(65, 1)); }, "65 joints"},
      {"a file beside the model", [](json& g) { g["buffers"][0]["uri"] = "../../secret.bin"; }, "not a readable glTF"},
      {"key times that go back", [](json& g) { g["animations"][0]["samplers"][0]["input"] = 0; }, "wrong element type"},
      {"a channel for a missing node", [](json& g) { g["animations"][0]["channels"][0]["target"]["node"] = 9; }, "node"},
  };
  for (const Case& c : cases) {
    json gltf = skinnedLeg();
    c.damage(gltf);
    try {
      load(gltf);
      ADD_FAILURE() << c.fault << ": loaded";
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.fault << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("leg.gltf"), std::string::npos) << c.fault << ": names the file";
    }
  }
  // A binary file cut short.
  const unsigned char cut[] = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 200, 0, 0, 0};
  EXPECT_THROW(engine::loadGltfFromMemory(cut, sizeof cut, "cut.glb"), engine::AssetError);
}

// The generated soldier played by the animator's state: a state's own clip, the locomotion blend
// by "movementX", and a held clip without an animator.
class ModelRendererTest : public ::testing::Test {
 protected:
  ModelRendererTest() : game(engine::EngineOptions{TORVANE_CONTENT_DIR, dataDir()}) {
    soldier = game.assets().load<engine::Model>("models/characters/soldier.glb");
  }
  static std::string dataDir() { return ::testing::TempDir() + "/torvane-model-test-" + std::to_string(::getpid()); }

  // Where a node of the posed model is, in the model's space.
  Vec3 nodeAt(engine::ModelRenderer& r, const char* node) {
    r.evaluate();
    return Vec3(r.nodeTransforms()[static_cast<size_t>(soldier->findNode(node))][3]);
  }
  void play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game.tick(1.0 / 60);
  }

  engine::Engine game;
  std::shared_ptr<const engine::Model> soldier;
};

TEST_F(ModelRendererTest, TheAnimatorsStateChoosesTheClipAndMovementXBlendsTheLocomotion) {
  engine::GameObject& o = game.createObject("Soldier");
  auto* animator = o.addComponent<engine::Animator>();
  animator->setController(engine::AnimatorController::load(game, "animators/mission/PlayerModel.json"));
  auto* r = o.addComponent<engine::ModelRenderer>();
  r->model = soldier;
  play(0.5);
  const float standing = nodeAt(*r, "Hips").y;
  EXPECT_NEAR(standing, 0.95f, 0.03f) << "idle stands";
  const float handAtRest = nodeAt(*r, "RightHand").z;

  // Engine space is mirrored in X only, so forward is still +Z: the aiming pose holds the hand out.
  animator->SetFloat("movementX", 5);
  play(0.2);
  const float aimed = nodeAt(*r, "RightHand").z;
  EXPECT_GT(aimed - handAtRest, 0.35f) << "movementX 5 is the action pose";
  animator->SetFloat("movementX", 3.5f);  // half way from Run (2) to Action (5)
  play(0.2);
  const float between = nodeAt(*r, "RightHand").z;
  EXPECT_GT(between, handAtRest + 0.05f);
  EXPECT_LT(between, aimed - 0.05f);

  animator->Play("Plant");
  play(0.5);
  EXPECT_NEAR(nodeAt(*r, "Hips").y, 0.55f, 0.03f) << "planting kneels";
}

TEST_F(ModelRendererTest, ATransitionWithADurationBlendsBothStatesPoses) {
  engine::GameObject& o = game.createObject("Soldier");
  auto* animator = o.addComponent<engine::Animator>();
  animator->setController(engine::AnimatorController::parse(std::string(R"({
    "parameters": [{"name": "kneel", "type": "trigger"}],
    "entry": "Idle",
    "states": [{"name": "Idle", "length": 2.4, "loop": true}, {"name": "Plant", "length": 3.4, "loop": true}],
    "transitions": [{"from": "Idle", "to": "Plant", "trigger": "kneel", "duration": 1}]
  })"), "kneel.json"));
  auto* r = o.addComponent<engine::ModelRenderer>();
  r->model = soldier;
  play(0.3);
  const float standing = nodeAt(*r, "Hips").y;
  animator->SetTrigger("kneel");
  play(0.5);
  const float halfWay = nodeAt(*r, "Hips").y;
  play(1.0);
  const float kneeling = nodeAt(*r, "Hips").y;
  EXPECT_NEAR(kneeling, 0.55f, 0.03f);
  // Half way through the blend the hips are about half way down (the weight rises linearly).
  EXPECT_NEAR(halfWay, (standing + kneeling) / 2, 0.06f);
}

TEST_F(ModelRendererTest, WithoutAnAnimatorItLoopsItsClipHoldsAHeldOneAndReturnsFromAOneShot) {
  engine::GameObject& o = game.createObject("Soldier");
  auto* r = o.addComponent<engine::ModelRenderer>();
  r->model = soldier;
  r->clip = "Death";
  r->loop = false;
  play(3);
  EXPECT_LT(nodeAt(*r, "Hips").y, 0.3f) << "down, and stays down";
  r->clip = "Idle";
  r->loop = true;
  r->Play("Victory0");
  EXPECT_EQ(r->playing(), "Victory0");
  play(3);
  EXPECT_EQ(r->playing(), "Idle") << "the one-shot ended";
  r->Play("NoSuchClip");
  EXPECT_EQ(r->playing(), "Idle");
}

}  // namespace

// Pins the left hand to a point (in the pinned object's own space) at a weight, in each IK pass.
class LeftHandPin : public engine::Behaviour, public engine::AnimatorIKListener {
  TORVANE_COMPONENT(LeftHandPin, engine::Behaviour)
 public:
  Vec3 local{0, 0, 0};
  float weight = 0;
  void onAnimatorIK(engine::Animator& animator, int) override {
    animator.SetIKPosition(engine::AvatarIKGoal::LeftHand, Vec3(transform().localToWorldMatrix() * Vec4(local, 1)));
    animator.SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, weight);
  }
};
TORVANE_DEFINE_TYPE(LeftHandPin)

// A limb pinned by an IK goal: the hand reaches a point within reach, the shoulder stays and the
// limb keeps its lengths, a point out of reach draws the arm straight towards it, half the weight
// goes half way, and the other hand is left as animated.
TEST_F(ModelRendererTest, IKGoalsBendTheArmSoThatTheHandReachesThem) {
  engine::GameObject& o = game.createObject("Soldier");
  o.transform().setPosition({3, 0, 2});
  o.transform().setEulerAngles({0, 90, 0});
  auto* animator = o.addComponent<engine::Animator>();
  animator->setController(engine::AnimatorController::load(game, "animators/mission/PlayerModel.json"));
  auto* r = o.addComponent<engine::ModelRenderer>();
  r->model = soldier;
  auto* pin = o.addComponent<LeftHandPin>();
  play(0.2);
  const Vec3 shoulder = nodeAt(*r, "LeftUpperArm"), rightHand = nodeAt(*r, "RightHand"), hand = nodeAt(*r, "LeftHand");
  const float upper = glm::length(nodeAt(*r, "LeftLowerArm") - shoulder);
  const float lower = glm::length(hand - nodeAt(*r, "LeftLowerArm"));
  const auto reachFor = [&](Vec3 local, float weight) {
    pin->local = local;
    pin->weight = weight;
    play(1.0 / 60);  // a frame of idling moves the shoulder by less than a millimetre
    return nodeAt(*r, "LeftHand");
  };
  const Vec3 near = shoulder + Vec3(-0.1f, -0.2f, 0.3f);  // forward and down, within reach
  EXPECT_LT(glm::length(reachFor(near, 1) - near), 1e-3f);
  EXPECT_NEAR(glm::length(nodeAt(*r, "LeftLowerArm") - shoulder), upper, 1e-4f);
  EXPECT_NEAR(glm::length(nodeAt(*r, "LeftHand") - nodeAt(*r, "LeftLowerArm")), lower, 1e-4f);
  EXPECT_LT(glm::length(nodeAt(*r, "LeftUpperArm") - shoulder), 1e-3f);
  EXPECT_LT(glm::length(nodeAt(*r, "RightHand") - rightHand), 2e-3f);
  const Vec3 far = shoulder + Vec3(0, 0, 3);
  const Vec3 stretched = reachFor(far, 1);
  EXPECT_NEAR(glm::length(stretched - shoulder), upper + lower, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(stretched - shoulder), Vec3(0, 0, 1)), 0.999f);
  const Vec3 halfWay = reachFor(near, 0.5f);
  EXPECT_LT(glm::length(halfWay - glm::mix(hand, near, 0.5f)), 0.02f);
}
