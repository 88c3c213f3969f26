/*
 * Hands a component's everyday calls on: names, tags and the transform come from the owning game
 * object, while delayed calls and routines are kept by the engine under the component that asked
 * for them. An empty name passed to the engine stands for all of the component's calls or
 * routines. What is kept here is the enabled flag and the list of connection flags, which are cut
 * when the component is disabled or destroyed.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

namespace engine {

const TypeInfo& Component::staticType() {
  static const TypeInfo& info = [] -> const TypeInfo& {
    static TypeInfo root;
    root.name = "Component";
    root.fields.name = "Component";
    return root;
  }();
  return info;
}

TORVANE_DEFINE_TYPE(Behaviour)

Transform& Component::transform() const { return gameObject().transform(); }
Engine& Component::engine() const { return gameObject().engine(); }
const std::string& Component::name() const { return gameObject().name(); }
const std::string& Component::tag() const { return gameObject().tag(); }
bool Component::compareTag(std::string_view t) const { return gameObject().compareTag(t); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabledFlag(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the owner is registered only the flag changes; Engine::adopt syncs the components of
  // staged objects later.
  if (owner_ && owner_->registered_) engine().syncComponent(*this);
}

// The repeat of -1 makes it a single call, since the engine reschedules only for a repeat above
// zero.
void Component::invoke(std::string_view operation, double seconds) { engine().scheduleCall(*this, operation, seconds, -1); }

void Component::invokeRepeating(std::string_view operation, double seconds, double repeatRate) {
  engine().scheduleCall(*this, operation, seconds, repeatRate);
}

void Component::cancelInvoke(std::string_view operation) { engine().cancelCalls(*this, operation); }
void Component::cancelInvoke() { engine().cancelCalls(*this, ""); }
bool Component::isInvoking(std::string_view operation) const { return engine().hasPendingCall(*this, operation); }
bool Component::isInvoking() const { return engine().hasPendingCall(*this, ""); }

// Files a member call under its operation's name, so that cancelInvoke and isInvoking find it by
// that name. A member that is no operation keeps its own name.
std::string Component::callName(const std::string& member) const {
  const OpInfo* op = type().findOpByMember(member);
  return op ? op->name : member;
}

void Component::invokeMember(const std::string& member, std::function<void(Component&)> call, double seconds,
                             double repeat) {
  engine().scheduleMemberCall(*this, callName(member), std::move(call), seconds, repeat);
}

RoutineHandle Component::startRoutine(Routine routine) { return engine().startRoutine(*this, "", std::move(routine)); }
RoutineHandle Component::startRoutine(std::string_view name, Routine routine) {
  return engine().startRoutine(*this, name, std::move(routine));
}
// An empty name is ignored here, because the engine would take it as a request to stop all
// routines.
void Component::stopRoutine(std::string_view name) {
  if (!name.empty()) engine().stopRoutines(*this, name);
}
void Component::stopRoutine(const RoutineHandle& handle) { engine().stopRoutine(handle.id()); }
void Component::stopAllRoutines() { engine().stopRoutines(*this, ""); }

void Component::holdConnection(std::shared_ptr<ConnectionFlag> flag) {
  // A destroyed component has already dropped its connections, so a flag stored now would stay
  // connected.
  if (destroyed_) {
    flag->connected = false;
    return;
  }
  std::erase_if(connections_, [](const auto& f) { return !f->connected; });
  connections_.push_back(std::move(flag));
}

void Component::dropConnections() {
  for (auto& flag : connections_) flag->connected = false;
  connections_.clear();
}

void reportHandlerFailure(Component& subscriber, const std::exception& e) {
  subscriber.engine().log().error(subscriber.type().name + " on '" + subscriber.name() + "': " + e.what());
}

}  // namespace engine
