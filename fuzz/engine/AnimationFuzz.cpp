// Animation clips and animator controllers are data anyone can edit: any text must be refused with
// an AssetError or read, never crash, hang or leak. The same text is tried as both.
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    engine::AnimationClip::parse(text, "fuzz.json");
  } catch (const engine::AssetError&) {
  }
  try {
    engine::AnimatorController::parse(text, "fuzz.json");
  } catch (const engine::AssetError&) {
  }
  return 0;
}
