#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/TempContent.h"
#include "menus/MainMenuu.h"

namespace actorstest {

// The game's content with its scenes as the menus reach them: the gameplay scene out of its test
// mode (which would choose the campaign), and a scene of the progress holder and the menus'
// controllers before it.
class MenuStartedContent {
 public:
  MenuStartedContent() {
    namespace fs = std::filesystem;
    const fs::path real = TORVANE_CONTENT_DIR;
    const fs::path mine = content_.dir();
    fs::remove_all(mine / "templates");
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), mine / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "scenes"))
      if (entry.path().filename() != "GameplayScene.json") fs::create_symlink(entry.path(), mine / "scenes" / entry.path().filename());
    nlohmann::json gameplay = nlohmann::json::parse(std::ifstream(real / "scenes/GameplayScene.json"));
    for (auto& object : gameplay["objects"])
      if (object.contains("components"))
        for (auto& component : object["components"])
          if (component["type"] == "GamePlay") component["fields"]["testing"] = false;
    content_.write("scenes/GameplayScene.json", gameplay.dump());
    content_.scene("Menus", R"([{"id": "progress", "name": "Progress", "components": [{"type": "SingltonClass"}]},
      {"id": "menus", "name": "Menus", "components": [{"type": "MainMenuu"}, {"type": "LevelSelection"}]}])");
  }
  const std::string& dir() const { return content_.dir(); }

 private:
  enginetest::TempContent content_;
};

// The survival arena as the main menu's Survival mode starts it: through the menus' scene, with
// Survival chosen, into the gameplay scene. Answers whether both scenes loaded.
inline bool enterSurvival(engine::Engine& e) {
  if (!e.loadSceneNow("Menus")) return false;
  torvane::Session::of(e).gameMode = torvane::MainMenuu::GameMode::Survival;  // the Survival button
  return e.loadSceneNow("GameplayScene");
}

}  // namespace actorstest
