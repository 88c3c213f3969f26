#pragma once
// Draws a DrawList with OpenGL 3.3 core into an offscreen target the size of the frame, which can
// be read back (captureFrame, saveScreenshot) and shown (present), or straight into the window
// (RendererSettings::drawToWindow). Needs a current GL context — a render::Window's — for its life.
#include "render/DrawList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace render {

class Font;

// How shadow edges are sampled: one nearest texel (Hard), the four nearest blended (Soft), or four
// blended taps over a 3×3-texel footprint (Smooth).
enum class ShadowFiltering { Hard, Soft, Smooth };

struct RendererSettings {
  // Textures, models (models/) and the font (fonts/) are found here; empty: $TORVANE_CONTENT_DIR,
  // else ./content.
  std::filesystem::path contentDir;
  std::filesystem::path fontPath;  // empty: defaultFontPath(contentDir)
  bool shadows = true;             // lets the light's shadows be switched off for the whole game
  int shadowMapSize = 2048;
  float shadowDistance = 60;  // shadows are drawn this far from the camera (or to its far plane)
  ShadowFiltering shadowFiltering = ShadowFiltering::Soft;
  // The 3D views are drawn at this fraction of the frame's width and height (0.25..1) and scaled up
  // to it; the UI is always drawn at the frame's full size.
  float renderScale = 1;
  bool smoothScaling = true;  // views below full scale are filtered up (else their pixels grow square)
  // Draws the frame straight into the window's back buffer (width × height must be the window's
  // drawable size): no offscreen frame and no copy in present(). captureFrame then reads the back
  // buffer, so it must come before the window's swap. For a shown window only.
  bool drawToWindow = false;
};

// RGBA pixels, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// What the last frame took to draw, for the overlay and the benchmarks.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int sceneWidth = 0;  // the size the 3D views were drawn at
  int sceneHeight = 0;
};

class Renderer {
 public:
  // Compiles the programs and builds the primitive meshes; throws std::runtime_error when the font
  // or a program cannot be had.
  explicit Renderer(RendererSettings settings = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the frame into the offscreen target (resized to width × height as needed) and leaves that
  // target bound, so a debug UI can draw over it before present().
  void render(const DrawList& list, int width, int height);
  // Copies the last frame to the window's back buffer, scaled to its size.
  void present(int windowWidth, int windowHeight) const;

  Image captureFrame() const;
  // Writes the last frame as a PNG; false when the file cannot be written.
  bool saveScreenshot(const std::filesystem::path& path) const;

  // Text measuring for layout, with the font the UI is drawn in.
  Vec2 measureText(std::string_view markup, float fontSize, float wrapWidth = 0) const;
  Font& font() const;

  RendererSettings& settings();
  RenderStats lastFrameStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
