#pragma once
// Tweens of scene objects, driven on the game clock: they wait out their delay and advance only
// while game time passes (nothing moves at time scale 0), and they end on their final value exactly.
// One Tweener per engine (a service, stepped at the start of each frame's per-frame phase):
//
//   tween::Tweener::of(engine).scaleTo(model, 0.85f, 2.0, {.onComplete = [] { ... }});
//
// A tween whose object is destroyed ends quietly; kill() ends an object's tweens on request.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"

namespace tween {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
  OutBounce,
};

// Moves, rotations and scales ease out by default; shakes run linearly through their vibrations.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr Ease kDefaultShakeEase = Ease::Linear;

struct TweenSettings {
  double delay = 0;           // seconds of game time before the tween starts
  std::optional<Ease> ease;   // none: the default of the tween's kind
  std::function<void()> onComplete;  // after the final value is set
};

// A position shake around where the object stands when the shake starts; it ends there again.
struct ShakeSettings {
  double duration = 1;
  float strength = 1;      // the largest offset, in the parent's units
  int vibration = 10;      // how many times the object swings out during the shake
  float randomness = 90;   // degrees a swing may turn away from straight back across
  bool snap = false;       // offsets rounded to whole numbers
  bool fadeOut = true;     // swings shrink towards the end
};

using TweenId = std::uint64_t;

class Tweener {
 public:
  explicit Tweener(engine::Engine& engine);
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  static Tweener& of(engine::Engine& engine);

  TweenId shakePosition(engine::GameObject& target, const ShakeSettings& shake, TweenSettings settings = {});
  // To a local rotation given as Euler angles (degrees), the shortest way round.
  TweenId rotateLocal(engine::GameObject& target, engine::Vec3 eulerDegrees, double duration,
                      TweenSettings settings = {});
  // The world y coordinate to `worldY`; x and z are left as they are on every step.
  TweenId moveY(engine::GameObject& target, float worldY, double duration, bool snap = false,
                TweenSettings settings = {});
  // The local scale to `scale` on all three axes.
  TweenId scaleTo(engine::GameObject& target, float scale, double duration, TweenSettings settings = {});

  // Ends every tween of the object: where it stands, or with `complete` at its final value with
  // its on-complete callback. Returns how many were ended.
  int kill(const engine::GameObject& target, bool complete = false);
  bool isTweening(const engine::GameObject& target) const;
  bool isActive(TweenId id) const;
  std::size_t activeCount() const;

  // One step of every tween, from the engine's service step.
  void frame();

  struct Tween;  // one running tween (defined with the kinds in the source)

 private:
  TweenId add(std::unique_ptr<Tween> tween, engine::GameObject& target, double duration, TweenSettings settings,
              Ease defaultEase);
  bool advance(Tween& tween);  // true when it has ended
  void finish(Tween& tween);
  void compact();

  engine::Engine& engine_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace tween
