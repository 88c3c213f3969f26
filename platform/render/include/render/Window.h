#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (through epoxy), and its input events.
#include "render/Event.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace render {

struct WindowSettings {
  std::string title = "Torvane";
  int width = 1280;
  int height = 720;
  // Shrinks width and height to the display's usable area (a default size on a smaller desktop);
  // off, the window has the size asked for, larger than the desktop or not.
  bool fitToDisplay = false;
  bool resizable = true;
  bool fullscreen = false;  // borderless at the desktop's resolution
  bool vsync = true;
  bool hidden = false;      // for offscreen rendering and tests
  bool gamepads = true;     // open game controllers as they are plugged in
};

class Window {
 public:
  // Opens the window and makes its GL context current; throws std::runtime_error when SDL or a
  // 3.3 core context cannot be had (the message says which).
  explicit Window(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps the system's queue; the list holds this call's events until the next call.
  const std::vector<Event>& pollEvents();
  // As pollEvents, but when the queue is empty waits up to `timeoutMs` for the first event.
  const std::vector<Event>& waitEvents(int timeoutMs);
  void swapBuffers();
  // Makes this window's GL context the current one again (after another window took over).
  void makeCurrent();

  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Returns false when the driver refuses the change.
  bool setVsync(bool on);
  bool vsync() const { return vsync_; }
  // Hides and captures the pointer and reports only relative motion (mouse look).
  void setRelativeMouse(bool on);
  bool relativeMouse() const;
  // Turns TextInput events (and an on-screen keyboard where there is one) on or off.
  void setTextInput(bool on);
  void setTitle(const std::string& title);

  glm::ivec2 drawableSize() const;  // pixels: what the renderer draws into
  glm::ivec2 windowSize() const;    // screen points

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  // Sees every SDL event before translation (the debug UI listens here).
  void setRawEventListener(std::function<void(const SDL_Event&)> listener) { rawListener_ = std::move(listener); }

 private:
  void handleGamepadDevice(const SDL_Event& event);
  void take(SDL_Event& event);
  float pixelsPerPoint() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool gamepadsEnabled_ = false;
  std::map<int, SDL_GameController*> gamepads_;  // by instance id
  std::vector<Event> events_;
  std::function<void(const SDL_Event&)> rawListener_;
};

}  // namespace render
