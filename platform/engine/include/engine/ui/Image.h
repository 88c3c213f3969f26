#pragma once
// A UI image: a sprite (or a plain rectangle) tinted by its colour. A filled image shows only
// `fillAmount` of itself (a progress filler, a radial timer).
#include <memory>

#include "engine/Assets.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  TORVANE_COMPONENT(Image, Graphic)
 public:
  std::shared_ptr<const Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1, for Filled images
  bool fillClockwise = true;
  int fillOrigin =
      0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
  bool preserveAspect = false;

  static void reflect(TypeBuilder<Image>& t);

  void setFillAmount(float amount);  // clamped to 0..1
  // The fill as drawn: 1 for images that are not Filled.
  float drawnFill() const;
};

}  // namespace engine

TORVANE_ENUM(engine::ImageType, {engine::ImageType::Simple, "Simple"}, {engine::ImageType::Sliced, "Sliced"},
             {engine::ImageType::Tiled, "Tiled"}, {engine::ImageType::Filled, "Filled"})
TORVANE_ENUM(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
             {engine::FillMethod::Vertical, "Vertical"}, {engine::FillMethod::Radial90, "Radial90"},
             {engine::FillMethod::Radial180, "Radial180"}, {engine::FillMethod::Radial360, "Radial360"})
