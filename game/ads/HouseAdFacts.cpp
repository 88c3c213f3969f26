/*
 * Builds a map of names and texts from the progress record, afresh on each call, so later progress
 * shows in later ads.
 */
#include "ads/HouseAdFacts.h"

#include <algorithm>

#include "core/SingltonClass.h"
#include "mission/TimerScript.h"

namespace torvane {

std::map<std::string, std::string> houseAdFacts() {
  const engine::Ref<SingltonClass>& holder = SingltonClass::Instance();
  if (!holder || !holder->data) return {};
  const GameData& data = *holder->data;
  // A carData slot may be null, as decoding keeps null elements; such a slot counts as not owned.
  const auto owned = std::count_if(data.carData.begin(), data.carData.end(), [](const auto& car) { return car && car->unlocked; });
  return {{"survivalRecord", TimerScript::TimeText(data.survivalRecordTime)},
          {"levelsUnlocked", std::to_string(data.levelsUnlocked)},
          {"weaponsOwned", std::to_string(owned)}};
}

}  // namespace torvane
