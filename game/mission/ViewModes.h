#pragma once
// The gameplay scene's presentation, owned by the mission controller: which camera is live (the
// first-person camera or the cutscene camera, and whether the cutscene camera's animation
// controller drives it), the far clip plane and the audio listener of the first-person camera, the
// HUD canvas, the crosshair, the on-screen touch controls, the player's controls (walking, looking
// and shooting, which the keyboard and mouse reach on the desktop even with the touch controls
// away), the player's invulnerability and the time scale.
//
// Views are modes entered and left as a stack over the play view. A mode sets some parts of the
// presentation while it is on the stack (the later mode wins where two set the same part); leaving
// it, from the top or from under others, gives each part it set the value it has without it. So
// entering and leaving nested modes restores exactly what was before. A mode is on the stack at most
// once: entering it again does nothing.
//
// The play view itself is changed by the mission controller's hand-overs (hide the HUD, show the
// touch controls…) with set(); a part that a mode on the stack sets changes only once that mode is
// left. A part of the play view that no hand-over has set yet is what the scene shows when a mode
// first takes it over. Each call puts the parts it concerns into the scene at once, even where they
// were already so.
#include <optional>
#include <vector>

#include "engine/Reflection.h"

namespace torvane {

class GamePlay;

enum class ViewMode { Play, Interaction, Celebration, BulletCamera, Cutscene, Dialogue, AttackerCamera, Paused };

// Some parts of the presentation; the parts left empty are not concerned.
struct PresentationChange {
  std::optional<bool> cutsceneCameraAnimated;
  std::optional<bool> cutsceneCamera;
  std::optional<bool> firstPersonCamera;
  std::optional<float> farClipPlane;
  std::optional<bool> audioListener;
  std::optional<bool> invulnerable;
  std::optional<bool> canvas;
  std::optional<bool> touchControls;
  std::optional<bool> crosshair;
  std::optional<bool> playerControls;
  std::optional<double> timeScale;
};

class ViewModes {
 public:
  explicit ViewModes(GamePlay& mission) : mission_(mission) {}

  void enter(ViewMode mode);
  void leave(ViewMode mode);
  // Changes the play view.
  void set(const PresentationChange& change);

  // The mode on top of the stack; Play when there is none.
  ViewMode current() const { return stack_.empty() ? ViewMode::Play : stack_.back(); }
  bool isIn(ViewMode mode) const;
  const std::vector<ViewMode>& stack() const { return stack_; }
  // What each mode sets (Play sets nothing).
  static PresentationChange modeView(ViewMode mode);

 private:
  // The value of every part with the stack's modes over the play view.
  PresentationChange effective() const;
  // The parts as the scene shows them now (those it has the objects for).
  PresentationChange observe() const;
  // Puts the parts that `concerned` names into the scene, with the values of `view`.
  void apply(const PresentationChange& concerned, const PresentationChange& view);

  GamePlay& mission_;
  PresentationChange play_;  // the play view: set by the hand-overs, or taken from the scene
  std::vector<ViewMode> stack_;
};

}  // namespace torvane

TORVANE_ENUM(torvane::ViewMode, {torvane::ViewMode::Play, "Play"}, {torvane::ViewMode::Interaction, "Interaction"},
             {torvane::ViewMode::Celebration, "Celebration"}, {torvane::ViewMode::BulletCamera, "BulletCamera"},
             {torvane::ViewMode::Cutscene, "Cutscene"}, {torvane::ViewMode::Dialogue, "Dialogue"},
             {torvane::ViewMode::AttackerCamera, "AttackerCamera"}, {torvane::ViewMode::Paused, "Paused"})
