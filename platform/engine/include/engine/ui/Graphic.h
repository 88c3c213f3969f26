#pragma once
// Something the UI draws (an image or a text). Raycast targets take pointer events: the topmost
// one under the pointer decides which element is hit, and covers whatever lies below it.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/scene/Rect.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
  TORVANE_COMPONENT(Graphic, Behaviour)
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Set at run time by a button's colour transition and by a toggle (its check mark's alpha);
  // multiplies `color` when drawn. Not saved.
  Color tint{1, 1, 1, 1};

  static void reflect(TypeBuilder<Graphic>& t);

  Color drawnColor() const;
  RectTransform* rectTransform() const;
  // Pixels, origin top-left, Y down; none when the element is not laid out under a canvas.
  std::optional<Rect> screenRect() const;

 protected:
  Graphic() = default;  // only images and texts are made
};

}  // namespace engine
