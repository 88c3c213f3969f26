#pragma once
// Agents that walk a navigation mesh: path finding, path following, steering around each other.
// Updated once per frame; the engine copies each agent's position to its object.
#include <cstdint>
#include <memory>

#include "engine/physics/NavMesh.h"
#include "engine/physics/Types.h"

namespace engine::physics {

enum class AgentId : std::uint32_t { None = 0 };

enum class PathStatus : std::uint8_t {
  None,         // no destination
  Pending,      // a path is being searched
  Complete,     // following a path to the destination
  Unreachable,  // the last destination was off the mesh or cut off; the agent stands
};

struct AgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;         // m/s
  float acceleration = 8.0f;  // m/s²
  float stoppingDistance = 0.0f;
  bool avoidOthers = true;  // steer around other agents
};

class NavCrowd {
 public:
  // The mesh must outlive the crowd.
  explicit NavCrowd(const NavMesh& mesh, int maxAgents = 128, float maxAgentRadius = 2.0f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // None when the crowd is full. An agent placed away from the mesh exists but cannot walk.
  AgentId addAgent(Vec3 position, const AgentParams& params = {});
  void removeAgent(AgentId id);
  std::size_t agentCount() const;
  bool isOnMesh(AgentId id) const;

  // False when the destination is off the mesh or cut off from the agent: it then stops where it
  // is and its status says Unreachable.
  bool setDestination(AgentId id, Vec3 destination);
  void resetPath(AgentId id);
  // A stopped agent slows to a halt and keeps its path; unstopping goes on along it.
  void setStopped(AgentId id, bool stopped);
  bool isStopped(AgentId id) const;
  // Puts the agent on the mesh at once, without walking; its path is dropped.
  bool warp(AgentId id, Vec3 position);
  void setParams(AgentId id, const AgentParams& params);
  AgentParams params(AgentId id) const;

  void update(float dt);

  Vec3 position(AgentId id) const;
  Vec3 velocity(AgentId id) const;
  Vec3 destination(AgentId id) const;  // the point on the mesh it walks to
  // Along the path while it follows one (exact over its next few corners, straight beyond them).
  float remainingDistance(AgentId id) const;
  PathStatus pathStatus(AgentId id) const;
  bool hasPath(AgentId id) const { return pathStatus(id) == PathStatus::Complete; }
  bool pathPending(AgentId id) const { return pathStatus(id) == PathStatus::Pending; }
  // Within the stopping distance of its destination.
  bool hasArrived(AgentId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
