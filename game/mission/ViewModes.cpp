/*
 * Keeps a play view and a stack of modes over it, and writes the resulting values to the scene's
 * cameras, HUD, controls and clock. Entering a mode first records the parts it takes over for the
 * first time, then pushes it and applies its parts. Leaving erases the mode and applies the same
 * parts again, so each falls back to another mode on the stack or to the play view. Changes to the
 * play view go underneath the stack. All three paths work out the values in one place and write
 * them in another, and a part whose value is unknown is left alone.
 */
#include "mission/ViewModes.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Camera.h"
#include "mission/GamePlay.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/PlayerMovement.h"
#include "shooter/PlayerWeapons.h"
#include "touch/TouchControls.h"

namespace torvane {

namespace {

// Below 1, so props that test for normal speed, such as MoveForward and MoveOnTimeScale, stand
// still in this view.
constexpr double kBulletCameraTimeScale = 0.4;
constexpr float kBulletCameraFarClip = 5;
constexpr float kCelebrationFarClip = 20;

// Calls `fn` with every part of the presentation, in the order they are put into the scene.
template <class Fn>
void eachPart(Fn&& fn) {
  // The parts are optionals of different types, so `fn` has to be generic. A part missing from
  // this list would be neither overlaid nor recorded when a mode takes it over.
  fn(&PresentationChange::cutsceneCameraAnimated);
  fn(&PresentationChange::cutsceneCamera);
  fn(&PresentationChange::firstPersonCamera);
  fn(&PresentationChange::farClipPlane);
  fn(&PresentationChange::audioListener);
  fn(&PresentationChange::invulnerable);
  fn(&PresentationChange::canvas);
  fn(&PresentationChange::touchControls);
  fn(&PresentationChange::crosshair);
  fn(&PresentationChange::playerControls);
  fn(&PresentationChange::timeScale);
}

// `over`'s parts replace `base`'s where `over` has them.
void overlay(PresentationChange& base, const PresentationChange& over) {
  // The test asks whether the optional holds a value, not what the value is: a false or 0.0 in
  // `over` still replaces what `base` has.
  eachPart([&](auto part) {
    if (over.*part) base.*part = over.*part;
  });
}

template <class T>
T& componentOn(const engine::Ref<engine::GameObject>& object) {
  if (T* found = object->getComponent<T>()) return *found;
  throw engine::NullReference("'" + object->name() + "' has no " + T::staticType().name);
}

// Reads one part from the scene; a part whose object the scene lacks stays unknown.
template <class T, class Read>
void read(std::optional<T>& part, Read&& value) {
  try {
    part = value();
  } catch (const engine::NullReference&) {
    part.reset();
  }
}

// The player's walking, looking and shooting: on the player, its camera rig and its weapons.
std::vector<engine::Behaviour*> playerControlsOf(const GamePlay& g) {
  std::vector<engine::Behaviour*> controls;
  if (g.player) {
    controls.push_back(g.player->getComponent<shooter::PlayerMovement>());
    controls.push_back(g.player->getComponentInChildren<shooter::PlayerWeapons>());
  }
  if (g.mainCamera && g.mainCamera->transform().parent())
    controls.push_back(g.mainCamera->transform().parent()->gameObject().getComponent<shooter::LookController>());
  // Components that were not found are dropped here, so callers can use the list without null
  // checks.
  std::erase(controls, nullptr);
  return controls;
}

}  // namespace

PresentationChange ViewModes::modeView(ViewMode mode) {
  switch (mode) {
    case ViewMode::Play: return {};
    case ViewMode::Interaction:
      // The third-person view from a fixed camera point: the cutscene camera holds still.
      return {.cutsceneCameraAnimated = false, .cutsceneCamera = true, .firstPersonCamera = false,
              .touchControls = false, .crosshair = false};
    case ViewMode::Dialogue:  // the same view, and the player stands while the others talk
      return {.cutsceneCameraAnimated = false, .cutsceneCamera = true, .firstPersonCamera = false,
              .touchControls = false, .crosshair = false, .playerControls = false};
    case ViewMode::Celebration:
      return {.cutsceneCamera = true, .farClipPlane = kCelebrationFarClip, .canvas = false, .touchControls = false,
              .crosshair = false};
    case ViewMode::BulletCamera:
      return {.farClipPlane = kBulletCameraFarClip, .audioListener = false, .canvas = false, .touchControls = false,
              .crosshair = false, .timeScale = kBulletCameraTimeScale};
    case ViewMode::Cutscene:
      return {.cutsceneCamera = true, .firstPersonCamera = false, .invulnerable = true, .canvas = false,
              .touchControls = false, .crosshair = false, .playerControls = false};
    case ViewMode::AttackerCamera:
      return {};  // an inset beside the play view: it takes over none of it
    case ViewMode::Paused: return {.timeScale = 0.0};
  }
  // Every case above returns, so only a value outside the enum gets here; it takes over nothing.
  return {};
}

bool ViewModes::isIn(ViewMode mode) const { return std::find(stack_.begin(), stack_.end(), mode) != stack_.end(); }

void ViewModes::enter(ViewMode mode) {
  // Play is never pushed, so an empty stack means Play, and without duplicates a single leave
  // removes a mode altogether.
  if (mode == ViewMode::Play || isIn(mode)) return;
  const PresentationChange view = modeView(mode);
  // A part first taken over by a mode comes back as the scene shows it now.
  const PresentationChange onStack = [this] {
    PresentationChange all;
    for (ViewMode m : stack_) overlay(all, modeView(m));
    return all;
  }();
  // Must be read before apply writes to the scene, or the mode's own values would be recorded as
  // the play view's.
  const PresentationChange seen = observe();
  eachPart([&](auto part) {
    // A value already in the play view stands. A part set by a mode on the stack is skipped too:
    // the scene is then showing that mode's value, which would wrongly come back once both modes
    // had left.
    if (view.*part && !(play_.*part) && !(onStack.*part)) play_.*part = seen.*part;
  });
  stack_.push_back(mode);
  apply(view, effective());
}

void ViewModes::leave(ViewMode mode) {
  auto it = std::find(stack_.begin(), stack_.end(), mode);
  if (it == stack_.end()) return;
  // Erased before effective() runs, so the mode no longer counts. With Celebration below
  // BulletCamera the far clip plane is 5; leaving BulletCamera gives 20, while leaving Celebration
  // first keeps 5 until BulletCamera goes too.
  stack_.erase(it);
  apply(modeView(mode), effective());
}

void ViewModes::set(const PresentationChange& change) {
  // The change is kept even while a mode hides it. Setting the crosshair to true during Dialogue
  // stores true, but effective() still says false and that is what gets written; true appears when
  // Dialogue is left.
  overlay(play_, change);
  apply(change, effective());
}

PresentationChange ViewModes::effective() const {
  PresentationChange view = play_;
  // Goes from the oldest mode to the newest, so the last one to set a part wins: Paused over
  // BulletCamera turns a time scale of 0.4 into 0.
  for (ViewMode mode : stack_) overlay(view, modeView(mode));
  return view;
}

PresentationChange ViewModes::observe() const {
  GamePlay& g = mission_;
  PresentationChange seen;
  // Each part is read on its own, so a missing object costs only the parts that depend on it.
  read(seen.cutsceneCameraAnimated, [&] { return componentOn<engine::Animator>(g.cutsceneCamera).enabled(); });
  read(seen.cutsceneCamera, [&] { return g.cutsceneCamera->activeSelf(); });
  read(seen.firstPersonCamera, [&] { return componentOn<engine::Camera>(g.mainCamera).enabled(); });
  read(seen.farClipPlane, [&] { return componentOn<engine::Camera>(g.mainCamera).farClipPlane; });
  read(seen.audioListener, [&] { return componentOn<engine::AudioListener>(g.mainCamera).enabled(); });
  read(seen.invulnerable, [&] { return componentOn<shooter::FPSPlayer>(g.player).invulnerable; });
  read(seen.canvas, [&] { return g.mainCanvas->activeSelf(); });
  read(seen.touchControls, [&] {
    auto* touch = touch::TouchControls::find(g.engine());
    if (!touch) throw engine::NullReference("the scene has no touch controls");
    return touch->isShown();
  });
  read(seen.crosshair, [&] { return g.crosshair->activeSelf(); });
  read(seen.playerControls, [&] {
    const auto controls = playerControlsOf(g);
    if (controls.empty()) throw engine::NullReference("the player has no controls");
    // The first control found stands for all of them, the walking one where the player has it.
    return controls.front()->enabled();
  });
  seen.timeScale = g.engine().timeScale();
  return seen;
}

void ViewModes::apply(const PresentationChange& concerned, const PresentationChange& view) {
  GamePlay& g = mission_;
  // Both sides are needed: `concerned` names the part and `view` knows its value. When a mode is
  // left and the play view never learned a part, that part is not written.
  auto wanted = [&](auto part) { return concerned.*part && view.*part; };
  // The cutscene camera's controller is switched off before the camera comes on and on after it
  // goes, so that it never runs for the moment in between.
  auto animate = [&] {
    if (auto* animator = g.cutsceneCamera->getComponent<engine::Animator>()) animator->setEnabled(*view.cutsceneCameraAnimated);
  };
  // wanted() comes first so that an empty optional is never dereferenced.
  const bool animatedFirst = wanted(&PresentationChange::cutsceneCameraAnimated) && !*view.cutsceneCameraAnimated;
  if (animatedFirst) animate();
  if (wanted(&PresentationChange::cutsceneCamera)) g.cutsceneCamera->setActive(*view.cutsceneCamera);
  if (wanted(&PresentationChange::cutsceneCameraAnimated) && !animatedFirst) animate();
  if (wanted(&PresentationChange::firstPersonCamera))
    componentOn<engine::Camera>(g.mainCamera).setEnabled(*view.firstPersonCamera);
  if (wanted(&PresentationChange::farClipPlane)) componentOn<engine::Camera>(g.mainCamera).farClipPlane = *view.farClipPlane;
  if (wanted(&PresentationChange::audioListener))
    if (auto* ears = g.mainCamera->getComponent<engine::AudioListener>()) ears->setEnabled(*view.audioListener);
  if (wanted(&PresentationChange::invulnerable)) componentOn<shooter::FPSPlayer>(g.player).invulnerable = *view.invulnerable;
  if (wanted(&PresentationChange::canvas)) g.mainCanvas->setActive(*view.canvas);
  if (wanted(&PresentationChange::touchControls))
    if (auto* touch = touch::TouchControls::find(g.engine())) {
      // Always with the slide.
      if (*view.touchControls)
        touch->ShowTouchControls(true);
      else
        touch->HideTouchControls(true);
    }
  if (wanted(&PresentationChange::crosshair)) g.crosshair->setActive(*view.crosshair);
  // All the controls get the same value, whatever state each had on its own.
  if (wanted(&PresentationChange::playerControls))
    for (engine::Behaviour* control : playerControlsOf(g)) control->setEnabled(*view.playerControls);
  if (wanted(&PresentationChange::timeScale)) g.engine().setTimeScale(*view.timeScale);
}

}  // namespace torvane
