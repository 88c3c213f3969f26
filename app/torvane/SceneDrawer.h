#pragma once
// Turns the engine's scene into the renderer's draw list, once per frame.
#include <optional>
#include <vector>

#include "ModelParts.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "render/DrawList.h"

namespace torvane {

class SceneDrawer {
 public:
  // Fills `list` from the scene for a screen of width × height pixels.
  void fill(engine::Engine& engine, render::DrawList& list, int width, int height);
  // The content path of a texture or sprite as the renderer loads it.
  static std::string texturePath(const std::string& contentPath) { return contentPath; }

 private:
  void environment(engine::Engine& engine, render::DrawList& list);
  void cameras(engine::Engine& engine, render::DrawList& list);
  void world(engine::Engine& engine, render::DrawList& list);
  void ui(engine::Engine& engine, render::DrawList& list);
  void worldUi(engine::Engine& engine, render::DrawList& list);
  static void appendGraphic(const engine::Graphic& graphic, const render::Rect& rect, float textScale,
                            std::optional<render::Rect> clip, std::vector<render::UiItem>& out);

  ModelParts models_;
};

}  // namespace torvane
