/*
 * Decides when the prompt is due from counts kept in the preferences, while the schedule, this
 * run's flags and the open dialog live in memory. A run calls setSchedule, then countLaunch, then
 * asks promptDue, which stays false until the launch is counted. Whoever shows the dialog passes
 * it to promptShown, which rules out a second one this run.
 */
#include "rating/RateThisApp.h"

#include <algorithm>

#include "engine/Engine.h"

namespace rating {

RateThisApp::RateThisApp(engine::Engine& engine) : engine_(engine) {}

RateThisApp& RateThisApp::of(engine::Engine& engine) { return engine.service<RateThisApp>(); }

RateThisApp& RateThisApp::shared() { return of(engine::Engine::current()); }

void RateThisApp::setSchedule(int launchesUntilPrompt, int launchesUntilReminder) {
  untilPrompt_ = std::max(1, launchesUntilPrompt);
  untilReminder_ = std::max(1, launchesUntilReminder);
}

void RateThisApp::countLaunch() {
  if (counted_) return;
  counted_ = true;
  engine_.prefs().setInt(kLaunches, launches() + 1);
}

int RateThisApp::launches() const { return engine_.prefs().getInt(kLaunches, 0); }
// With nothing put off yet, the schedule stands in: at 5, launches 1 to 4 stay quiet and the fifth
// is due.
int RateThisApp::dueAt() const { return engine_.prefs().getInt(kDueAt, untilPrompt_); }
bool RateThisApp::stopped() const { return engine_.prefs().getInt(kStopped, 0) == 1; }
int RateThisApp::closedNotices() const { return engine_.prefs().getInt(kClosed, 0); }

bool RateThisApp::promptDue() const { return counted_ && !promptedThisRun_ && !stopped() && launches() >= dueAt(); }

void RateThisApp::promptShown(engine::GameObject& dialog) {
  promptedThisRun_ = true;
  prompt_.reset(&dialog);
}

void RateThisApp::remindLater(int launchesFromNow) {
  // Counted from the current total: 3 more at launch 5 stores 8.
  engine_.prefs().setInt(kDueAt, launches() + std::max(1, launchesFromNow));
}

void RateThisApp::StopRatingPrompt() {
  engine_.prefs().setInt(kStopped, 1);
  if (engine::GameObject* dialog = prompt_.get()) engine_.destroy(*dialog);
  prompt_.reset();
}

void RateThisApp::RatingPopupClosed() {
  engine_.prefs().setInt(kClosed, closedNotices() + 1);
  // The player has just seen a rating popup: the kit does not ask again in this run either.
  promptedThisRun_ = true;
  if (!stopped()) remindLater(untilReminder_);
}

}  // namespace rating
