#include "engine/physics/NavCrowd.h"

#include <DetourCrowd.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "NavMeshImpl.h"

namespace engine::physics {

namespace {

constexpr float kArrivalTolerance = 0.05f;  // an agent this close to its destination has arrived
constexpr float kRetargetDistance = 1.0f;   // smaller moves of a destination keep the current path
// Detour's obstacle avoidance preset, 0 (coarse) to 3 (fine): the coarse one samples half as many
// velocities, and in a crowd steers as well for agents of a person's size and speed.
constexpr int kAvoidanceQuality = 0;
// Neighbours and walls are looked for within these many radii of an agent: far enough ahead for a
// walking agent to steer round what it meets, near enough for one standing to be pushed by whoever
// touches it. Each search costs with the agents it finds, so in a crowd it is the larger cost.
constexpr float kWalkingQueryRange = 8.0f;
constexpr float kStandingQueryRange = 3.0f;

const float* raw(const Vec3& v) { return &v.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

float horizontalDistance(Vec3 a, Vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

void configureAvoidance(dtCrowd& crowd) {
  // Sampling presets from coarse to fine: divisions, rings, depth.
  constexpr unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  dtObstacleAvoidanceParams params;
  std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof(params));
  params.velBias = 0.5f;
  for (int i = 0; i < 4; ++i) {
    params.adaptiveDivs = presets[i][0];
    params.adaptiveRings = presets[i][1];
    params.adaptiveDepth = presets[i][2];
    crowd.setObstacleAvoidanceParams(i, &params);
  }
}

}  // namespace

struct NavCrowd::Impl {
  struct Agent {
    int index = -1;  // slot in the Detour crowd
    AgentParams params;
    bool stopped = false;
    bool arrived = false;
    bool hasDestination = false;
    Vec3 destination{0.0f};
    PathStatus status = PathStatus::None;
    float appliedSpeed = -1.0f;
  };

  Impl(const NavMesh& mesh, int maxAgents, float maxAgentRadius) : mesh(mesh.impl()), crowd(dtAllocCrowd()) {
    if (!crowd || !crowd->init(maxAgents, maxAgentRadius, this->mesh.mesh))
      throw std::runtime_error("navigation crowd: init failed");
    configureAvoidance(*crowd);
  }
  ~Impl() { dtFreeCrowd(crowd); }

  Agent* find(AgentId id) {
    auto it = agents.find(std::uint32_t(id));
    return it == agents.end() ? nullptr : &it->second;
  }
  const Agent* find(AgentId id) const {
    auto it = agents.find(std::uint32_t(id));
    return it == agents.end() ? nullptr : &it->second;
  }
  const dtCrowdAgent& detour(const Agent& a) const { return *crowd->getAgent(a.index); }
  dtCrowdAgent& editable(const Agent& a) { return *crowd->getEditableAgent(a.index); }
  bool walking(const Agent& a) const { return detour(a).state == DT_CROWDAGENT_STATE_WALKING; }

  // An agent held at speed 0 (stopped, arrived, without a destination) goes nowhere but where it
  // brakes to and where others push it: sampling avoidance for it would only pick 0 again, its path
  // can be shortened once it walks on, and only the neighbours that could touch it matter. In a
  // fight most agents stand and shoot, so this is most of the crowd's work.
  dtCrowdAgentParams detourParams(const Agent& a, float speed) const {
    const AgentParams& p = a.params;
    const bool walks = speed > 0;
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = speed;
    d.collisionQueryRange = p.radius * (walks ? kWalkingQueryRange : kStandingQueryRange);
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = walks ? DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO : 0;
    if (walks && p.avoidOthers) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    d.obstacleAvoidanceType = kAvoidanceQuality;
    d.queryFilterType = 0;
    return d;
  }

  // Walking speed goes to zero while stopped or arrived, so that Detour brakes at the agent's
  // acceleration and keeps the path.
  void applySpeed(Agent& a) {
    float speed = (a.stopped || a.arrived || !a.hasDestination) ? 0.0f : a.params.speed;
    if (speed == a.appliedSpeed) return;
    dtCrowdAgentParams d = detourParams(a, speed);
    crowd->updateAgentParameters(a.index, &d);
    a.appliedSpeed = speed;
  }

  void standStill(Agent& a) {
    crowd->resetMoveTarget(a.index);
    dtCrowdAgent& d = editable(a);
    for (float* v : {d.vel, d.dvel, d.nvel}) v[0] = v[1] = v[2] = 0.0f;
    a.hasDestination = false;
    a.arrived = false;
    applySpeed(a);
  }

  float remaining(const Agent& a) const {
    if (!a.hasDestination) return 0.0f;
    const dtCrowdAgent& d = detour(a);
    Vec3 from = vec(d.npos);
    if (a.status != PathStatus::Complete || d.ncorners == 0) return glm::length(a.destination - from);
    float total = 0.0f;
    for (int i = 0; i < d.ncorners; ++i) {
      Vec3 corner = vec(&d.cornerVerts[i * 3]);
      total += glm::length(corner - from);
      from = corner;
    }
    if (!(d.cornerFlags[d.ncorners - 1] & DT_STRAIGHTPATH_END)) total += glm::length(a.destination - from);
    return total;
  }

  PathStatus statusOf(const Agent& a) const {
    if (!a.hasDestination) return a.status == PathStatus::Unreachable ? a.status : PathStatus::None;
    switch (detour(a).targetState) {
      case DT_CROWDAGENT_TARGET_VALID: return PathStatus::Complete;
      case DT_CROWDAGENT_TARGET_REQUESTING:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return PathStatus::Pending;
      case DT_CROWDAGENT_TARGET_FAILED: return PathStatus::Unreachable;
      default: return PathStatus::None;
    }
  }

  // A destination that moved a little (a target being followed) slides the end of the current
  // path along the surface instead of searching again every frame.
  bool retarget(Agent& a, const NavMesh::Impl::Located& goal) {
    dtCrowdAgent& d = editable(a);
    if (d.targetState != DT_CROWDAGENT_TARGET_VALID || glm::length(goal.point - vec(d.targetPos)) > kRetargetDistance)
      return false;
    if (!d.corridor.moveTargetPosition(raw(goal.point), mesh.query, crowd->getFilter(0))) return false;
    if (horizontalDistance(vec(d.corridor.getTarget()), goal.point) > 1e-3f) return false;
    std::copy_n(d.corridor.getTarget(), 3, d.targetPos);
    d.targetRef = d.corridor.getLastPoly();
    return true;
  }

  const NavMesh::Impl& mesh;
  dtCrowd* crowd;
  std::map<std::uint32_t, Agent> agents;
  std::uint32_t nextId = 1;
  Vec3 searchExtents{1.0f, 2.0f, 1.0f};
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : impl_(std::make_unique<Impl>(mesh, maxAgents, maxAgentRadius)) {}

NavCrowd::~NavCrowd() = default;

AgentId NavCrowd::addAgent(Vec3 position, const AgentParams& params) {
  Impl::Agent agent;
  agent.params = params;
  dtCrowdAgentParams d = impl_->detourParams(agent, 0.0f);
  agent.index = impl_->crowd->addAgent(raw(position), &d);
  if (agent.index < 0) return AgentId::None;
  agent.appliedSpeed = 0.0f;
  std::uint32_t id = impl_->nextId++;
  impl_->agents[id] = agent;
  return AgentId(id);
}

void NavCrowd::removeAgent(AgentId id) {
  if (Impl::Agent* a = impl_->find(id)) {
    impl_->crowd->removeAgent(a->index);
    impl_->agents.erase(std::uint32_t(id));
  }
}

std::size_t NavCrowd::agentCount() const { return impl_->agents.size(); }

bool NavCrowd::isOnMesh(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a && impl_->walking(*a);
}

bool NavCrowd::setDestination(AgentId id, Vec3 destination) {
  Impl::Agent* a = impl_->find(id);
  if (!a) return false;
  auto goal = impl_->mesh.locate(destination, impl_->searchExtents);
  const dtCrowdAgent& d = impl_->detour(*a);
  bool reachable = impl_->walking(*a) && goal &&
                   impl_->mesh.islandOf(d.corridor.getFirstPoly()) == impl_->mesh.islandOf(goal->ref);
  if (!reachable) {
    impl_->standStill(*a);
    a->status = PathStatus::Unreachable;
    return false;
  }
  bool kept = a->hasDestination && impl_->retarget(*a, *goal);
  if (!kept) impl_->crowd->requestMoveTarget(a->index, goal->ref, raw(goal->point));
  a->hasDestination = true;
  a->destination = goal->point;
  a->arrived = false;
  a->status = impl_->statusOf(*a);
  impl_->applySpeed(*a);
  return true;
}

void NavCrowd::resetPath(AgentId id) {
  if (Impl::Agent* a = impl_->find(id)) {
    impl_->crowd->resetMoveTarget(a->index);
    a->hasDestination = false;
    a->arrived = false;
    a->status = PathStatus::None;
    impl_->applySpeed(*a);
  }
}

void NavCrowd::setStopped(AgentId id, bool stopped) {
  if (Impl::Agent* a = impl_->find(id)) {
    a->stopped = stopped;
    impl_->applySpeed(*a);
  }
}

bool NavCrowd::isStopped(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a && a->stopped;
}

bool NavCrowd::warp(AgentId id, Vec3 position) {
  Impl::Agent* a = impl_->find(id);
  if (!a) return false;
  auto spot = impl_->mesh.locate(position, impl_->searchExtents);
  if (!spot) return false;
  impl_->crowd->removeAgent(a->index);
  a->hasDestination = false;
  a->arrived = false;
  a->status = PathStatus::None;
  dtCrowdAgentParams d = impl_->detourParams(*a, 0.0f);
  a->index = impl_->crowd->addAgent(raw(spot->point), &d);  // the slot just freed is free again
  a->appliedSpeed = 0.0f;
  return a->index >= 0;
}

void NavCrowd::setParams(AgentId id, const AgentParams& params) {
  if (Impl::Agent* a = impl_->find(id)) {
    a->params = params;
    a->appliedSpeed = -1.0f;
    impl_->applySpeed(*a);
  }
}

AgentParams NavCrowd::params(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a ? a->params : AgentParams{};
}

void NavCrowd::update(float dt) {
  if (!(dt > 0.0f)) return;
  impl_->crowd->update(dt, nullptr);
  for (auto& [id, a] : impl_->agents) {
    if (!a.hasDestination) continue;
    a.status = impl_->statusOf(a);
    if (a.status == PathStatus::Unreachable) {
      impl_->standStill(a);
      a.status = PathStatus::Unreachable;
      continue;
    }
    a.arrived = a.status == PathStatus::Complete &&
                impl_->remaining(a) <= std::max(a.params.stoppingDistance, kArrivalTolerance);
    impl_->applySpeed(a);
  }
}

Vec3 NavCrowd::position(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a ? vec(impl_->detour(*a).npos) : Vec3(0.0f);
}

Vec3 NavCrowd::velocity(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a ? vec(impl_->detour(*a).vel) : Vec3(0.0f);
}

Vec3 NavCrowd::destination(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a && a->hasDestination ? a->destination : position(id);
}

float NavCrowd::remainingDistance(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a ? impl_->remaining(*a) : 0.0f;
}

PathStatus NavCrowd::pathStatus(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a ? a->status : PathStatus::None;
}

bool NavCrowd::hasArrived(AgentId id) const {
  const Impl::Agent* a = impl_->find(id);
  return a && a->arrived;
}

}  // namespace engine::physics
