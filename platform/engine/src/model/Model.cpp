/*
 * Finds a model's nodes and clips by name and counts its triangles; both lookups return the first
 * match, or -1 when there is none.
 */
#include "engine/model/Model.h"

#include <algorithm>
#include <cctype>

namespace engine {

int Model::findNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

int Model::findClip(std::string_view name) const {
  auto same = [&](const std::string& clip) {
    // Sizes are compared first because std::equal reads as many characters from name as the clip
    // has. "Run" matches "RUN" here, while findNode is case-sensitive.
    return clip.size() == name.size() && std::equal(clip.begin(), clip.end(), name.begin(), [](unsigned char a, unsigned char b) {
             return std::tolower(a) == std::tolower(b);
           });
  };
  for (size_t i = 0; i < clips.size(); ++i)
    if (same(clips[i].name)) return static_cast<int>(i);
  return -1;
}

size_t Model::triangleCount() const {
  size_t count = 0;
  for (const ModelMesh& mesh : meshes)
    for (const ModelPrimitive& p : mesh.primitives) count += p.indices.size() / 3;
  return count;
}

}  // namespace engine
