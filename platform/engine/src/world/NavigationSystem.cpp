/*
 * Keeps a navigation mesh for the loaded scene and a crowd of agents that walk on it. The mesh is
 * built from the physics world's geometry, at scene load when agents are present and otherwise on
 * the first call that needs it. Each frame pushes changed settings and moved objects into the
 * crowd, advances it, then writes positions and headings back to the objects. The crowd refers to
 * the mesh, so wherever both are dropped the crowd goes first.
 */
#include "engine/world/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/EngineServices.h"
#include "engine/world/NavMeshAgent.h"
#include "engine/world/PhysicsSystem.h"

namespace engine {

namespace {

constexpr int kMaxAgents = 512;
constexpr float kMaxAgentRadius = 2.0f;
constexpr float kTurningSpeed = 0.1f;  // m/s: slower agents keep facing the way they faced

bool sameParams(const physics::AgentParams& a, const physics::AgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.speed == b.speed && a.acceleration == b.acceleration &&
         a.stoppingDistance == b.stoppingDistance && a.avoidOthers == b.avoidOthers;
}

// Turns `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  // A quaternion and its negative are the same rotation, so the absolute value measures the
  // shorter way round. The min keeps a rounding error above 1 from turning acos into NaN.
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(from, to)));
  const float degrees = glm::degrees(2.0f * std::acos(cosHalf));
  // Equal rotations leave here, before the division by degrees. With 90 degrees to go and 9
  // allowed, the slerp below covers a tenth of the way.
  if (degrees <= maxDegrees || degrees < 1e-4f) return to;
  return glm::normalize(glm::slerp(from, to, maxDegrees / degrees));
}

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {
  // The engine holds the listener and may call it after this object is gone; the weak pointer then
  // fails to lock and `this` is left untouched.
  std::weak_ptr<bool> alive = alive_;
  engine_.addSceneLoadedListener([this, alive](const std::string&) {
    if (alive.lock()) sceneLoaded();
  });
}

// The old scene's mesh goes with it; the new one is built at once only for agents to walk on.
void NavigationSystem::sceneLoaded() {
  if (!agents_.empty()) return rebuild();
  // Makes the next mesh() or prepare() build from the new scene.
  built_ = false;
  crowd_.reset();
  mesh_.reset();
}

const physics::NavMesh* NavigationSystem::mesh() {
  if (!built_) rebuild();
  return mesh_.get();
}

NavigationSystem::~NavigationSystem() {
  crowd_.reset();  // before the mesh it walks
}

NavigationSystem& NavigationSystem::of(Engine& engine) { return EngineServices::of<NavigationSystem>(engine); }
NavigationSystem* NavigationSystem::find(const Engine& engine) { return EngineServices::find<NavigationSystem>(engine); }

void NavigationSystem::rebuild() {
  // Set before the attempt, so a scene without geometry or a failed build is not tried again every
  // frame.
  built_ = true;
  crowd_.reset();
  mesh_.reset();
  // These ids belong to the crowd just dropped. joinCrowd() skips an agent that still has one, so
  // without this nobody would enter the new crowd.
  for (auto& [serial, agent] : agents_) agent->id_ = physics::AgentId::None;
  if (PhysicsSystem* physics = PhysicsSystem::find(engine_)) {
    // Objects moved since the last physics step must reach the world before its geometry is read.
    physics->syncTransforms();
    const physics::NavGeometry geometry = physics->world().navigationGeometry();
    if (!geometry.empty()) {
      try {
        mesh_ = physics::NavMeshBuilder(settings_).build(geometry);
      } catch (const std::exception& e) {
        engine_.log().error(std::string("navigation mesh: ") + e.what());
      }
    }
  }
  if (!mesh_) return;
  crowd_ = std::make_unique<physics::NavCrowd>(*mesh_, kMaxAgents, kMaxAgentRadius);
  for (auto& [serial, agent] : agents_) joinCrowd(*agent);
}

void NavigationSystem::addAgent(NavMeshAgent& agent) {
  // The serial survives removeAgent(), so an agent that comes back gets the same key.
  if (agent.serial_ == 0) agent.serial_ = nextSerial_++;
  agents_[agent.serial_] = &agent;
  joinCrowd(agent);
}

void NavigationSystem::removeAgent(NavMeshAgent& agent) {
  if (crowd_ && agent.id_ != physics::AgentId::None) crowd_->removeAgent(agent.id_);
  agent.id_ = physics::AgentId::None;
  agent.target_.reset();
  agents_.erase(agent.serial_);
}

void NavigationSystem::joinCrowd(NavMeshAgent& agent) {
  if (!crowd_ || agent.id_ != physics::AgentId::None) return;
  const Vec3 at = agent.transform().position();
  agent.applied_ = agent.params();
  // The crowd walks the point baseOffset below the object: an object at height 3 with an offset of
  // 1 walks at height 2. moveObject() adds the offset back.
  agent.id_ = crowd_->addAgent(at - Vec3(0, agent.baseOffset, 0), agent.applied_);
  if (agent.id_ == physics::AgentId::None) {
    engine_.log().error("NavMeshAgent on '" + agent.gameObject().name() + "': the crowd is full");
    return;
  }
  agent.appliedStopped_ = agent.isStopped;
  crowd_->setStopped(agent.id_, agent.isStopped);
  agent.written_ = at;
  // A destination that outlived a rebuild is asked for again, and forgotten if the new crowd
  // refuses it.
  if (agent.target_ && !crowd_->setDestination(agent.id_, *agent.target_)) agent.target_.reset();
}

// Brings one agent's crowd state up to date outside the frame loop. Only after a true result may
// agent.id_ be used with the crowd.
bool NavigationSystem::prepare(NavMeshAgent& agent) {
  if (!built_) rebuild();
  if (!crowd_ || agent.id_ == physics::AgentId::None) return false;
  applySettings(agent);
  followObject(agent);
  return true;
}

void NavigationSystem::applySettings(NavMeshAgent& agent) {
  const physics::AgentParams params = agent.params();
  if (!sameParams(params, agent.applied_)) {
    crowd_->setParams(agent.id_, params);
    agent.applied_ = params;
  }
  if (agent.isStopped != agent.appliedStopped_) {
    crowd_->setStopped(agent.id_, agent.isStopped);
    agent.appliedStopped_ = agent.isStopped;
  }
}

// An object moved by game code takes its agent along, destination and all.
void NavigationSystem::followObject(NavMeshAgent& agent) {
  if (!agent.updatePosition) return;
  const Vec3 at = agent.transform().position();
  // written_ is the position this system last wrote or saw, so a difference means that something
  // else moved the object.
  if (at == agent.written_) return;
  // Noted before the warp, so a refused warp is not repeated until the object moves again.
  agent.written_ = at;
  if (!crowd_->warp(agent.id_, at - Vec3(0, agent.baseOffset, 0))) return;
  crowd_->setStopped(agent.id_, agent.isStopped);
  if (agent.target_ && !crowd_->setDestination(agent.id_, *agent.target_)) agent.target_.reset();
}

void NavigationSystem::moveObject(NavMeshAgent& agent, float dt) {
  if (!crowd_->isOnMesh(agent.id_)) return;
  Transform& t = agent.transform();
  if (agent.updatePosition) {
    t.setPosition(crowd_->position(agent.id_) + Vec3(0, agent.baseOffset, 0));
    // Read back instead of reusing the sum: going through a parent transform can round it, and
    // followObject() would take the difference for a move.
    agent.written_ = t.position();
  }
  Vec3 heading = crowd_->velocity(agent.id_);
  // Only the horizontal part counts, so agents stay upright on slopes.
  heading.y = 0;
  if (agent.updateRotation && glm::length(heading) > kTurningSpeed)
    t.setRotation(rotateTowards(t.rotation(), lookRotation(glm::normalize(heading)), agent.angularSpeed * dt));
}

void NavigationSystem::frame() {
  if (!built_ && !agents_.empty()) rebuild();
  if (!crowd_) return;
  const float dt = static_cast<float>(engine_.deltaTime());
  // Put this way round, the test turns away NaN as well as zero and negative steps.
  if (!(dt > 0)) return;
  std::vector<NavMeshAgent*> walking;
  for (auto& [serial, agent] : agents_)
    if (agent->id_ != physics::AgentId::None) walking.push_back(agent);
  for (NavMeshAgent* agent : walking) {
    applySettings(*agent);
    followObject(*agent);
  }
  crowd_->update(dt);
  for (NavMeshAgent* agent : walking) moveObject(*agent, dt);
}

}  // namespace engine
