#pragma once
// Small components that record the callbacks they get, for the engine's contract tests.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EventList.h"

namespace enginetest {

// The types of the tests' own that scenes, copies and controller files name, by test file.
void registerAnimatorTestTypes();
void registerAnimationTrackTestTypes();
void registerUiTestTypes();
void registerContentCheckTestTypes();

// A shared journal of "object:callback" entries in the order they happened.
std::vector<std::string>& journal();

// A goal set in the scene and how far it got at runtime.
struct Tally {
  int goal = 0;
  int reached = 0;  // runtime state
  static void reflect(engine::RecordBuilder<Tally>& r) { r.field("goal", &Tally::goal).state("reached", &Tally::reached); }
};

class Recorder : public engine::Behaviour {
  TORVANE_COMPONENT(Recorder, engine::Behaviour)
 public:
  std::string label;
  int heard = 0;  // runtime state
  Tally tally;
  int counter = 0;
  float speed = 1;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Recorder> partner;
  engine::EventList onSignal;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void Tick() { ++counter; note("Tick"); }
  void Nudge() { counter += 10; }  // not a registered operation
  void Add(int n) { counter += n; }
  void Say(std::string text) { note(text); }
  void Hide(engine::GameObject* o) {
    if (o) o->setActive(false);
  }
  int Counter() { return counter; }
  void Signal() { onSignal.invoke(); }
  // Reach the partner component through its reference: an operation, and a delayed call of one.
  void PokePartner() { partner->Tick(); }
  void RemindPartner() { partner->invoke("Tick", 1); }

  static void reflect(engine::TypeBuilder<Recorder>& t);
  bool quiet = false;  // skip per-frame entries

 private:
  void note(const std::string& what);
};

// Records only creation, enable and destroy, to keep journals short.
class Quiet : public engine::Behaviour {
  TORVANE_COMPONENT(Quiet, engine::Behaviour)
 public:
  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;
  void Ping();
  static void reflect(engine::TypeBuilder<Quiet>& t);
};

}  // namespace enginetest
