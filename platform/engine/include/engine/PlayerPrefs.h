#pragma once
// The key-value preferences store, kept in one JSON file in the data directory and written
// atomically on every save.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Log;

class PlayerPrefs {
 public:
  PlayerPrefs();
  ~PlayerPrefs();
  // Reads the file if it exists; a damaged file is set aside (".damaged") and logged.
  void open(std::string path, Log* log);

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  bool hasKey(std::string_view key) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes the store now; it is also written after every change.
  bool save();

 private:
  struct Values;  // the store's JSON object
  std::unique_ptr<Values> values_;
  std::string path_;
  Log* log_ = nullptr;
};

}  // namespace engine
