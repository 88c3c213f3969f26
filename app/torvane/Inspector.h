#pragma once
// The F1 inspector: the scene's objects as a tree, and the selected object's components and fields.
#include <cstdint>

#include "engine/Engine.h"

namespace torvane {

class Inspector {
 public:
  explicit Inspector(engine::Engine& engine) : engine_(engine) {}
  void draw();  // ImGui calls; run inside the debug UI's frame

 private:
  void tree(engine::GameObject& object);
  void details(engine::GameObject& object);
  engine::Engine& engine_;
  std::uint64_t selected_ = 0;
};

}  // namespace torvane
