/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's queue into the engine's own
 * events. The constructor undoes its finished steps before throwing, because the destructor does
 * not run for an object that failed to construct. pollEvents and waitEvents both clear and refill
 * one vector through take, which shows the raw event to the listener, handles gamepad connections
 * itself and has the rest translated. They return a reference to that vector, so its contents last
 * only until the next call.
 */
#include "render/Window.h"

#include "EventTranslation.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <stdexcept>

namespace render {
namespace {

// Keeps the GL driver Mesa loaded (a *_dri.so) in memory until the process ends. Closing the last
// window would unload it, and with it the only pointers to the caches it keeps for good, which leak
// checkers then report as lost memory. Unloading it gains nothing at the end of the game anyway.
void keepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        const size_t length = name ? std::strlen(name) : 0;
        // RTLD_NOLOAD makes dlopen find only a library that is already loaded, and RTLD_NODELETE
        // then pins it. Returning 0 keeps the walk going, so every matching driver is pinned.
        if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// Mesa's software rasteriser starts one thread per core of the machine, not per core this process
// may run on; on a process held to two cores its dozen threads only take turns. Sized to the
// affinity mask unless the environment already says.
void sizeSoftwareRasteriserThreads() {
  cpu_set_t cores;
  if (std::getenv("LP_NUM_THREADS") || sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  const int count = CPU_COUNT(&cores);
  if (count > 0) setenv("LP_NUM_THREADS", std::to_string(count).c_str(), 0);
}

// SDL counts starts and stops per subsystem, so each quit must pass the same flags as the start;
// gamepadsEnabled_ keeps the choice for the destructor.
Uint32 subsystems(bool gamepads) { return SDL_INIT_VIDEO | SDL_INIT_EVENTS | (gamepads ? SDL_INIT_GAMECONTROLLER : 0); }

std::runtime_error sdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

void requestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// The size to open at: as asked, or within the first display's usable area when it must fit.
glm::ivec2 openingSize(const WindowSettings& settings) {
  glm::ivec2 size{settings.width, settings.height};
  SDL_Rect usable;
  // Each side is limited on its own, so the shape may change: 1920x1080 in a usable area of
  // 1920x1040 opens at 1920x1040. If the area cannot be read, the asked size stands.
  if (settings.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    size.x = std::min(size.x, usable.w);
    size.y = std::min(size.y, usable.h);
  }
  return size;
}

}  // namespace

Window::Window(const WindowSettings& settings) : gamepadsEnabled_(settings.gamepads) {
  // Comes before any context exists, since the rasteriser reads the variable when it starts.
  sizeSoftwareRasteriserThreads();
  if (SDL_InitSubSystem(subsystems(gamepadsEnabled_)) != 0) throw sdlError("cannot start SDL video");
  // SDL applies these attributes when it creates the window and context, so they must be set
  // first.
  requestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const glm::ivec2 size = openingSize(settings);
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!window_) {
    // The message is built before the clean-up, whose own SDL calls could replace the error text.
    const auto error = sdlError("cannot open a window with OpenGL");
    SDL_QuitSubSystem(subsystems(gamepadsEnabled_));
    throw error;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const auto error = sdlError("cannot create an OpenGL 3.3 core context");
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(subsystems(gamepadsEnabled_));
    throw error;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // epoxy asks the current context, so this must follow SDL_GL_MakeCurrent. It reports 3.3 as 33.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(subsystems(gamepadsEnabled_));
    throw std::runtime_error("the OpenGL driver offers no 3.3 core context");
  }
  // The driver is in memory only once a context has been created.
  keepGlDriverLoaded();
  fullscreen_ = settings.fullscreen;
  setVsync(settings.vsync);
}

Window::~Window() {
  // Controllers are closed while their subsystem still runs, and the context goes before its
  // window.
  for (auto& [id, pad] : gamepads_) SDL_GameControllerClose(pad);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(subsystems(gamepadsEnabled_));
}

float Window::pixelsPerPoint() const {
  const auto points = windowSize();
  // A drawable 2560 wide in a window 1280 wide gives 2. A window with no width gives 1 instead of
  // dividing by zero.
  return points.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

void Window::handleGamepadDevice(const SDL_Event& event) {
  Event e;
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (!pad) return;
    e.type = EventType::GamepadAdded;
    // For an added pad SDL sends a device index, which can shift as pads come and go; for a
    // removed one it sends the instance id. The map is keyed by the instance id so that removal
    // finds the same pad.
    e.gamepad = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    gamepads_[e.gamepad] = pad;
  } else {
    const auto found = gamepads_.find(event.cdevice.which);
    // A pad that never opened was not announced, so its removal is not either.
    if (found == gamepads_.end()) return;
    SDL_GameControllerClose(found->second);
    gamepads_.erase(found);
    e.type = EventType::GamepadRemoved;
    e.gamepad = event.cdevice.which;
  }
  events_.push_back(e);
}

const std::vector<Event>& Window::pollEvents() {
  events_.clear();
  SDL_Event event;
  while (SDL_PollEvent(&event)) take(event);
  return events_;
}

const std::vector<Event>& Window::waitEvents(int timeoutMs) {
  events_.clear();
  SDL_Event event;
  // Sleeps until the first event or the timeout, then the loop drains the rest without waiting. On
  // a timeout with nothing queued the list is empty.
  if (SDL_WaitEventTimeout(&event, timeoutMs)) take(event);
  while (SDL_PollEvent(&event)) take(event);
  return events_;
}

void Window::take(SDL_Event& event) {
  if (rawListener_) rawListener_(event);
  if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED) {
    handleGamepadDevice(event);
    return;
  }
  const auto size = drawableSize();
  const detail::TranslationContext context{pixelsPerPoint(), size.x, size.y};
  auto translated = detail::translateEvent(event, context);
  if (!translated) return;
  if (translated->type == EventType::WindowResized) {
    // The size comes from the drawable, so on a high-density display it is in pixels, not window
    // points.
    translated->width = size.x;
    translated->height = size.y;
  }
  events_.push_back(std::move(*translated));
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }
void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void Window::setFullscreen(bool on) {
  // The flag changes only when SDL accepts the switch, so it keeps matching the window.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

bool Window::setVsync(bool on) {
  // A driver may refuse the interval; vsync_ then keeps its earlier value and the caller gets
  // false.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return false;
  vsync_ = on;
  return true;
}

void Window::setRelativeMouse(bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }
bool Window::relativeMouse() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

void Window::setTextInput(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

}  // namespace render
