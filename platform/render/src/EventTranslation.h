#pragma once
// SDL events into Torvane's plain input events (kept apart from Window so it can be tested alone).
#include "render/Event.h"

#include <SDL.h>

#include <optional>

namespace render::detail {

struct TranslationContext {
  float pixelsPerPoint = 1;  // drawable pixels per window point (high-DPI screens)
  int drawableWidth = 1;
  int drawableHeight = 1;
};

Key keyFromScancode(SDL_Scancode scancode);
// Nothing for events the game has no use for (and for controller plugging, which Window handles).
std::optional<Event> translateEvent(const SDL_Event& event, const TranslationContext& context);

}  // namespace render::detail
