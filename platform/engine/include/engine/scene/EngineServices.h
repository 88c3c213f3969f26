#pragma once
// Per-engine services of the presentation layer (the audio mixer state, the UI event handling, the
// animator controller cache), kept in the engine's service slots: one of each type per engine, made
// on first use and destroyed with the engine. A service with a `void frame()` member is stepped
// once per frame, at the start of the per-frame phase (before the components' per-frame callbacks).
#include "engine/Engine.h"

namespace engine {

class EngineServices {
 public:
  template <class T>
  static T& of(Engine& engine) {
    return engine.service<T>();
  }
  // The service if it exists; never creates one (for teardown paths and read-only queries).
  template <class T>
  static T* find(const Engine& engine) {
    return engine.findService<T>();
  }
};

}  // namespace engine
