/*
 * Common base for drawn UI elements, giving their color and their rectangle on screen.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TORVANE_DEFINE_TYPE(Graphic)

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

// The tint multiplies the set color, alpha included, and leaves color itself unchanged: 0.8 tinted
// by 0.5 draws as 0.4.
Color Graphic::drawnColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

std::optional<Rect> Graphic::screenRect() const { return RectTransform::screenRectOf(gameObject()); }

}  // namespace engine
