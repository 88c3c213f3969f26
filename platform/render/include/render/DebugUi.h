#pragma once
// Dear ImGui on the game's window, for developer panels (the inspector comes later). One at a time.
#include <functional>

namespace render {

class Window;

class DebugUi {
 public:
  // Sets up ImGui with its SDL2 and OpenGL 3 backends; the window's events are fed to it from then
  // on. Throws std::runtime_error when a backend cannot start.
  explicit DebugUi(Window& window);
  ~DebugUi();
  DebugUi(const DebugUi&) = delete;
  DebugUi& operator=(const DebugUi&) = delete;

  // The panel's ImGui calls, run once per draw().
  void setPanel(std::function<void()> panel) { panel_ = std::move(panel); }
  // Runs one ImGui frame and draws it into the bound framebuffer: call it after Renderer::render()
  // and before Renderer::present(), so it lands over the game's picture.
  void draw();

  // True while ImGui uses the mouse or keyboard, so the game can leave that input alone.
  bool wantsMouse() const;
  bool wantsKeyboard() const;

 private:
  Window& window_;
  std::function<void()> panel_;
};

}  // namespace render
