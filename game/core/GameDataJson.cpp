#include "core/GameDataJson.h"

#include <charconv>
#include <climits>

namespace torvane {

namespace {

struct IntField {
  const char* name;
  std::int32_t GameData::*member;
};
constexpr IntField kIntFields[] = {
    {"balance", &GameData::balance},           {"coins", &GameData::coins},
    {"grenades", &GameData::grenades},         {"TotalScore", &GameData::TotalScore},
    {"levelsUnlocked", &GameData::levelsUnlocked}, {"survivalRecordTime", &GameData::survivalRecordTime},
    {"selectedCar", &GameData::selectedCar},
};

std::optional<std::int32_t> parseInt(const std::string& text) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<bool> parseBool(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

}  // namespace

nlohmann::json gameDataToJson(const GameData& data) {
  nlohmann::json j = nlohmann::json::object();
  for (const IntField& f : kIntFields) j[f.name] = data.*f.member;
  nlohmann::json cars = nlohmann::json::array();
  for (const auto& car : data.carData) cars.push_back(car ? nlohmann::json{{"unlocked", car->unlocked}} : nlohmann::json(nullptr));
  j["carData"] = cars;
  return j;
}

std::optional<std::string> gameDataFromJson(const nlohmann::json& json, GameData& data) {
  if (!json.is_object()) return "the record must be a JSON object";
  GameData next = data;
  for (auto& [key, value] : json.items()) {
    bool known = false;
    for (const IntField& f : kIntFields) {
      if (key != f.name) continue;
      known = true;
      if (!value.is_number_integer() || value.get<long long>() < INT32_MIN || value.get<long long>() > INT32_MAX)
        return key + " must be a 32-bit whole number";
      next.*f.member = value.get<std::int32_t>();
    }
    if (key == "carData") {
      known = true;
      if (!value.is_array()) return "carData must be an array";
      next.carData.clear();
      for (const auto& car : value) {
        if (car.is_null()) {
          next.carData.push_back(nullptr);
          continue;
        }
        if (!car.is_object() || !car.contains("unlocked") || !car["unlocked"].is_boolean())
          return "each carData entry is null or {\"unlocked\": true|false}";
        auto c = std::make_shared<CarData>();
        c->unlocked = car["unlocked"].get<bool>();
        next.carData.push_back(std::move(c));
      }
    }
    if (!known) return "GameData has no field '" + key + "'";
  }
  data = std::move(next);
  return std::nullopt;
}

std::optional<std::string> assignGameDataField(GameData& data, const std::string& assignment) {
  const auto eq = assignment.find('=');
  if (eq == std::string::npos) return "'" + assignment + "' is not field=value";
  const std::string field = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  for (const IntField& f : kIntFields) {
    if (field != f.name) continue;
    auto v = parseInt(value);
    if (!v) return field + " takes a 32-bit whole number, not '" + value + "'";
    data.*f.member = *v;
    return std::nullopt;
  }
  const std::string prefix = "carData[";
  const std::string suffix = "].unlocked";
  if (field.rfind(prefix, 0) == 0 && field.size() > prefix.size() + suffix.size() &&
      field.compare(field.size() - suffix.size(), suffix.size(), suffix) == 0) {
    auto index = parseInt(field.substr(prefix.size(), field.size() - prefix.size() - suffix.size()));
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= data.carData.size())
      return "carData has entries 0 to " + std::to_string(static_cast<long long>(data.carData.size()) - 1);
    auto flag = parseBool(value);
    if (!flag) return field + " takes true or false, not '" + value + "'";
    auto& slot = data.carData[static_cast<std::size_t>(*index)];
    // A shared entry is split so the change reaches only this index.
    auto own = std::make_shared<CarData>();
    own->unlocked = *flag;
    slot = std::move(own);
    return std::nullopt;
  }
  return "GameData has no field '" + field + "'";
}

}  // namespace torvane
