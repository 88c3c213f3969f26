#pragma once
// Decodes PNG and JPEG images into RGBA pixels (stb_image), for data the engine reads from
// pictures: terrain height maps and ground textures.
#include <string>

#include "engine/model/Model.h"

namespace engine {

// Reads the image at `path` into `out` (top row first); false with the reason in `error`.
bool readImageFile(const std::string& path, ModelImage& out, std::string& error);

}  // namespace engine
