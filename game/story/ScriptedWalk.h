#pragma once
// The walking legs of the scripted acts: each frame of a leg the actor faces the waypoint it walks
// to and steps towards it, its animation controller's "movementX" showing the gait, until it is
// within the leg's arrival distance.
#include "engine/Math.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace torvane {

struct WalkLeg {
  float speed;    // metres a second
  float gait;     // "movementX" while walking: 1 walk, 2 run
  float arrival;  // metres from the waypoint at which the leg ends
};

// The "movementX" value of an act's actor (0 standing, 1 walking, 2 running, 5 the act's action);
// an actor without an animation controller just moves.
void setMovement(engine::Animator* animator, float value);

// An act begins: the actor's place is noted in `previousPosition`, the actor is switched on and
// put at the start point. Gives its animation controller, if it has one.
engine::Animator* stageActor(engine::GameObject& actor, const engine::Transform& start, engine::Vec3& previousPosition);

// An act is over: the actor goes back, switched off, to where it stood before it.
void sendActorBack(engine::GameObject& actor, engine::Vec3 previousPosition);

// One frame of a leg towards `target`: false while the actor walks on, true (and no step taken)
// once it has arrived. The step is taken along the act's own forward direction in the actor's
// axes, which with the act object left unrotated is a straight step towards the waypoint.
bool walkStep(engine::Transform& actor, engine::Animator* animator, const engine::Transform& act, engine::Vec3 target,
              const WalkLeg& leg, float frameTime);

}  // namespace torvane
