// Dear ImGui's SDL2 and OpenGL 3 backends, compiled from the sources the system's ImGui package
// ships, with epoxy as the GL loader (the one the renderer uses).
#include <epoxy/gl.h>

#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#include TORVANE_IMGUI_OPENGL3_BACKEND
#include TORVANE_IMGUI_SDL_BACKEND
