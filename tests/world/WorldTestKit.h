#pragma once
// Scenes and small components for the physics and navigation component tests.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/TempContent.h"
#include "engine/world/Collider.h"

namespace worldtest {

inline constexpr double kFrame = 1.0 / 60.0;

// A shared journal of "Object event Other" lines, in the order the callbacks came.
std::vector<std::string>& journal();
std::vector<std::string> drainJournal();

// Writes every trigger and collision callback of its object to the journal, and keeps the
// collisions it was told about.
class ContactProbe : public engine::Behaviour {
  TORVANE_COMPONENT(ContactProbe, engine::Behaviour)
 public:
  struct Impact {
    std::string other;
    engine::Vec3 point, normal, relativeVelocity;
    float relativeSpeed;
  };
  std::vector<Impact> impacts;

  void onTriggerEnter(engine::Collider& other) override { note("enter", other); }
  void onTriggerStay(engine::Collider& other) override { note("stay", other); }
  void onTriggerExit(engine::Collider& other) override { note("exit", other); }
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  void note(const std::string& what, engine::Collider& other);
};

// Walks its object's character controller at `velocity` every frame.
class Walker : public engine::Behaviour {
  TORVANE_COMPONENT(Walker, engine::Behaviour)
 public:
  engine::Vec3 velocity{0, 0, 0};
  static void reflect(engine::TypeBuilder<Walker>& t);
  void update() override;
};

// Scene objects as JSON, for the scene files the tests write.
std::string floorObject(int id, float halfSize = 20, bool walkable = true);
std::string boxObject(int id, const std::string& name, engine::Vec3 position, engine::Vec3 size,
                      const std::string& extraFields = "", const std::string& moreComponents = "");
std::string playerObject(int id, engine::Vec3 position, engine::Vec3 velocity);

engine::GameObject& object(engine::Engine& game, const std::string& path);

// Lines of the journal that start with `who`.
std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& who);

}  // namespace worldtest
