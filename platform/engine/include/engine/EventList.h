#pragma once
// Event lists: ordered calls of (target object, component type, operation, optional argument),
// fired in order, plus listeners added in code. Buttons use the same binding.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Reflection.h"

namespace engine {

struct EventCall {
  Ref<GameObject> target;
  std::string component;  // type name of the component on the target
  std::string operation;  // a registered operation of that type
  OpArg argument;
};

class EventList {
 public:
  void add(EventCall call) { calls_.push_back(std::move(call)); }
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  const std::vector<EventCall>& calls() const { return calls_; }
  std::size_t listenerCount() const { return listeners_.size(); }
  bool empty() const { return calls_.empty() && listeners_.empty(); }
  // Drops the calls whose target object is gone: a list kept by an object that outlived the scene
  // its calls were bound in.
  void forgetGoneTargets();

  // Runs the bound calls in order, then the listeners. A call whose target is gone or lacks the
  // component or operation is logged and skipped; the others still run.
  void invoke() const;

 private:
  std::vector<EventCall> calls_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
