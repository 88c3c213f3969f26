/*
 * Owns the running scene: its clock, objects, component callbacks, delayed calls, routines and
 * scene loading. A tick samples input, advances time, then runs fixed steps, starts, services,
 * posted work, updates, due calls, routines and late updates before presenting and cleaning up.
 * New objects are built unregistered as a staged batch and join the scene through adopt, which
 * then runs their callbacks. Destruction goes the other way: objects are marked at once, torn down
 * at the end of the frame, and freed only when the lists are compacted. Callbacks may create,
 * destroy or stop things at many points, so loops work on snapshots, fixed counts or indexes.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/EngineTypes.h"
#include "SceneBuilder.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;  // so that 180 frames of 1/60 s reach a call due in 3 s

std::string defaultContentDir() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("TORVANE_CONTENT_DIR"); env && *env) return env;
  return "content";
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char matters, since tolower is undefined for negative values other than EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      contentDir_(options_.contentDir.empty() ? defaultContentDir() : options_.contentDir),
      random_(options_.seed),
      assets_(contentDir_),
      templates_(std::make_unique<TemplateLibrary>(contentDir_ + "/templates", contentDir_ + "/styles",
                                                 contentDir_ + "/levels")) {
  // Every engine knows the engine's own types; the program adds those of its kits and its game.
  static std::once_flag ownTypes;
  // The type registry is shared by all engines in the process, so a second engine must not
  // register the same types again.
  std::call_once(ownTypes, [] {
    registerEngineTypes(TypeRegistry::instance());
    registerWorldTypes(TypeRegistry::instance());
  });
  log_.setEcho(options_.echoLog);
  if (!options_.dataDir.empty()) app_.setPersistentDataPath(options_.dataDir);
  // Engines nest: the newest is the current one, and its destructor hands the role back to the one
  // before.
  previous_ = g_current;
  g_current = this;
}

// A requested scene load is dropped first, so that endOfFrame does not carry it out during
// shutdown. Objects go before services, because their callbacks may still use a service.
Engine::~Engine() {
  // Shut the scene down the way a scene load would, so components release what they hold.
  pendingScene_.reset();
  for (GameObject* o : rootObjects()) destroy(*o);
  endOfFrame();
  // A coroutine handle does not own its frame, so frames still suspended must be destroyed by
  // hand.
  for (auto& [id, state] : routines_)
    if (state->handle) state->handle.destroy();
  routines_.clear();
  prototypes_.clear();
  // Last made, first gone: a later service may lean on an earlier one.
  while (!services_.empty()) services_.pop_back();
  if (g_current == this) g_current = previous_;
}

// Needs a living engine; hasCurrent tells whether there is one.
Engine& Engine::current() { return *g_current; }

StyleLibrary& Engine::styles() { return templates_->styles(); }
bool Engine::hasCurrent() { return g_current != nullptr; }

// The file is opened on first use, so the data path has to be set before that; a later change does
// not move preferences already open.
PlayerPrefs& Engine::prefs() {
  if (!prefs_) {
    prefs_.emplace();
    prefs_->open(app_.persistentDataPath() + "/prefs.json", &log_);
  }
  return *prefs_;
}

// May be called from another thread. The work waits under the lock until the next tick runs it.
void Engine::postToMainThread(std::function<void()> work) {
  std::lock_guard lock(mainThreadMutex_);
  mainThreadQueue_.push_back(std::move(work));
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::runFrames(int frames, double realSeconds) {
  for (int i = 0; i < frames; ++i) tick(realSeconds);
}

void Engine::tick(double realSeconds) {
  ++frameCount_;
  input_.sample();
  unscaledDeltaTime_ = realSeconds;
  unscaledTime_ += realSeconds;
  // Only this clock follows the time scale: at scale 0.5 a tick of 1/60 s adds 1/120 s to time_
  // and the full 1/60 s to unscaledTime_.
  deltaTime_ = realSeconds * timeScale_;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  runFixedSteps();
  runStarts();
  stepServices(false);
  {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(mainThreadMutex_);
      // The queue is swapped out under the lock and run without it. Work that posts more work
      // would otherwise block on the mutex; what it posts now waits for the next tick.
      work.swap(mainThreadQueue_);
    }
    for (auto& w : work) {
      // Each piece has its own handler, so one failure does not lose the rest of the batch.
      try {
        w();
      } catch (const std::exception& e) {
        log_.error(std::string("main-thread work failed: ") + e.what());
      }
    }
  }
  runUpdates(false);
  // At time scale zero calls and routines stand still, even routines waiting only for the next
  // frame, while updates go on.
  if (timeScale_ > 0) {
    runDueCalls();
    runRoutines();
  }
  runUpdates(true);
  stepServices(true);
  for (auto& present : presenters_) present();
  endOfFrame();
}

void Engine::stepServices(bool late) {
  // By index: a step may create another service.
  for (std::size_t i = 0; i < services_.size(); ++i) {
    // The function is copied, because a service created during the step can make the vector move
    // its elements.
    const std::function<void()> step = late ? services_[i].lateStep : services_[i].step;
    if (!step) continue;
    try {
      step();
    } catch (const std::exception& e) {
      log_.error(std::string("engine service failed: ") + e.what());
    }
  }
}

// Spends the saved-up time in whole steps: with 2.5 steps saved, two run and half a step stays for
// later ticks. The epsilon keeps rounding from delaying a step that is just due.
void Engine::runFixedSteps() {
  while (fixedAccumulator_ + kTimeEpsilon >= kFixedDeltaTime) {
    fixedAccumulator_ -= kFixedDeltaTime;
    // The count is fixed before the callbacks, so a component registered by one of them waits for
    // the next step. Indexing still works if the list grows.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c->live_ && c->started_ && c->type().callbacks.fixedUpdate) safeCall(*c, [c] { c->fixedUpdate(); });
    }
    // Physics moves after the fixedUpdate callbacks, so it works with what they set in the same
    // step.
    if (physicsStep_) physicsStep_(kFixedDeltaTime);
  }
}

// Starts each waiting component once, on the first frame in which it is live. Components not live
// yet stay in the queue, and destroyed ones drop out.
void Engine::runStarts() {
  const std::size_t n = pendingStart_.size();
  std::vector<Component*> keep;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->destroyed_) continue;
    if (!c->live_) {
      keep.push_back(c);
      continue;
    }
    // Set even for types without a start callback, because updates require it, and before the
    // call, so start is not tried again.
    c->started_ = true;
    if (c->type().callbacks.start) safeCall(*c, [c] { c->start(); });
  }
  // Components created during the start phase wait for the next frame.
  keep.insert(keep.end(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(n), pendingStart_.end());
  pendingStart_.swap(keep);
}

void Engine::runUpdates(bool late) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Checked at each component's turn, so one disabled earlier in the same pass is skipped.
    if (!c->live_ || !c->started_) continue;
    if (late) {
      if (c->type().callbacks.lateUpdate) safeCall(*c, [c] { c->lateUpdate(); });
    } else if (c->type().callbacks.update) {
      safeCall(*c, [c] { c->update(); });
    }
  }
}

// ---- objects --------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  // Objects made here are registered at once, with no staging, so enabling a component on them
  // syncs it straight away.
  ref.registered_ = true;
  order_.push_back(&ref);
  owned_.push_back(std::move(object));
  if (parent) ref.transform().setParent(parent, false);
  return ref;
}

void Engine::registerComponent(Component& c) {
  components_.push_back(&c);
  pendingStart_.push_back(&c);
}

// Brings a component's callbacks in line with its present state. Awake comes once, when the owner
// is first active, even if the component itself is disabled; onEnable and onDisable follow changes
// of live_. Calling it again without a change does nothing.
void Engine::syncComponent(Component& c) {
  if (c.destroyed_) return;
  GameObject& owner = c.gameObject();
  if (!c.awoken_ && owner.activeInHierarchy()) {
    // Set before the callback, so a nested sync out of awake does not call awake again.
    c.awoken_ = true;
    safeCall(c, [&c] { c.awake(); });
  }
  // Worked out after awake, which may have disabled the component or deactivated its object.
  const bool shouldLive = c.enabled_ && c.awoken_ && owner.activeInHierarchy();
  if (shouldLive && !c.live_) {
    c.live_ = true;
    safeCall(c, [&c] { c.onEnable(); });
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    safeCall(c, [&c] { c.onDisable(); });
    // Connections do not outlast a disable, so a component that needs them has to connect again in
    // onEnable.
    c.dropConnections();
  }
}

void Engine::syncSubtree(GameObject& root) {
  std::vector<GameObject*> subtree;
  root.collectSubtree(subtree);
  for (GameObject* o : subtree) {
    // The size is read on each turn because a callback may add components to the object.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      syncComponent(c);
      // Deactivating an object ends its components' routines; disabling just a component does not.
      if (!o->activeInHierarchy()) stopRoutines(c, "");
    }
  }
}

void Engine::destroy(GameObject& object, double delay) {
  if (delay > 0) {
    GameObject* target = &object;
    // The life token guards the raw pointer: if the object dies before the delay is over,
    // runDueCalls drops the action without touching the target.
    scheduleAction(delay, object.life(), [this, target] { destroy(*target); });
    return;
  }
  if (object.destroyPending_) return;
  std::vector<GameObject*> subtree;
  object.collectSubtree(subtree);
  // The whole subtree is marked now, so searches by name or tag skip it although it lives until
  // the end of the frame. Only the root is queued, since destroyNow collects the subtree again.
  for (GameObject* o : subtree) {
    o->destroyPending_ = true;
  }
  destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  componentDestroyQueue_.push_back(&component);
}

void Engine::endOfFrame() {
  // Destroy callbacks may destroy more; run until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is taken out before it is walked, so callbacks add to a fresh one that the next
    // round handles.
    auto components = std::exchange(componentDestroyQueue_, {});
    for (Component* c : components)
      if (!c->gameObject().destroyPending_ || c->gameObject().registered_) destroyComponentNow(*c);
    auto objects = std::exchange(destroyQueue_, {});
    for (GameObject* o : objects)
      if (o->registered_) destroyNow(*o);
  }
  // Freed after the loop, because queued pointers may still refer to objects torn down in an
  // earlier round.
  if (listsDirty_) compactLists();
  if (pendingScene_) {
    // The request is cleared before loading, so a scene asked for by the new scene's callbacks is
    // kept as a new request for a later frame.
    std::string name = *std::exchange(pendingScene_, std::nullopt);
    loadSceneNow(name);
  }
}

// Runs onDisable only for a live component and onDestroy only for one that was awoken, so teardown
// matches the setup that took place.
void Engine::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.live_) {
    c.live_ = false;
    safeCall(c, [&c] { c.onDisable(); });
  }
  if (c.awoken_) safeCall(c, [&c] { c.onDestroy(); });
  // Comes after the callbacks, so calls and routines they started are cancelled too.
  cancelCalls(c, "");
  stopRoutines(c, "");
  c.destroyed_ = true;
  c.dropConnections();
  c.markDead();
  // Kept alive until the lists are compacted at the end of the frame.
  auto& list = c.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&c](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // Moved aside rather than freed, since components_ and perhaps pendingStart_ still hold its
    // raw pointer.
    graveyard_.push_back(std::move(*it));
    list.erase(it);
  }
  listsDirty_ = true;
}

// Works in three passes over the subtree: all onDisable calls, then all onDestroy calls, then the
// release. An onDestroy callback can thus still reach the other objects of the subtree, already
// disabled but not yet marked dead.
void Engine::destroyNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  object.collectSubtree(subtree);
  for (GameObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.live_) {
        c.live_ = false;
        safeCall(c, [&c] { c.onDisable(); });
      }
    }
  for (GameObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_ && !c.destroyed_) safeCall(c, [&c] { c.onDestroy(); });
    }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      cancelCalls(*c, "");
      stopRoutines(*c, "");
      c->destroyed_ = true;
      c->dropConnections();
      c->markDead();
    }
    o->registered_ = false;
  }
  // Detached so that a surviving parent is not left with a child about to be freed.
  object.transform().setParent(nullptr, false);
  listsDirty_ = true;
}

// The raw pointer lists are cleaned before anything is freed, because their tests read the
// components and objects they point to. Nulls leave pendingStart_ first for the same reason.
void Engine::compactLists() {
  std::erase(pendingStart_, nullptr);
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  std::erase_if(order_, [](GameObject* o) { return !o->registered_; });
  std::erase_if(owned_, [](const std::unique_ptr<GameObject>& o) { return !o->registered_; });
  graveyard_.clear();
  listsDirty_ = false;
}

// A slash makes the text a path, otherwise it is a plain name and the first match in engine order
// wins. Inactive objects are not found either way.
GameObject* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = findByPath(nameOrPath);
    return (o && o->activeInHierarchy()) ? o : nullptr;
  }
  for (GameObject* o : order_)
    if (o->name() == nameOrPath && o->activeInHierarchy() && !o->destroyPending_) return o;
  return nullptr;
}

// For "House/Door/Lock" the head "House" picks a root and "Door/Lock" is searched below it. If
// several roots share the name, the next one is tried when the first lacks the rest. Inactive
// objects are found here too.
GameObject* Engine::findByPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* o : order_) {
    if (o->transform().parent() || o->name() != head || !o->registered_) continue;
    if (slash == std::string_view::npos) return o;
    if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Engine::findByInstanceId(std::uint64_t id) const {
  for (GameObject* o : order_)
    if (o->instanceId() == id && o->registered_) return o;
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (GameObject* o : order_)
    if (o->tag() == tag && o->activeInHierarchy() && !o->destroyPending_) return o;
  return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* o : order_)
    if (o->tag() == tag && o->activeInHierarchy() && !o->destroyPending_) out.push_back(o);
  return out;
}

std::vector<GameObject*> Engine::rootObjects() const {
  // Returns a separate list, so the caller can destroy or reparent the roots while walking it.
  std::vector<GameObject*> out;
  for (GameObject* o : order_)
    if (!o->transform().parent() && o->registered_) out.push_back(o);
  return out;
}

// ---- templates and copies -------------------------------------------------------------------

std::shared_ptr<const Template> Engine::findTemplate(const std::string& name) {
  // A template that can't be read is logged and answered with null, so callers have to test the
  // result.
  try {
    return templates_->get(name);
  } catch (const SceneError& e) {
    log_.error(e.what());
    return nullptr;
  }
}

// Builds a template's objects once and keeps them for later requests, under the name in lower
// case, so "Crate" and "crate" share one. They are not adopted, so they are not registered and no
// callbacks run. Unlike findTemplate, it lets a template error pass to the caller.
GameObject& Engine::prototype(const std::string& templateName) {
  std::string key = lower(templateName);
  if (auto it = prototypes_.find(key); it != prototypes_.end()) return *it->second.front();
  auto tmpl = templates_->get(templateName);
  auto built = SceneBuilder(*this, tmpl->file).build(tmpl->objects);
  GameObject& root = *built.front();
  // Moving the vector leaves the objects where they are on the heap, so the root reference stays
  // valid.
  prototypes_[key] = std::move(built);
  return root;
}

// Gives the lower-case key, or an empty text for an object that is not the root of a prototype.
std::string Engine::prototypeName(const GameObject& object) const {
  for (const auto& [name, objects] : prototypes_)
    if (!objects.empty() && objects.front().get() == &object) return name;
  return {};
}

// Registers the whole batch and takes ownership of it before the first callback, so a callback can
// find the other objects of the batch whatever their order in the file.
void Engine::adopt(std::vector<std::unique_ptr<GameObject>>& staged) {
  for (auto& object : staged) {
    object->registered_ = true;
    order_.push_back(object.get());
    for (auto& c : object->components_) registerComponent(*c);
  }
  // Raw pointers are noted before ownership moves, since staged is empty by the time the callbacks
  // run.
  std::vector<GameObject*> created;
  for (auto& object : staged) created.push_back(object.get());
  for (auto& object : staged) owned_.push_back(std::move(object));
  staged.clear();
  // Creation then enable callbacks, object by object in file order.
  for (GameObject* o : created)
    for (std::size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
}

// The shared path of the instantiate overloads. Returns null for an empty list or a build error,
// which is logged, and in both cases the scene is left as it was.
GameObject* Engine::instantiateCopy(const std::vector<ObjectDesc>& objects, const std::string& file, bool fromFile,
                                    Transform* parent, const std::optional<std::pair<Vec3, Quat>>& placement) {
  if (objects.empty()) return nullptr;
  std::vector<std::unique_ptr<GameObject>> staged;
  try {
    staged = SceneBuilder(*this, file, fromFile).build(objects);
  } catch (const SceneError& e) {
    log_.error(e.what());
    return nullptr;
  }
  GameObject* root = staged.front().get();
  if (parent) root->transform().setParent(parent, false);
  // Placed before the callbacks, so that creation code, bodies and agents see where the copy stands.
  if (placement) root->transform().setPositionAndRotation(placement->first, placement->second);
  adopt(staged);
  return root;
}

GameObject* Engine::instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  return instantiateCopy(tmpl.objects, tmpl.file, true, parent, std::make_pair(position, rotation));
}

GameObject* Engine::instantiate(const Template& tmpl, Transform* parent) {
  return instantiateCopy(tmpl.objects, tmpl.file, true, parent, std::nullopt);
}

GameObject* Engine::instantiate(GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  // A live original is first turned into descriptions, so its copy is built the same way as one
  // from a file. A copy of "Crate" is named "Crate(Clone)".
  auto objects = describeLiveTree(original);
  objects.front().name = original.name() + "(Clone)";
  return instantiateCopy(objects, "copy of '" + original.name() + "'", false, parent, std::make_pair(position, rotation));
}

// ---- scenes ---------------------------------------------------------------------------------

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  // With the error code a missing folder gives an empty list instead of an exception.
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(contentDir_ + "/scenes", ec))
    if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  // Directory order is unspecified, so sorting makes the result the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

// Ignores letter case but returns the file's own spelling: "menu" finds Menu.json. The folder is
// read again on each call, so scenes added while running are found.
std::optional<std::string> Engine::scenePath(std::string_view name) const {
  const std::string wanted = lower(name);
  for (const std::string& scene : sceneNames())
    if (lower(scene) == wanted) return contentDir_ + "/scenes/" + scene + ".json";
  return std::nullopt;
}

void Engine::loadScene(std::string_view name) {
  if (!scenePath(name)) {
    log_.error("Scene '" + std::string(name) + "' couldn't be loaded: there is no scene of that name");
    return;
  }
  // Only noted here and loaded in endOfFrame, so the caller's objects stay alive for the rest of
  // the frame. A later valid request replaces an earlier one.
  pendingScene_ = std::string(name);
}

bool Engine::loadSceneNow(std::string_view name) {
  const auto path = scenePath(name);
  if (!path) {
    log_.error("Scene '" + std::string(name) + "' couldn't be loaded: there is no scene of that name");
    return false;
  }
  std::string text;
  {
    std::ifstream in(*path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
  // The new scene is parsed and built completely before the old one is touched, so a broken file
  // leaves the current scene running.
  std::vector<std::unique_ptr<GameObject>> staged;
  const std::string file = fs::path(*path).filename().string();
  try {
    auto scene = parseObjectFile(text, file, *templates_);
    staged = SceneBuilder(*this, file).asScene().build(scene->objects);
  } catch (const SceneError& e) {
    log_.error(e.what());
    return false;
  }
  unloadSceneObjects();
  for (GameObject* kept : order_) kept->sceneId_.clear();  // they belong to no scene file now
  // Edit marks describe differences from the old scene and mean nothing for the new one.
  edits_.clear();
  sceneName_ = fs::path(*path).stem().string();
  adopt(staged);
  for (std::size_t i = 0; i < sceneLoaded_.size(); ++i) sceneLoaded_[i](sceneName_);
  return true;
}

namespace {
// The component's position is part of the key, which keeps two components of one type apart: field
// "speed" of the third component becomes "#2.speed".
std::string componentEditKey(const Component& component, const std::string& field) {
  const auto& list = component.gameObject().components();
  const auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  return "#" + std::to_string(at - list.begin()) + "." + field;
}
}  // namespace

void Engine::noteEdit(const GameObject& object, const std::string& placementKey) {
  edits_.emplace(object.instanceId(), placementKey);
}
void Engine::noteEdit(const Component& component, const std::string& field) {
  edits_.emplace(component.gameObject().instanceId(), componentEditKey(component, field));
}
bool Engine::wasEdited(const GameObject& object, const std::string& placementKey) const {
  return edits_.count({object.instanceId(), placementKey}) > 0;
}
bool Engine::wasEdited(const Component& component, const std::string& field) const {
  return edits_.count({component.gameObject().instanceId(), componentEditKey(component, field)}) > 0;
}

// Errors are thrown to the caller, not logged as in loadSceneNow.
void Engine::checkSceneText(const std::string& text, const std::string& fileName) {
  auto scene = parseObjectFile(text, fileName, *templates_);
  SceneBuilder(*this, fileName).build(scene->objects);  // built and thrown away: nothing runs
}

void Engine::unloadSceneObjects() {
  for (GameObject* o : rootObjects())
    if (!o->survives_) destroy(*o);
  // Set aside because endOfFrame would otherwise start the requested load in the middle of this
  // unload; it is put back afterwards.
  auto pending = std::exchange(pendingScene_, std::nullopt);
  endOfFrame();
  pendingScene_ = pending;
}

// ---- delayed calls --------------------------------------------------------------------------

void Engine::scheduleCall(Component& target, std::string_view operation, double delay, double repeat) {
  const OpInfo* op = target.type().findOp(operation);
  if (!op) {
    log_.error("Trying to Invoke method: " + target.type().name + "." + std::string(operation) + " couldn't be called.");
    return;
  }
  // No function is passed, so runDueCalls looks the operation up by name when the call is due.
  scheduleMemberCall(target, std::string(operation), nullptr, delay, repeat);
}

// Files a call in three places under one sequence number: calls_ holds the entry, callsByTarget_
// answers cancel and pending queries, and callQueue_ orders by due time. A negative delay counts
// as zero.
void Engine::scheduleMemberCall(Component& target, std::string operation, std::function<void(Component&)> call,
                                double delay, double repeat) {
  if (target.destroyed_) return;
  const std::uint64_t seq = nextCallSeq_++;
  calls_.emplace(seq, CallEntry{&target, target.life(), operation, repeat, nullptr, std::move(call)});
  TargetCalls& mine = callsByTarget_[&target];
  mine.pending.emplace(seq, std::string(operation));
  ++mine.countByOperation[std::string(operation)];
  callQueue_.push({time_ + std::max(0.0, delay), seq});
  ++pendingCalls_;
}

// Tied to a life token instead of a component, so cancelCalls and hasPendingCall do not see these
// actions.
void Engine::scheduleAction(double delay, std::shared_ptr<Life> life, std::function<void()> action) {
  const std::uint64_t seq = nextCallSeq_++;
  calls_.emplace(seq, CallEntry{nullptr, std::move(life), "", -1, std::move(action)});
  callQueue_.push({time_ + std::max(0.0, delay), seq});
}

// Removes a call from everything but callQueue_, where runDueCalls later skips the leftover
// number. An unknown number changes nothing.
void Engine::forgetCall(const Component* target, std::uint64_t seq) {
  auto mine = callsByTarget_.find(target);
  if (mine == callsByTarget_.end()) return;
  auto it = mine->second.pending.find(seq);
  if (it == mine->second.pending.end()) return;
  auto count = mine->second.countByOperation.find(it->second);
  // A count that reaches zero must be erased, because hasPendingCall tests whether the name is
  // present and not its value.
  if (--count->second == 0) mine->second.countByOperation.erase(count);
  mine->second.pending.erase(it);
  if (mine->second.pending.empty()) callsByTarget_.erase(mine);
  calls_.erase(seq);
  --pendingCalls_;
}

void Engine::cancelCalls(Component& target, std::string_view operation) {
  auto mine = callsByTarget_.find(&target);
  if (mine == callsByTarget_.end()) return;
  // Numbers are collected first, since forgetCall erases from the map being walked and drops the
  // target's record with its last call.
  std::vector<std::uint64_t> doomed;
  for (auto& [seq, op] : mine->second.pending)
    if (operation.empty() || op == operation) doomed.push_back(seq);
  for (std::uint64_t seq : doomed) forgetCall(&target, seq);
}

bool Engine::hasPendingCall(const Component& target, std::string_view operation) const {
  auto mine = callsByTarget_.find(&target);
  if (mine == callsByTarget_.end()) return false;
  if (operation.empty()) return !mine->second.pending.empty();
  return mine->second.countByOperation.count(std::string(operation)) > 0;
}

// Runs calls until the next one lies in the future, so a call scheduled with no delay by another
// call still runs in this pass.
void Engine::runDueCalls() {
  while (!callQueue_.empty() && callQueue_.top().due <= time_ + kTimeEpsilon) {
    const PendingCall due = callQueue_.top();
    callQueue_.pop();
    auto it = calls_.find(due.seq);
    if (it == calls_.end()) continue;  // cancelled
    // Moved out of the table, so the entry stays usable here after it has been erased there.
    CallEntry entry = std::move(it->second);
    if (entry.action) {
      calls_.erase(it);
      if (entry.life->alive) entry.action();
      continue;
    }
    forgetCall(entry.target, due.seq);
    if (!entry.life->alive || entry.target->destroyed_) continue;
    Component& target = *entry.target;
    // Rescheduled before the call runs, so the call can cancel its own repetition. The next time
    // counts from this frame and not from the due time: a 1 s repeat due at 3.00 but run at 3.01
    // comes again at 4.01.
    if (entry.repeat > 0) scheduleMemberCall(target, entry.operation, entry.call, entry.repeat, entry.repeat);
    if (entry.call)
      safeCall(target, [&] { entry.call(target); });
    else if (const OpInfo* op = target.type().findOp(entry.operation))
      safeCall(target, [&] { op->call(target, OpArg{}); });
  }
}

// ---- timed routines -------------------------------------------------------------------------

RoutineHandle Engine::startRoutine(Component& owner, std::string_view name, Routine routine) {
  if (!routine.valid()) return {};
  // An inactive owner is refused, in keeping with syncSubtree, which stops routines when their
  // object goes inactive.
  if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
    log_.error("Coroutine couldn't be started because the game object '" + owner.gameObject().name() +
               "' is inactive!");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  state->id = nextRoutineId_++;
  state->handle = routine.release();
  state->owner = &owner;
  state->name = std::string(name);
  // Must be set before the first resume, because the waits inside the routine record themselves
  // through it.
  state->handle.promise().state = state.get();
  const std::uint64_t id = state->id;
  RoutineState& ref = *state;
  routines_.emplace(id, std::move(state));
  // The routine runs to its first wait right here, before the caller gets the handle. If it ends
  // without waiting it is removed at once, and the handle refers to a routine no longer running.
  resumeRoutine(ref);
  finishRoutineIfDone(id);
  return RoutineHandle(id);
}

void Engine::resumeRoutine(RoutineState& state) {
  state.running = true;
  // Cleared before resuming, so that a wait made during the resume is the one that remains.
  state.wait = RoutineState::Wait::None;
  state.handle.resume();
  state.running = false;
}

void Engine::finishRoutineIfDone(std::uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  RoutineState& s = *it->second;
  // A routine can stop itself from its own body. Its frame must not be destroyed while it runs, so
  // the stop is only marked and the caller of resumeRoutine cleans up afterwards.
  if (s.running) return;
  if (s.stopped || s.handle.done()) {
    // The handle is copied because erasing frees the state. The frame goes last, so destructors of
    // its locals already find the routine gone from the table.
    auto handle = s.handle;
    routines_.erase(it);
    handle.destroy();
  }
}

RoutineState* Engine::routineState(std::uint64_t id) {
  auto it = routines_.find(id);
  return it == routines_.end() ? nullptr : it->second.get();
}

bool Engine::isRoutineRunning(std::uint64_t id) const {
  auto it = routines_.find(id);
  return it != routines_.end() && !it->second->stopped;
}

void Engine::stopRoutine(std::uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  it->second->stopped = true;
  finishRoutineIfDone(id);
}

void Engine::stopRoutines(Component& owner, std::string_view name) {
  // Ids are gathered first, since stopping a routine can erase it from the map.
  std::vector<std::uint64_t> ids;
  for (auto& [id, state] : routines_)
    if (state->owner == &owner && (name.empty() || state->name == name)) ids.push_back(id);
  for (std::uint64_t id : ids) stopRoutine(id);
}

void Engine::runRoutines() {
  // Works on a snapshot of ids and looks each one up again, because resuming a routine may stop
  // others or start new ones. New ones have already run to their first wait and are not resumed in
  // this pass.
  std::vector<std::uint64_t> ids;
  ids.reserve(routines_.size());
  for (auto& [id, state] : routines_) ids.push_back(id);
  for (std::uint64_t id : ids) {
    RoutineState* s = routineState(id);
    if (!s || s->stopped || s->running) continue;
    bool due = false;
    switch (s->wait) {
      case RoutineState::Wait::None: due = true; break;
      case RoutineState::Wait::Seconds: due = time_ + kTimeEpsilon >= s->wakeAt; break;
      // A routine that waits for the next frame during frame 10 goes on in frame 11, not in a
      // later pass of frame 10.
      case RoutineState::Wait::Frame: due = frameCount_ > s->afterFrame; break;
      case RoutineState::Wait::Until: {
        Component& owner = *s->owner;
        // due starts false, so the routine keeps waiting unless the condition returns true.
        safeCall(owner, [&] { due = s->until(); });
        break;
      }
      case RoutineState::Wait::Child: due = !isRoutineRunning(s->child); break;
    }
    if (!due) continue;
    resumeRoutine(*s);
    finishRoutineIfDone(id);
  }
}

// ---- the promise's waits --------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
  // Rethrowing inside the handler recovers the exception for its message. Once this returns the
  // coroutine is at its end, so the error stays within the one routine.
  if (!state) return;
  try {
    throw;
  } catch (const std::exception& e) {
    state->owner->engine().log().error("routine of " + state->owner->type().name + " on '" +
                                       state->owner->gameObject().name() + "' failed: " + e.what());
  } catch (...) {
    state->owner->engine().log().error("routine failed");
  }
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
  if (!state) return {true};
  state->wait = RoutineState::Wait::Seconds;
  // Counts in scaled engine time: a wait of 2 s begun at time 5 wakes at 7, which takes 4 real
  // seconds at scale 0.5.
  state->wakeAt = state->owner->engine().time() + wait.seconds;
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  if (!state) return {true};
  state->wait = RoutineState::Wait::Frame;
  state->afterFrame = state->owner->engine().frameCount();
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
  if (!state) return {true};
  state->wait = RoutineState::Wait::Until;
  state->until = std::move(wait.condition);
  return {false};
}

// Starts the child at once under the same owner, so stopping all of the owner's routines stops
// both. The child has no name, so a stop by the parent's name does not reach it.
Routine::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
  if (!state) return {true};
  Engine& engine = state->owner->engine();
  RoutineState* self = state;
  const RoutineHandle started = engine.startRoutine(*self->owner, "", std::move(child));
  // A child that finished without waiting, or could not be started, gives the parent nothing to
  // wait for.
  if (!engine.isRoutineRunning(started.id())) return {true};
  self->wait = RoutineState::Wait::Child;
  self->child = started.id();
  return {false};
}

}  // namespace engine
