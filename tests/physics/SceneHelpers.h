/*
 * Builds the floor, boxes, balls and walkers that the physics tests place in a PhysicsWorld. The
 * add functions fill in a description, hand it to the world and return the id, so the world owns
 * what is created. Tests derive expected positions from the sizes here, so changing one shifts
 * their results.
 */
#pragma once
// Small builders for physics test scenes: a floor, boxes, walls, controllers.
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::testing {

// Seconds per physics step: 50 steps make one second.
inline constexpr float kStep = 0.02f;

inline ColliderDesc boxDesc(Vec3 halfExtents, bool trigger = false, std::uint64_t userData = 0) {
  ColliderDesc desc;
  desc.shape = Shape::box(halfExtents);
  desc.isTrigger = trigger;
  desc.userData = userData;
  return desc;
}

// Sizes are half extents, so a box reaches that far to both sides of its centre. The default
// rotation is the identity, with w first.
inline ColliderId addStaticBox(PhysicsWorld& world, Vec3 center, Vec3 halfExtents, bool trigger = false,
                               bool walkable = false, Quat rotation = Quat(1, 0, 0, 0)) {
  ColliderDesc desc = boxDesc(halfExtents, trigger);
  desc.walkable = walkable;
  return world.createStaticCollider(desc, {center, rotation});
}

// A walkable floor whose top is at y = 0.
inline ColliderId addFloor(PhysicsWorld& world, float halfSize = 20.0f) {
  return addStaticBox(world, {0, -0.5f, 0}, {halfSize, 0.5f, halfSize}, false, true);
}

inline BodyId addBall(PhysicsWorld& world, Vec3 position, float radius = 0.5f, float mass = 1.0f,
                      ColliderId* collider = nullptr) {
  BodyDesc body;
  body.pose.position = position;
  body.mass = mass;
  BodyId id = world.createBody(body);
  ColliderDesc desc;
  desc.shape = Shape::sphere(radius);
  ColliderId c = world.attachCollider(id, desc);
  // The collider's id is handed out only to callers that pass a pointer, since the body's id is
  // the return value.
  if (collider) *collider = c;
  return id;
}

inline ControllerSettings walkerSettings() {
  ControllerSettings s;
  s.radius = 0.4f;
  s.height = 1.8f;
  // Half the height, which puts the capsule's bottom at the controller's position. Positions can
  // therefore be read as the height of the feet.
  s.center = {0, 0.9f, 0};
  s.stepHeight = 0.3f;
  s.slopeLimit = 45.0f;
  return s;
}

// A walker standing on the floor (the capsule's foot just above y = 0).
inline ControllerId addWalker(PhysicsWorld& world, Vec3 feet) {
  return world.createController(feet + Vec3(0, 0.02f, 0), walkerSettings());
}

}  // namespace engine::physics::testing
