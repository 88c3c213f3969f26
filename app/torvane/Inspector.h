#pragma once
// The F1 inspector: the scene's objects as a tree, the selected object's components and fields,
// and "Save scene", which writes what was edited by hand back to the files (engine/SceneSaver.h).
#include <cstdint>
#include <string>

#include "engine/Engine.h"

namespace torvane {

class Inspector {
 public:
  explicit Inspector(engine::Engine& engine) : engine_(engine) {}
  void draw();  // ImGui calls; run inside the debug UI's frame

 private:
  void saveButton();
  void tree(engine::GameObject& object);
  void details(engine::GameObject& object);
  engine::Engine& engine_;
  std::uint64_t selected_ = 0;
  std::string saveResult_;  // what the last "Save scene" did
};

}  // namespace torvane
