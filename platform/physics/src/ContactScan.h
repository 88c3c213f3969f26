#pragma once
// Reads what overlaps and what touches out of the Bullet world after a step.
#include <vector>

#include "ContactTracker.h"

namespace engine::physics::detail {

struct WorldState;

// Every enabled trigger is tested against the world as it stands after the step.
std::vector<TriggerOverlap> scanTriggerOverlaps(WorldState& state);

// Solid pairs in contact, from the step's contact manifolds. Relative velocities use each body's
// velocity from before the step, so they are the speeds at which the pair met.
std::vector<CollisionEvent> scanTouches(const WorldState& state);

}  // namespace engine::physics::detail
