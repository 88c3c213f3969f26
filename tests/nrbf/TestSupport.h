/*
 * Supplies the serializer tests with streams to read or damage and with the records those streams
 * should yield. Bytes are either loaded from a fixture by name or joined by concat from le32 and
 * text pieces; find locates such a piece in a stream, and put32 overwrites a number there.
 * referenceRecord takes the same names as the fixtures, so a fixture and its branch there must
 * change together. The build has to define TORVANE_NRBF_FIXTURES as the fixture directory.
 * Problems are reported without stopping the test, so a helper still returns a value after a
 * failure.
 */
#pragma once
// Fixture files and byte patching shared by the serializer tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"

namespace torvane::nrbftest {

using Bytes = std::vector<std::uint8_t>;

inline std::string fixturePath(std::string_view name) {
  return std::string(TORVANE_NRBF_FIXTURES) + "/" + std::string(name) + ".bin";
}

inline Bytes loadFixture(std::string_view name) {
  // Binary mode keeps line-ending bytes as they are on every platform.
  std::ifstream in(fixturePath(name), std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << fixturePath(name);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Offset of the first occurrence of `pattern` at or after `from`; fails the test if absent.
inline std::size_t find(const Bytes& bytes, const Bytes& pattern, std::size_t from = 0) {
  // The search begins at from, which must not lie past the end of the bytes.
  auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), pattern.begin(), pattern.end());
  EXPECT_NE(it, bytes.end()) << "pattern not in the fixture";
  // When the pattern is absent this is the size of the bytes, so it must not be used as an index.
  return static_cast<std::size_t>(it - bytes.begin());
}

// Adds no length prefix; a caller building a string record writes the length byte itself.
inline Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline Bytes le32(std::int32_t v) {
  // Shifts are done on the unsigned value, so negative numbers give their two's complement bytes:
  // -1 becomes FF FF FF FF.
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}

// Replaces four bytes without changing the length, so later offsets stay valid. All four must
// already exist from at onwards.
inline void put32(Bytes& bytes, std::size_t at, std::int32_t v) {
  const Bytes b = le32(v);
  std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The records the game writes, as the reference tool built them (same names as the fixtures).
inline GameData withCars(std::size_t length, const std::vector<std::size_t>& nulls = {}) {
  GameData d;
  // All slots start null and only those not listed get a car. Each car is a separate object, so
  // none are shared.
  d.carData.assign(length, nullptr);
  for (std::size_t i = 0; i < length; ++i) {
    if (std::find(nulls.begin(), nulls.end(), i) == nulls.end()) d.carData[i] = std::make_shared<CarData>();
  }
  return d;
}

inline GameData referenceRecord(std::string_view name) {
  // "defaults" matches no branch and yields the plain initial record, as does any other name not
  // listed.
  GameData d;
  if (name == "odd_values") {
    d.balance = INT32_MIN;
    d.coins = INT32_MAX;
    d.grenades = -1;
    d.TotalScore = -123456789;
    d.levelsUnlocked = 0;
    d.survivalRecordTime = 2147483646;
    d.selectedCar = -7;
  } else if (name == "all_owned") {
    d.balance = 730;
    d.coins = 0;
    d.grenades = 12;
    d.TotalScore = 4500;
    d.levelsUnlocked = 20;
    d.survivalRecordTime = 365;
    d.selectedCar = 4;
    for (auto& c : d.carData) c->unlocked = true;
  } else if (name == "shared_reference") {
    // The pointers are copied, not the cars, so unlocking slot 1 afterwards unlocks slot 3 as
    // well.
    d.carData[3] = d.carData[1];
    d.carData[4] = d.carData[0];
    d.carData[1]->unlocked = true;
  } else if (name == "null_element") {
    d.carData[2] = nullptr;
  } else if (name == "null_runs") {
    d = withCars(12, {1, 3, 4, 6, 7, 8, 10, 11});
  } else if (name == "null_run_long") {
    std::vector<std::size_t> nulls;
    // Slots 1 to 298 are null, leaving cars only at both ends. A run of 298 is more than a
    // one-byte count can hold, so it needs the wider form of the null record.
    for (std::size_t i = 1; i < 299; ++i) nulls.push_back(i);
    d = withCars(300, nulls);
  } else if (name == "all_null") {
    d = withCars(5, {0, 1, 2, 3, 4});
  } else if (name == "three_cars") {
    d = withCars(3);
    d.carData[2]->unlocked = true;
  } else if (name == "eight_cars") {
    d = withCars(8);
    for (std::size_t i = 0; i < 8; ++i) d.carData[i]->unlocked = i % 2 == 1;
  } else if (name == "no_cars") {
    d = withCars(0);
  }
  return d;
}

// Every fixture that holds a GameData record the game can load.
inline const std::vector<std::string>& gameDataFixtures() {
  // Built once, on the first call, and returned by reference. A name added here also needs its
  // branch in referenceRecord, unless its record is the initial one.
  static const std::vector<std::string> names = {
      "defaults",  "odd_values", "all_owned",  "shared_reference", "null_element", "null_runs",
      "null_run_long", "all_null", "three_cars", "eight_cars", "no_cars"};
  return names;
}

}  // namespace torvane::nrbftest
