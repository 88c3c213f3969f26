// The game's scenes name every type of the engine, the kits and the game; the checks' tests add a
// probe of their own.
#include "GameTypes.h"

namespace missiontest {
void registerContentCheckTypes();
}

namespace torvanetest {
void registerTypes() {
  torvane::registerAllTypes();
  missiontest::registerContentCheckTypes();
}
}  // namespace torvanetest
