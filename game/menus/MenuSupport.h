#pragma once
// What the menu screens do alike: the click of their buttons, the ad controller's network flag
// measured on their first frame, and showing or hiding the scene objects they are given.
#include <functional>
#include <memory>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace torvane {

// The screen's `buttonSound` once, at volume scale 1, through the audio source on its own object.
void playClick(const engine::Component& screen, const std::shared_ptr<const engine::AudioClip>& clip);

// The ad controller's `isInternet`: true when the platform reports any reachability.
void measureInternet(engine::Engine& engine);

// The menus' way out of a screen: `before` seconds of game time, an interstitial ad asked for,
// `after` seconds more, the time scale back to 1, then `leave` (which loads the next scene).
engine::Routine waitAroundAd(engine::Engine& engine, double before, double after, std::function<void()> leave);

// Shows or hides an object the scene guarantees (a null reference when it does not).
void show(const engine::Ref<engine::GameObject>& object, bool shown);

// The first text on an object or below it, hidden ones too.
engine::Text& firstTextOf(const engine::GameObject& object);

}  // namespace torvane
