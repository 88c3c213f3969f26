#pragma once
// A colour + depth target: the full-size frame the UI is drawn on (offscreen, or the window's own
// back buffer), and the smaller one the 3D views are drawn into when the render scale is below 1.
#include "Gl.h"

namespace render::detail {

struct RenderTarget {
  gl::Framebuffer framebuffer;
  gl::Texture colour;
  gl::Renderbuffer depth;
  int width = 0;
  int height = 0;

  bool window = false;  // the window's back buffer (framebuffer 0), not an offscreen one

  // (Re)makes the target offscreen at width × height when its size differs; throws when GL refuses it.
  void ensure(int newWidth, int newHeight);
  // Makes it stand for the window's back buffer, which is width × height.
  void useWindow(int windowWidth, int windowHeight);
  GLuint id() const { return window ? 0 : framebuffer.id(); }
  explicit operator bool() const { return window || static_cast<bool>(framebuffer); }
};

// The size of the 3D views' target for a frame of width × height at `scale` (clamped to 0.25..1),
// at least one pixel each way.
void scaledSize(int width, int height, float scale, int& scaledWidth, int& scaledHeight);

}  // namespace render::detail
