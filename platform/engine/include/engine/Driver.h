#pragma once
// The automation driver: JSON commands in, JSON answers out, one per line. It loads scenes,
// advances time, presses keys, clicks UI, calls registered operations, reads and sets fields,
// lists objects, reads the log and hashes the scene state. See docs/driver.md.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/JsonFwd.h"

namespace engine {

// A hash of the whole scene state (objects, active flags, transforms, component fields, clock),
// equal for two runs that are equal frame for frame.
std::uint64_t hashSceneState(Engine& engine);

class Driver {
 public:
  explicit Driver(Engine& engine) : engine_(engine) {}

  // One frame of 1/60 s, as `frames`, `seconds` and a key tap run it: by default the engine's tick;
  // a front end that draws each frame (a window) runs its own frame here.
  void setFrameStep(std::function<void()> step) { step_ = std::move(step); }
  // A command of the front end's own, or one that replaces a built-in command of that name (a
  // window takes its input from its devices and refuses the scripted kinds). It answers like the
  // built-in ones: throwing std::exception answers "ok": false with the message.
  using Command = std::function<Json(const Json&)>;
  void addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

  // Answers one command line; never throws.
  std::string handleLine(const std::string& line);
  Json handle(const Json& command);
  bool quitRequested() const { return quit_; }

 private:
  Json load(const Json& c);
  Json advance(const Json& c);
  Json key(const Json& c);
  Json pointer(const Json& c);
  Json typeText(const Json& c);
  Json call(const Json& c);
  Json getField(const Json& c);
  Json setField(const Json& c);
  Json saveScene();
  Json listObjects(const Json& c);
  Json readLog(const Json& c);
  Json audioPlays();
  GameObject& objectAt(const Json& c);
  Component& componentAt(const Json& c);
  void step();

  Engine& engine_;
  std::uint64_t logSeen_ = 0;
  double audioSeenTime_ = -1;  // sounds already reported: those before this time, and this many at it
  int audioSeenCount_ = 0;
  bool quit_ = false;
  std::function<void()> step_;
  std::map<std::string, Command> commands_;
};

}  // namespace engine
