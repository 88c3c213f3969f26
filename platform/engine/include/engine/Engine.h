#pragma once
// The engine: owns the scene's objects and runs the frame.
//
// A frame: sample input → fixed steps (physics-step callbacks, the physics step, trigger and
// collision callbacks) → first-frame callbacks → per-frame callbacks → due delayed calls and
// resumed routines → late per-frame callbacks → late service steps (UI layout, world-space canvases
// placed) → render → end of frame (deferred destroys, then a pending scene load).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/SceneError.h"

namespace engine {

class StyleLibrary;
class Template;
class TemplateLibrary;
struct ObjectDesc;

struct EngineOptions {
  std::string contentDir;  // defaults to $TORVANE_CONTENT_DIR or the build's content folder
  std::string dataDir;     // defaults to the user's XDG data directory
  std::uint64_t seed = 1;
  bool echoLog = false;
};

struct RoutineState {
  std::uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::string name;
  enum class Wait { None, Seconds, Frame, Until, Child } wait = Wait::None;
  double wakeAt = 0;
  std::uint64_t afterFrame = 0;
  std::function<bool()> until;
  std::uint64_t child = 0;
  bool running = false;
  bool stopped = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process's running game (the most recently created one).
  static Engine& current();
  static bool hasCurrent();

  // ---- the frame --------------------------------------------------------------------------
  // Runs one frame with `realSeconds` of real time passed (headless runs pass 1/60).
  void tick(double realSeconds);
  void runFrames(int frames, double realSeconds = 1.0 / 60.0);
  std::uint64_t frameCount() const { return frameCount_; }

  // ---- the clock --------------------------------------------------------------------------
  double time() const { return time_; }  // game clock: scaled seconds since start
  double deltaTime() const { return deltaTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double fixedDeltaTime() const { return kFixedDeltaTime; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static constexpr double kFixedDeltaTime = 0.02;

  // ---- objects ----------------------------------------------------------------------------
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of the frame (disable, then destroy callbacks), or after `delay` seconds.
  void destroy(GameObject& object, double delay = 0);
  void destroy(Component& component);
  // A copy of a template (children and components) at a position and rotation; its components
  // get their creation and enable callbacks before this returns.
  GameObject* instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
  GameObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
  // A copy of a live object and its children, with references inside the copy remapped to it.
  GameObject* instantiate(GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  std::shared_ptr<const Template> findTemplate(const std::string& name);
  // The root of a template's prototype: built once, never part of a scene, no callbacks. Fields
  // that refer to a component "of a template" (a price list kept in a shop template, say) point
  // here. Throws SceneError when the template is missing or bad.
  GameObject& prototype(const std::string& templateName);
  // The name of the template whose prototype `object` is the root of; empty for other objects.
  std::string prototypeName(const GameObject& object) const;

  // Active objects by name ("Name" or a path "Root/Child"); inactive ones are not found.
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  // Any object (active or not) by path from a root.
  GameObject* findByPath(std::string_view path) const;
  GameObject* findByInstanceId(std::uint64_t id) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> rootObjects() const;
  // All live objects in creation order.
  const std::vector<GameObject*>& objects() const { return order_; }

  // ---- scenes -----------------------------------------------------------------------------
  // Loads at the end of the frame. A name matching no scene (letter case ignored) logs an error and
  // changes nothing; so does a scene file that is refused.
  void loadScene(std::string_view name);
  // Loads at once (start-up, tests). Returns false, with the error logged, when refused.
  bool loadSceneNow(std::string_view name);
  // Validates and builds a scene from JSON text without touching the running scene; throws SceneError.
  void checkSceneText(const std::string& text, const std::string& fileName);
  const std::string& activeSceneName() const { return sceneName_; }
  // What was edited by hand as the scene ran (the inspector, the driver's "set"): the inspector's
  // "save scene" writes these and nothing the game changed on its own. Placement keys are "name",
  // "tag", "active", "position", "rotation", "scale". Forgotten when a scene loads.
  void noteEdit(const GameObject& object, const std::string& placementKey);
  void noteEdit(const Component& component, const std::string& field);
  bool wasEdited(const GameObject& object, const std::string& placementKey) const;
  bool wasEdited(const Component& component, const std::string& field) const;
  std::vector<std::string> sceneNames() const;
  std::optional<std::string> scenePath(std::string_view name) const;

  // ---- services ---------------------------------------------------------------------------
  Log& log() { return log_; }
  Input& input() { return input_; }
  Application& application() { return app_; }
  PlayerPrefs& prefs();
  Random& random() { return random_; }
  // The run's seed (--seed): what a library with a generator of its own seeds it from.
  std::uint64_t seed() const { return options_.seed; }
  AssetStore& assets() { return assets_; }
  TemplateLibrary& templates() { return *templates_; }
  StyleLibrary& styles();  // the UI styles scene files name (content/styles/)
  const std::string& contentDir() const { return contentDir_; }

  // Per-engine services (audio, UI event handling, physics…): one of each type, made on first use,
  // destroyed with the engine after its objects. A service with `void frame()` is stepped once per
  // frame at the start of the per-frame phase, one with `void lateFrame()` after the late
  // per-frame callbacks (before the frame is drawn), each in creation order.
  template <class T>
  T& service();
  template <class T>
  T* findService() const;

  // Runs `work` on the main thread at the start of the next frame's per-frame phase. Thread-safe.
  void postToMainThread(std::function<void()> work);

  // Hooks for the physics step (called once per fixed step) and for presenting the frame.
  void setPhysicsStep(std::function<void(double)> step) { physicsStep_ = std::move(step); }
  void addPresenter(std::function<void()> present) { presenters_.push_back(std::move(present)); }
  // Called after a scene's objects got their creation and enable callbacks (navigation meshes are
  // built here from the scene's static geometry).
  void addSceneLoadedListener(std::function<void(const std::string&)> listener) {
    sceneLoaded_.push_back(std::move(listener));
  }

  // Runs a callback of a component, logging an exception (a null reference, say) as an error.
  template <class Fn>
  void safeCall(Component& c, Fn&& fn);

  // ---- used by components -----------------------------------------------------------------
  void scheduleCall(Component& target, std::string_view operation, double delay, double repeat);
  // A delayed call of a member function, known by `name` to the queries and cancels by name.
  void scheduleMemberCall(Component& target, std::string name, std::function<void(Component&)> call, double delay,
                          double repeat);
  void cancelCalls(Component& target, std::string_view operation);  // empty: all of them
  bool hasPendingCall(const Component& target, std::string_view operation) const;
  std::size_t pendingCallCount() const { return pendingCalls_; }
  RoutineHandle startRoutine(Component& owner, std::string_view name, Routine routine);
  void stopRoutines(Component& owner, std::string_view name);  // empty: all of the owner's
  void stopRoutine(std::uint64_t id);
  bool isRoutineRunning(std::uint64_t id) const;
  std::size_t routineCount() const { return routines_.size(); }
  RoutineState* routineState(std::uint64_t id);

  void syncComponent(Component& c);  // makes the creation/enable/disable callbacks it is owed
  void syncSubtree(GameObject& root);
  void registerComponent(Component& c);

 private:
  friend class GameObject;
  friend class SceneBuilder;
  struct PendingCall {
    double due;
    std::uint64_t seq;
    bool operator>(const PendingCall& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct CallEntry {
    Component* target;
    std::shared_ptr<Life> life;
    std::string operation;
    double repeat;
    std::function<void()> action;           // for engine-internal timers (delayed destroy)
    std::function<void(Component&)> call;  // a member function, instead of the operation by name
  };

  void runFixedSteps();
  void runStarts();
  void runUpdates(bool late);
  void runDueCalls();
  void runRoutines();
  void endOfFrame();
  void resumeRoutine(RoutineState& state);
  void finishRoutineIfDone(std::uint64_t id);
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& c);
  void compactLists();
  void adopt(std::vector<std::unique_ptr<GameObject>>& staged);
  GameObject* instantiateCopy(const std::vector<ObjectDesc>& objects, const std::string& file, bool fromFile,
                              Transform* parent, const std::optional<std::pair<Vec3, Quat>>& placement);
  void unloadSceneObjects();
  bool buildScene(const Template& scene, const std::string& sceneName);
  std::uint64_t nextInstanceId() { return ++lastInstanceId_; }
  void scheduleAction(double delay, std::shared_ptr<Life> life, std::function<void()> action);

  EngineOptions options_;
  std::string contentDir_;
  Log log_;
  Input input_;
  Application app_;
  std::optional<PlayerPrefs> prefs_;
  Random random_;
  AssetStore assets_;
  std::unique_ptr<TemplateLibrary> templates_;

  double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  double timeScale_ = 1, fixedAccumulator_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t lastInstanceId_ = 0;

  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> order_;
  std::vector<Component*> components_;  // creation order; destroyed ones are compacted at frame end
  std::vector<std::unique_ptr<Component>> graveyard_;  // destroyed components until then
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool listsDirty_ = false;

  std::priority_queue<PendingCall, std::vector<PendingCall>, std::greater<>> callQueue_;
  std::unordered_map<std::uint64_t, CallEntry> calls_;  // by seq; cancelled ones are erased
  struct TargetCalls {
    std::unordered_map<std::uint64_t, std::string> pending;  // seq → operation
    std::unordered_map<std::string, int> countByOperation;
  };
  std::unordered_map<const Component*, TargetCalls> callsByTarget_;
  void forgetCall(const Component* target, std::uint64_t seq);
  std::uint64_t nextCallSeq_ = 1;
  std::size_t pendingCalls_ = 0;

  std::map<std::uint64_t, std::unique_ptr<RoutineState>> routines_;  // by id: start order
  std::uint64_t nextRoutineId_ = 1;

  std::map<std::string, std::vector<std::unique_ptr<GameObject>>> prototypes_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  std::set<std::pair<std::uint64_t, std::string>> edits_;  // object, placement key or "#component.field"

  std::function<void(double)> physicsStep_;
  std::vector<std::function<void()>> presenters_;
  std::vector<std::function<void(const std::string&)>> sceneLoaded_;
  struct ServiceSlot {
    std::type_index type;
    std::shared_ptr<void> instance;
    std::function<void()> step;
    std::function<void()> lateStep;
  };
  std::vector<ServiceSlot> services_;
  void stepServices(bool late);
  std::mutex mainThreadMutex_;
  std::vector<std::function<void()>> mainThreadQueue_;
  Engine* previous_ = nullptr;
};

template <class Fn>
void Engine::safeCall(Component& c, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log_.error(std::string(c.type().name) + " on '" + c.gameObject().name() + "': " + e.what());
  }
}

template <class T>
T* Engine::findService() const {
  for (const ServiceSlot& slot : services_)
    if (slot.type == std::type_index(typeid(T))) return static_cast<T*>(slot.instance.get());
  return nullptr;
}

template <class T>
T& Engine::service() {
  if (T* existing = findService<T>()) return *existing;
  auto instance = std::make_shared<T>(*this);
  T* raw = instance.get();
  std::function<void()> step, lateStep;
  if constexpr (requires(T& t) { t.frame(); }) step = [raw] { raw->frame(); };
  if constexpr (requires(T& t) { t.lateFrame(); }) lateStep = [raw] { raw->lateFrame(); };
  services_.push_back({std::type_index(typeid(T)), std::move(instance), std::move(step), std::move(lateStep)});
  return *raw;
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  for (GameObject* o : order_)
    if (includeInactive || o->activeInHierarchy())
      if (T* c = o->getComponent<T>()) return c;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* o : order_)
    if (includeInactive || o->activeInHierarchy())
      for (T* c : o->getComponents<T>()) out.push_back(c);
  return out;
}

// Short forms for game code.
namespace Time {
inline double time() { return Engine::current().time(); }
inline double deltaTime() { return Engine::current().deltaTime(); }
inline double timeScale() { return Engine::current().timeScale(); }
inline void setTimeScale(double s) { Engine::current().setTimeScale(s); }
}  // namespace Time

namespace Debug {
inline void log(std::string_view text) { Engine::current().log().info(text); }
inline void logError(std::string_view text) { Engine::current().log().error(text); }
}  // namespace Debug

}  // namespace engine
