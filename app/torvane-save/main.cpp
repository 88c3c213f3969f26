// torvane-save: shows, edits and recovers a save file.
//   torvane-save show FILE
//   torvane-save set FILE field=value [field=value ...]     (carData[2].unlocked=true too)
//   torvane-save recover DAMAGED OUT
// `show` of a damaged file shows what could be read (initial values for the rest), says where the
// reading stopped and exits with 1. `set` refuses a damaged file or a bad field with an exit
// status other than 0, leaving the file exactly as it was. `recover` writes a valid save from
// what a damaged file still holds, into a new file.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/GameDataJson.h"
#include "core/SaveFileEdit.h"
#include "core/SaveLoadManager.h"

namespace {

int usage() {
  std::cerr << "usage: torvane-save show FILE\n"
               "       torvane-save set FILE field=value [field=value ...]\n"
               "       torvane-save recover DAMAGED OUT\n";
  return 2;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

// The file's contents, or nothing when there is nothing to read (reported).
std::optional<torvane::SaveFileContents> read(const std::string& path) {
  torvane::SaveFileContents contents = torvane::ReadSaveFile(path);
  if (contents.state == torvane::SaveFileContents::State::Missing ||
      contents.state == torvane::SaveFileContents::State::Unreadable) {
    std::cerr << "torvane-save: " << contents.error << '\n';
    return std::nullopt;
  }
  return contents;
}

void reportDamage(const std::string& path, const torvane::SalvagedGameData& salvage) {
  std::cerr << "torvane-save: '" << path << "' is damaged; reading stopped at " << salvage.stoppedAt->describe()
            << "\n  read from the file: " << joined(salvage.recovered)
            << "\n  initial values: " << joined(salvage.initialValues()) << '\n';
}

int show(const std::string& path) {
  const auto contents = read(path);
  if (!contents) return 1;
  std::cout << torvane::gameDataToJson(contents->salvage.data).dump(2) << '\n';
  if (contents->state == torvane::SaveFileContents::State::Whole) return 0;
  reportDamage(path, contents->salvage);
  return 1;
}

int set(const std::string& path, const std::vector<std::string>& assignments) {
  if (auto problem = torvane::EditSaveFile(path, assignments)) {
    std::cerr << "torvane-save: " << *problem << '\n';
    return 1;
  }
  return 0;
}

int recover(const std::string& damaged, const std::string& out) {
  const auto contents = read(damaged);
  if (!contents) return 1;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(out, ec))) {
    std::cerr << "torvane-save: '" << out << "' exists; recover writes a new file only\n";
    return 1;
  }
  std::string error;
  if (!torvane::SaveLoadManager::WriteRecord(out, contents->salvage.data, error)) {
    std::cerr << "torvane-save: " << error << '\n';
    return 1;
  }
  if (contents->state == torvane::SaveFileContents::State::Damaged) reportDamage(damaged, contents->salvage);
  std::cout << "wrote '" << out << "'\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG and is reported, instead of the signal
  // ending the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::string path = argv[2];
  if (command == "show" && argc == 3) return show(path);
  if (command == "set" && argc >= 4) return set(path, std::vector<std::string>(argv + 3, argv + argc));
  if (command == "recover" && argc == 4) return recover(path, argv[3]);
  return usage();
}
