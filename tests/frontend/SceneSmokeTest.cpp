// Every scene under content/ drawn offscreen: the picture is not blank and each text is drawn where
// its element is. Skips where no display can be had.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "OffscreenView.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/Renderer.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

// Under the leak checker: SDL's D-Bus buffer is the one allocation left at exit that is not ours.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" TORVANE_SOURCE_DIR "/tests/render/lsan.supp:print_suppressions=0";
}

namespace {

constexpr int kWidth = 640, kHeight = 360;

int distinctColours(const render::Image& image) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const std::uint8_t* p = image.pixel(x, y);
      seen.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    }
  return static_cast<int>(seen.size());
}

int changedPixels(const render::Image& a, const render::Image& b, const engine::Rect& r) {
  int changed = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.height, static_cast<int>(r.y + r.height)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.width, static_cast<int>(r.x + r.width)); ++x)
      if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 3) != 0) ++changed;
  return changed;
}

}  // namespace

TEST(SceneSmoke, EverySceneDrawsAPictureWithItsTexts) {
  const auto display = render::ensureDisplay();
  if (!display.available) GTEST_SKIP() << "no display for drawing: " << display.message;
  frontendtest::OffscreenView view(kWidth, kHeight);

  engine::EngineOptions eo;
  eo.contentDir = TORVANE_CONTENT_DIR;
  eo.dataDir = testing::TempDir() + "/torvane-smoke-" + std::to_string(::getpid());
  engine::Engine engine(eo);
  const auto scenes = engine.sceneNames();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine.loadSceneNow(scene));
    engine.runFrames(5);
    const render::Image full = view.draw(engine);
    EXPECT_GT(distinctColours(full), 8) << "the picture is blank";

    std::erase_if(view.list.ui, [](const render::UiItem& item) { return std::holds_alternative<render::UiText>(item); });
    const render::Image withoutTexts = view.redraw();
    for (const engine::UiDrawItem& item : engine::UiSystem::of(engine).drawOrder()) {
      const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
      if (!text || text->visibleText().find_first_not_of(" \n") == std::string::npos) continue;
      // Partly hidden by a mask (a list's row at the edge of its scroll view): its glyphs may lie
      // in the hidden part.
      if (item.clip && item.screenRect.clippedTo(*item.clip) != item.screenRect) continue;
      EXPECT_GT(changedPixels(full, withoutTexts, item.screenRect), 20)
          << "no text drawn for '" << text->gameObject().path() << "'";
    }
  }
}
