#pragma once
// The player's whole progress, and its save-file form: one MS-NRBF stream whose root is a class
// record "GameData" (seven Int32 members and the CarData array), byte for byte what the .NET
// BinaryFormatter writes for the same record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "core/CarData.h"
#include "nrbf/Graph.h"
#include "nrbf/Reader.h"
#include "nrbf/Result.h"

namespace engine {
template <class T>
class RecordBuilder;
}

namespace torvane {

class GameData {
 public:
  // Initial values: 100 money, 2 coins, 1 grenade, level 1 unlocked, weapon 0 owned and selected.
  GameData();

  // A new locked CarData in every slot of carData, whatever its length; then weapon 0 owned.
  void InitializeCarNames();

  std::int32_t balance = 100;
  std::int32_t coins = 2;
  std::int32_t grenades = 1;
  std::int32_t TotalScore = 0;
  std::int32_t levelsUnlocked = 1;
  std::int32_t survivalRecordTime = 0;
  std::int32_t selectedCar = 0;
  // Slots may be empty (a null element) or share one CarData, as a stream read from disk may have.
  std::vector<std::shared_ptr<CarData>> carData;

  // The record's fields for the engine's reflection (GameDataJson.cpp): the one description of them
  // that the JSON view, the save tool and the driver read.
  static void reflect(engine::RecordBuilder<GameData>& r);

 private:
  friend struct GameDataDecoding;  // the decoders build carData themselves
  struct NoCars {};
  explicit GameData(NoCars) {}
};

// The Int32 members in the order the save file writes them; the save file and the reflection of
// the record both read this one list.
struct GameDataInt32Member {
  const char* name;
  std::int32_t GameData::*member;
};
inline constexpr GameDataInt32Member kGameDataInt32Members[] = {
    {"balance", &GameData::balance},
    {"coins", &GameData::coins},
    {"grenades", &GameData::grenades},
    {"TotalScore", &GameData::TotalScore},
    {"levelsUnlocked", &GameData::levelsUnlocked},
    {"survivalRecordTime", &GameData::survivalRecordTime},
    {"selectedCar", &GameData::selectedCar},
};
inline constexpr const char* kGameDataCarsMember = "carData";

// Field for field, and the same CarData objects shared and empty at the same indices.
bool sameRecord(const GameData& a, const GameData& b);

// The library record of the game's own save files names the library that declares GameData and
// CarData; any name is accepted on read.
inline constexpr std::string_view kGameDataLibraryName =
    "Torvane, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The record as an object graph with the ids and record forms the reference serializer uses;
// writing it gives the bytes of EncodeGameData.
torvane::nrbf::Graph toGraph(const GameData& data, std::string_view libraryName = kGameDataLibraryName);
torvane::nrbf::Result<GameData> fromGraph(const torvane::nrbf::Graph& graph);

std::vector<std::uint8_t> EncodeGameData(const GameData& data,
                                         std::string_view libraryName = kGameDataLibraryName);
// Appends to `out` (reusing its capacity).
void EncodeGameData(const GameData& data, std::vector<std::uint8_t>& out,
                    std::string_view libraryName = kGameDataLibraryName);

// Reads one stream; bytes after its end are ignored, as the reference loader ignores them. A stream
// that is malformed, or whose root is not a GameData record of the expected shape, is an error.
// Same result as fromGraph(nrbf::read(bytes, GameDataReaderOptions())), faster for the files the
// game itself writes.
torvane::nrbf::Result<GameData> DecodeGameData(std::span<const std::uint8_t> bytes);

// What a damaged save file still holds: every value read before the damage, initial values for
// the rest. The salvage of a file that reads whole is that record, with nothing initial.
struct SalvagedGameData {
  GameData data;
  std::vector<std::string> recovered;               // "balance", ..., "carData[0]", ... as read
  std::optional<torvane::nrbf::Error> stoppedAt;    // where the reading stopped; none when whole
  std::vector<std::string> initialValues() const;   // the values of `data` not taken from the file
};
SalvagedGameData SalvageGameData(std::span<const std::uint8_t> bytes);

// How the save file is read: trailing bytes ignored, and the member types of GameData and CarData
// known for streams written without them.
const torvane::nrbf::ReaderOptions& GameDataReaderOptions();

}  // namespace torvane
