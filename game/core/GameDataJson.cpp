/*
 * Converts a GameData record to and from JSON and applies single field=value edits, all through
 * the engine codec for the fields that the reflect functions register. Both ways of changing a
 * record edit a copy and assign it back only once the codec has finished without a FieldError.
 * They return an error message on failure and nullopt on success.
 */
#include "core/GameDataJson.h"

#include "engine/FieldCodec.h"

namespace torvane {

void GameData::reflect(engine::RecordBuilder<GameData>& r) {
  for (const GameDataInt32Member& m : kGameDataInt32Members) r.field(m.name, m.member);
  r.field(kGameDataCarsMember, &GameData::carData);
}

void CarData::reflect(engine::RecordBuilder<CarData>& r) { r.field("unlocked", &CarData::unlocked); }

namespace {

// The record holds no references and no assets.
class PlainValues : public engine::ReadContext, public engine::WriteContext {
 public:
  // The FieldError thrown here reaches the caller of gameDataFromJson or assignGameDataField as
  // the returned message.
  engine::GameObject* resolveObject(const engine::Json&) override { throw engine::FieldError("no references here"); }
  std::shared_ptr<const engine::Template> resolveTemplate(const std::string&) override {
    throw engine::FieldError("no templates here");
  }
  std::shared_ptr<const engine::Asset> resolveAsset(std::string_view, const std::string&) override {
    throw engine::FieldError("no assets here");
  }
  engine::Json objectRef(const engine::GameObject*) override { return nullptr; }
};

const engine::FieldCodec& recordCodec() { return engine::codecOf<GameData>(); }

}  // namespace

engine::Json gameDataToJson(const GameData& data) {
  PlainValues plain;
  return recordCodec().write(&data, plain);
}

std::optional<std::string> gameDataFromJson(const engine::Json& json, GameData& data) {
  // Starting from the current record gives the codec existing values to read over. The vector copy
  // is shallow: its slots point to the same CarData objects as data's.
  GameData next = data;
  PlainValues plain;
  try {
    recordCodec().read(json, &next, plain);
  } catch (const engine::FieldError& e) {
    return std::string("GameData: ") + e.what();
  }
  data = std::move(next);
  return std::nullopt;
}

std::optional<std::string> assignGameDataField(GameData& data, const std::string& assignment) {
  // Splits at the first '=', so "coins=5" gives path "coins" and text "5", and any later '=' stays
  // in the value.
  const auto eq = assignment.find('=');
  if (eq == std::string::npos) return "'" + assignment + "' is not field=value";
  const std::string path = assignment.substr(0, eq);
  const std::string text = assignment.substr(eq + 1);
  engine::Json value;
  try {
    // The text must be valid JSON: true parses, a bare word such as yes throws.
    value = engine::Json::parse(text);
  } catch (const engine::Json::exception&) {
    return path + " takes a value such as 730 or true, not '" + text + "'";
  }
  const auto [head, rest] = engine::splitFieldPath(path);
  const engine::FieldInfo* field = recordCodec().record()->find(head);
  if (!field) return "GameData has no field '" + head + "'";
  // Only the field named changes: the record is edited on a copy, and the other fields keep even
  // the sharing of their CarData entries.
  GameData next = data;
  PlainValues plain;
  try {
    engine::writeFieldPart(*field, &next, rest, value, plain, plain);
  } catch (const engine::FieldError& e) {
    return path + ": " + e.what();
  }
  data = std::move(next);
  return std::nullopt;
}

}  // namespace torvane
