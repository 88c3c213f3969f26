/*
 * Lets an object steer through the navigation crowd. Enabling registers the agent with
 * NavigationSystem and disabling removes it; commands and queries then go to the crowd under id_.
 * SetDestination and Warp first have the system prepare the agent, while the queries use whatever
 * is there and fall back to neutral answers.
 */
#include "engine/world/NavMeshAgent.h"

#include "engine/Engine.h"
#include "engine/world/NavigationSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(NavMeshAgent)

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("baseOffset", &NavMeshAgent::baseOffset)
      .field("isStopped", &NavMeshAgent::isStopped)
      .field("updatePosition", &NavMeshAgent::updatePosition)
      .field("updateRotation", &NavMeshAgent::updateRotation);
  t.op("ResetPath", &NavMeshAgent::ResetPath)
      .op("Stop", &NavMeshAgent::Stop)
      .op("Resume", &NavMeshAgent::Resume)
      .op("remainingDistance", &NavMeshAgent::remainingDistance)
      .op("hasPath", &NavMeshAgent::hasPath);
}

void NavMeshAgent::onEnable() { NavigationSystem::of(engine()).addAgent(*this); }

void NavMeshAgent::onDisable() {
  if (NavigationSystem* s = NavigationSystem::find(engine())) s->removeAgent(*this);
}

// The common gate for the queries: non-null only when the system, its crowd and this agent's id
// all exist, so callers may use crowd() and id_ without checking again.
NavigationSystem* NavMeshAgent::system() const {
  NavigationSystem* s = NavigationSystem::find(engine());
  return s && s->crowd() && id_ != physics::AgentId::None ? s : nullptr;
}

physics::AgentParams NavMeshAgent::params() const {
  physics::AgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  return p;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!isActiveAndEnabled()) return false;
  NavigationSystem& s = NavigationSystem::of(engine());
  // Must come before crowd() and id_ are used, since a new agent may have neither yet; a failure
  // leaves target_ as it was.
  if (!s.prepare(*this)) return false;
  const bool reachable = s.crowd()->setDestination(id_, target);
  // target_ remembers only a destination the crowd accepted. A refused one also clears the earlier
  // target, so destination() cannot report a stale goal later.
  if (reachable)
    target_ = target;
  else
    target_.reset();
  return reachable;
}

Vec3 NavMeshAgent::destination() const {
  NavigationSystem* s = system();
  // While the agent is not in a crowd, the remembered target answers, or else the object's own
  // position.
  return s ? s->crowd()->destination(id_) : target_.value_or(transform().position());
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!isActiveAndEnabled()) return false;
  NavigationSystem& s = NavigationSystem::of(engine());
  // The crowd works at ground level and the object sits baseOffset above it, so the offset is
  // taken off here and added back below. With an offset of 1, warping to height 5 asks the crowd
  // for height 4.
  if (!s.prepare(*this) || !s.crowd()->warp(id_, position - Vec3(0, baseOffset, 0))) return false;
  target_.reset();
  if (updatePosition) {
    // Uses the position the crowd reports, not the argument, so the object stands where its agent
    // does.
    transform().setPosition(s.crowd()->position(id_) + Vec3(0, baseOffset, 0));
    // Read back from the transform, so written_ holds exactly what the transform reports after the
    // change.
    written_ = transform().position();
  }
  return true;
}

void NavMeshAgent::ResetPath() {
  // Cleared before the system is looked up, so the target is dropped even when the agent is in no
  // crowd.
  target_.reset();
  if (NavigationSystem* s = system()) s->crowd()->resetPath(id_);
}

float NavMeshAgent::remainingDistance() const {
  NavigationSystem* s = system();
  // Zero also means there is no crowd to ask, so it does not prove arrival; hasArrived is false in
  // that case.
  return s ? s->crowd()->remainingDistance(id_) : 0.0f;
}

Vec3 NavMeshAgent::velocity() const {
  NavigationSystem* s = system();
  return s ? s->crowd()->velocity(id_) : Vec3(0, 0, 0);
}

bool NavMeshAgent::hasPath() const {
  NavigationSystem* s = system();
  return s && s->crowd()->hasPath(id_);
}

bool NavMeshAgent::pathPending() const {
  NavigationSystem* s = system();
  return s && s->crowd()->pathPending(id_);
}

physics::PathStatus NavMeshAgent::pathStatus() const {
  NavigationSystem* s = system();
  return s ? s->crowd()->pathStatus(id_) : physics::PathStatus::None;
}

bool NavMeshAgent::isOnNavMesh() const {
  NavigationSystem* s = system();
  return s && s->crowd()->isOnMesh(id_);
}

bool NavMeshAgent::hasArrived() const {
  NavigationSystem* s = system();
  return s && s->crowd()->hasArrived(id_);
}

}  // namespace engine
