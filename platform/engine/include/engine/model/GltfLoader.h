#pragma once
// Reads glTF 2.0 models (.glb, or .gltf with its buffers embedded) with tinygltf into the engine's
// Model. Anything the game could not draw or animate safely is refused with an AssetError that names
// the file and the fault: out-of-range indices, accessors that do not match their meshes, node
// cycles, too many joints for the skinning shader, files that name other files.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/model/Model.h"

namespace engine {

inline constexpr size_t kMaxSkinJoints = 64;         // what the GPU skinning shader holds
inline constexpr size_t kMaxModelFileBytes = 64u << 20;

std::shared_ptr<Model> loadGltfFile(const std::string& path);
// `name` is used in messages only.
std::shared_ptr<Model> loadGltfFromMemory(const unsigned char* bytes, size_t size, const std::string& name);

}  // namespace engine
