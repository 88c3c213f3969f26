#pragma once
// A navigation agent: walks its object over the level's navigation mesh to a destination, around
// obstacles and other agents, speeding up at `acceleration` and braking to a halt within
// `stoppingDistance`. The agents move once per frame, before the per-frame callbacks. Settings
// assigned to the fields (`speed`, `stoppingDistance`, `isStopped`…) take effect at that move.
// Moving the object by other means puts the agent there (on the mesh), keeping its destination.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/NavCrowd.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Behaviour {
  TORVANE_COMPONENT(NavMeshAgent, Behaviour)
 public:
  float speed = 3.5f;           // m/s
  float angularSpeed = 120;     // degrees per second the object turns towards where it walks
  float acceleration = 8;       // m/s²
  float stoppingDistance = 0;   // m
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;         // the object stands this far above the mesh surface
  bool isStopped = false;       // brakes and keeps the path; false goes on along it
  bool updatePosition = true;   // the agent moves its object
  bool updateRotation = true;   // the agent turns its object to face where it walks

  static void reflect(TypeBuilder<NavMeshAgent>& t);

  // False when the point is off the mesh or cut off from the agent; the agent then stands.
  bool SetDestination(Vec3 target);
  // The point on the mesh it walks to (where it stands without one).
  Vec3 destination() const;
  // Puts the agent on the mesh at `position` at once; its path is dropped.
  bool Warp(Vec3 position);
  void ResetPath();
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }

  // Along the path; 0 without a destination.
  float remainingDistance() const;
  Vec3 velocity() const;
  bool hasPath() const;
  bool pathPending() const;
  physics::PathStatus pathStatus() const;
  bool isOnNavMesh() const;
  // Within the stopping distance of the destination.
  bool hasArrived() const;

  void onEnable() override;
  void onDisable() override;

  physics::AgentParams params() const;

 private:
  friend class NavigationSystem;
  NavigationSystem* system() const;
  std::uint64_t serial_ = 0;
  physics::AgentId id_ = physics::AgentId::None;
  physics::AgentParams applied_;
  bool appliedStopped_ = false;
  std::optional<Vec3> target_;  // the destination asked for, kept across a rebuilt mesh or a warp
  Vec3 written_{0, 0, 0};       // the object position as last written
};

}  // namespace engine
