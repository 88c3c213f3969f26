/*
 * Drives the prompt from the first frame to the player's answer, leaving every decision about
 * timing to the shared RateThisApp. start counts the launch and schedules ShowIfDue, which builds
 * the dialog, hands it to the kit and wires its buttons to RateNow, Later and Never. Each answer
 * goes back to the kit, which records it in the preferences.
 */
#include "rating/RatingPrompt.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rating/RateThisApp.h"

namespace rating {

TORVANE_DEFINE_TYPE(RatingPrompt)

namespace {

// Searches depth first, the root included, and returns the first match or null.
engine::GameObject* descendantNamed(engine::GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (engine::Transform* child : root.transform().children())
    if (engine::GameObject* found = descendantNamed(child->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

void RatingPrompt::reflect(engine::TypeBuilder<RatingPrompt>& t) {
  t.field("promptTemplate", &RatingPrompt::promptTemplate)
      .field("storeLink", &RatingPrompt::storeLink)
      .field("title", &RatingPrompt::title)
      .field("message", &RatingPrompt::message)
      .field("launchesUntilPrompt", &RatingPrompt::launchesUntilPrompt)
      .field("launchesUntilReminder", &RatingPrompt::launchesUntilReminder)
      .field("delaySeconds", &RatingPrompt::delaySeconds);
  t.op("ShowIfDue", &RatingPrompt::ShowIfDue);
  t.op("RateNow", &RatingPrompt::RateNow);
  t.op("Later", &RatingPrompt::Later);
  t.op("Never", &RatingPrompt::Never);
}

void RatingPrompt::start() {
  RateThisApp& kit = RateThisApp::of(engine());
  // Must come before promptDue, which falls back on this schedule while no due launch is stored.
  kit.setSchedule(launchesUntilPrompt, launchesUntilReminder);
  kit.countLaunch();
  if (kit.promptDue()) invoke(&RatingPrompt::ShowIfDue, delaySeconds);
}

void RatingPrompt::ShowIfDue() {
  RateThisApp& kit = RateThisApp::of(engine());
  // Asked again because the prompt may have been stopped or put off during the delay.
  if (!kit.promptDue() || !promptTemplate) return;
  engine::GameObject* dialog = engine().instantiate(*promptTemplate, &transform());
  if (!dialog) return;
  kit.promptShown(*dialog);
  auto setText = [&](std::string_view name, const std::string& value) {
    if (engine::GameObject* o = descendantNamed(*dialog, name))
      if (auto* text = o->getComponentInChildren<engine::Text>(true)) text->setText(value);
  };
  setText("Title", title);
  setText("Message", message);
  auto bind = [&](std::string_view name, void (RatingPrompt::*choice)()) {
    engine::GameObject* o = descendantNamed(*dialog, name);
    auto* button = o ? o->getComponent<engine::Button>() : nullptr;
    // A missing button is logged and the others are still bound.
    if (!button) {
      engine().log().error("RatingPrompt: the prompt has no button named '" + std::string(name) + "'");
      return;
    }
    // The listener holds a Ref instead of a bare this, so a click does nothing once the component
    // is gone.
    engine::Ref<RatingPrompt> self(this);
    button->onClick.addListener([self, choice] {
      if (RatingPrompt* prompt = self.get()) (prompt->*choice)();
    });
  };
  bind("Rate", &RatingPrompt::RateNow);
  bind("Later", &RatingPrompt::Later);
  bind("Never", &RatingPrompt::Never);
}

void RatingPrompt::closeDialog() {
  RateThisApp& kit = RateThisApp::of(engine());
  if (engine::GameObject* dialog = kit.openPrompt()) engine().destroy(*dialog);
}

void RatingPrompt::RateNow() {
  if (!storeLink.empty()) engine().application().openURL(storeLink);
  // Runs even with no store link, and takes the dialog down itself, so closeDialog is not needed.
  RateThisApp::of(engine()).StopRatingPrompt();
}

void RatingPrompt::Later() {
  // Zero or less still puts the prompt off by one launch, as remindLater raises it to 1.
  RateThisApp::of(engine()).remindLater(launchesUntilReminder);
  closeDialog();
}

void RatingPrompt::Never() { RateThisApp::of(engine()).StopRatingPrompt(); }

}  // namespace rating
