// The UI layer and reading frames back: text, colour markup, fills, sprites, order, screenshots.
#include "GlFixture.h"

#include <algorithm>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <unistd.h>

namespace render::testing {
namespace {

using UiRenderTest = GlTest;

// The size of 18 is fixed here; a test that predicts positions with measureText must pass the same
// size.
UiText textIn(Rect rect, std::string markup, Color colour) {
  UiText t;
  t.rect = rect;
  t.text = std::move(markup);
  t.colour = colour;
  t.fontSize = 18;
  return t;
}

UiRect rectOf(Rect rect, Color colour, FillMethod fill = FillMethod::None, float amount = 1) {
  UiRect r;
  r.rect = rect;
  r.colour = colour;
  r.fill = fill;
  r.fillAmount = amount;
  return r;
}

// The margin of 4 lets nearly black pixels count as background when ink is looked for.
const auto kIsBlack = [](Rgb p) { return p.r < 4 && p.g < 4 && p.b < 4; };

TEST_F(UiRenderTest, TextDrawsInItsColourInsideItsRectOnly) {
  DrawList list = blankScene();
  const Rect rect{20, 30, 110, 70};  // room for the three lines the text wraps into
  list.ui.push_back(textIn(rect, "Hello world, a wrapped line", {0, 1, 0, 1}));
  const Image image = draw(list);
  // countPixels takes two corners, not a corner and a size: the rect at 20, 30 of 110 by 70 ends
  // at 130, 100.
  const int inside = countPixels(image, 20, 30, 130, 100, [](Rgb p) { return p.g > 200 && p.r < 40 && p.b < 40; });
  const int anyInk = countPixels(image, 0, 0, 160, 120, [&](Rgb p) { return !kIsBlack(p); });
  const int inkInside = countPixels(image, 20, 30, 130, 100, [&](Rgb p) { return !kIsBlack(p); });
  EXPECT_GT(inside, 80);
  EXPECT_EQ(anyInk, inkInside) << "no ink outside the text's rect";
  // Red and blue are tested over the whole image, so a blended edge pixel that drifts from green
  // is caught even where it is too dim for the count of bright ones.
  const int offColour = countPixels(image, 0, 0, 160, 120, [](Rgb p) { return p.r > 8 || p.b > 8; });
  EXPECT_EQ(offColour, 0) << "edges fade to black, never to another colour";
}

TEST_F(UiRenderTest, ColourMarkupDrawsMarkedWordsInTheirColour) {
  DrawList list = blankScene();
  const Rect rect{4, 40, 150, 40};
  const std::string plain = "AAAA ";
  list.ui.push_back(textIn(rect, plain + "<color=red>BBBB</color> <color=#00ff00>CC</color>", {1, 1, 1, 1}));
  const Image image = draw(list);
  // The start values lie outside the image, so the first matching pixel replaces them. The counts
  // checked below make sure each colour was really seen before its edges are compared.
  int whiteRight = -1, redLeft = 1 << 20, redRight = -1, greenLeft = 1 << 20, reds = 0, greens = 0, whites = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb p = at(image, x, y);
      // Only nearly pure colours are sorted into a group; blended edge pixels match none and
      // cannot shift the measured edges.
      if (p.r > 200 && p.g > 200 && p.b > 200) {
        whiteRight = std::max(whiteRight, x);
        ++whites;
      } else if (p.r > 200 && p.g < 40 && p.b < 40) {
        redLeft = std::min(redLeft, x);
        redRight = std::max(redRight, x);
        ++reds;
      } else if (p.g > 200 && p.r < 40 && p.b < 40) {
        greenLeft = std::min(greenLeft, x);
        ++greens;
      }
    }
  }
  EXPECT_GT(whites, 20);
  EXPECT_GT(reds, 20);
  EXPECT_GT(greens, 10);
  EXPECT_LT(whiteRight, redLeft) << "the plain words come first, in the text's own colour";
  EXPECT_LT(redRight, greenLeft);
  // Where the pen stands after the plain words and their space.
  const float markedStart = rect.x + renderer().measureText(plain + "B", 18).x - renderer().measureText("B", 18).x;
  // The width of "AAAA B" less that of "B" leaves the pen position after the space. The slack of 3
  // covers the gap between the pen and the first ink.
  EXPECT_NEAR(redLeft, markedStart, 3) << "the marked word starts where the plain text ends";
}

TEST_F(UiRenderTest, HalfFilledImagesCoverHalfTheirRect) {
  struct Case {
    FillMethod fill;
    Rect coveredHalf;  // which half, in pixels
  };
  const Rect rect{20, 10, 120, 100};
  const Case cases[] = {
      {FillMethod::Horizontal, {20, 10, 60, 100}},  // the left half
      {FillMethod::Vertical, {20, 60, 120, 50}},    // the bottom half
      {FillMethod::Radial, {80, 10, 60, 100}},      // the right half: clockwise from the top
  };
  for (const Case& c : cases) {
    DrawList list = blankScene();
    list.ui.push_back(rectOf(rect, {1, 1, 1, 1}, c.fill, 0.5f));
    const Image image = draw(list);
    // A pixel counts as covered once it is more than half bright, which settles partly covered
    // edge pixels one way or the other.
    auto white = [](Rgb p) { return p.r > 128; };
    const int covered = countPixels(image, 20, 10, 140, 110, white);
    // Half of the 12000 pixels is 6000, and the tolerance of 0.02 allows 240 either way, enough
    // for the jagged or blended edge of a cut.
    EXPECT_NEAR(covered / (120.0 * 100.0), 0.5, 0.02) << static_cast<int>(c.fill);
    const Rect h = c.coveredHalf;
    // The right amount could still be in the wrong place, so nearly all covered pixels must also
    // lie in the expected half.
    const int inHalf = countPixels(image, static_cast<int>(h.x), static_cast<int>(h.y), static_cast<int>(h.x + h.width),
                                   static_cast<int>(h.y + h.height), white);
    EXPECT_NEAR(inHalf, covered, covered * 0.02) << static_cast<int>(c.fill);
    EXPECT_EQ(countPixels(image, 0, 0, 160, 120, white), covered) << "nothing outside the rect";
  }
}

TEST_F(UiRenderTest, LaterItemsDrawOverEarlierOnesAndOverTheScene) {
  DrawList list = blankScene();
  MeshInstance box;
  box.world = glm::translate(Mat4(1), Vec3(0, 0, 3));
  list.meshes.push_back(box);
  list.ui.push_back(rectOf({60, 40, 40, 40}, {1, 0, 0, 1}));
  // Overlaps the red rect from x 80 to 100. There half blue over full red gives 128, 0, 128, while
  // x 70 shows red alone.
  list.ui.push_back(rectOf({80, 40, 40, 40}, {0, 0, 1, 0.5f}));
  const Image image = draw(list);
  EXPECT_TRUE(near(at(image, 70, 60), {255, 0, 0}));
  EXPECT_TRUE(near(at(image, 90, 60), {128, 0, 128}, 2)) << "half-transparent blue over red";
  // The blue item's alpha of 0.5 must not leak into the frame, which stays opaque.
  EXPECT_EQ(image.pixel(90, 60)[3], 255);
}

TEST_F(UiRenderTest, SpritesShowTheirTexture) {
  // The process id keeps test runs that share the temporary directory from overwriting each
  // other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("torvane-sprite-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A 2×2 sprite: red, green / blue, white; each texel centre lands on a quarter's centre.
  const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // The last argument is the row stride: 2 pixels of 4 bytes make 8.
  ASSERT_TRUE(stbi_write_png((dir / "quads.png").string().c_str(), 2, 2, 4, texels, 8));
  DrawList list = blankScene();
  // Stretched over 160 by 120, each texel takes 80 by 60 pixels, so the quarters have their
  // centres at x 40 and 120 and y 30 and 90.
  UiRect sprite = rectOf({0, 0, 160, 120}, {1, 1, 1, 1});
  sprite.texture = (dir / "quads.png").string();
  list.ui.push_back(sprite);
  const Image image = draw(list);
  // Pixel centres sit half a pixel off the texel centres: a trace of the neighbours shows.
  EXPECT_TRUE(near(at(image, 40, 30), {255, 0, 0}, 6));
  EXPECT_TRUE(near(at(image, 120, 30), {0, 255, 0}, 6));
  EXPECT_TRUE(near(at(image, 40, 90), {0, 0, 255}, 6));
  EXPECT_TRUE(near(at(image, 120, 90), {255, 255, 255}, 6));

  // A sprite sheet cell: only the top-right texel, stretched over a small rect.
  sprite.rect = {10, 10, 20, 20};
  // The uv rect holds an origin and a size in 0..1, with the origin at the top left. Starting at
  // 0.5, 0 and spanning 0.5 each way, it picks the green texel.
  sprite.uv = {0.5f, 0, 0.5f, 0.5f};
  // The full-size sprite is still in the list, so this smaller copy is drawn on top of it.
  list.ui.push_back(sprite);
  const Image cell = draw(list);
  // The sprite file is removed only after both draws, and before the checks, so a failed check
  // leaves nothing behind.
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(near(at(cell, 20, 20), {0, 255, 0}, 16)) << "filtering blends in a trace of the neighbours";
  EXPECT_TRUE(near(at(cell, 120, 90), {255, 255, 255}, 6)) << "the full sprite under it is untouched";
}

TEST_F(UiRenderTest, ClipRectsKeepItemsInside) {
  DrawList list = blankScene();
  // Each reference is filled in before the next item is added, so nothing here depends on it
  // outliving the list's growth.
  UiRect& panel = list.addRect();
  panel.rect = {0, 0, 160, 120};
  panel.clip = Rect{40, 30, 20, 10};
  UiText& text = list.addText();
  // The assignment replaces the whole item, so the clip has to be set after it.
  text = textIn({0, 60, 160, 60}, "scrolled away", {0, 1, 0, 1});
  text.clip = Rect{0, 0, 160, 60};  // the text lies below the clip
  UiRect& free = list.addRect();
  free.rect = {100, 100, 10, 10};
  const Image image = draw(list);
  // The clipped panel leaves 20 by 10 pixels and the last rect adds 10 by 10, 300 in all. The last
  // rect has no clip of its own, so a clip carried over from an earlier item would lower the
  // count.
  EXPECT_EQ(countPixels(image, 0, 0, 160, 120, [](Rgb p) { return p.r > 128; }), 20 * 10 + 10 * 10);
  EXPECT_EQ(countPixels(image, 40, 30, 60, 40, [](Rgb p) { return p.r > 128; }), 200);
  // The text starts at y 60, exactly where its clip ends. Requiring little red leaves the white
  // rect out of the count.
  EXPECT_EQ(countPixels(image, 0, 60, 160, 120, [](Rgb p) { return p.g > 8 && p.r < 8; }), 0);
}

TEST_F(UiRenderTest, ScreenshotsHoldTheCapturedFrame) {
  DrawList list = blankScene();
  list.ui.push_back(rectOf({10, 10, 30, 20}, {1, 0.5f, 0, 1}));
  list.ui.push_back(textIn({50, 50, 100, 40}, "Shot", {1, 1, 1, 1}));
  // The odd size shows that the capture takes its dimensions from the frame just drawn.
  draw(list, 96, 64);
  const Image frame = renderer().captureFrame();
  ASSERT_EQ(frame.width, 96);
  ASSERT_EQ(frame.height, 64);
  EXPECT_TRUE(near(at(frame, 12, 12), {255, 128, 0}, 1)) << "top row first";

  const auto path = std::filesystem::temp_directory_path() / ("torvane-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(renderer().saveScreenshot(path));
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb return RGBA whatever the file holds, to match the layout of
  // frame.rgba.
  stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  // Removed before the null check, so a file that does not decode is cleaned up too.
  std::filesystem::remove(path);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 64);
  // PNG is lossless, so the pixels must match byte for byte, rows in the same order.
  EXPECT_TRUE(std::equal(frame.rgba.begin(), frame.rgba.end(), png));
  stbi_image_free(png);

  // The directory does not exist, and the failure has to come back as false.
  EXPECT_FALSE(renderer().saveScreenshot("/nonexistent-dir/shot.png"));
}

TEST_F(UiRenderTest, FramesFollowTheRequestedSize) {
  DrawList list = blankScene();
  list.ui.push_back(rectOf({0, 0, 10, 10}, {1, 1, 1, 1}));
  // Returning to 64 by 48 after a different size checks that nothing of the size in between is
  // kept. The rect is given in pixels, so it covers 100 of them each time.
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{200, 50}, std::pair{64, 48}}) {
    const Image image = draw(list, w, h);
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(countPixels(image, 0, 0, w, h, [](Rgb p) { return p.r > 128; }), 100) << w << "x" << h;
  }
}

}  // namespace
}  // namespace render::testing
