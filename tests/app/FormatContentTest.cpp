// `torvane --format-content`: the shipped content, written in other styles (another layout, the
// defaults spelt out), comes back as the shipped files byte for byte, formatting again changes
// nothing, and every scene loads to the same state from either.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/RunCommand.h"
#include "engine/TempContent.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The shipped files are the expected result and are only read here; styles are changed and
// formatted in copies inside a temporary folder.
const fs::path kShipped = TORVANE_CONTENT_DIR;
// Files in these folders are restyled and compared. Everything else in the content is copied along
// unchanged, so that the scenes can load.
constexpr const char* kObjectFolders[] = {"scenes", "templates", "levels"};

// Binary mode keeps line endings as they are, which a byte for byte comparison needs.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The paths are relative to the content folder, so one list serves the shipped, restyled and
// formatted copies alike. It is sorted because directory iteration has no set order.
std::vector<fs::path> objectFiles(const fs::path& content) {
  std::vector<fs::path> files;
  for (const char* folder : kObjectFolders)
    for (auto& entry : fs::recursive_directory_iterator(content / folder))
      if (entry.path().extension() == ".json") files.push_back(fs::relative(entry.path(), content));
  std::sort(files.begin(), files.end());
  return files;
}

// The same objects in another style: indented by one, every key sorted, and what the canonical
// style leaves out written down (empty component lists and fields, "enabled": true).
std::string restyled(const std::string& text) {
  // nlohmann::json keeps the keys of an object sorted, so parsing and dumping is enough to lose
  // the order they had in the file.
  Json doc = Json::parse(text);
  for (Json& o : doc["objects"]) {
    // Objects made from a template get no defaults written in; only their layout and key order
    // change.
    if (o.contains("template")) continue;
    if (!o.contains("components")) o["components"] = Json::array();
    for (Json& c : o["components"]) {
      if (!c.contains("enabled")) c["enabled"] = true;
      if (!c.contains("fields")) c["fields"] = Json::object();
    }
  }
  return doc.dump(1);
}

// Each call gets a data folder of its own, so nothing one run saves can influence the next.
enginetest::CommandResult torvane(const fs::path& content, const std::string& args, const std::string& input = "") {
  enginetest::TempContent scratch;
  scratch.write("stdin", input);
  return enginetest::runCommand(std::string(TORVANE_APP) + " --content-dir '" + content.string() + "' --data-dir '" +
                                scratch.dir() + "/data' " + args + " < '" + scratch.dir() + "/stdin'");
}

// The state hash of each scene as loaded from `content`, through the driver.
std::vector<std::string> sceneHashes(const fs::path& content, const std::vector<std::string>& scenes) {
  // One process loads all the scenes, with a hash command after each load. The answers come in the
  // order of the commands, so the hashes line up with `scenes`.
  std::string commands;
  for (const std::string& scene : scenes)
    commands += Json{{"cmd", "load"}, {"scene", scene}}.dump() + "\n" + Json{{"cmd", "hash"}}.dump() + "\n";
  const auto run = torvane(content, "--drive", commands);
  std::vector<std::string> hashes;
  std::istringstream lines(run.out);
  // An answer without a hash is passed over, so a hash that fails makes the list shorter; the
  // caller compares the sizes for that reason.
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("{") && line.find("\"hash\"") != std::string::npos) hashes.push_back(Json::parse(line)["hash"]);
  return hashes;
}

}  // namespace

TEST(FormatContent, OtherStylesComeBackAsTheShippedFilesAndLoadTheSame) {
  enginetest::TempContent temp;
  const fs::path other = fs::path(temp.dir()) / "other";
  // `other` keeps the restyled files until the end, while `formatted` is a copy of it that the
  // program rewrites in place. Both are needed for the comparison of the loaded scenes.
  fs::copy(kShipped, other, fs::copy_options::recursive);
  const auto files = objectFiles(kShipped);
  // With an empty or nearly empty list the loops below would pass without having compared much.
  ASSERT_GT(files.size(), 40u);
  // The stream is a temporary that closes at the end of its statement, so each file is complete on
  // disk before the folder is copied.
  for (const fs::path& file : files) std::ofstream(other / file) << restyled(readFile(kShipped / file));
  const fs::path formatted = fs::path(temp.dir()) / "formatted";
  fs::copy(other, formatted, fs::copy_options::recursive);

  const auto first = torvane(formatted, "--format-content");
  ASSERT_EQ(first.status, 0) << first.out;
  // The count equals the number of files, so each restyled file was recognised as not canonical.
  EXPECT_NE(first.out.find(std::to_string(files.size()) + " file(s) rewritten"), std::string::npos) << first.out;
  for (const fs::path& file : files)
    EXPECT_EQ(readFile(formatted / file), readFile(kShipped / file))
        << file << " differs from its canonical form: run torvane --format-content over content/";
  const auto again = torvane(formatted, "--format-content");
  EXPECT_NE(again.out.find("0 file(s) rewritten"), std::string::npos) << again.out;

  std::vector<std::string> scenes;
  // The first part of the relative path is the folder and the stem is the scene's name:
  // scenes/Broken.json would give Broken.
  for (const fs::path& file : files)
    if (*file.begin() == "scenes") scenes.push_back(file.stem().string());
  const auto before = sceneHashes(other, scenes);
  ASSERT_EQ(before.size(), scenes.size());
  EXPECT_EQ(sceneHashes(formatted, scenes), before);
}

TEST(FormatContent, AFileTheEngineRefusesIsNamedAndLeftAsItIs) {
  enginetest::TempContent content;
  const std::string broken = R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "NoSuchType"}]}]})";
  content.scene("Broken", R"([{"id": 1, "name": "A"}])");
  // This replaces the valid scene written just before with text whose exact bytes are known, which
  // the last check compares against.
  content.write("scenes/Broken.json", broken);
  const auto run = torvane(content.dir(), "--format-content");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("scenes/Broken.json"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("unknown component type"), std::string::npos) << run.out;
  EXPECT_EQ(readFile(fs::path(content.dir()) / "scenes/Broken.json"), broken);
}
