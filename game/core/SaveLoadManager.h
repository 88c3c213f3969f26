#pragma once
// Writes the progress record as the one save file "Saved GameData" in the data directory and
// reads it back.
#include <memory>
#include <string>
#include <string_view>

#include "core/GameData.h"

namespace torvane {

class SaveLoadManager {
 public:
  static constexpr std::string_view fileName = "Saved GameData";

  // The save file's path: the persistent-data directory with "/Saved GameData" appended.
  static std::string Path();

  // Writes the whole record. The file is replaced only once the new one is on disk in full: a
  // failed write leaves the old file as it was (the error is logged; the record in memory keeps
  // the change).
  static bool SaveData(const GameData& data);
  // Only when no save file exists: the record is reset to its initial weapons and written.
  static void SaveDefualtData(GameData& data);
  // A new record read from the file; none when there is no file ("No Data File Saved") or when it
  // cannot be read as a progress record (then the file is set aside and the error logged).
  static std::unique_ptr<GameData> LoadData();

  // The record as the file holds it, and the reverse; shared with the save tool.
  static bool WriteRecord(const std::string& path, const GameData& data, std::string& error);
};

}  // namespace torvane
