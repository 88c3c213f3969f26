#include "engine/scene/EngineServices.h"

#include "engine/Engine.h"

namespace engine {

namespace {

template <class Services>
using Table = std::unordered_map<const Engine*, std::unique_ptr<Services>>;

template <class Services>
Table<Services>& table() {
  static Table<Services> services;
  return services;
}

// Held by the engine's queued per-frame job; when the engine drops the job for good (it is
// destroyed), the last copy goes and the engine's services with it.
template <class Services>
struct Anchor {
  explicit Anchor(const Engine* e) : engine(e) {}
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;
  ~Anchor() { table<Services>().erase(engine); }
  const Engine* engine;
};

template <class Services>
void postFrameJob(Engine& engine, std::shared_ptr<Anchor<Services>> anchor) {
  engine.postToMainThread([&engine, anchor] {
    postFrameJob(engine, anchor);  // first, so that a failing step does not end the stepping
    auto it = table<Services>().find(&engine);
    if (it == table<Services>().end()) return;
    Services& services = *it->second;
    // By index, on a copy: a step may create another service, which appends to the list.
    for (std::size_t i = 0; i < services.steps.size(); ++i) {
      const std::function<void()> step = services.steps[i];
      if (step) step();
    }
  });
}

}  // namespace

EngineServices::Services* EngineServices::lookup(const Engine& engine) {
  auto& services = table<Services>();
  auto it = services.find(&engine);
  return it == services.end() ? nullptr : it->second.get();
}

EngineServices::Services& EngineServices::attach(Engine& engine) {
  if (Services* existing = lookup(engine)) return *existing;
  auto& entry = table<Services>()[&engine];
  entry = std::make_unique<Services>();
  postFrameJob(engine, std::make_shared<Anchor<Services>>(&engine));
  return *entry;
}

void EngineServices::add(Services& services, std::type_index type, std::shared_ptr<void> service,
                         std::function<void()> step) {
  services.byType.emplace_back(type, std::move(service));
  services.steps.push_back(std::move(step));
}

}  // namespace engine
