// The game's scenes name every type of the engine, the kits and the game.
#include "GameTypes.h"

namespace torvanetest {
void registerTypes() { torvane::registerAllTypes(); }
}  // namespace torvanetest
