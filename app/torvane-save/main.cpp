// torvane-save: shows and edits a save file.
//   torvane-save show FILE
//   torvane-save set FILE field=value [field=value ...]     (carData[2].unlocked=true too)
// A damaged file or a bad field is reported with an exit status other than 0; the file is then
// left exactly as it was.
#include <iostream>
#include <string>
#include <vector>

#include "core/GameDataJson.h"
#include "core/SaveLoadManager.h"
#include "engine/AtomicFile.h"

namespace {

int usage() {
  std::cerr << "usage: torvane-save show FILE\n"
               "       torvane-save set FILE field=value [field=value ...]\n";
  return 2;
}

bool load(const std::string& path, torvane::GameData& out) {
  std::string bytes;
  if (!engine::readWholeFile(path, bytes)) {
    std::cerr << "torvane-save: cannot read '" << path << "'\n";
    return false;
  }
  auto decoded = torvane::DecodeGameData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!decoded) {
    std::cerr << "torvane-save: '" << path << "' is not a readable save file: " << decoded.error().describe() << '\n';
    return false;
  }
  out = std::move(decoded).value();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::string path = argv[2];
  torvane::GameData data;
  if (command == "show") {
    if (argc != 3) return usage();
    if (!load(path, data)) return 1;
    std::cout << torvane::gameDataToJson(data).dump(2) << '\n';
    return 0;
  }
  if (command != "set" || argc < 4) return usage();
  if (!load(path, data)) return 1;
  for (int i = 3; i < argc; ++i) {
    if (auto problem = torvane::assignGameDataField(data, argv[i])) {
      std::cerr << "torvane-save: " << *problem << "; the file is unchanged\n";
      return 1;
    }
  }
  std::string error;
  if (!torvane::SaveLoadManager::WriteRecord(path, data, error)) {
    std::cerr << "torvane-save: " << error << "; the file is unchanged\n";
    return 1;
  }
  return 0;
}
