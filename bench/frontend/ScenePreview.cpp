// Draws the game's scenes in a given state and writes each picture as a PNG, to judge the look by
// eye at any screen size: scene_preview WIDTH HEIGHT < commands
// The commands are the automation driver's (docs/driver.md), one JSON object per line, plus
//   {"cmd": "shot", "file": "out.png"}   draw the scene as it is now and write it.
// Runs under a (virtual) display; the data directory is a fresh one beside the first picture.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "GameTypes.h"
#include "SceneDrawer.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "render/OffscreenSurface.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scene_preview WIDTH HEIGHT < commands\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const auto surface = render::OffscreenSurface::open(width, height, TORVANE_CONTENT_DIR);
  if (!surface) return 1;
  render::Renderer& renderer = surface->renderer;

  torvane::registerAllTypes();
  engine::EngineOptions eo;
  eo.contentDir = TORVANE_CONTENT_DIR;
  eo.dataDir = (std::filesystem::temp_directory_path() / "torvane-scene-preview").string();
  std::filesystem::remove_all(eo.dataDir);
  engine::Engine engine(eo);
  engine.application().screenWidth = width;
  engine.application().screenHeight = height;
  engine::Driver driver(engine);
  torvane::SceneDrawer drawer;
  render::DrawList list;

  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    const engine::Json command = engine::Json::parse(line, nullptr, false);
    if (command.is_object() && command.value("cmd", "") == "shot") {
      const std::string file = command.value("file", "shot.png");
      drawer.fill(engine, list, width, height);
      renderer.render(list, width, height);
      std::printf("%s %s\n", file.c_str(), renderer.saveScreenshot(file) ? "written" : "NOT written");
      continue;
    }
    const std::string answer = driver.handleLine(line);
    if (answer.find("\"ok\":false") != std::string::npos) std::printf("%s -> %s\n", line.c_str(), answer.c_str());
  }
  return 0;
}
