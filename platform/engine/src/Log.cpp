/*
 * Keeps a bounded in-memory history of numbered lines, optionally echoed to stderr, so that a
 * reader can poll with the last number it saw.
 */
#include "engine/Log.h"

#include <algorithm>
#include <iostream>

namespace engine {

void Log::add(LogLevel level, std::string_view text) {
  lines_.push_back({nextSeq_++, level, std::string(text)});
  // Going over the limit cuts back to the newest kKeep / 2 lines, so the costly front erase runs
  // rarely.
  if (lines_.size() > kKeep) lines_.erase(lines_.begin(), lines_.begin() + (lines_.size() - kKeep / 2));
  if (echo_) (level == LogLevel::Error ? std::cerr << "error: " : std::cerr) << text << '\n';
}

std::vector<LogLine> Log::since(std::uint64_t seq) const {
  auto first = std::find_if(lines_.begin(), lines_.end(), [seq](const LogLine& l) { return l.seq > seq; });
  return {first, lines_.end()};
}

bool Log::contains(std::string_view text, LogLevel level) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

}  // namespace engine
