#include "core/SaveLoadManager.h"

#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"

namespace torvane {

namespace {

// A damaged save is renamed aside, never deleted, so progress can still be recovered from it.
std::string setAside(const std::string& path) {
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    const std::string target = path + ".damaged" + (n ? "." + std::to_string(n) : "");
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::rename(path, target, ec);
    return ec ? std::string() : target;
  }
  return {};
}

}  // namespace

std::string SaveLoadManager::Path() {
  return engine::Engine::current().application().persistentDataPath() + "/" + std::string(fileName);
}

bool SaveLoadManager::WriteRecord(const std::string& path, const GameData& data, std::string& error) {
  const auto bytes = EncodeGameData(data);
  const auto result = engine::writeFileAtomically(path, bytes);
  if (!result.ok) error = result.error;
  return result.ok;
}

bool SaveLoadManager::SaveData(const GameData& data) {
  std::string error;
  if (WriteRecord(Path(), data, error)) return true;
  engine::Debug::logError("progress not saved: " + error);
  return false;
}

void SaveLoadManager::SaveDefualtData(GameData& data) {
  std::error_code ec;
  if (std::filesystem::exists(Path(), ec)) return;
  data.InitializeCarNames();
  SaveData(data);
}

std::unique_ptr<GameData> SaveLoadManager::LoadData() {
  const std::string path = Path();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    engine::Debug::logError("No Data File Saved");
    return nullptr;
  }
  std::string bytes;
  if (!engine::readWholeFile(path, bytes)) {
    engine::Debug::logError("save file '" + path + "' cannot be read");
    return nullptr;
  }
  auto decoded = DecodeGameData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!decoded) {
    const std::string aside = setAside(path);
    engine::Debug::logError("save file '" + path + "' is damaged (" + decoded.error().describe() + "); kept as '" +
                            (aside.empty() ? path : aside) + "'");
    return nullptr;
  }
  return std::make_unique<GameData>(std::move(decoded).value());
}

}  // namespace torvane
