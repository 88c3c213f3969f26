#include "ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/AtomicFile.h"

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

int checkAllContent(engine::Engine& engine) {
  int checked = 0;
  const fs::path content = engine.contentDir();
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
