/*
 * Small steps shared by the menu screens: a click sound, the network flag for the ad controller,
 * object visibility, text lookup and a timed way out. The ad controller is optional, so both
 * functions that use it test its instance first and go on without it.
 */
#include "menus/MenuSupport.h"

#include "ads/GoogleAdMobController.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "mission/SceneChain.h"

namespace torvane {

void playClick(const engine::Component& screen, const std::shared_ptr<const engine::AudioClip>& clip) {
  sibling<engine::AudioSource>(screen).PlayOneShot(clip, 1);
}

void measureInternet(engine::Engine& engine) {
  if (auto& ads = GoogleAdMobController::instance())
    ads->isInternet = engine.application().internetReachability() != engine::NetworkReachability::NotReachable;
}

engine::Routine waitAroundAd(engine::Engine& engine, double before, double after, std::function<void()> leave) {
  co_await engine::WaitForSeconds{before};
  // Without an ad controller the attempt is skipped, as without a network; the scene still changes.
  if (auto& ads = GoogleAdMobController::instance()) ads->ShowInterstitialAd();
  co_await engine::WaitForSeconds{after};
  // Reset before leave(), so the next scene starts at normal speed. The waits above count game
  // time, so they still run at the scale the screen had set.
  engine.setTimeScale(1);
  leave();
}

void show(const engine::Ref<engine::GameObject>& object, bool shown) { object->setActive(shown); }

engine::Text& firstTextOf(const engine::GameObject& object) {
  if (auto* text = object.getComponentInChildren<engine::Text>(true)) return *text;
  throw engine::NullReference("'" + object.name() + "' has no text");
}

}  // namespace torvane
