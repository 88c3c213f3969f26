#pragma once
// The progress record as JSON, for the save tool, the automation driver and tests, and edits of one
// field by name ("balance=730", "carData[2].unlocked=true").
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/GameData.h"

namespace torvane {

nlohmann::json gameDataToJson(const GameData& data);
// Replaces every field present in `json`; returns the problem, or nothing when all of it fitted.
// On a problem the record is left as it was.
std::optional<std::string> gameDataFromJson(const nlohmann::json& json, GameData& data);
// Applies "field=value"; returns the problem, or nothing. On a problem the record is unchanged.
std::optional<std::string> assignGameDataField(GameData& data, const std::string& assignment);

}  // namespace torvane
