// Any input: the reader returns a graph or an error, never crashes. A graph it returns, the writer
// writes; reading that back and writing again gives the same bytes. The GameData decoder agrees
// with the generic path (reader, then fromGraph) on every input; a record it returns encodes the
// same way directly and through its graph, and decodes to the same record. Salvage of a damaged
// input gives a record that makes a valid save.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/GameData.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

namespace nrbf = torvane::nrbf;

// Treats every member of a class without member types as an Object, so that those records are
// explored as well.
std::optional<std::vector<nrbf::MemberType>> membersAsObjects(const nrbf::ClassMetadata& metadata, std::string_view) {
  return std::vector<nrbf::MemberType>(metadata.memberNames.size(), nrbf::MemberType::of(nrbf::BinaryType::Object));
}

const nrbf::ReaderOptions& options() {
  static const nrbf::ReaderOptions o = [] {
    nrbf::ReaderOptions r;
    r.maxElements = 1 << 16;  // keeps each run small; the limit itself is a tested path
    r.resolveMemberTypes = membersAsObjects;
    return r;
  }();
  return o;
}

void check(bool condition) {
  if (!condition) std::abort();
}

void fuzzGraph(std::span<const std::uint8_t> input) {
  const auto read = nrbf::read(input, options());
  if (!read) {
    check(read.error().offset <= input.size());
    return;
  }
  const auto written = nrbf::write(read->graph);
  check(written.ok());
  const auto reread = nrbf::read(*written, options());
  check(reread.ok());
  const auto rewritten = nrbf::write(reread->graph);
  check(rewritten.ok() && *rewritten == *written);
}

// Salvage takes what a damaged stream holds: a whole one gives the decoded record, anything else
// a stop and a record that writes as a valid save.
void fuzzSalvage(std::span<const std::uint8_t> input, const nrbf::Result<torvane::GameData>& decoded) {
  const torvane::SalvagedGameData salvage = torvane::SalvageGameData(input);
  check(salvage.stoppedAt.has_value() != decoded.ok());
  if (decoded) {
    check(torvane::sameRecord(salvage.data, *decoded) && salvage.initialValues().empty());
    return;
  }
  check(torvane::DecodeGameData(torvane::EncodeGameData(salvage.data)).ok());
}

void fuzzGameData(std::span<const std::uint8_t> input) {
  const auto decoded = torvane::DecodeGameData(input);
  const auto read = nrbf::read(input, torvane::GameDataReaderOptions());
  const auto generic = read ? torvane::fromGraph(read->graph) : nrbf::Result<torvane::GameData>(read.error());
  check(decoded.ok() == generic.ok());
  fuzzSalvage(input, decoded);
  if (!decoded) return;
  check(torvane::sameRecord(*decoded, *generic));
  const auto bytes = torvane::EncodeGameData(*decoded);
  const auto viaGraph = nrbf::write(torvane::toGraph(*decoded));
  check(viaGraph.ok() && *viaGraph == bytes);
  const auto again = torvane::DecodeGameData(bytes);
  check(again.ok() && torvane::sameRecord(*again, *decoded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  fuzzGraph(input);
  fuzzGameData(input);
  return 0;
}
