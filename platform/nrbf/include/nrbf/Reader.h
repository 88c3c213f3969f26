#pragma once
// Reads one MS-NRBF stream into a Graph. Every length, count, id and reference is checked; the
// reader never reads past the data, and refuses counts the data cannot back instead of allocating.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "nrbf/Graph.h"
#include "nrbf/Result.h"

namespace torvane::nrbf {

// Supplies the member types of a class whose record does not carry them (ClassWithMembers and
// SystemClassWithMembers: the receiver is expected to know the class). `libraryName` is empty for
// classes of the system library. Return nothing when the class is unknown.
using MemberTypeResolver = std::function<std::optional<std::vector<MemberType>>(
    const ClassMetadata& classWithoutTypes, std::string_view libraryName)>;

struct ReaderOptions {
  // Deepest chain of records nested inside records (inline structs, strings, arrays).
  std::size_t maxDepth = 64;
  // Array elements over the whole stream. Runs of nulls cost a few bytes for any number of
  // elements, so this is the bound on what a small stream can make the reader allocate.
  std::size_t maxElements = std::size_t{1} << 20;
  // Bytes after the MessageEnd record: an error, or ignored (the stream reader of .NET stops there).
  bool allowTrailingBytes = false;
  MemberTypeResolver resolveMemberTypes;
};

struct ReadGraph {
  Graph graph;
  std::size_t bytesRead = 0;  // up to and including MessageEnd
};

Result<ReadGraph> read(std::span<const std::uint8_t> data, const ReaderOptions& options = {});

// What can be read of a stream that is cut off or damaged: every object whose record began before
// the fault, an object cut off in its members or elements with those read before it (so it may
// have fewer than its class or length declares), references that may name objects never read;
// and the fault, or nothing when the whole stream reads as `read` would read it.
struct PartialGraph {
  Graph graph;
  std::optional<Error> error;
};

PartialGraph readPartial(std::span<const std::uint8_t> data, const ReaderOptions& options = {});

}  // namespace torvane::nrbf
