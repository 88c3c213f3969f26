#pragma once
// Durable file replacement: write a temporary file beside the target, flush and sync it, then
// rename it over the target, so a crash or a full disk never leaves a half-written file.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace engine {

struct WriteResult {
  bool ok = true;
  std::string error;  // what failed, with the path
};

WriteResult writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
WriteResult writeFileAtomically(const std::string& path, const std::string& text);

// Lets tests make the next writes fail as a full disk would (count of writes to fail).
void failNextWritesForTesting(int count);

bool readWholeFile(const std::string& path, std::string& out);

}  // namespace engine
