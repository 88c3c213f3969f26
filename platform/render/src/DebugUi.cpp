/*
 * Runs an ImGui panel on top of a Window: the window's raw SDL events feed ImGui, and each draw
 * builds one ImGui frame from the panel callback and renders it with OpenGL.
 */
#include "render/DebugUi.h"

#include "render/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <stdexcept>

namespace render {

DebugUi::DebugUi(Window& window) : window_(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini left in the working directory
  ImGui::StyleColorsDark();
  // A constructor that throws never has its destructor run, so each failure path here undoes
  // whatever was already started.
  if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
    ImGui::DestroyContext();
    throw std::runtime_error("ImGui cannot attach to the SDL window");
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    throw std::runtime_error("ImGui cannot start its OpenGL 3 renderer");
  }
  window.setRawEventListener([](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); });
}

DebugUi::~DebugUi() {
  // Detached first, so that no event reaches the SDL backend once it has been shut down.
  window_.setRawEventListener(nullptr);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void DebugUi::draw() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (panel_) panel_();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool DebugUi::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool DebugUi::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace render
