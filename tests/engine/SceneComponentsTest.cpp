// Cameras, render settings, line and mesh renderers: the data the renderer reads.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderSettings.h"

using namespace engine;

namespace {

// Builds small scenes in a bare engine, without content files, and checks what is derived from
// component state: camera order, pixel rectangles, projected points, sky settings, line points and
// mesh shapes. The helper attaches a camera to a new object and returns a reference, valid while
// that engine lives. No frame is ticked, so the values must be right as soon as the fields are
// set.
Camera& camera(Engine& game, const std::string& name, float depth, const std::string& tag = "Untagged") {
  GameObject& o = game.createObject(name);
  o.setTag(tag);
  auto* c = o.addComponent<Camera>();
  c->depth = depth;
  return *c;
}

TEST(Cameras, EnabledCamerasDrawByDepthAndMainPrefersTheTaggedOne) {
  Engine game;
  EXPECT_EQ(Camera::main(game), nullptr);
  Camera& inset = camera(game, "Indicator", 5);
  Camera& cutscene = camera(game, "Cutscene", -1);
  Camera& player = camera(game, "FirstPerson", 0, "MainCamera");
  // Created with depths 5, -1 and 0, they come back as -1, 0, 5. The main camera is the tagged one
  // although the cutscene camera sorts first.
  EXPECT_EQ(Camera::allEnabled(game), (std::vector<Camera*>{&cutscene, &player, &inset}));
  EXPECT_EQ(Camera::main(game), &player);

  // A camera drops out either by its own switch or through its inactive object.
  player.setEnabled(false);
  inset.gameObject().setActive(false);
  EXPECT_EQ(Camera::allEnabled(game), (std::vector<Camera*>{&cutscene}));
  EXPECT_EQ(Camera::main(game), &cutscene) << "no tagged camera: the first enabled one";
}

TEST(Cameras, ViewportsAndScreenPointsComeInTopLeftPixels) {
  Engine game;
  game.application().screenWidth = 800;
  game.application().screenHeight = 600;
  Camera& c = camera(game, "Cam", 0);
  c.viewportRect = {0.75f, 0.75f, 0.25f, 0.25f};  // top-right inset
  // The viewport is measured from the bottom left, the result from the top: x is 0.75 * 800 = 600
  // and y is (1 - 0.75 - 0.25) * 600 = 0.
  EXPECT_EQ(c.pixelRect(800, 600), (Rect{600, 0, 200, 150}));

  c.viewportRect = {0, 0, 1, 1};
  c.transform().setPosition({0, 1, -10});
  const Vec3 ahead = c.worldToScreenPoint({0, 1, 0});
  EXPECT_NEAR(ahead.x, 400, 1e-3);
  EXPECT_NEAR(ahead.y, 300, 1e-3);
  // z carries the distance ahead of the camera, here from -10 to 0.
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  const Vec3 upRight = c.worldToScreenPoint({1, 2, 0});
  EXPECT_GT(upRight.x, 400);
  EXPECT_LT(upRight.y, 300) << "up on screen is a smaller y";
  EXPECT_LT(c.worldToScreenPoint({0, 1, -20}).z, 0) << "behind the camera";
}

TEST(RenderSettingsTest, TheSkyRotationIsTheMaterialsRotationProperty) {
  Engine game;
  EXPECT_EQ(RenderSettings::find(game), nullptr);
  RenderSettings& settings = RenderSettings::of(game);
  // The first call creates the settings; later calls must return that same object.
  EXPECT_EQ(&RenderSettings::of(game), &settings);
  settings.setFloat("_Rotation", 42);
  EXPECT_EQ(settings.skyRotation, 42);
  EXPECT_EQ(settings.getFloat("_Rotation"), 42);
  EXPECT_FALSE(settings.hasFloat("_Exposure"));
  EXPECT_EQ(settings.getFloat("_Exposure"), 0);
  settings.setFloat("_Exposure", 1.5f);
  EXPECT_EQ(settings.getFloat("_Exposure"), 1.5f);
}

TEST(LineRendererTest, PointsAreSetByIndexAndReadInWorldSpace) {
  Engine game;
  GameObject& sniper = game.createObject("Sniper");
  sniper.transform().setPosition({10, 0, 0});
  auto* line = sniper.addComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  line->SetPosition(0, {1, 2, 3});
  line->SetPosition(1, {4, 5, 6});
  EXPECT_EQ(line->GetPosition(1), Vec3(4, 5, 6));
  EXPECT_EQ(line->worldPositions()[0], Vec3(1, 2, 3));

  line->useWorldSpace = false;
  // The stored points now count as offsets from the object: 1 + 10 = 11.
  EXPECT_EQ(line->worldPositions()[0], Vec3(11, 2, 3));

  line->SetPosition(2, {0, 0, 0});
  // Index 2 is past the end: the line does not grow, and an error is logged.
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FALSE(game.log().lines().empty());
  EXPECT_EQ(game.log().lines().back().level, LogLevel::Error);
}

TEST(MeshRendererTest, MeshNamesArePrimitivesOrModels) {
  Engine game;
  auto* mesh = game.createObject("Crate").addComponent<MeshRenderer>();
  struct Case {
    const char* name;
    MeshShape shape;
  };
  // Primitive names match in any mix of case; a model is given by its file path.
  for (const Case c :
       {Case{"box", MeshShape::Box}, Case{"Sphere", MeshShape::Sphere}, Case{"CAPSULE", MeshShape::Capsule},
        Case{"plane", MeshShape::Plane}, Case{"props/crate.obj", MeshShape::Model}}) {
    mesh->mesh = c.name;
    EXPECT_EQ(mesh->shape(), c.shape) << c.name;
  }
  mesh->color = {0.5f, 1, 1, 1};
  EXPECT_EQ(mesh->drawnColor(), (Color{0.5f, 1, 1, 1})) << "white material when none is set";
}

}  // namespace
