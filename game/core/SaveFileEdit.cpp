/*
 * Reads a save file into a state plus whatever record its bytes yield, and edits that record under
 * a lock before writing it back whole. ReadSaveFile sorts the outcome into missing, unreadable,
 * damaged or whole, and EditSaveFile goes on only from whole. The assignments change a copy in
 * memory, so each early return leaves the disk as it was.
 */
#include "core/SaveFileEdit.h"

#include "core/GameDataJson.h"
#include "core/SaveLoadManager.h"
#include "engine/AtomicFile.h"

namespace torvane {

SaveFileContents ReadSaveFile(const std::string& path) {
  SaveFileContents contents;
  std::string bytes;
  const engine::ReadResult read = engine::readFileCapped(path, SaveLoadManager::kMaxFileBytes, bytes);
  if (read.status == engine::ReadResult::Status::Missing) {
    contents.state = SaveFileContents::State::Missing;
    contents.error = "there is no file '" + path + "'";
    return contents;
  }
  if (read.status == engine::ReadResult::Status::Failed) {
    contents.state = SaveFileContents::State::Unreadable;
    contents.error = read.error;
    return contents;
  }
  contents.salvage = SalvageGameData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // An oversized file still counts as damaged when the part that was read decodes without a stop.
  // A stop the decoder found itself is kept, since it tells where the reading broke off.
  if (read.status == engine::ReadResult::Status::TooLarge && !contents.salvage.stoppedAt) {
    contents.salvage.stoppedAt = nrbf::Error{
        bytes.size(), "the file is longer than " + std::to_string(SaveLoadManager::kMaxFileBytes >> 20) + " MiB"};
  }
  if (contents.salvage.stoppedAt) contents.state = SaveFileContents::State::Damaged;
  return contents;
}

std::optional<std::string> EditSaveFile(const std::string& path, const std::vector<std::string>& assignments) {
  const engine::WriteLock lock(path);
  if (lock.busy()) return lock.error() + "; the file is unchanged";
  SaveFileContents contents = ReadSaveFile(path);
  switch (contents.state) {
    case SaveFileContents::State::Whole: break;
    case SaveFileContents::State::Damaged:
      return "'" + path + "' is not a readable save file: " + contents.salvage.stoppedAt->describe() +
             " (torvane-save recover writes a save from what it still holds); the file is unchanged";
    default: return contents.error + "; the file is unchanged";
  }
  GameData& data = contents.salvage.data;
  for (const std::string& assignment : assignments) {
    // One assignment that does not fit ends the whole edit, dropping those applied before it along
    // with the copy.
    if (auto problem = assignGameDataField(data, assignment)) return *problem + "; the file is unchanged";
  }
  const auto written = engine::writeFileAtomically(lock, path, EncodeGameData(data));
  if (!written.ok) return written.error + "; the file is unchanged";
  return std::nullopt;
}

}  // namespace torvane
