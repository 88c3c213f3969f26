// What a damaged save still holds: every value read before the damage, initial values after it,
// and where the reading stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestSupport.h"
#include "core/GameData.h"

namespace torvane::nrbftest {
namespace {

// Whole numbers no other byte of the stream repeats, so that each can be found in it.
GameData distinctRecord() {
  // The car list is whatever GameData starts with; the tests below assert that it holds five cars.
  GameData d;
  // The seven values differ only in their lowest byte, 01 to 07, and the stream is little-endian,
  // so balance appears as the bytes 01 0C 0B 0A. A test can then find where a field sits without
  // knowing the layout.
  d.balance = 0x0A0B0C01;
  d.coins = 0x0A0B0C02;
  d.grenades = 0x0A0B0C03;
  d.TotalScore = 0x0A0B0C04;
  d.levelsUnlocked = 0x0A0B0C05;
  d.survivalRecordTime = 0x0A0B0C06;
  d.selectedCar = 0x0A0B0C07;
  // Cars 1 and 3 are unlocked, while an initial record has only car 0 unlocked. Cars 0, 1 and 3
  // therefore show whether their value came from the file; cars 2 and 4 are locked either way.
  for (std::size_t i = 0; i < d.carData.size(); ++i) d.carData[i]->unlocked = i % 2 == 1;
  return d;
}

// Member pointers let one loop compare each whole number in two records.
const std::int32_t GameData::*const kInts[] = {&GameData::balance,        &GameData::coins,
                                               &GameData::grenades,       &GameData::TotalScore,
                                               &GameData::levelsUnlocked, &GameData::survivalRecordTime,
                                               &GameData::selectedCar};

// Names are compared whole, so a car is asked for as "carData[2]", index and brackets included.
bool has(const SalvagedGameData& s, const std::string& name) {
  return std::find(s.recovered.begin(), s.recovered.end(), name) != s.recovered.end();
}

TEST(GameDataSalvage, ACutFileKeepsEveryWholeNumberBeforeTheCut) {
  const GameData original = distinctRecord();
  const Bytes whole = EncodeGameData(original);
  const GameData initial;
  std::size_t previouslyRecovered = 0;
  // The full length is left out on purpose: each piece lacks at least one byte, so stoppedAt must
  // be set every time.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const SalvagedGameData s = SalvageGameData(cut);
    ASSERT_TRUE(s.stoppedAt);
    // Equality is allowed, since reading may stop exactly at the end of the piece.
    EXPECT_LE(s.stoppedAt->offset, length);
    for (auto field : kInts) {
      // One past the field's last byte. A number that starts at offset 100 must be recovered from
      // a piece of 104 bytes, and must keep its initial value at 103.
      const std::size_t end = find(whole, le32(original.*field)) + 4;
      EXPECT_EQ(s.data.*field, end <= length ? original.*field : initial.*field);
    }
    ASSERT_EQ(s.data.carData.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      const bool read = has(s, "carData[" + std::to_string(i) + "]");
      // A car that was not read falls back to the initial state, where just the first one is
      // unlocked.
      EXPECT_EQ(s.data.carData[i]->unlocked, read ? original.carData[i]->unlocked : i == 0) << i;
    }
    EXPECT_GE(s.recovered.size(), previouslyRecovered);  // a longer piece never tells less
    // Seven numbers and five cars make twelve values, and each must be reported either as
    // recovered or as initial.
    EXPECT_EQ(s.recovered.size() + s.initialValues().size(), 12u);
    previouslyRecovered = s.recovered.size();
  }
  EXPECT_EQ(previouslyRecovered, 12u);  // all but the end record: everything
}

struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  std::vector<std::string> initial;  // the values salvage cannot take from the file
};

// Finds the array record by its type byte, object id 3, single-dimension kind and rank 1. The
// result is the offset of the type byte itself, so writing there changes the kind of record.
std::size_t binaryArrayAt(const Bytes& b) { return find(b, {0x07, 0x03, 0, 0, 0, 0x00, 0x01, 0, 0, 0}); }
// Finds a record that reuses the class first described by object 4. The class id starts five bytes
// in, after the type byte and the object id, which is where the third car's case writes 77.
std::size_t classWithIdAt(const Bytes& b, std::int32_t id) { return find(b, concat({{0x01}, le32(id), le32(4)})); }

TEST(GameDataSalvage, ADamagedWeaponArrayKeepsTheNumbersAndTheWeaponsBeforeTheDamage) {
  const std::vector<std::string> allCars = {"carData[0]", "carData[1]", "carData[2]", "carData[3]", "carData[4]"};
  // The array holds only references and the car records follow it, so damage inside the array
  // costs all five cars, while damage in the third car's record costs that car and the later ones.
  const Damage damages[] = {
      {"an unknown record in place of the array", [](Bytes& b) { b[binaryArrayAt(b)] = 0x63; }, allCars},
      {"an unknown record for the third element",
       [](Bytes& b) { b[find(b, concat({{0x09}, le32(6)}))] = 0x63; }, allCars},
      {"the third car's record names no class",
       [](Bytes& b) { put32(b, classWithIdAt(b, 6) + 5, 77); }, {"carData[2]", "carData[3]", "carData[4]"}},
      {"an element that is a string, the stream whole around it",
       [](Bytes& b) {
         // The five bytes of the reference to object 5 give way to a complete string record with
         // an id of its own. The rest still parses, so only carData[1] is lost.
         const auto at = find(b, concat({{0x09}, le32(5)}));
         b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 5);
         const Bytes s = concat({{0x06}, le32(40), {1}, text("x")});
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), s.begin(), s.end());
       },
       {"carData[1]"}},
  };
  const GameData original = distinctRecord();
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // Encoded afresh for each case, because apply edits the bytes in place.
    Bytes bytes = EncodeGameData(original);
    damage.apply(bytes);
    const SalvagedGameData s = SalvageGameData(bytes);
    ASSERT_TRUE(s.stoppedAt);
    // The numbers stand before the array in the stream, so no damage listed here may touch them.
    for (auto field : kInts) EXPECT_EQ(s.data.*field, original.*field);
    EXPECT_EQ(s.initialValues(), damage.initial);
    for (std::size_t i = 0; i < 5; ++i) {
      const bool read = has(s, "carData[" + std::to_string(i) + "]");
      EXPECT_EQ(s.data.carData[i]->unlocked, read ? original.carData[i]->unlocked : i == 0) << i;
    }
  }
}

TEST(GameDataSalvage, AWholeFileIsItsRecordAndAStrangerIsAllInitial) {
  for (const std::string& name : gameDataFixtures()) {
    const SalvagedGameData s = SalvageGameData(loadFixture(name));
    EXPECT_FALSE(s.stoppedAt) << name;
    EXPECT_TRUE(sameRecord(s.data, referenceRecord(name))) << name;
    EXPECT_TRUE(s.initialValues().empty()) << name;
  }
  // This fixture is not one of gameDataFixtures, and nothing in it may be taken for a value of the
  // record.
  const SalvagedGameData stranger = SalvageGameData(loadFixture("root_car_data"));
  ASSERT_TRUE(stranger.stoppedAt);
  EXPECT_TRUE(stranger.recovered.empty());
  EXPECT_TRUE(sameRecord(stranger.data, GameData()));
}

}  // namespace
}  // namespace torvane::nrbftest
