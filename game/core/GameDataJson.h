#pragma once
// The progress record as JSON, for the save tool, the automation driver and tests, and edits of one
// field by name ("balance=730", "carData[2].unlocked=true"). All of it goes through the record's
// one reflection (GameData::reflect).
#include <optional>
#include <string>

#include "core/GameData.h"
#include "engine/Json.h"

namespace torvane {

engine::Json gameDataToJson(const GameData& data);
// Replaces every field present in `json`; returns the problem, or nothing when all of it fitted.
// On a problem the record is left as it was.
std::optional<std::string> gameDataFromJson(const engine::Json& json, GameData& data);
// Applies "field=value" (the value in JSON: 730, true); returns the problem, or nothing. On a
// problem the record is unchanged.
std::optional<std::string> assignGameDataField(GameData& data, const std::string& assignment);

}  // namespace torvane
