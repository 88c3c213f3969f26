#pragma once
// Writes the progress record as the one save file "Saved GameData" in the data directory and
// reads it back.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameData.h"

namespace torvane {

class SaveLoadManager {
 public:
  static constexpr std::string_view fileName = "Saved GameData";
  // A save file is a few hundred bytes; a longer one is damaged and is not read whole.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  // The save file's path: the persistent-data directory with "/Saved GameData" appended.
  static std::string Path();

  // Writes the whole record. The file is replaced only once the new one is on disk in full: a
  // failed write leaves the old file as it was (the error is logged; the record in memory keeps
  // the change). A file that could not be read at start-up and could not be set aside either is
  // never written over in this run.
  static bool SaveData(const GameData& data);
  // Only when there is surely no save file: the record is reset to its initial weapons and written.
  static void SaveDefualtData(GameData& data);
  // A new record read from the file; none when there is no file ("No Data File Saved") or when it
  // cannot be read as a progress record: then the file is set aside, the error logged and a notice
  // kept for the main menu.
  static std::unique_ptr<GameData> LoadData();

  // Removes what a save killed mid-write left beside the file; the holder does it at start-up.
  static void RemoveStaleTemporaries();

  // The notice of a save file set aside (or left unread) that the main menu shows the player once:
  // the text, which is then forgotten. It is kept in the preferences until the menu takes it, so
  // a run that ends before the menu shows it leaves it for the next.
  static std::optional<std::string> TakeSaveFileNotice();

  // The record as the file holds it, and the reverse; shared with the save tool.
  static bool WriteRecord(const std::string& path, const GameData& data, std::string& error);
};

}  // namespace torvane
