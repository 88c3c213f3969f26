/*
 * Keeps an image element's display settings and works out how much of it is drawn.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

TORVANE_DEFINE_TYPE(Image)

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("type", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount, engine::FieldUse::Both)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillOrigin", &Image::fillOrigin)
      .field("preserveAspect", &Image::preserveAspect);
  t.op("SetFillAmount", &Image::setFillAmount);
}

void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// Clamps again because fillAmount can be set as a plain field, past setFillAmount; types other
// than Filled give 1 whatever it holds.
float Image::drawnFill() const { return imageType == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

}  // namespace engine
