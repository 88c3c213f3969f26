#pragma once
// The save tool's work on a save file outside the game: what a file holds (of a damaged one, what
// can still be read), and changes to its fields that two writers at once cannot undo.
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace torvane {

struct SaveFileContents {
  enum class State { Whole, Damaged, Missing, Unreadable };
  State state = State::Whole;
  SalvagedGameData salvage;  // Whole and Damaged: the record, and where the reading stopped
  std::string error;         // Missing and Unreadable: what failed, with the path
};

// Reads at most the save file's size limit: a longer file is damaged, salvaged from its start.
SaveFileContents ReadSaveFile(const std::string& path);

// Applies "field=value" assignments to a save file that reads whole, holding the writers' lock
// from the read to the write, so an edit made at the same time by another program is kept. The
// problem (ending in "the file is unchanged"), or nothing once written.
std::optional<std::string> EditSaveFile(const std::string& path, const std::vector<std::string>& assignments);

}  // namespace torvane
