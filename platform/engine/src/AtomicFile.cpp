#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace engine {

namespace {

std::atomic<int> g_failWrites{0};
std::atomic<int> g_failReads{0};
std::atomic<int> g_failReadErrno{EIO};
std::atomic<int> g_failMoves{0};

// How long a write waits for another writer of the directory before giving up. The other writer
// holds the lock for one small write; only a writer that hangs keeps it this long. Generous, since
// a busy machine (or a sanitizer build) can stretch a writer that retakes the lock at once.
constexpr std::chrono::seconds kLockWait{10};
// The longest pause between two tries: short, so a waiter finds the brief moments between two
// writes of a busy writer instead of sleeping through them.
constexpr std::chrono::microseconds kLockPollCap{500};

bool takeInjected(std::atomic<int>& counter) {
  int left = counter.load();
  while (left > 0 && !counter.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

std::string dirOf(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

WriteResult fail(const std::string& what, const std::string& path, int err) {
  return {false, what + " '" + path + "': " + std::strerror(err)};
}

// Temporary files are "<file>.tmp.<pid>.<n>": each write has its own, so one writer can never
// empty or rename another's. ".tmp" alone is the name earlier versions used for every write.
constexpr std::string_view kTempMarker = ".tmp";

std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> sequence{0};
  return path + std::string(kTempMarker) + "." + std::to_string(::getpid()) + "." + std::to_string(sequence++);
}

bool isTemporaryOf(const std::string& entry, const std::string& fileName) {
  const std::string stem = fileName + std::string(kTempMarker);
  return entry == stem || entry.rfind(stem + ".", 0) == 0;
}

// Creates this write's temporary file; a name left by a dead process of the same id is skipped.
int createTemporary(const std::string& path, std::string& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = temporaryName(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes, int& err) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

WriteResult replace(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (takeInjected(g_failWrites)) return fail("cannot write", path + std::string(kTempMarker), ENOSPC);
  std::string tmp;
  const int fd = createTemporary(path, tmp);
  if (fd < 0) return fail("cannot create", tmp, errno);
  int err = 0;
  const char* step = nullptr;
  if (!writeAll(fd, bytes, err)) step = "cannot write";
  else if (::fsync(fd) != 0) step = "cannot sync", err = errno;
  if (::close(fd) != 0 && !step) step = "cannot close", err = errno;
  if (step) {
    ::unlink(tmp.c_str());
    return fail(step, tmp, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail("cannot replace", path, err);
  }
  // Make the rename itself durable.
  const int dir = ::open(dirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace

WriteLock::WriteLock(const std::string& path) {
  fd_ = ::open(dirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;  // a directory that cannot be opened is written without the lock
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  auto pause = std::chrono::microseconds(50);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;  // locks not supported here: written without the lock
    if (std::chrono::steady_clock::now() >= deadline) {
      busy_ = true;
      error_ = "another program is writing beside '" + path + "'";
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLockPollCap);
  }
}

WriteLock::~WriteLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the directory releases the lock
}

void failNextWritesForTesting(int count) { g_failWrites = count; }
void failNextReadsForTesting(int count, int err) {
  g_failReadErrno = err;
  g_failReads = count;
}
void failNextMovesForTesting(int count) { g_failMoves = count; }

WriteResult writeFileAtomically(const WriteLock& held, const std::string& path, std::span<const std::uint8_t> bytes) {
  if (held.busy()) return {false, held.error() + "; not written"};
  return replace(path, bytes);
}

WriteResult writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  const WriteLock lock(path);
  return writeFileAtomically(lock, path, bytes);
}

WriteResult writeFileAtomically(const std::string& path, const std::string& text) {
  return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void removeStaleTemporaries(const std::string& path) {
  const WriteLock lock(path);
  if (lock.busy()) return;  // a live writer: its file is not stale, and the next start looks again
  const std::string fileName = std::filesystem::path(path).filename().string();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dirOf(path), ec)) {
    if (isTemporaryOf(entry.path().filename().string(), fileName)) std::filesystem::remove(entry.path(), ec);
  }
}

std::optional<std::string> moveAside(const std::string& path, const std::string& suffix, std::string& error) {
  if (takeInjected(g_failMoves)) {
    error = std::string("cannot rename '") + path + "': " + std::strerror(EIO);
    return std::nullopt;
  }
  for (int n = 0; n < 1000; ++n) {
    const std::string target = path + suffix + (n ? "." + std::to_string(n) : "");
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) {
      error = "cannot rename '" + path + "': " + std::strerror(errno);
      return std::nullopt;
    }
    // A file system that cannot refuse to replace: a plain rename onto a name checked to be free.
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    error = "cannot rename '" + path + "': " + std::strerror(errno);
    return std::nullopt;
  }
  error = "cannot rename '" + path + "': every name for it is taken";
  return std::nullopt;
}

ReadResult readFileCapped(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  const auto failed = [&](int err) { return ReadResult{ReadResult::Status::Failed, "cannot read '" + path + "': " + std::strerror(err)}; };
  if (takeInjected(g_failReads)) return failed(g_failReadErrno);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {ReadResult::Status::Missing, {}};
    return failed(errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    return failed(err);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return failed(EISDIR);
  }
  // The size is a hint (a file may grow while read, or report 0 as some special files do): the
  // loop reads until the end or one byte past the cap.
  const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  out.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), limit));
  char buffer[64 * 1024];
  while (out.size() < limit) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      out.clear();
      return failed(err);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (out.size() > maxBytes) {
    out.resize(maxBytes);
    return {ReadResult::Status::TooLarge, {}};
  }
  return {};
}

bool readWholeFile(const std::string& path, std::string& out) {
  return static_cast<bool>(readFileCapped(path, SIZE_MAX, out));
}

}  // namespace engine
