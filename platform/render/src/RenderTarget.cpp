/*
 * Makes the GL objects behind an offscreen RenderTarget, or releases them so that it stands for
 * the window. ensure keeps what it has while the size stays the same, and otherwise replaces
 * framebuffer, colour texture and depth-stencil buffer together. scaledSize stands apart and only
 * computes the size of a smaller target.
 */
#include "RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace render::detail {

void RenderTarget::ensure(int newWidth, int newHeight) {
  if (!window && framebuffer && newWidth == width && newHeight == height) return;
  window = false;
  framebuffer = gl::makeFramebuffer();
  colour = gl::makeTexture();
  glBindTexture(GL_TEXTURE_2D, colour.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, newWidth, newHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  depth = gl::makeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, newWidth, newHeight);
  // The new framebuffer stays bound afterwards, but an early return binds nothing, so callers must
  // bind the target themselves.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("an offscreen target cannot be made");
  width = newWidth;
  height = newHeight;
}

void RenderTarget::useWindow(int windowWidth, int windowHeight) {
  framebuffer.reset();
  colour.reset();
  depth.reset();
  window = true;
  width = windowWidth;
  height = windowHeight;
}

void scaledSize(int width, int height, float scale, int& scaledWidth, int& scaledHeight) {
  // A scale that is not finite counts as 1, and 0.1 is raised to 0.25. At 0.75, 1280 × 720 becomes
  // 960 × 540.
  const float s = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
  scaledWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s)));
  scaledHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)));
}

}  // namespace render::detail
