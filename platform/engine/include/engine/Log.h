#pragma once
// The debug log: information and error lines that tests and the driver read back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  std::uint64_t seq;
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void info(std::string_view text) { add(LogLevel::Info, text); }
  void error(std::string_view text) { add(LogLevel::Error, text); }
  const std::vector<LogLine>& lines() const { return lines_; }
  // Lines after `seq` (0 gives all).
  std::vector<LogLine> since(std::uint64_t seq) const;
  std::uint64_t lastSeq() const { return nextSeq_ - 1; }
  bool contains(std::string_view text, LogLevel level) const;
  // Lines are also written to standard error when echo is on (the game's default).
  void setEcho(bool echo) { echo_ = echo; }

 private:
  void add(LogLevel level, std::string_view text);
  std::vector<LogLine> lines_;
  std::uint64_t nextSeq_ = 1;
  bool echo_ = false;
  static constexpr std::size_t kKeep = 10000;
};

}  // namespace engine
