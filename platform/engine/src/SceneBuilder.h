#pragma once
// Builds objects from parsed descriptions without running any callback, so that a bad file is
// refused before any of it runs; the engine then adopts the built objects.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SceneFile.h"

namespace engine {

class Engine;
class GameObject;

class SceneBuilder {
 public:
  // `fromFile`: the objects come from a scene or template file, whose values may not set runtime
  // state; a copy of a live object carries its state along.
  SceneBuilder(Engine& engine, std::string fileName, bool fromFile = true)
      : engine_(engine), fileName_(std::move(fileName)), fromFile_(fromFile) {}
  // A template built on its own (to check it) has no scene around it: its references to the
  // scene's objects ("/hud/timer") are left empty instead of refused.
  SceneBuilder& withoutScene() {
    withoutScene_ = true;
    return *this;
  }
  // The objects are the scene's: each keeps its id in the scene file (GameObject::sceneId).
  SceneBuilder& asScene() {
    asScene_ = true;
    return *this;
  }
  // Throws SceneError naming the file, object, component and field.
  std::vector<std::unique_ptr<GameObject>> build(const std::vector<ObjectDesc>& objects);

 private:
  Engine& engine_;
  std::string fileName_;
  bool fromFile_;
  bool withoutScene_ = false;
  bool asScene_ = false;
};

// Writes a live object and its children as descriptions; references into the copied tree become
// local ids, references outside it stay with their live targets.
std::vector<ObjectDesc> describeLiveTree(GameObject& root);

// What fields name by text: templates by name, assets by content path. Throw FieldError.
std::shared_ptr<const Template> resolveTemplateField(Engine& engine, const std::string& name);
std::shared_ptr<const Asset> resolveAssetField(Engine& engine, std::string_view kind, const std::string& path);

// Reads fields against an engine's templates and assets; how objects are named is the subclass's.
class EngineReadContext : public ReadContext {
 public:
  explicit EngineReadContext(Engine& engine) : engine_(engine) {}
  std::shared_ptr<const Template> resolveTemplate(const std::string& name) override {
    return resolveTemplateField(engine_, name);
  }
  std::shared_ptr<const Asset> resolveAsset(std::string_view kind, const std::string& path) override {
    return resolveAssetField(engine_, kind, path);
  }

 protected:
  Engine& engine_;
};

// Resolves a reference value as the driver and copies write them: {"$live": id} or {"path": "A/B"}.
GameObject* resolveLiveReference(Engine& engine, const Json& value);
Json liveReference(const GameObject* object);

// Reads values set on live objects (the driver, the inspector): references are unique paths
// ("Squad/Soldier#3") or live references.
class LiveReader : public EngineReadContext {
 public:
  using EngineReadContext::EngineReadContext;
  GameObject* resolveObject(const Json& v) override;
};

}  // namespace engine
