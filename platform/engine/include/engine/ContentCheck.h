#pragma once
// Checks of meaning in the content, run by `torvane --check-content` on every scene, template and
// level file once it has been read and built (nothing of it runs). A type declares its own checks
// in its reflect(), one line each (engine/Reflection.h):
//
//   t.check(&WeaponPickup::weaponNumber, torvane::checks::weaponNumber);   // one field
//   t.check(checkTriggerHasCollider);                                      // the whole component
//   t.checkArgument(&Menu::Load, engine::checks::sceneName);               // what buttons pass
//
// A check is a function `void(const Value&, engine::CheckContext&)` that reports what is wrong
// with `ctx.fail("…")`; the problem is named with the file, object, component and field. Every
// component's event lists (buttons included) are checked besides: each call has a target that
// carries the component, and the argument passes the operation's argument check.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

class Engine;
class GameObject;

class CheckContext {
 public:
  CheckContext(Engine& engine, const std::vector<GameObject*>& objects, bool inScene)
      : engine_(engine), objects_(objects), inScene_(inScene) {}

  Engine& engine() const { return engine_; }
  // The objects built from the file: a template's or level file's own, or a whole scene's.
  const std::vector<GameObject*>& objects() const { return objects_; }
  // False while a template or level file is checked on its own; its references to the scene's
  // objects ("/hud/timer") are then empty.
  bool inScene() const { return inScene_; }

  // Reports a problem with the field being checked (with the component, for a check of it whole).
  void fail(std::string_view message);
  // Reports a problem with one field of the component.
  void fail(std::string_view field, std::string_view message);

  // ---- used by the checker -------------------------------------------------------------------
  // What the problems reported next are about ("file: object 'name' (id x), component 'T'", the
  // field) and what their messages start with ("call 2 (GamePlay.Restart): ").
  void about(std::string where, std::string field, std::string lead = {}) {
    where_ = std::move(where);
    field_ = std::move(field);
    lead_ = std::move(lead);
  }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  Engine& engine_;
  const std::vector<GameObject*>& objects_;
  bool inScene_;
  std::string where_;
  std::string field_;
  std::string lead_;
  std::vector<std::string> problems_;
};

namespace checks {
// The name of a scene that exists (letter case ignored, as scenes are loaded).
void sceneName(const std::string& name, CheckContext& ctx);
}  // namespace checks

// Reads and builds one scene file (`scene`) or template file (built on its own) and runs every
// check on its components. Returns the problems found, each naming file, object, component and
// field; throws SceneError when the file is refused as it is read.
std::vector<std::string> checkContentFile(Engine& engine, const std::string& text, const std::string& fileName,
                                          bool scene);

}  // namespace engine
