#pragma once
// Durable file replacement: write a temporary file of this write's own beside the target, flush
// and sync it, then rename it over the target, so a crash or a full disk never leaves a
// half-written file. Writers of one directory take an advisory lock for the write, so the game
// and the save tool (or two runs of the tool) never write at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct WriteResult {
  bool ok = true;
  std::string error;  // what failed, with the path
};

// The writers' lock of the directory that holds `path`, held while the object lives. flock locks
// belong to one open file: a caller that holds the lock hands it to the write instead of letting
// the write take it again, which would wait on itself.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path);
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // Another writer kept the lock past the wait: the caller must not write.
  bool busy() const { return busy_; }
  // "another program is writing beside '<path>'", when busy.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;  // the directory, locked; -1 when it could not be opened (the write goes unlocked)
  bool busy_ = false;
  std::string error_;
};

WriteResult writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
WriteResult writeFileAtomically(const std::string& path, const std::string& text);
// The same, for a caller that holds the directory's lock (a read-modify-write).
WriteResult writeFileAtomically(const WriteLock& held, const std::string& path, std::span<const std::uint8_t> bytes);

// Removes temporary files that a writer killed mid-write left beside `path`. Taken under the
// lock, so a write in progress elsewhere keeps its temporary file.
void removeStaleTemporaries(const std::string& path);

// Renames `path` to "<path><suffix>" (or "<path><suffix>.1", ".2", ... when taken), never over an
// existing file. Returns the new path, or nothing with `error` set.
std::optional<std::string> moveAside(const std::string& path, const std::string& suffix, std::string& error);

struct ReadResult {
  enum class Status { Read, Missing, TooLarge, Failed };
  Status status = Status::Read;
  std::string error;  // Failed: what failed, with the path
  explicit operator bool() const { return status == Status::Read; }
};

// Reads the whole file, unless it is longer than `maxBytes`: then only the first `maxBytes` bytes
// land in `out` and the result is TooLarge.
ReadResult readFileCapped(const std::string& path, std::size_t maxBytes, std::string& out);
bool readWholeFile(const std::string& path, std::string& out);

// Let tests make the next writes fail as a full disk would, the next reads fail with `err` (an
// errno value) as a bad disk would, and the next moves aside fail.
void failNextWritesForTesting(int count);
void failNextReadsForTesting(int count, int err);
void failNextMovesForTesting(int count);

}  // namespace engine
