#include "ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/anim/AnimationClip.h"
#include "engine/StyleLibrary.h"
#include "engine/anim/AnimatorController.h"

namespace fs = std::filesystem;

namespace torvane {

namespace {
std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& entry : fs::recursive_directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

// Clips and controllers that no scene names yet are checked too (and styles, before anything).
int checkAnimations(engine::Engine& engine, const fs::path& content) {
  int checked = 0;
  try {
    for (const fs::path& file : jsonFilesUnder(content / "animations")) {
      engine.assets().load<engine::AnimationClip>(fs::relative(file, content).generic_string());
      ++checked;
    }
    for (const fs::path& file : jsonFilesUnder(content / "animators")) {
      engine::AnimatorController::load(engine, fs::relative(file, content).generic_string());
      ++checked;
    }
  } catch (const engine::AssetError& e) {
    throw engine::SceneError(e.what());
  }
  return checked;
}

int checkAllContent(engine::Engine& engine) {
  const fs::path content = engine.contentDir();
  engine.styles().checkAll();
  int checked = checkAnimations(engine, content);
  for (const fs::path& dir : {content / "templates", content / "scenes"}) {
    for (const fs::path& file : jsonFilesUnder(dir)) {
      std::string text;
      const std::string name = fs::relative(file, content).generic_string();
      if (!engine::readWholeFile(file.string(), text)) throw engine::SceneError(name + ": cannot be read");
      engine.checkSceneText(text, name);
      ++checked;
    }
  }
  return checked;
}

}  // namespace torvane
