#pragma once
// The F1 inspector: the scene's objects as a tree; the selected object's placement and authored
// fields, which can be edited by hand, and its runtime state; and "Save scene", which writes what
// was edited back to the files (engine/SceneSaver.h).
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/FieldCodec.h"

namespace torvane {

class Inspector {
 public:
  explicit Inspector(engine::Engine& engine) : engine_(engine) {}
  void draw();  // ImGui calls; run inside the debug UI's frame

 private:
  void saveButton();
  void tree(engine::GameObject& object);
  void details(engine::GameObject& object);
  void placement(engine::GameObject& object);
  void field(engine::Component& c, const engine::FieldInfo& f, engine::PathWriter& writer);
  engine::Engine& engine_;
  std::uint64_t selected_ = 0;
  std::string saveResult_;  // what the last "Save scene" did
  std::string editing_;     // the field being edited (object, component, field), if any
  char editText_[2048] = {};
  std::string editError_;
};

}  // namespace torvane
