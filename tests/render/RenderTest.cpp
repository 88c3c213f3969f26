// The 3D views: lit flat colours, clipping, culling, shadows, fog, the inset camera, the unlit
// effects and content loaded from files.
#include "GlFixture.h"
#include "ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace render::testing {
namespace {

using SceneRenderTest = GlTest;

MeshInstance mesh(MeshKind kind, Vec3 position, Color colour, Vec3 scale = Vec3(1)) {
  MeshInstance m;
  m.kind = kind;
  // Scaling applies first, about the shape's own centre, and the move comes after it. In the other
  // order the position would be scaled too.
  m.world = glm::scale(glm::translate(Mat4(1), position), scale);
  m.colour = colour;
  return m;
}

// What blankScene's light makes of `colour` on a face turned to it at `facing` (cosine).
Rgb litByte(Color colour, float facing) {
  // These are blankScene's ambient and light strengths, so the two must change together. Full
  // facing gives 0.8, which turns kOrange into 204, 102, 51; a face in full shadow keeps 0.2.
  const float light = 0.2f + 0.6f * facing;
  return expectedByte({colour.r * light, colour.g * light, colour.b * light, 1});
}

constexpr Color kOrange{1, 0.5f, 0.25f, 1};
// Leaves a little room for rounding instead of asking for exact zeros.
const auto kIsBlack = [](Rgb p) { return p.r < 4 && p.g < 4 && p.b < 4; };

// Where a world point lands in a frame of the given size.
glm::ivec2 pixelOf(const Camera& camera, Vec3 world, int width, int height) {
  // Uses the same view matrices as the library's own view code, so tests can name world points
  // instead of fixed pixels. The point must lie in front of the camera, because of the division by
  // w below.
  const detail::View view = detail::makeView(camera, width, height);
  const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Clip space has Y upwards while image rows run downwards, hence the minus sign for y. The
  // centre of the view, 0, 0, lands on pixel 80, 60 of a 160 × 120 frame.
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width), static_cast<int>((0.5f - ndc.y * 0.5f) * height)};
}

TEST_F(SceneRenderTest, FramesOfASceneAreNotBlank) {
  DrawList list = blankScene();
  list.sky.mode = SkyMode::Gradient;
  list.light.direction = {-0.4f, -0.8f, 0.45f};
  list.light.shadows = true;
  list.fog.enabled = true;
  list.camera.position = {0, 2, -6};
  list.meshes.push_back(mesh(MeshKind::Plane, {0, 0, 10}, {0.5f, 0.6f, 0.4f, 1}));
  const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Quad};
  for (int i = 0; i < 5; ++i) list.meshes.push_back(mesh(kinds[i], {static_cast<float>(i) * 2 - 4, 1, 4}, kOrange));
  for (int frame = 0; frame < 3; ++frame) {
    list.sky.rotationDegrees = static_cast<float>(frame) * 10;
    const Image image = draw(list);
    // Packs each pixel's red, green and blue into one integer, so the size of the set is the
    // number of distinct colours. A blank frame would give just one.
    std::set<int> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
      colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "frame " << frame;
    EXPECT_EQ(image.pixel(0, 0)[3], 255) << "frames are opaque";
  }
}

TEST_F(SceneRenderTest, BoxInFrontCoversTheCentreWithItsLitColour) {
  struct Case {
    const char* name;
    Mat4 world;
    bool shadows;
  };
  const Mat4 ahead = glm::translate(Mat4(1), {0, 0, 3});
  // A negative scale on one axis reverses the triangles' winding, so the mirrored box loses its
  // front face if culling does not allow for that. The shadow case shows whether the lit face
  // wrongly shadows itself.
  const Case cases[] = {
      {"plain", ahead, false},
      {"mirrored", glm::scale(ahead, {-1, 1, 1}), false},
      {"turned about the view axis", glm::rotate(ahead, glm::radians(45.0f), {0, 0, 1}), false},
      {"with shadows on, no acne", ahead, true},
  };
  for (const Case& c : cases) {
    DrawList list = blankScene();
    list.light.shadows = c.shadows;
    MeshInstance box;
    box.world = c.world;
    box.colour = kOrange;
    list.meshes.push_back(box);
    const Image image = draw(list);
    const Rgb expected = litByte(kOrange, 1);
    // The 20 × 20 block around the centre lies inside the box's front face in all four cases, even
    // when turned by 45 degrees, so all 400 pixels must match.
    EXPECT_EQ(countPixels(image, 70, 50, 90, 70, [&](Rgb p) { return near(p, expected); }), 400) << c.name;
    EXPECT_TRUE(kIsBlack(at(image, 2, 2))) << c.name << ": the box does not fill the view";
  }
}

TEST_F(SceneRenderTest, NothingBeyondTheFarClipPlaneIsDrawn) {
  struct Case {
    float farClip;
    bool drawn;
  };
  // The box's front face is at 18. A far plane at 20 cuts through the box but leaves that face
  // visible, while 17.5 ends just short of it and must leave the frame black.
  for (const Case c : {Case{30, true}, Case{20, true}, Case{17.5f, false}, Case{5, false}}) {
    DrawList list = blankScene();
    list.camera.farClip = c.farClip;
    list.meshes.push_back(mesh(MeshKind::Box, {0, 0, 20}, kOrange, Vec3(4)));  // spans 18..22
    const Image image = draw(list);
    const int lit = countPixels(image, 0, 0, 160, 120, [](Rgb p) { return !kIsBlack(p); });
    if (c.drawn) {
      EXPECT_GT(lit, 100) << "far " << c.farClip;
    } else {
      EXPECT_EQ(lit, 0) << "far " << c.farClip;
    }
  }
}

TEST_F(SceneRenderTest, SingleSidedShapesShowOnlyTheirFront) {
  struct Case {
    const char* name;
    Vec3 cameraAt;
    float cameraYaw;
    Vec3 scale;
    bool visible;
  };
  // The quad faces −Z, so a camera at z = −2 looking along +Z sees its front, and one at z = 2
  // turned by 180 degrees sees its back. Mirroring in X flips the winding but not the side it
  // faces, so the answers stay the same.
  const Case cases[] = {
      {"front", {0, 0, -2}, 0, Vec3(1), true},
      {"back", {0, 0, 2}, 180, Vec3(1), false},
      {"mirrored, front", {0, 0, -2}, 0, {-1, 1, 1}, true},
      {"mirrored, back", {0, 0, 2}, 180, {-1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    DrawList list = blankScene();
    list.camera.position = c.cameraAt;
    list.camera.rotation = glm::angleAxis(glm::radians(c.cameraYaw), Vec3(0, 1, 0));
    list.meshes.push_back(mesh(MeshKind::Quad, {0, 0, 0}, kOrange, c.scale));  // faces −Z
    const Image image = draw(list);
    EXPECT_EQ(!kIsBlack(at(image, 80, 60)), c.visible) << c.name;
  }
}

TEST_F(SceneRenderTest, ShadowsFallOnThePlaneAwayFromTheLight) {
  struct Case {
    const char* name;
    Vec3 lightDirection;
    MeshInstance caster;
    Vec3 shadowed;  // on the ground
    Vec3 lit;
  };
  // The box floats 1.5 above the ground, so light falling at 45 degrees moves the centre of its
  // shadow 1.5 sideways, to the side the light travels towards.
  const MeshInstance box = mesh(MeshKind::Box, {0, 1.5f, 0}, kOrange);
  MeshInstance roof = mesh(MeshKind::Quad, {0, 1.5f, 0}, kOrange);  // single-sided, turned to face up
  // A quarter turn about X takes the quad's −Z front to +Y. The roof then faces the sun and must
  // still cast a shadow although it has only one side.
  roof.world = glm::rotate(roof.world, glm::radians(90.0f), Vec3(1, 0, 0));
  const Case cases[] = {
      {"sun overhead", {0, -1, 0}, box, {0, 0, 0}, {2.5f, 0, 0}},
      {"sun low in the west", {1, -1, 0}, box, {1.5f, 0, 0}, {-1.5f, 0, 0}},
      {"sun low in the east", {-1, -1, 0}, box, {-1.5f, 0, 0}, {1.5f, 0, 0}},
      {"a roof facing the sun", {0, -1, 0}, roof, {0, 0, 0}, {2.5f, 0, 0}},
  };
  const Color ground{0.9f, 0.9f, 0.9f, 1};
  for (const Case& c : cases) {
    DrawList list = blankScene();
    list.light.direction = c.lightDirection;
    list.light.shadows = true;
    list.light.shadowStrength = 1;
    // From here a 45 degree downward pitch aims at the origin. The line of sight is at height 0.5
    // when it reaches the box's near side, below its underside at 1, so the shadowed ground
    // beneath it stays visible.
    list.camera.position = {0, 6, -6};
    list.camera.rotation = glm::angleAxis(glm::radians(45.0f), Vec3(1, 0, 0));
    list.meshes.push_back(mesh(MeshKind::Plane, {0, 0, 0}, ground));
    list.meshes.push_back(c.caster);
    const glm::ivec2 shade = pixelOf(list.camera, c.shadowed, 160, 120);
    const glm::ivec2 sun = pixelOf(list.camera, c.lit, 160, 120);
    // The ground's normal is +Y, so the cosine is the light's downward part: 1 for the sun
    // overhead and about 0.707 at 45 degrees. The lit ground is then about 184 or 143.
    const float facing = -glm::normalize(c.lightDirection).y;
    const Rgb lit = litByte(ground, facing);
    // At shadow strength 1 only the ambient light is left, which makes the ground about 46.
    const Rgb dark = litByte(ground, 0);

    // Every quality's map size and filtering puts the same shadow there.
    const RendererSettings saved = renderer().settings();
    const std::pair<int, ShadowFiltering> qualities[] = {
        {512, ShadowFiltering::Hard}, {1024, ShadowFiltering::Soft}, {2048, ShadowFiltering::Smooth}};
    for (const auto& [size, filtering] : qualities) {
      renderer().settings().shadowMapSize = size;
      renderer().settings().shadowFiltering = filtering;
      const Image image = draw(list);
      EXPECT_TRUE(near(at(image, shade.x, shade.y), dark, 4)) << c.name << ", map " << size;
      EXPECT_TRUE(near(at(image, sun.x, sun.y), lit, 4)) << c.name << ", map " << size;
    }
    // The renderer is shared with the other tests, so the map size and filtering must not leak out
    // of this loop.
    renderer().settings() = saved;

    Image image;
    list.light.shadows = false;
    image = draw(list);
    EXPECT_TRUE(near(at(image, shade.x, shade.y), lit, 4)) << c.name << ", shadows off for this light";

    list.light.shadows = true;
    renderer().settings().shadows = false;
    image = draw(list);
    EXPECT_TRUE(near(at(image, shade.x, shade.y), lit, 4)) << c.name << ", shadows off for the game";
    // SetUp runs once per test, not once per case, so the next case needs shadows switched back on
    // here.
    renderer().settings().shadows = true;
  }
}

TEST_F(SceneRenderTest, FogFadesDistantThingsIntoItsColour) {
  DrawList list = blankScene();
  list.fog = {true, {0, 0, 1, 1}, 10, 60};
  list.meshes.push_back(mesh(MeshKind::Box, {0, 0, 50}, {1, 1, 1, 1}, Vec3(10)));  // front face at 45
  const Image image = draw(list);
  // Fog grows evenly from 10 to 60, so at 45 the box keeps (60 − 45) / 50 = 0.3 of its colour. Its
  // lit 204 becomes 61 in red and green, and blue gains 0.7 × 255 to reach 239.
  const float clear = (60 - 45.0f) / 50;
  const Rgb lit = litByte({1, 1, 1, 1}, 1);
  const Rgb expected{static_cast<int>(lit.r * clear), static_cast<int>(lit.g * clear),
                     static_cast<int>(lit.b * clear + 255 * (1 - clear))};
  EXPECT_TRUE(near(at(image, 80, 60), expected, 4));

  list.fog.enabled = false;
  EXPECT_TRUE(near(at(draw(list), 80, 60), lit));
}

TEST_F(SceneRenderTest, SkyRunsFromHorizonToZenithAndTurnsWithItsRotation) {
  DrawList list = blankScene();
  list.sky.mode = SkyMode::Gradient;
  list.sky.zenith = {0.1f, 0.2f, 0.8f, 1};
  list.sky.horizon = {0.9f, 0.9f, 0.7f, 1};
  // Without clouds and sun only the gradient is left, so the two ends can be compared with exact
  // colours.
  list.sky.clouds = 0;
  list.sky.sunDisc = false;
  // An odd height puts the middle row's centre exactly on the view axis.
  EXPECT_TRUE(near(at(draw(list, 161, 121), 80, 60), expectedByte(list.sky.horizon), 2)) << "level view: the horizon";
  // A negative pitch about X looks upwards; −90 degrees points the camera straight at the zenith.
  list.camera.rotation = glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0));
  EXPECT_TRUE(near(at(draw(list, 161, 121), 80, 60), expectedByte(list.sky.zenith), 2)) << "straight up: the zenith";

  list.sky.clouds = 0.6f;
  list.camera.rotation = glm::angleAxis(glm::radians(-50.0f), Vec3(1, 0, 0));
  auto differing = [](const Image& a, const Image& b) {
    int count = 0;
    // Counts colour bytes, not pixels, so one changed pixel can add up to three. Differences of 2
    // or less are taken as rounding.
    for (size_t i = 0; i < a.rgba.size(); ++i) count += std::abs(a.rgba[i] - b.rgba[i]) > 2;
    return count;
  };
  const Image still = draw(list);
  list.sky.rotationDegrees = 90;
  const Image turned = draw(list);
  list.sky.rotationDegrees = 360;
  const Image fullTurn = draw(list);
  // The quarter turn must change more than 1920 bytes of the frame, while the full turn may change
  // fewer than 192.
  EXPECT_GT(differing(still, turned), 160 * 120 / 10) << "the clouds move";
  EXPECT_LT(differing(still, fullTurn), 160 * 120 / 100) << "a full turn comes back";
}

TEST_F(SceneRenderTest, InsetCameraDrawsItsOwnViewInItsRect) {
  DrawList list = blankScene();
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  list.meshes.push_back(mesh(MeshKind::Box, {0, 0, 5}, red, Vec3(20, 20, 1)));  // fills the main view
  // Stands 100 units to the side, outside the main view, so any blue in the frame must come from
  // the inset.
  list.meshes.push_back(mesh(MeshKind::Box, {100, 0, 5}, blue));
  Camera inset = list.camera;
  inset.position = {100, 0, 0};
  // The viewport is in fractions of the frame with y counted from the top: here columns 80 to 159
  // and rows 0 to 59, with its centre at 120, 30.
  inset.viewport = {0.5f, 0, 0.5f, 0.5f};  // the top-right quarter
  list.inset = inset;
  const Image image = draw(list);
  EXPECT_TRUE(near(at(image, 120, 30), litByte(blue, 1))) << "the inset's subject";
  // This pixel is in the inset's corner, beside the blue box. Red here would mean the main view
  // shows through.
  EXPECT_TRUE(kIsBlack(at(image, 84, 4))) << "the inset clears its own background";
  EXPECT_TRUE(near(at(image, 40, 90), litByte(red, 1))) << "the main view around it";
  EXPECT_TRUE(near(at(image, 78, 30), litByte(red, 1))) << "just left of the inset";
}

// Below full scale the 3D view is drawn smaller and stretched over the frame; the UI stays sharp.
TEST_F(SceneRenderTest, ARenderScaleDrawsTheViewSmallerAndTheUiAtFullSize) {
  DrawList list = blankScene();
  list.meshes.push_back(mesh(MeshKind::Box, {0, 0, 3}, kOrange));
  UiRect& bar = list.addRect();
  bar.rect = {10, 10, 1, 40};  // one pixel wide
  bar.colour = {0, 1, 0, 1};
  // Both ways of stretching the view must give the same sizes and leave the box's flat centre
  // unchanged.
  for (const bool smooth : {true, false}) {
    renderer().settings().renderScale = 0.5f;
    renderer().settings().smoothScaling = smooth;
    const Image image = draw(list);
    EXPECT_EQ(renderer().lastFrameStats().sceneWidth, 80);
    EXPECT_EQ(renderer().lastFrameStats().sceneHeight, 60);
    EXPECT_EQ(image.width, 160);
    EXPECT_TRUE(near(at(image, 80, 60), litByte(kOrange, 1), 4)) << "the box, scaled up";
    const auto green = [](Rgb p) { return p.g > 200 && p.r < 40; };
    // The bar covers 1 × 40 pixels. Had it been drawn at half scale and stretched with the scene,
    // its width or colour would have changed and the count would not be 40.
    EXPECT_EQ(countPixels(image, 0, 10, 40, 50, green), 40) << "the 1-pixel bar is still 1 pixel wide";
  }
  renderer().settings().renderScale = 1;
  renderer().settings().smoothScaling = true;
  // Draws once more because the statistics describe the last frame, which was still at half scale.
  draw(list);
  EXPECT_EQ(renderer().lastFrameStats().sceneWidth, 160);
}

TEST_F(SceneRenderTest, ParticlesLinesAndDecalsShowTheirColours) {
  struct Case {
    const char* name;
    std::function<void(DrawList&)> add;
    Rgb expected;
    bool fillsTheView;
  };
  const Color green{0, 1, 0, 1};
  // Particles and lines ignore the light and show their colour as given. The glowing one adds
  // colour times alpha to the black background: 1 × 0.5 gives 128 and 0.5 × 0.5 gives 64.
  const Case cases[] = {
      {"particle", [&](DrawList& l) { l.particles.push_back({{0, 0, 5}, 2, green, false}); }, {0, 255, 0}, false},
      {"glowing particle", [](DrawList& l) { l.particles.push_back({{0, 0, 5}, 2, {1, 0.5f, 0, 0.5f}, true}); },
       {128, 64, 0}, false},
      {"line", [](DrawList& l) { l.lines.push_back({{-3, 0, 5}, {3, 0, 5}, 0.5f, {0, 1, 1, 1}}); }, {0, 255, 255},
       false},
      {"decal on a wall, lit like it",
       [](DrawList& l) {
         l.meshes.push_back(mesh(MeshKind::Box, {0, 0, 5}, {0.2f, 0.2f, 0.2f, 1}, Vec3(10, 10, 1)));
         Decal d;
         // The wall is 1 thick and centred at 5, so this puts the decal exactly on its front face,
         // with the normal pointing back to the camera.
         d.position = {0, 0, 4.5f};
         d.normal = {0, 0, -1};
         d.size = 2;
         d.colour = {1, 1, 0, 1};
         l.decals.push_back(d);
       },
       litByte({1, 1, 0, 1}, 1), true},
      {"faded decal",
       [](DrawList& l) {
         l.meshes.push_back(mesh(MeshKind::Box, {0, 0, 5}, {0, 0, 0, 1}, Vec3(10, 10, 1)));
         Decal d;
         d.position = {0, 0, 4.5f};
         d.normal = {0, 0, -1};
         d.size = 2;
         d.colour = {1, 1, 1, 1};
         // The white decal is lit to 204 first and then blended half and half with the black wall,
         // which gives 102.
         d.alpha = 0.5f;
         l.decals.push_back(d);
       },
       {102, 102, 102}, true},
  };
  for (const Case& c : cases) {
    DrawList list = blankScene();
    c.add(list);
    const Image image = draw(list);
    EXPECT_TRUE(near(at(image, 80, 60), c.expected, 4))
        << c.name << ": " << at(image, 80, 60).r << "," << at(image, 80, 60).g << "," << at(image, 80, 60).b;
    // The decal cases are left out because their wall also covers this pixel near the top edge.
    if (!c.fillsTheView) {
      EXPECT_TRUE(kIsBlack(at(image, 80, 10))) << c.name << " stays small";
    }
  }
}

// Models and textures come from files under the content folder.
class ContentRenderTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only returns from that function. Without this check the code would
    // go on to build a renderer with no window behind it.
    if (IsSkipped()) return;
    // The process id keeps test processes that run at the same time out of each other's folders.
    content = std::filesystem::temp_directory_path() / ("torvane-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "models");
    std::filesystem::create_directories(content / "textures");
    std::ofstream(content / "models" / "crate.mtl") << "newmtl paint\nKd 0 1 0\n";
    std::ofstream(content / "models" / "crate.obj")
        << "mtllib crate.mtl\nusemtl paint\n"
           "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
           "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
           "f 5 6 7 8\nf 2 1 4 3\nf 1 5 8 4\nf 6 2 3 7\nf 4 8 7 3\nf 1 2 6 5\n";
    const std::uint8_t magenta[4 * 4] = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    // The last argument is the row length in bytes: 2 pixels of 4 channels.
    stbi_write_png((content / "textures" / "magenta.png").string().c_str(), 2, 2, 4, magenta, 8);
    RendererSettings settings;
    settings.contentDir = content;
    // A second renderer is needed because the shared one reads the project's own content folder.
    // It draws with the GL context of the shared window.
    contentRenderer = std::make_unique<Renderer>(settings);
  }
  void TearDown() override {
    contentRenderer.reset();
    // TearDown also runs after a skipped SetUp, when the path is still empty and there is no
    // folder to remove.
    if (!content.empty()) std::filesystem::remove_all(content);
  }
  Rgb centreOf(const MeshInstance& instance) {
    DrawList list = blankScene();
    list.meshes.push_back(instance);
    // Does not go through draw, which would use the shared renderer and its content folder.
    contentRenderer->render(list, 160, 120);
    return at(contentRenderer->captureFrame(), 80, 60);
  }

  std::filesystem::path content;
  std::unique_ptr<Renderer> contentRenderer;
};

TEST_F(ContentRenderTest, ModelsAndTexturesLoadFromTheContentFolder) {
  // White leaves the material's colour unchanged, so the green from crate.mtl is expected, lit to
  // 204.
  MeshInstance crate = mesh(MeshKind::Model, {0, 0, 3}, {1, 1, 1, 1});
  crate.model = "crate";
  EXPECT_TRUE(near(centreOf(crate), litByte({0, 1, 0, 1}, 1))) << "the model's own material colour";

  MeshInstance missing = crate;
  missing.model = "no-such-model";
  // The fallback box takes the instance's own colour, so orange tells it apart from the green
  // crate.
  missing.colour = kOrange;
  EXPECT_TRUE(near(centreOf(missing), litByte(kOrange, 1))) << "a missing model is drawn as a box";

  MeshInstance textured = mesh(MeshKind::Box, {0, 0, 3}, {1, 1, 1, 1});
  textured.texture = "textures/magenta.png";
  EXPECT_TRUE(near(centreOf(textured), litByte({1, 0, 1, 1}, 1)));
  // Without the image only the instance's white remains, so the box shows an even 204 in all three
  // channels.
  textured.texture = "textures/absent.png";
  EXPECT_TRUE(near(centreOf(textured), litByte({1, 1, 1, 1}, 1))) << "a missing texture draws plain";
}

}  // namespace
}  // namespace render::testing
