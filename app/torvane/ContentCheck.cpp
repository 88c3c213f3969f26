/*
 * Walks the JSON files under the content directory and either checks them or rewrites them in
 * canonical form. Both public functions take their file lists from jsonFilesUnder and gather
 * results in a ContentReport, so a file with an error adds a problem and the walk goes on to the
 * next. The check runs in a fixed order: styles, animations, object files, then whether the levels
 * are listed. The engine's loaders and checkers do the judging, and the exceptions they throw are
 * turned into lines of the report.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "engine/AtomicFile.h"
#include "engine/ContentCheck.h"
#include "engine/SceneOutline.h"
#include "engine/SceneWriter.h"
#include "engine/StyleLibrary.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace fs = std::filesystem;

namespace torvane {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may have.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A folder that does not exist gives an empty list, because the error code overload yields an end
// iterator instead of throwing. Directory order is unspecified, so the sort is what keeps reports
// in the same order from run to run.
std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& entry : fs::recursive_directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Clips and controllers that no scene names yet are read too.
void checkAnimations(engine::Engine& engine, const fs::path& content, ContentReport& report) {
  for (const bool clips : {true, false})
    for (const fs::path& file : jsonFilesUnder(content / (clips ? "animations" : "animators"))) {
      // Names are relative to content/ and use forward slashes on every platform, for example
      // animations/door/open.json.
      const std::string name = fs::relative(file, content).generic_string();
      try {
        if (clips) engine.assets().load<engine::AnimationClip>(name);
        else engine::AnimatorController::load(engine, name);
      } catch (const engine::AssetError& e) {
        report.problems.push_back(e.what());
      }
      // Reached after a caught error too, so a file that fails to load still counts as read.
      ++report.files;
    }
}

// Scenes are built whole; templates and level files on their own as well, so that one no scene
// copies is checked all the same.
void checkObjectFiles(engine::Engine& engine, const fs::path& content, ContentReport& report) {
  for (const std::string folder : {"templates", "levels", "scenes"})
    for (const fs::path& file : jsonFilesUnder(content / folder)) {
      const std::string name = fs::relative(file, content).generic_string();
      std::string text;
      ++report.files;
      if (!engine::readWholeFile(file.string(), text)) {
        report.problems.push_back(name + ": cannot be read");
        continue;
      }
      try {
        for (std::string& problem : engine::checkContentFile(engine, text, name, folder == "scenes"))
          report.problems.push_back(std::move(problem));
      } catch (const engine::SceneError& e) {
        report.problems.push_back(e.what());
      }
    }
}

// A level file is played only once a scene lists it.
void checkLevelsAreListed(engine::Engine& engine, const fs::path& content, ContentReport& report) {
  // Names are lower-cased here and again at the lookup, so a scene's Levels/One matches the file
  // levels/one.json.
  std::set<std::string> listed;
  for (const std::string& scene : engine.sceneNames()) {
    try {
      for (const std::string& level : engine::templatesCopiedBy(engine, scene)) listed.insert(lowerCase(level));
    } catch (const engine::SceneError&) {
      // The scene's own problem is reported with it.
    }
  }
  for (const fs::path& file : jsonFilesUnder(content / "levels")) {
    // The extension is dropped to match the names scenes use: content/levels/a/b.json becomes
    // levels/a/b.
    const std::string name = "levels/" + fs::relative(file, content / "levels").replace_extension().generic_string();
    if (!listed.count(lowerCase(name)))
      report.problems.push_back(name + ".json: no scene lists this level; add a copy of it to the scene it belongs "
                                       "in (content/scenes/GameplayScene.json for the campaign)");
  }
}

}  // namespace

ContentReport checkAllContent(engine::Engine& engine) {
  const fs::path content = engine.contentDir();
  ContentReport report;
  try {
    engine.styles().checkAll();
  } catch (const engine::SceneError& e) {
    report.problems.push_back(e.what());
    return report;  // every file names styles
  }
  checkAnimations(engine, content, report);
  checkObjectFiles(engine, content, report);
  checkLevelsAreListed(engine, content, report);
  // A level's objects are checked in its own file and again in the scene that lists it: say each
  // problem once.
  std::set<std::string> seen;
  // insert().second is false for a text already seen, so the first copy stays: A, B, A becomes A,
  // B.
  std::erase_if(report.problems, [&](const std::string& problem) { return !seen.insert(problem).second; });
  return report;
}

ContentReport formatAllContent(engine::Engine& engine) {
  const fs::path content = engine.contentDir();
  ContentReport report;
  for (const char* folder : {"templates", "levels", "scenes"})
    for (const fs::path& file : jsonFilesUnder(content / folder)) {
      const std::string name = fs::relative(file, content).generic_string();
      std::string text;
      if (!engine::readWholeFile(file.string(), text)) {
        report.problems.push_back(name + ": cannot be read");
        continue;
      }
      try {
        const std::string formatted = engine::formatObjectText(engine, text, name);
        // A file already in canonical form is neither written nor counted.
        if (formatted == text) continue;
        if (const engine::WriteResult written = engine::writeFileAtomically(file.string(), formatted); !written.ok)
          report.problems.push_back(name + ": " + written.error);
        else
          ++report.files;
      } catch (const engine::SceneError& e) {
        report.problems.push_back(e.what());
      } catch (const engine::Json::exception& e) {
        // The parser's message does not name the file, so the name is put in front.
        report.problems.push_back(name + ": not valid JSON: " + e.what());
      }
    }
  return report;
}

}  // namespace torvane
