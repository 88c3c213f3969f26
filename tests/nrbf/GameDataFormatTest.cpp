// The save-file form of GameData against files written by the reference serializer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/GameData.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace torvane::nrbftest {
namespace {

using testing::HasSubstr;
namespace nrbf = torvane::nrbf;

// Checks GameData as a saved record: its starting values, its byte form compared with reference
// files, and the errors for streams that hold something else. Most tests go through EncodeGameData
// and DecodeGameData and compare records with sameRecord. The refusal cases that no fixture covers
// take the graph of a default GameData, alter it through small helpers and write it with
// nrbf::write, so the bytes are readable NRBF and only the record's shape is wrong.
TEST(NrbfGameData, StartsWithTheInitialRecord) {
  const GameData d;
  EXPECT_EQ(d.balance, 100);
  EXPECT_EQ(d.coins, 2);
  EXPECT_EQ(d.grenades, 1);
  EXPECT_EQ(d.TotalScore, 0);
  EXPECT_EQ(d.levelsUnlocked, 1);
  EXPECT_EQ(d.survivalRecordTime, 0);
  EXPECT_EQ(d.selectedCar, 0);
  ASSERT_EQ(d.carData.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    ASSERT_NE(d.carData[i], nullptr);
    EXPECT_EQ(d.carData[i]->unlocked, i == 0) << i;
  }
  EXPECT_FALSE(CarData().unlocked);
}

// The old slots hold a null and one unlocked car used twice. Afterwards each slot has a separate
// new car, and only the first is unlocked, whatever was there before. `kept` keeps the old car
// alive, so comparing pointers with it is reliable.
TEST(NrbfGameData, InitializeCarNamesPutsNewLockedCarsInEverySlot) {
  GameData d;
  d.carData.assign(3, nullptr);
  auto kept = std::make_shared<CarData>();
  kept->unlocked = true;
  d.carData[1] = kept;
  d.carData[2] = kept;
  d.InitializeCarNames();
  ASSERT_EQ(d.carData.size(), 3u);
  EXPECT_TRUE(d.carData[0]->unlocked);
  EXPECT_FALSE(d.carData[1]->unlocked);
  EXPECT_FALSE(d.carData[2]->unlocked);
  EXPECT_NE(d.carData[1], kept);
  EXPECT_NE(d.carData[1], d.carData[2]);
}

// The parameter is a fixture name, which selects both the file to load and the record expected in
// it.
class ReferenceFile : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceFile, DecodesToTheRecordTheReferenceWrote) {
  const auto decoded = DecodeGameData(loadFixture(GetParam()));
  ASSERT_TRUE(decoded) << decoded.error().describe();
  EXPECT_TRUE(sameRecord(*decoded, referenceRecord(GetParam())));
}

// Stricter than a round trip: object ids, record choice and null runs must all match the reference
// byte for byte.
TEST_P(ReferenceFile, EncodesToTheSameBytesAsTheReference) {
  EXPECT_EQ(EncodeGameData(referenceRecord(GetParam())), loadFixture(GetParam()));
}

// The fixture name becomes the test's suffix, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Nrbf, ReferenceFile, testing::ValuesIn(gameDataFixtures()),
                         [](const auto& info) { return info.param; });

// Slots that referred to one object in the file must come back as one shared car, and separate
// objects must stay separate even if their values are equal. A null slot keeps its position
// instead of being dropped.
TEST(NrbfGameData, SharedAndMissingCarsSurviveDecoding) {
  const auto shared = DecodeGameData(loadFixture("shared_reference"));
  ASSERT_TRUE(shared);
  const auto& cars = shared->carData;
  EXPECT_EQ(cars[3], cars[1]);
  EXPECT_EQ(cars[4], cars[0]);
  EXPECT_NE(cars[0], cars[1]);
  EXPECT_NE(cars[2], cars[1]);
  cars[3]->unlocked = false;  // one object: the change shows through both slots
  EXPECT_FALSE(cars[1]->unlocked);

  const auto withHole = DecodeGameData(loadFixture("null_element"));
  ASSERT_TRUE(withHole);
  ASSERT_EQ(withHole->carData.size(), 5u);
  EXPECT_EQ(withHole->carData[2], nullptr);
  EXPECT_NE(withHole->carData[3], nullptr);
}

// The library record of `bytes` (always at byte 17) renamed.
Bytes withLibraryName(const Bytes& bytes, std::string_view name) {
  const std::size_t prefixAt = 22;
  // Reads the length as a single byte, which holds only for names under 128 bytes; the new name
  // has the same limit. Longer ones would need a multi-byte prefix.
  const std::size_t oldLength = bytes[prefixAt];
  Bytes renamed(bytes.begin(), bytes.begin() + prefixAt);
  renamed.push_back(static_cast<std::uint8_t>(name.size()));
  renamed.insert(renamed.end(), name.begin(), name.end());
  // Resumes after the prefix byte and the old name. With the 62-byte name that is 22 + 1 + 62 =
  // 85, the start of the root record.
  renamed.insert(renamed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(prefixAt + 1 + oldLength), bytes.end());
  return renamed;
}

// Encoding with another library name must change that name and its length byte and nothing else,
// and decoding must accept a name other than the default.
TEST(NrbfGameData, LibraryNameIsAParameterOnWriteAndFreeOnRead) {
  const Bytes reference = loadFixture("all_owned");
  ASSERT_EQ(std::string(reference.begin() + 23, reference.begin() + 23 + 62), kGameDataLibraryName);
  const GameData record = referenceRecord("all_owned");
  const Bytes ours = EncodeGameData(record, "Assembly-CSharp");
  EXPECT_EQ(ours, withLibraryName(reference, "Assembly-CSharp"));
  const auto back = DecodeGameData(ours);
  ASSERT_TRUE(back) << back.error().describe();
  EXPECT_TRUE(sameRecord(*back, record));
}

TEST(NrbfGameData, RecordWrittenWithoutMemberTypesDecodes) {
  const auto decoded = DecodeGameData(loadFixture("untyped"));
  ASSERT_TRUE(decoded) << decoded.error().describe();
  EXPECT_TRUE(sameRecord(*decoded, GameData()));
}

// Differs from nrbf::read with its default options, which reports bytes after MessageEnd as an
// error.
TEST(NrbfGameData, BytesAfterTheStreamAreIgnoredAsByTheReferenceLoader) {
  Bytes bytes = loadFixture("all_owned");
  bytes.insert(bytes.end(), {0x00, 0xFF, 0x13});
  const auto decoded = DecodeGameData(bytes);
  ASSERT_TRUE(decoded) << decoded.error().describe();
  EXPECT_TRUE(sameRecord(*decoded, referenceRecord("all_owned")));
}

TEST(NrbfGameData, EveryFieldRoundTrips) {
  // Every number differs from the others, so two members swapped on the way out or back would
  // show. The cars cover a null in the middle, one object in two slots and a null at the end.
  GameData distinct;
  distinct.balance = 1;
  distinct.coins = -2;
  distinct.grenades = 3;
  distinct.TotalScore = -4;
  distinct.levelsUnlocked = 5;
  distinct.survivalRecordTime = -6;
  distinct.selectedCar = 7;
  distinct.carData = {std::make_shared<CarData>(), nullptr, std::make_shared<CarData>()};
  distinct.carData[2]->unlocked = true;
  distinct.carData.push_back(distinct.carData[2]);
  distinct.carData.push_back(nullptr);

  // Covers both ends of the Int32 range and an empty car array.
  GameData extremes;
  extremes.balance = INT32_MAX;
  extremes.coins = INT32_MIN;
  extremes.grenades = INT32_MAX;
  extremes.TotalScore = INT32_MIN;
  extremes.levelsUnlocked = -1;
  extremes.survivalRecordTime = INT32_MAX;
  extremes.selectedCar = INT32_MIN;
  extremes.carData.clear();

  GameData many;
  many.carData.resize(1000);
  for (std::size_t i = 0; i < many.carData.size(); ++i) {
    if (i % 7 == 3) continue;  // null runs of one, interleaved
    // Every fifth slot reuses the car five places back if there is one: slot 5 shares with slot 0,
    // slot 10 is null because 10 % 7 == 3, and slot 15 therefore gets a new car.
    const bool share = i >= 5 && many.carData[i - 5] != nullptr && i % 5 == 0;
    many.carData[i] = share ? many.carData[i - 5] : std::make_shared<CarData>();
    // For a shared car this overwrites the flag set by the earlier slot: slot 0 sets true, then
    // slot 5 sets the same object to false.
    many.carData[i]->unlocked = i % 3 == 0;
  }

  for (const GameData* record : {&distinct, &extremes, &many}) {
    const auto back = DecodeGameData(EncodeGameData(*record));
    ASSERT_TRUE(back) << back.error().describe();
    EXPECT_TRUE(sameRecord(*back, *record));
  }
}

// An array of exactly `limit` slots decodes and one more null is refused, so the car array can use
// the whole budget by itself.
TEST(NrbfGameData, TheElementLimitHoldsForTheGamesOwnLayoutToo) {
  const std::size_t limit = GameDataReaderOptions().maxElements;
  GameData sparse;
  sparse.carData.assign(limit, nullptr);  // a few bytes on disk: runs of nulls
  sparse.carData.front() = std::make_shared<CarData>();
  const auto atLimit = DecodeGameData(EncodeGameData(sparse));
  ASSERT_TRUE(atLimit) << atLimit.error().describe();
  EXPECT_EQ(atLimit->carData.size(), limit);

  sparse.carData.push_back(nullptr);
  const auto overLimit = DecodeGameData(EncodeGameData(sparse));
  ASSERT_FALSE(overLimit);
  EXPECT_THAT(overLimit.error().message, HasSubstr("exceeds the limit"));
}

// A GameData graph with one change made, written to bytes.
template <typename Change>
Bytes changedGraph(Change change) {
  nrbf::Graph graph = toGraph(GameData());
  change(graph);
  auto bytes = nrbf::write(graph);
  // A fatal ASSERT needs a function returning void, so a failed write is recorded here and empty
  // bytes are returned, which the caller's decode then refuses.
  EXPECT_TRUE(bytes) << bytes.error().describe();
  return bytes ? *bytes : Bytes{};
}

// The id must exist in the graph and belong to a class object; std::get throws for another kind of
// body.
nrbf::ClassObject& classObject(nrbf::Graph& graph, std::int32_t id) {
  return std::get<nrbf::ClassObject>(graph.find(id)->body);
}

// Replaces the class metadata of object `id` (root 1, first CarData 4), and of every object that
// shares it, with an edited copy.
template <typename Edit>
void editMetadata(nrbf::Graph& graph, std::int32_t id, Edit edit) {
  // A copy of the pointer, not a reference into the object: the loop replaces that object's
  // metadata too, and the comparison must still be made against the old one.
  const auto original = classObject(graph, id).metadata;
  auto copy = std::make_shared<nrbf::ClassMetadata>(*original);
  edit(*copy);
  // Moves all the sharers to the same copy, so they still share one metadata object after the
  // edit. Editing object 4 thus reaches the other cars as well.
  for (const nrbf::Object& object : graph.objects()) {
    if (object.asClass() && object.asClass()->metadata == original) classObject(graph, object.id).metadata = copy;
  }
}

// Each case is a well-formed stream whose content does not fit GameData, so the refusal comes from
// the record check and the message names the class, member or slot at fault.
TEST(NrbfGameData, RefusesStreamsThatAreNoGameDataRecord) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"another root class", loadFixture("root_car_data"), "the root object is an object of class 'CarData', not a GameData record"},
      {"a foreign record", loadFixture("kinds"), "class 'Kinds', not a GameData record"},
      {"a null car array", loadFixture("null_array"), "member 'carData' is null"},
      {"a member fewer", changedGraph([](nrbf::Graph& g) {
         // Index 6 is the last of the seven primitive members, just before carData. Name, type and
         // value are removed together because the three lists run in parallel.
         editMetadata(g, 1, [](nrbf::ClassMetadata& m) {
           m.memberNames.erase(m.memberNames.begin() + 6);
           m.memberTypes.erase(m.memberTypes.begin() + 6);
         });
         auto& members = classObject(g, 1).members;
         members.erase(members.begin() + 6);
       }), "has 7 members, expected 8"},
      {"a renamed member", changedGraph([](nrbf::Graph& g) {
         // Only the case of one letter changes, which shows that member names are matched
         // case-sensitively.
         editMetadata(g, 1, [](nrbf::ClassMetadata& m) { m.memberNames[0] = "Balance"; });
       }), "no member 'balance'"},
      {"an Int64 member", changedGraph([](nrbf::Graph& g) {
         // The declared type and the stored value change together, so the graph stays consistent
         // and the mismatch is with the record alone.
         editMetadata(g, 1, [](nrbf::ClassMetadata& m) { m.memberTypes[2].primitive = nrbf::PrimitiveType::Int64; });
         classObject(g, 1).members[2] = nrbf::Primitive{std::int64_t{1}};
       }), "member 'grenades' is an Int64, expected an Int32"},
      {"cars as numbers", changedGraph([](nrbf::Graph& g) {
         auto& array = std::get<nrbf::ArrayObject>(g.find(3)->body);
         array.record = nrbf::ArrayRecord::SinglePrimitive;
         array.elementType = nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32);
         // The elements were references to cars; they must become Int32 values to agree with the
         // new element type.
         for (auto& e : array.elements) e = nrbf::Primitive{std::int32_t{1}};
       }), "member 'carData' must be a zero-based single-dimensional array of objects"},
      {"a car that is a string", changedGraph([](nrbf::Graph& g) {
         nrbf::Object s;
         // Id 50 is clear of the ids the default graph already uses, which end at 8 with the fifth
         // car.
         s.id = 50;
         s.body = nrbf::StringObject{"car"};
         g.add(std::move(s));
         std::get<nrbf::ArrayObject>(g.find(3)->body).elements[1] = nrbf::Reference{50};
       }), "carData[1] is a string, expected a CarData"},
      {"an Int32 unlocked flag", changedGraph([](nrbf::Graph& g) {
         editMetadata(g, 4, [](nrbf::ClassMetadata& m) { m.memberTypes[0].primitive = nrbf::PrimitiveType::Int32; });
         classObject(g, 4).members[0] = nrbf::Primitive{std::int32_t{1}};
         // Cars 5 to 8 share the edited metadata, so their values must become Int32 too. The error
         // still names carData[0], the first one checked.
         for (std::int32_t id = 5; id <= 8; ++id) classObject(g, id).members[0] = nrbf::Primitive{std::int32_t{0}};
       }), "carData[0].unlocked is an Int32, expected a Boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto decoded = DecodeGameData(c.bytes);
    ASSERT_FALSE(decoded);
    EXPECT_THAT(decoded.error().message, HasSubstr(c.message));
  }
}

TEST(NrbfGameData, ShapeErrorsNameTheRecordAtFault) {
  // The root's record starts at byte 85 in every fixture (header 17 bytes, library record 68).
  const auto wrongRoot = DecodeGameData(loadFixture("root_car_data"));
  ASSERT_FALSE(wrongRoot);
  EXPECT_EQ(wrongRoot.error().offset, 85u);
  const auto nullCars = DecodeGameData(loadFixture("null_array"));
  ASSERT_FALSE(nullCars);
  // A null member has no object of its own to point at, so the error gives the offset of the
  // GameData record that contains it.
  EXPECT_EQ(nullCars.error().describe(), "byte 85: member 'carData' is null, expected an array of CarData");
}

}  // namespace
}  // namespace torvane::nrbftest
