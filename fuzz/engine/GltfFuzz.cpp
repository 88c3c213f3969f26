// Models are files anyone can replace: any bytes must be refused with an AssetError or read into a
// model whose every index is in range (checked by posing it with each clip), never crash or hang.
#include <cstdint>
#include <vector>

#include "engine/model/GltfLoader.h"
#include "engine/model/Pose.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto model = engine::loadGltfFromMemory(data, size, "fuzz.glb");
    engine::Pose pose;
    std::vector<engine::Mat4> transforms, joints;
    engine::restPose(*model, pose);
    for (const auto& clip : model->clips) engine::sampleClip(*model, clip, clip.duration * 0.5f, pose);
    engine::modelTransforms(*model, pose, transforms);
    for (size_t skin = 0; skin < model->skins.size(); ++skin)
      engine::jointMatrices(*model, static_cast<int>(skin), transforms, joints);
  } catch (const engine::AssetError&) {
  }
  return 0;
}
