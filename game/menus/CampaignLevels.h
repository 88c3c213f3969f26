#pragma once
// How many campaign levels the game has: the length of the mission controller's level table, read
// without loading the gameplay scene. The level selection makes one button per level from it.
namespace engine {
class Engine;
}

namespace torvane {

int campaignLevelCount(engine::Engine& engine);

}  // namespace torvane
