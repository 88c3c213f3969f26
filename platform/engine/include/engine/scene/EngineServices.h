#pragma once
// Per-engine services of the presentation layer (the audio mixer state, the UI event handling, the
// animator controller cache): one of each type per engine, made on first use and destroyed with
// the engine. A service with a `void frame()` member is stepped once per frame, at the start of
// the per-frame phase (before the components' per-frame callbacks).
//
// The engine has no slot for such services, so they are anchored in its main-thread work queue:
// one small job per engine runs each frame, re-posts itself, and when the engine is destroyed the
// queued job goes with it and takes the engine's services along. That keeps them out of the scene
// (no hidden objects in object lists or state hashes) and a new engine at the same address never
// sees an old engine's state.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class EngineServices {
 public:
  template <class T>
  static T& of(Engine& engine);
  // The service if it exists; never creates one (for teardown paths and read-only queries).
  template <class T>
  static T* find(const Engine& engine);

 private:
  struct Services {
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> byType;  // creation order
    std::vector<std::function<void()>> steps;
  };
  static Services* lookup(const Engine& engine);
  static Services& attach(Engine& engine);  // creates the entry and its per-frame job
  static void add(Services& services, std::type_index type, std::shared_ptr<void> service, std::function<void()> step);
};

template <class T>
concept SteppedService = requires(T& t) {
  t.frame();
};

template <class T>
T* EngineServices::find(const Engine& engine) {
  Services* services = lookup(engine);
  if (!services) return nullptr;
  for (auto& [type, service] : services->byType)
    if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
  return nullptr;
}

template <class T>
T& EngineServices::of(Engine& engine) {
  if (T* existing = find<T>(engine)) return *existing;
  auto service = std::make_shared<T>(engine);
  T* raw = service.get();
  std::function<void()> step;
  if constexpr (SteppedService<T>) step = [raw] { raw->frame(); };
  add(attach(engine), std::type_index(typeid(T)), std::move(service), std::move(step));
  return *raw;
}

}  // namespace engine
