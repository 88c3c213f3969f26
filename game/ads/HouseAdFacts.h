#pragma once
// What the house ads' cards say about the player ("{survivalRecord}"): read from the progress
// record each time an ad is put on the screen.
#include <map>
#include <string>

namespace torvane {

// survivalRecord (00:03:25), levelsUnlocked, weaponsOwned; none before a progress holder exists.
std::map<std::string, std::string> houseAdFacts();

}  // namespace torvane
