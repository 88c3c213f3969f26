// Damaged streams fail with an error that names what is wrong and at which byte.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "core/GameData.h"
#include "nrbf/Reader.h"

namespace torvane::nrbftest {
namespace {

namespace nrbf = torvane::nrbf;
using testing::HasSubstr;

// Feeds damaged byte streams to nrbf::read and checks that they are refused with a usable offset
// and message. This first test cuts whole fixtures at every length, from zero up to one byte
// short. The table further down makes one targeted change per row, and a loop applies it, reads
// the result and compares the error with what the row predicts. The last two tests build streams
// by hand to show which nesting depth and element budget are still accepted.
TEST(NrbfDamagedInput, EveryTruncationFailsInsideTheData) {
  for (const char* name : {"defaults", "shared_reference", "null_run_long", "kinds", "untyped"}) {
    const Bytes whole = loadFixture(name);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(length) + " bytes");
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));  // exact-size buffer
      const auto graph = nrbf::read(cut);
      ASSERT_FALSE(graph);
      EXPECT_LE(graph.error().offset, length);
      EXPECT_FALSE(graph.error().message.empty());
      EXPECT_FALSE(DecodeGameData(cut));
    }
  }
}

// One row of the damage table. `fixture` names the stream to start from, or is empty when `apply`
// builds the whole stream itself; `message` is matched as a substring, so a row may quote only
// part of the error.
struct Damage {
  const char* what;
  const char* fixture;
  // Changes the bytes and returns the offset the error must name.
  std::function<std::size_t(Bytes&)> apply;
  const char* message;
};

// Offsets in defaults.bin: header 0-16 (root id at 1, version at 9), library record at 17 (its
// name's length prefix at 22), the GameData record at 85.
constexpr std::size_t kGameDataRecord = 85;

// The match starts at the length byte 8, so 9 skips that byte and the eight letters and lands on
// the int32 member count.
std::size_t memberCountAt(const Bytes& b) { return find(b, concat({{8}, text("GameData")})) + 9; }
// Matches record type 7, object id 3, array type 0 (single) and rank 1. From the start of the
// match the rank is at +6 and the first length at +10, which the rows below rely on.
std::size_t binaryArrayAt(const Bytes& b) { return find(b, {0x07, 0x03, 0, 0, 0, 0x00, 0x01, 0, 0, 0}); }
// Matches record type 1 with object id 5 and metadata id 4, so the object id is at +1 and the
// metadata id at +5.
std::size_t firstClassWithIdAt(const Bytes& b) { return find(b, {0x01, 0x05, 0, 0, 0, 0x04, 0, 0, 0}); }

// The new bytes may differ in number from the old ones, and everything after them then shifts:
// five bytes for one moves the rest by four. Offsets beyond `at` must be looked up again
// afterwards.
void replace(Bytes& b, std::size_t at, std::size_t count, const Bytes& with) {
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + count));
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
}

// A stream whose root is `depth` one-element object arrays, each inside the one before.
Bytes nestedArrays(int depth) {
  // The header takes 17 bytes: the record type and four int32 values, the first of which names
  // object 1 as the root.
  Bytes b = concat({{0x00}, le32(1), le32(-1), le32(1), le32(0)});
  // Each array record is nine bytes (type, id, length), so array i starts at 17 + (i - 1) * 9.
  for (int i = 1; i <= depth; ++i) b = concat({b, {0x10}, le32(i), le32(1)});
  // The null fills the only slot of the innermost array, and 0x0B ends the message.
  return concat({b, {0x0A, 0x0B}});
}

// The returned offset is where the reader reports the fault, not always the byte changed: the
// dangling reference edits the id at +1 but is reported at its record's type byte. String lengths
// carry seven bits per byte, low bits first, so four 0xFF and 0x07 make 2^31-1, while a last byte
// of 0x08 makes 2^31. With 100 nested arrays the 65th is the first one too deep, at 17 + 64 * 9 =
// 593.
const Damage kDamages[] = {
    {"not a stream", "defaults", [](Bytes& b) { b[0] = 0x05; return std::size_t{0}; }, "not an NRBF stream"},
    {"another format version", "defaults", [](Bytes& b) { put32(b, 9, 2); return std::size_t{9}; },
     "unsupported format version 2.0"},
    {"a root the stream lacks", "defaults", [](Bytes& b) { put32(b, 1, 77); return std::size_t{1}; },
     "the root object 77 named by the header is not in the stream"},
    {"an unknown record type", "defaults", [](Bytes& b) { b[kGameDataRecord] = 0x63; return kGameDataRecord; },
     "unknown record type 99"},
    {"a remoting record", "defaults", [](Bytes& b) { b[kGameDataRecord] = 21; return kGameDataRecord; },
     "MethodCall is not supported"},
    {"a huge member count", "defaults",
     [](Bytes& b) { const auto at = memberCountAt(b); put32(b, at, INT32_MAX); return at; },
     "member count 2147483647 exceeds the"},
    {"a negative member count", "defaults",
     [](Bytes& b) { const auto at = memberCountAt(b); put32(b, at, -1); return at; }, "negative member count -1"},
    {"a huge string length", "defaults",
     [](Bytes& b) { replace(b, 22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}); return std::size_t{22}; },
     "truncated: the library name of 2147483647 bytes"},
    {"a string length past 2^31-1", "defaults",
     [](Bytes& b) { replace(b, 22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x08}); return std::size_t{22}; },
     "length prefix exceeds 2^31-1"},
    {"a huge array length", "defaults",
     [](Bytes& b) { const auto at = binaryArrayAt(b) + 10; put32(b, at, INT32_MAX); return at; },
     "an array of 2147483647 elements exceeds the limit"},
    {"a negative array length", "defaults",
     [](Bytes& b) { const auto at = binaryArrayAt(b) + 10; put32(b, at, -5); return at; }, "negative array length -5"},
    {"a rank of two for a single array", "defaults",
     [](Bytes& b) { const auto at = binaryArrayAt(b) + 6; put32(b, at, 2); return at; },
     "a single or jagged array of rank 2"},
    {"a huge primitive array", "kinds",
     [](Bytes& b) {
       // Skips the record type and the object id to reach the length. A million Int32 values would
       // need 4,000,000 bytes, far more than remain.
       const auto at = find(b, {0x0F, 0x04, 0, 0, 0, 0x03, 0, 0, 0, 0x08}) + 5;  // ints = {1,2,3}
       put32(b, at, 1'000'000);
       return at;
     },
     "truncated: 1000000 Int32 elements need at least 1000000x4 bytes"},
    {"a dangling reference", "defaults",
     [](Bytes& b) { const auto at = find(b, {0x09, 0x06, 0, 0, 0}); put32(b, at + 1, 99); return at; },
     "reference to object 99, which the stream never defines"},
    {"a duplicate object id", "defaults",
     [](Bytes& b) { const auto at = firstClassWithIdAt(b) + 1; put32(b, at, 4); return at; },
     "duplicate object id 4, first defined at byte"},
    {"object id zero", "defaults",
     [](Bytes& b) { const auto at = firstClassWithIdAt(b) + 1; put32(b, at, 0); return at; }, "object id 0"},
    {"metadata of no class record", "defaults",
     [](Bytes& b) { const auto at = firstClassWithIdAt(b) + 5; put32(b, at, 3); return at; },
     "metadata id 3 names no earlier class record"},
    {"an undeclared library", "defaults",
     [](Bytes& b) {
       // Skips the nine letters of the member's type name and that type's int32 library id.
       // Searching for both together avoids hitting another int32 2 earlier in the stream.
       const auto at = find(b, concat({text("CarData[]"), le32(2)})) + 9 + 4;  // GameData's own library id
       put32(b, at, 7);
       return at;
     },
     "library id 7 has no BinaryLibrary record before it"},
    {"an unknown member type", "defaults",
     [](Bytes& b) { const auto at = find(b, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}); b[at] = 9; return at; },
     "unknown member type 9"},
    {"a member of primitive type Null", "defaults",
     [](Bytes& b) { const auto at = find(b, {0x04, 0x08, 0x08}) + 1; b[at] = 17; return at; },
     "invalid primitive type 17"},
    {"a null run longer than the array", "null_runs",
     [](Bytes& b) { const auto at = find(b, {0x0D, 0x03}); b[at + 1] = 9; return at; },
     "a run of 9 nulls overflows the array: 6 element(s) left"},
    {"a null where an object record goes", "defaults",
     [](Bytes& b) { const auto at = binaryArrayAt(b); b[at] = 0x0A; return at; },
     "an ObjectNull record where an object record is expected"},
    {"a null run as a member", "kinds",
     [](Bytes& b) { const auto at = find(b, {0x0A, 0x08, 0x08, 0x2A}) + 1; b[at] = 0x0D; return at; },
     "ObjectNullMultiple256 record is not allowed as a member value"},
    {"a class where a string goes", "kinds",
     [](Bytes& b) { const auto at = find(b, concat({{0x06}, le32(11), {1}, text("a")})); b[at] = 0x01; return at; },
     "a ClassWithId record where a string is expected"},
    {"malformed UTF-8 in a Char", "kinds",
     [](Bytes& b) { const auto at = find(b, {0xE2, 0x82, 0xAC}); b[at + 2] = 0x41; return at; },
     "malformed UTF-8 in a Char"},
    {"a malformed Decimal", "kinds",
     [](Bytes& b) { const auto at = find(b, concat({{5}, text("-12.5")})); b[at + 4] = 'x'; return at; },
     "malformed Decimal '-12x5'"},
    {"bytes after MessageEnd", "defaults",
     [](Bytes& b) { b.push_back(0); return b.size() - 1; }, "1 byte(s) after MessageEnd"},
    {"records nested too deep", "",
     [](Bytes& b) { b = nestedArrays(100); return std::size_t{17 + 64 * 9}; }, "records nested deeper than 64"},
};

// Runs every row of the table. A row that unexpectedly reads without error stops the test there,
// while a wrong message or offset is reported and the loop goes on.
TEST(NrbfDamagedInput, FaultsAreNamedAtTheirOffset) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    Bytes bytes = *damage.fixture ? loadFixture(damage.fixture) : Bytes{};
    // Must run before the read, since it edits `bytes` in place; the offset refers to the edited
    // stream.
    const std::size_t offset = damage.apply(bytes);
    const auto graph = nrbf::read(bytes);
    ASSERT_FALSE(graph);
    EXPECT_THAT(graph.error().message, HasSubstr(damage.message));
    EXPECT_EQ(graph.error().offset, offset) << graph.error().describe();
  }
}

// Counterpart of the table's too-deep row: 64 levels are accepted, and each array is kept as an
// object of its own.
TEST(NrbfDamagedInput, NestingWithinTheLimitReads) {
  const auto graph = nrbf::read(nestedArrays(64));
  ASSERT_TRUE(graph) << graph.error().describe();
  EXPECT_EQ(graph->graph.objects().size(), 64u);
}

TEST(NrbfDamagedInput, RunsOfNullsCannotMakeTheReaderAllocateWithoutLimit) {
  // Ten bytes claim a million elements: the per-stream element budget is what bounds them.
  Bytes b = concat({{0x00}, le32(1), le32(-1), le32(1), le32(0), {0x10}, le32(1), le32(2)});
  // The root has two slots: the first holds the million-element array, filled by a single null
  // run, and the second holds the null before MessageEnd.
  b = concat({b, {0x10}, le32(2), le32(1'000'000), {0x0E}, le32(1'000'000), {0x0A, 0x0B}});
  nrbf::ReaderOptions options;
  // Both arrays draw on one budget, 2 + 1,000,000 elements, so this is one too few although
  // neither array exceeds it alone.
  options.maxElements = 1'000'001;
  const auto refused = nrbf::read(b, options);
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().message, HasSubstr("an array of 1000000 elements exceeds the limit of 1000001"));
  // The error points at the inner array's length: 17 header bytes, nine for the root record, then
  // the inner type byte and id, 17 + 9 + 5 = 31.
  EXPECT_EQ(refused.error().offset, 31u);

  options.maxElements = 1'000'002;
  const auto read = nrbf::read(b, options);
  ASSERT_TRUE(read) << read.error().describe();
  EXPECT_EQ(read->graph.find(2)->asArray()->elements.size(), 1'000'000u);
}

}  // namespace
}  // namespace torvane::nrbftest
