/*
 * Keeps settings as one JSON object in memory and rewrites the whole file after each change. open
 * loads the file and remembers the path and log that later saves use; before that, changes stay in
 * memory. Getters return the fallback when a key is absent or holds another type.
 */
#include "engine/PlayerPrefs.h"

#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

struct PlayerPrefs::Values {
  Json json = Json::object();
};

PlayerPrefs::PlayerPrefs() : values_(std::make_unique<Values>()) {}
// Defined here because destroying the unique_ptr needs the complete Values type.
PlayerPrefs::~PlayerPrefs() = default;

void PlayerPrefs::open(std::string path, Log* log) {
  path_ = std::move(path);
  log_ = log;
  removeStaleTemporaries(path_);
  std::string text;
  const ReadResult read = readFileCapped(path_, SIZE_MAX, text);
  // A missing file is no error: nothing is logged and the values stay as they were.
  if (read.status == ReadResult::Status::Missing) return;
  std::string problem = read.error;
  if (read) {
    try {
      auto parsed = Json::parse(text);
      // Valid JSON that is not an object, such as [1], is thrown into the handler below and
      // treated as damage.
      if (!parsed.is_object()) throw std::runtime_error("not an object");
      values_->json = std::move(parsed);
      return;
    } catch (const std::exception& e) {
      problem = std::string("damaged: ") + e.what();
    }
  }
  // Keep the file for inspection rather than overwriting it.
  std::string moveError;
  const auto aside = moveAside(path_, ".damaged", moveError);
  if (log_) log_->error("preferences file '" + path_ + "' " + problem + "; " + (aside ? "set aside as '" + *aside + "'" : moveError));
}

int PlayerPrefs::getInt(std::string_view key, int fallback) const {
  auto it = values_->json.find(key);
  // A stored 1.5 gives the fallback here, whereas getFloat also accepts whole numbers.
  return (it != values_->json.end() && it->is_number_integer()) ? it->get<int>() : fallback;
}

float PlayerPrefs::getFloat(std::string_view key, float fallback) const {
  auto it = values_->json.find(key);
  return (it != values_->json.end() && it->is_number()) ? it->get<float>() : fallback;
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view fallback) const {
  auto it = values_->json.find(key);
  return (it != values_->json.end() && it->is_string()) ? it->get<std::string>() : std::string(fallback);
}

bool PlayerPrefs::hasKey(std::string_view key) const { return values_->json.contains(key); }

// Like the other changing calls, this drops the result of save: a failed write shows up only in
// the log, and the new value stays in memory.
void PlayerPrefs::setInt(std::string_view key, int value) {
  values_->json[std::string(key)] = value;
  save();
}
void PlayerPrefs::setFloat(std::string_view key, float value) {
  values_->json[std::string(key)] = value;
  save();
}
void PlayerPrefs::setString(std::string_view key, std::string_view value) {
  values_->json[std::string(key)] = std::string(value);
  save();
}
void PlayerPrefs::deleteKey(std::string_view key) {
  values_->json.erase(std::string(key));
  save();
}
void PlayerPrefs::deleteAll() {
  values_->json = Json::object();
  save();
}

bool PlayerPrefs::save() {
  if (path_.empty()) return true;
  const auto result = writeFileAtomically(path_, dumpJson(values_->json, 2));
  if (!result.ok && log_) log_->error("preferences not saved: " + result.error);
  return result.ok;
}

}  // namespace engine
